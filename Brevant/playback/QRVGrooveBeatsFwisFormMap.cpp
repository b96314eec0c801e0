/*
 * Builds a bass line from the groove beat map, which holds one entry per played chord with its
 * groove notes. modalizeNotes first trims each chord's notes so they end before the next chord's
 * first note, then gives every empty chord a note on its beat. bassLineNotes turns each entry's
 * notes into bass notes, optionally bends some last notes into chromatic approaches, and flattens
 * them in chord order. smoothBassRegister then moves leaps and repeats by octaves.
 */
#include "Brevant/playback/QRVGrooveBeatsFwisFormMap.h"

#include "Brevant/playback/QRVBassFunctionalNote.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/core/QRVRandomBool.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"

#include <algorithm>

namespace {

// Velocity of the notes the map makes for chords that got none: a note of
// velocity 0 would be silent, and every chord is meant to sound.
constexpr quint8 fillerVelocity = 80;

std::shared_ptr<QRVMIDINoteData> freshNote(quint8 noteNumber, double position, double duration)
{
    auto note = std::make_shared<QRVMIDINoteData>();
    note->noteNumber = noteNumber;
    note->velocity = fillerVelocity;
    note->position.beats = position;
    note->duration.beats = duration;
    return note;
}

double endOf(const QRVMIDINoteData& note)
{
    return note.position.beats + note.duration.beats;
}

// -1 marks a chord with no active or stored function, so two such chords count as the same
// function.
qint64 originalIDOf(const QRVStoredFunction& f)
{
    const auto& function = f.activeFunction();
    return function && function->storedFunction ? function->storedFunction->sMFunction.originalID : -1;
}

// A new function starts where the map function, the inversion or the pair
// changes (the pivot's function and pair when the chord has one).
bool sameFunction(const QRVStoredFunction& a, const QRVStoredFunction& b)
{
    return originalIDOf(a) == originalIDOf(b) && a.inversionID == b.inversionID &&
        a.activePair().catMID == b.activePair().catMID;
}

} // namespace

// 0 beats for an entry without a chord. Otherwise the chord's tick length is converted through the
// shared rhythm settings.
double QRVGrooveBeatsFwisFormMap::chordLength(const QRVGrooveBeatFWIMap& entry)
{
    if (!entry.fwi)
        return 0.0;
    return QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().ticksToBeats(entry.fwi->durationInTicks);
}

// Walks back from the entry before `before` and returns the last note of the nearest entry that
// has notes. When none has notes, it makes a note 36 spanning entry `before`, or a zero-length
// note at beat 0 when `before` is out of range.
std::shared_ptr<QRVMIDINoteData> QRVGrooveBeatsFwisFormMap::previousNote(qint64 before)
{
    for (qint64 j = std::min<qint64>(before, qint64(beatFwiInArray.size())) - 1; j >= 0; --j) {
        const auto& notes = beatFwiInArray[std::size_t(j)]->midiNoteDataArray;
        if (!notes.empty())
            return notes.back();
    }
    if (before < 0 || before >= qint64(beatFwiInArray.size()))
        return freshNote(36, 0.0, 0.0);
    const auto& entry = *beatFwiInArray[std::size_t(before)];
    return freshNote(36, double(entry.beat), chordLength(entry));
}

void QRVGrooveBeatsFwisFormMap::dropLateNotes()
{
    const qint64 n = qint64(beatFwiInArray.size());
    // The loop stops at n - 3, so the last two entries keep all their notes.
    for (qint64 i = 0; i <= n - 3; ++i) {
        auto& notes = beatFwiInArray[std::size_t(i)]->midiNoteDataArray;
        const auto& next = beatFwiInArray[std::size_t(i + 1)]->midiNoteDataArray;
        if (notes.empty() || next.empty())
            continue;
        const double limit = next.front()->position.beats;
        // A note at or after the next chord's first note is dropped. If that note starts at 8.0, a
        // note at 8.0 goes and a note at 7.5 stays.
        std::erase_if(notes, [limit](const auto& note) { return !(note->position.beats < limit); });
    }
    if (n > 0 && beatFwiInArray.front()->midiNoteDataArray.empty()) {
        auto& first = *beatFwiInArray.front();
        first.midiNoteDataArray.push_back(freshNote(60, double(first.beat), chordLength(first)));
    }
}

void QRVGrooveBeatsFwisFormMap::shortenOverlaps()
{
    const qint64 n = qint64(beatFwiInArray.size());
    for (qint64 i = 0; i <= n - 3; ++i) {
        auto& notes = beatFwiInArray[std::size_t(i)]->midiNoteDataArray;
        if (notes.size() < 2)
            continue;
        for (std::size_t k = 0; k + 1 < notes.size(); ++k)
            if (!(endOf(*notes[k]) < notes[k + 1]->position.beats))
                notes[k]->duration.beats = notes[k + 1]->position.beats - notes[k]->position.beats;
        const auto& next = beatFwiInArray[std::size_t(i + 1)]->midiNoteDataArray;
        if (!next.empty() && !(endOf(*notes.back()) < next.front()->position.beats)) {
            auto& last = *notes.back();
            // A note that starts within 0.1 beat of the next chord's first
            // note keeps no length rather than a negative one.
            last.duration.beats = std::max(0.0, next.front()->position.beats - last.position.beats - 0.1);
        }
    }
}

