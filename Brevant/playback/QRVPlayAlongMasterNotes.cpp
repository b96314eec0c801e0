// The play-along master's note-list operations: groove MIDI files, bar counts,
// bar cuts and moves, and making note lists playable on a sampler.
#include "Brevant/playback/QRVPlayAlongMaster.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/audio/MidiSequencer.h"

#include <algorithm>
#include <cmath>

namespace {

// Puts a meter in force for the life of the guard, on every path.
class TemporaryMeter {
public:
    // Switches the shared rhythm settings to a meter and switches back in the destructor, so early
    // returns restore the previous meter too.
    explicit TemporaryMeter(qint64 meter)
        : rhythm(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings())
    {
        rhythm.changeTimeSignatureTemporarily(meter);
    }
    ~TemporaryMeter() { rhythm.backToPreviousTimeSignature(); }
    double barInBeats() const { return rhythm.barInBeats(); }

private:
    QRVGlobalRhythmSettings& rhythm;
};

void sortByPosition(std::vector<std::shared_ptr<QRVMIDINoteData>>& notes)
{
    // Stable, so notes at the same beat keep their input order.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const auto& a, const auto& b) { return a->position.beats < b->position.beats; });
}

// Gap in beats left between a cut note and the next note of the same pitch.
constexpr double beatBeforeNext = 0.001;
// Notes shorter than this many beats are dropped.
constexpr double shortestPlayable = 0.035;

} // namespace

std::shared_ptr<plat::SequenceTrack> QRVPlayAlongMaster::loadMidiFile(const QString& named, qint64 trackIndex) const
{
    const auto path = datix->bundleURL(named, QStringLiteral(".mid"), false);
    if (!path)
        return nullptr;
    auto loaded = plat::MidiSequencer::loadMidiFile(*path);
    if (!loaded || loaded->trackCount() == 0)
        return nullptr;
    // An index outside the file's tracks falls back to track 0.
    auto source =
        trackIndex >= 0 && trackIndex < loaded->trackCount() ? loaded->track(int(trackIndex)) : loaded->track(0);
    auto result = plat::MidiSequencer::createDetachedTrack();
    // The returned track is the new detached one, filled from the chosen track.
    source->copyAndMerge(*result);
    return result;
}

qint64 QRVPlayAlongMaster::barCount(const plat::SequenceTrack& of, qint64 timeSignature) const
{
    TemporaryMeter meter(timeSignature);
    const auto notes = of.getMIDINoteData();
    const double bar = meter.barInBeats();
    if (notes.empty() || !(bar > 0.0))
        return 0;
    // The 0.1 beat pushes a note on a bar line into the next bar: with 4-beat bars, a last note at
    // 8.0 gives ceil(8.1 / 4) = 3.
    return qint64(std::ceil((notes.back().position.beats + 0.1) / bar));
}

std::vector<std::shared_ptr<QRVMIDINoteData>> QRVPlayAlongMaster::sortedNotes(const plat::SequenceTrack& track,
                                                                              qint64 bars, qint64 timeSignature) const
{
    TemporaryMeter meter(timeSignature);
    const double bar = meter.barInBeats();
    // bars is a zero-based bar number and the window is half-open: bar 2 of 4-beat bars takes
    // notes from beat 8 up to, but not including, 12.
    const double start = double(bars) * bar;
    const double end = double(bars + 1) * bar;
    std::vector<std::shared_ptr<QRVMIDINoteData>> result;
    for (const auto& n : track.getMIDINoteData())
        if (n.position.beats >= start && n.position.beats < end)
            result.push_back(std::make_shared<QRVMIDINoteData>(n));
    return result;
}

std::vector<std::shared_ptr<QRVMIDINoteData>>
QRVPlayAlongMaster::shiftNotes(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes, qint64 byBars,
                               qint64 timeSignature) const
{
    double shift;
    {
        TemporaryMeter meter(timeSignature);
        shift = double(byBars) * meter.barInBeats();
    }
    // Opened after the first guard closed, so each change of meter is undone before the next.
    TemporaryMeter meter(timeSignature);
    std::vector<std::shared_ptr<QRVMIDINoteData>> result;
    const double bar = meter.barInBeats();
    if (notes.empty() || !notes.front() || !(bar > 0.0))
        return result;
    // Notes are moved so the bar of the first note becomes bar 0, then by byBars: with 4-beat
    // bars, a first note at 9.5 and byBars 1 give 9.5 + 4 - 8 = 5.5.
    const double firstBar = std::floor(notes.front()->position.beats / bar);
    for (const auto& n : notes) {
        if (!n)
            continue;
        // Each moved note is a new object, so the input notes stay as they were.
        auto moved = std::make_shared<QRVMIDINoteData>();
        moved->noteNumber = n->noteNumber;
        moved->velocity = n->velocity;
        moved->channel = n->channel;
        moved->duration = n->duration;
        moved->position = n->position;
        moved->position.beats = n->position.beats + shift - firstBar * bar;
        result.push_back(moved);
    }
    return result;
}

std::vector<std::shared_ptr<QRVMIDINoteData>>
QRVPlayAlongMaster::pairNoteEvents(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes) const
{
    // Per pitch: whether a note is sounding, the beat it ends and its place in sorted.
    struct NoteOnStatus {
        quint8 noteNum;
        bool isOn = false;
        double offBeat = 0.0;
        qint64 listIndex = -1;
    };
    std::vector<std::shared_ptr<QRVMIDINoteData>> sorted;
    for (const auto& n : notes)
        if (n)
            sorted.push_back(n);
    sortByPosition(sorted);
    std::vector<NoteOnStatus> statuses;
    for (int n = 0; n < 128; ++n)
        statuses.push_back({quint8(n)});
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const double x = sorted[i]->position.beats;
        // Every status is refreshed at each note's start, so a pitch counts as on only while its
        // last note still sounds.
        for (auto& s : statuses)
            s.isOn = x < s.offBeat;
        if (sorted[i]->noteNumber > 127)
            continue; // outside MIDI: no status to follow it
        auto& s = statuses[sorted[i]->noteNumber];
        // An overlapped note of the same pitch is cut to end shortly before this one: a note at
        // 1.0 lasting 2 beats, followed by the same pitch at 2.0, becomes 0.999 long. The cut
        // changes the caller's notes, since sorted holds the same pointers.
        if (s.isOn && s.listIndex != -1) {
            auto& earlier = sorted[std::size_t(s.listIndex)];
            earlier->duration.beats = x - earlier->position.beats - beatBeforeNext;
        }
        s.offBeat = x + sorted[i]->duration.beats;
        s.isOn = true;
        s.listIndex = qint64(i);
    }
    // Cutting can leave tiny or negative durations, e.g. -0.001 for two notes on the same beat;
    // these fall below the limit and are removed.
    return removeShortNotes(sorted);
}

std::vector<std::shared_ptr<QRVMIDINoteData>>
QRVPlayAlongMaster::removeShortNotes(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes) const
{
    std::vector<std::shared_ptr<QRVMIDINoteData>> kept;
    for (const auto& n : notes)
        if (n && n->duration.beats >= shortestPlayable)
            kept.push_back(n);
    return kept;
}
