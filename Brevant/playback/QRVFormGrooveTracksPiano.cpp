// The piano notes of the song tracks: voicings of the chord notes with their
// chromatic approach chords.
#include "Brevant/playback/QRVFormGrooveTracks.h"

#include "Brevant/map/QRVSimpleFunction.h"
#include "Brevant/map/QRVStoredSimpleFunction.h"
#include "Brevant/playback/QRVChordNote.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/core/QRVRandomBool.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The shortest slot an approach chord takes: a hit of the same chord closer
// than this to its target (a grace hit a few milliseconds early) would only
// smear the approach into the target.
constexpr double minimumApproachSlotBeats = 0.25;

// Same map function (the pivot's when there is one) and same chord root.
bool sameChord(const QRVStoredFunction& a, const QRVStoredFunction& b)
{
    const auto& fa = a.activeFunction();
    const auto& fb = b.activeFunction();
    if (!fa || !fb || !fa->storedFunction || !fb->storedFunction)
        return false;
    return fa->storedFunction->sMFunction.originalID == fb->storedFunction->sMFunction.originalID &&
        a.myRoot == b.myRoot;
}

bool holdsAHalfStep(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes)
{
    for (const auto& a : notes)
        for (const auto& b : notes)
            if (int(b->noteNumber) - int(a->noteNumber) == 1)
                return true;
    return false;
}

// A note still held when a note a half step from it is struck later (the
// next hit, an anticipation of the next chord) is let go at that moment:
// the two never sound together. Notes struck together are the voicing's own.
void releaseBeforeAHalfStep(std::vector<std::shared_ptr<QRVMIDINoteData>>& notes)
{
    constexpr double together = 1e-6;
    std::vector<QRVMIDINoteData*> byStart;
    for (const auto& n : notes)
        byStart.push_back(n.get());
    std::stable_sort(byStart.begin(), byStart.end(), [](const QRVMIDINoteData* a, const QRVMIDINoteData* b) {
        return a->position.beats < b->position.beats;
    });
    for (size_t i = 0; i < byStart.size(); ++i) {
        QRVMIDINoteData& a = *byStart[i];
        for (size_t j = i + 1; j < byStart.size(); ++j) {
            const QRVMIDINoteData& b = *byStart[j];
            const double end = a.position.beats + a.duration.beats;
            if (b.position.beats >= end)
                break;
            if (b.position.beats - a.position.beats <= together || std::abs(int(a.noteNumber) - int(b.noteNumber)) != 1)
                continue;
            a.duration = plat::MusicDuration(b.position.beats - a.position.beats, a.duration.tempo, a.duration.sampleRate);
        }
    }
}

} // namespace

std::vector<std::shared_ptr<QRVMIDINoteData>>
QRVFormGrooveTracks::approachChordNotes(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes,
                                        const QRVChordNote& before) const
{
    std::vector<std::shared_ptr<QRVMIDINoteData>> approach;
    if (notes.empty())
        return approach;
    // The approach is let go where the target's first note (a rolled chord's
    // lowest) is struck: a half step below, the two never sound together.
    double targetStart = notes.front()->position.beats;
    for (const auto& note : notes)
        targetStart = std::min(targetStart, note->position.beats);
    const double length = std::min(before.duration.beats, targetStart - before.position.beats);
    if (length <= 0)
        return approach;
    for (const auto& note : notes) {
        auto lower = note->copy();
        // Voicing notes lie above note 0.
        lower->noteNumber = static_cast<quint8>(note->noteNumber - 1);
        lower->position = before.position;
        lower->duration = plat::MusicDuration(length, before.duration.tempo, before.duration.sampleRate);
        lower->velocity = before.velocity;
        approach.push_back(lower);
    }
    return approach;
}

std::vector<std::shared_ptr<QRVMIDINoteData>>
QRVFormGrooveTracks::pianoVoicingNotes(const std::vector<std::shared_ptr<QRVChordNote>>& chordNotes,
                                       bool slowTempo) const
{
    const auto music = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    const int root = music->rootMod12();
    const bool approachesOn = QRVStatusMaster::sharedStatusMaster().playerUsesChromaticeApproaches;
    const QRVRandomBool random;
    std::vector<std::shared_ptr<QRVMIDINoteData>> result;
    bool approachNext = false;
    std::vector<std::shared_ptr<QRVMIDINoteData>> leftOut;
    for (size_t i = 0; i < chordNotes.size(); ++i) {
        const QRVChordNote& ci = *chordNotes[i];
        const auto v = ci.voicingNotes(1, slowTempo);
        if (approachNext) {
            // A voicing holding a half step (a b7 with its 13) would be
            // approached by a half step its chord does not name: the chord
            // before it plays as it was voiced instead.
            if (holdsAHalfStep(v)) {
                result.insert(result.end(), leftOut.begin(), leftOut.end());
            } else {
                for (auto& n : approachChordNotes(v, *chordNotes[i - 1]))
                    result.push_back(std::move(n));
            }
            result.insert(result.end(), v.begin(), v.end());
            approachNext = false;
            continue;
        }
        if (i + 1 == chordNotes.size()) {
            result.insert(result.end(), v.begin(), v.end());
            continue;
        }
        const QRVChordNote& next = *chordNotes[i + 1];
        // The draw comes first, as every chord takes its chance.
        const bool draw = random.falseBiased();
        const double slot = next.position.beats - ci.position.beats;
        if (draw && approachesOn && slot < 1.0 && slot >= minimumApproachSlotBeats && ci.fwi && next.fwi &&
            sameChord(*ci.fwi, *next.fwi)) {
            approachNext = true;
            leftOut = v;
            continue;
        }
        result.insert(result.end(), v.begin(), v.end());
    }
    music->setRootMod12(root);
    releaseBeforeAHalfStep(result);
    return result;
}
