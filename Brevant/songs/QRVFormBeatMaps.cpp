// The beat maps, chords per bar and groove plan of a form whose played order
// has been computed.
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"

#include <algorithm>
#include <cmath>

// Fills the beat maps from the played chord order. beatToFunctionIndex starts with two bars of -1,
// then repeats each chord's list position once per whole beat of its length. finalFormNoteIndexes
// holds, for each beat after the lead-in, the chord's note index plus that beat's offset. In 4/4,
// a two-beat chord at note index 5 and list position 3 adds 3, 3 after the eight -1 entries, and
// 5, 6 to the note indexes.
void QRVForm::mapBeatsToFunctions(qint64 timeSignatureInt, const QRVFunctionsList& functionsList)
{
    QRVGlobalRhythmSettings& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    rhythm.changeTimeSignatureTemporarily(timeSignatureInt);
    finalFormNoteIndexes.clear();
    beatToFunctionIndex.assign(static_cast<size_t>(2.0 * rhythm.barInBeats()), -1);
    // Both arrays are read in step; entries past the end of the shorter one are ignored.
    for (size_t j = 0; j < noteIndexArray.size() && j < functionListIndexArray.size(); ++j) {
        const qint64 e = noteIndexArray[j];
        const qint64 m = functionListIndexArray[j];
        // The cast truncates, so a chord shorter than one beat adds no beat at all.
        const qint64 n =
            static_cast<qint64>(rhythm.ticksToBeats(functionsList.list[static_cast<size_t>(m)]->durationInTicks));
        for (qint64 k = 0; k < n; ++k) {
            finalFormNoteIndexes.push_back(e + k);
            beatToFunctionIndex.push_back(m);
        }
    }
    noteIndexToBeatsList.clear();
    if (!finalFormNoteIndexes.empty()) {
        const qint64 highest = *std::max_element(finalFormNoteIndexes.begin(), finalFormNoteIndexes.end());
        // Indexed by note index up to the highest one reached. Each entry lists the positions in
        // finalFormNoteIndexes (counted without the lead-in) where that note index sounds; note
        // indexes never reached keep an empty list.
        noteIndexToBeatsList.assign(static_cast<size_t>(highest + 1), {});
        for (size_t p = 0; p < finalFormNoteIndexes.size(); ++p)
            noteIndexToBeatsList[static_cast<size_t>(finalFormNoteIndexes[p])].push_back(static_cast<qint64>(p));
    }
    // No step back: callers rely on the settings staying in the song's meter
    // afterwards. Switching once more makes the song's meter the previous one
    // as well, so that a later step back stays in it too.
    rhythm.changeTimeSignatureTemporarily(timeSignatureInt);
}

// Counts the chords sounding in each written bar. A chord at note index c lies in bar c / s at
// slot c % s. When the first chord counted in a bar starts off the bar's first slot, the chord
// carried over from before is counted too. With four slots, a lone chord at c = 6 gives bar 1 a
// count of 2; one at c = 4 gives a count of 1.
void QRVForm::countFunctionsPerBar(const QRVFunctionsList& functionsList, bool fourSlots)
{
    const qint64 s = fourSlots ? 4 : 3;
    functionCountPerBar.assign(list.size(), 0);
    for (const auto& chord : functionsList.list) {
        const qint64 c = chord->noteIndexFromProgressionXML;
        const qint64 b = c / s;
        // Chords with a negative note index, or one past the written bars, are left out.
        if (c < 0 || b >= static_cast<qint64>(functionCountPerBar.size()))
            continue;
        qint64& count = functionCountPerBar[static_cast<size_t>(b)];
        if (c % s != 0 && count == 0)
            count = 1;
        count += 1;
    }
}