void QRVGrooveBeatsFwisFormMap::modalizeNotes()
{
    const qint64 n = qint64(beatFwiInArray.size());
    if (n < 2)
        return;
    dropLateNotes();
    shortenOverlaps();
    // The last entry is never filled. Entries are filled in order, so entry i - 1 already has
    // notes and previousNote returns its last note.
    for (qint64 i = 0; i <= n - 2; ++i) {
        auto& entry = *beatFwiInArray[std::size_t(i)];
        if (!entry.midiNoteDataArray.empty())
            continue;
        const auto p = previousNote(i);
        auto filler = p->copy();
        if (i > 0) {
            auto& before = beatFwiInArray[std::size_t(i - 1)]->midiNoteDataArray;
            const double gap = double(entry.beat) - p->position.beats;
            // If that note starts 0.22 beat or less before this chord, it is dropped (the filler
            // is already copied from it). Otherwise it is stretched to reach the chord's beat; a
            // note at 7.0 before a chord on 8 lasts 1 beat.
            if (gap <= 0.22) {
                if (!before.empty())
                    before.pop_back();
            } else if (!before.empty()) {
                before.back()->duration.beats = gap;
            }
        }
        filler->noteNumber = 36;
        filler->position.beats = double(entry.beat);
        filler->duration.beats = chordLength(entry);
        entry.midiNoteDataArray.push_back(filler);
        auto& next = beatFwiInArray[std::size_t(i + 1)]->midiNoteDataArray;
        // The next chord's first note is pushed later so it starts where the filler ends; its
        // length is left as it was.
        if (!next.empty() && next.front()->position.beats < endOf(*filler))
            next.front()->position.beats = endOf(*filler);
    }
}

void QRVGrooveBeatsFwisFormMap::addChromaticApproaches()
{
    const qint64 n = qint64(beatFwiInArray.size());
    const QRVRandomBool random;
    for (qint64 s = 1; s <= n - 3; ++s) {
        // The draw is taken before the checks, so every entry uses one draw.
        const bool draw = random.evenOdds();
        auto& source = *beatFwiInArray[std::size_t(s)];
        if (!draw || source.modalizedNotesArray.size() < 2)
            continue;
        auto& last = *source.modalizedNotesArray.back();
        const auto& target = beatFwiInArray[std::size_t(s + 1)]->modalizedNotesArray;
        if (last.duration.beats > 1.0 || (source.fwi && source.fwi->soundingInversionID() == 4) || target.empty())
            continue;
        const int t = target.front()->noteNumber;
        // The last note moves a semitone toward the next chord's first note from its own side.
        // With a target of 40, a last note of 45 becomes 41 and 38 becomes 39. An equal note goes
        // below, never under 0.
        last.noteNumber = quint8(t < last.noteNumber ? t + 1 : std::max(t - 1, 0));
    }
}

std::vector<std::shared_ptr<QRVMIDINoteData>> QRVGrooveBeatsFwisFormMap::bassLineNotes(bool option)
{
    std::shared_ptr<QRVStoredFunction> previous;
    for (auto& entry : beatFwiInArray) {
        entry->modalizedNotesArray.clear();
        if (!entry->fwi)
            continue;
        for (const auto& note : entry->midiNoteDataArray) {
            QRVBassFunctionalNote bass(*note);
            // previous changes after the first note, so `first` can be true only for the first
            // note of a chord whose function differs from the chord before.
            const bool first = !previous || !sameFunction(*previous, *entry->fwi);
            entry->modalizedNotesArray.push_back(bass.bassNote(*entry->fwi, first));
            previous = entry->fwi;
        }
    }
    if (option)
        addChromaticApproaches();
    std::vector<std::shared_ptr<QRVMIDINoteData>> line;
    for (const auto& entry : beatFwiInArray)
        for (const auto& note : entry->modalizedNotesArray)
            line.push_back(note);
    return smoothBassRegister(line);
}

std::vector<std::shared_ptr<QRVMIDINoteData>>
QRVGrooveBeatsFwisFormMap::smoothBassRegister(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes)
{
    std::vector<std::shared_ptr<QRVMIDINoteData>> result;
    if (notes.empty())
        return result;
    std::vector<int> incoming;
    for (const auto& note : notes)
        incoming.push_back(note->noteNumber);
    result.push_back(notes.front());
    for (std::size_t i = 1; i < notes.size(); ++i) {
        // The note is compared with the previous note's incoming pitch, not its adjusted one. A
        // repeat is moved an octave toward 44–51, so 40, 40 gives 52 for the second. A leap of
        // more than 7 semitones, octaves excepted, that lands above 51 or below 44 is folded back,
        // so 40 then 53 gives 41.
        const int b = incoming[i - 1];
        int e = incoming[i];
        if (e == b) {
            if (e < 44)
                e += 12;
            else if (e > 51)
                e -= 12;
        } else if (e > b) {
            if (e > 51 && e - b > 7 && e - b != 12)
                e -= 12;
        } else if (e < 44 && b - e > 7 && b - e != 12) {
            e += 12;
        }
        // The shared note is changed in place, so the map's bass notes change too. The result
        // keeps the first note itself and copies of every later note.
        notes[i]->noteNumber = quint8(std::clamp(e, 0, 127));
        result.push_back(notes[i]->copy());
    }
    return result;
}