// Each part is {bars, part id}. The plan opens with two bars of part 0 for the lead-in and closes
// with one bar of part 7.
void QRVForm::planGrooveParts(bool isPractice, bool isLoop, qint64 repeatCount)
{
    curGrooveParts = {{2, 0}};
    const qint64 n = static_cast<qint64>(barIndexArray.size());
    // The count the unrolling used (at least 1), so that one repetition is at
    // least one bar.
    const qint64 r = std::max<qint64>(1, repeatCount);
    // A repeat of the whole form with closing bars after it: a chorus is one
    // pass of the repeat, and the closing bars, played once at the end,
    // close no chorus of their own.
    const qint64 tail = isLoop ? -1 : closingBarsStart();
    const qint64 closingBars = tail >= 0 ? static_cast<qint64>(list.size()) - tail : 0;
    // d is the length of one repetition: the bars before the closing bars when there are any, else
    // the played bars divided by the count. For example, 64 played bars at a count of 2 give 32.
    const qint64 d = std::max<qint64>(1, tail >= 0 ? tail : n / r);
    static const qint64 practiceCycle[] = {1, 3, 6, 4};
    qint64 cycle = 0;
    qint64 run = 1;
    qint64 letter = 0;
    for (qint64 i = 0; i < n; ++i) {
        const QRVFormElement& bar = *list[static_cast<size_t>(barIndexArray[static_cast<size_t>(i)])];
        // The part ids chosen below depend on whether the bar lies strictly between the first d
        // bars and the last d bars, and on whether the current letter is none or A.
        const bool middle = d < i && i < n - d;
        const bool sectionA = letter <= 0;
        qint64 runPart = sectionA ? (middle ? 3 : 1) : (middle ? 6 : 4);
        qint64 closingPart = sectionA ? (middle ? 8 : (isPractice ? 8 : 2)) : (middle ? 9 : 5);
        if (isLoop)
            runPart = 1;
        if (bar.sectionLetterID != -1)
            letter = bar.sectionLetterID;
        // With d = 32 and no closing bars, bars 31 and 63 end a repetition; closing bars never end
        // one.
        const bool endsRepetition = (i + 1) % d == 0 && i > 0 && i < n - closingBars;
        if (!isPractice && !isLoop) {
            const bool endsSection = bar.endSectionRight || bar.endRepeatCount > 0 || bar.hasDSalCodaRight ||
                bar.hasDSalFineRight || bar.hasFinalBarlineRight || bar.hasFineRight;
            if (endsSection) {
                // run counts the bars since the last boundary, this one included, so an eight-bar
                // section gives {7, runPart} and then {1, closingPart}.
                if (run >= 2)
                    curGrooveParts.push_back({run - 1, runPart});
                curGrooveParts.push_back({1, closingPart});
                run = 1;
                continue;
            }
        } else if (isPractice) {
            if (endsRepetition) {
                // In practice, runs take their id from the cycle 1, 3, 6, 4 in turn rather than
                // from the section.
                const qint64 part = practiceCycle[cycle];
                cycle = (cycle + 1) % 4;
                if (run - 1 >= 1)
                    curGrooveParts.push_back({run - 1, part});
                curGrooveParts.push_back({1, closingPart});
                run = 1;
                continue;
            }
        } else if (endsRepetition) {
            // A loop takes each whole repetition as one run of part 1, with no closing bar.
            curGrooveParts.push_back({run, 1});
            run = 1;
            continue;
        }
        run += 1;
    }
    curGrooveParts.push_back({1, 7});
}

// Each played chord's start beat: the two lead-in bars first, then the truncated beat lengths
// added in played order. In 4/4, chords of 4 and 2 beats start at 8 and 12. Unlike
// mapBeatsToFunctions, this steps the settings back afterwards.
std::vector<qint64> QRVForm::playedChordStartBeats(qint64 timeSignatureInt, const QRVFunctionsList& functionsList) const
{
    QRVGlobalRhythmSettings& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    rhythm.changeTimeSignatureTemporarily(timeSignatureInt);
    qint64 beat = static_cast<qint64>(2.0 * rhythm.barInBeats());
    std::vector<qint64> starts;
    for (const qint64 m : functionListIndexArray) {
        starts.push_back(beat);
        beat += static_cast<qint64>(rhythm.ticksToBeats(functionsList.list[static_cast<size_t>(m)]->durationInTicks));
    }
    rhythm.backToPreviousTimeSignature();
    return starts;
}

// upper_bound needs startBeats in ascending order, as playedChordStartBeats gives them, and
// returns the first start after x, so the chord before it is the last one starting at or before x.
// With starts {8, 12}, a piano note at 11.4 gives floor(12.02) = 12 and chord 1. A plain note at
// 11.4 gives 11 and chord 0, and one at 7.8 gives -1.
qint64 QRVForm::playedChordForNote(const std::vector<qint64>& startBeats, double positionInBeats, bool anticipation)
{
    const double x = std::floor(positionInBeats + 0.1 + (anticipation ? 0.52 : 0.0));
    const auto after = std::upper_bound(startBeats.begin(), startBeats.end(), static_cast<qint64>(x));
    return after == startBeats.begin() ? -1 : static_cast<qint64>(after - startBeats.begin()) - 1;
}
