/*
 * Cuts one groove part's track into bars when it is built, through the shared play-along master,
 * keeping each bar's sorted notes with the time signature. randomizedBars then lays shifted copies
 * of those bars one after another from a given song bar. A null sequence leaves no bars, and
 * randomizedBars then returns nothing.
 */
#include "Brevant/songs/QRVMidiPart.h"

#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Platform/audio/SequenceTrack.h"
#include "Platform/foundation/RandomSource.h"

#include <algorithm>

QRVMidiPart::QRVMidiPart(const std::shared_ptr<plat::SequenceTrack>& sequence, qint64 timeSignatureInt,
                         qint64 partID, bool isDrums)
    : timeSignatureInt(timeSignatureInt), partID(partID), isDrums(isDrums)
{
    if (!sequence)
        return;
    const auto master = QRVPlayAlongMaster::shared();
    barCount = master->barCount(*sequence, timeSignatureInt);
    for (qint64 bar = 0; bar < barCount; ++bar)
        midiBarsArray.push_back({master->sortedNotes(*sequence, bar, timeSignatureInt), timeSignatureInt});
}

std::vector<std::shared_ptr<QRVMIDINoteData>> QRVMidiPart::randomizedBars(qint64 barCount, qint64 firstBar) const
{
    std::vector<std::shared_ptr<QRVMIDINoteData>> notes;
    const qint64 count = qint64(midiBarsArray.size());
    if (count == 0)
        return notes;
    static const qint64 runningParts[] = {1, 3, 4, 6, 10, 11, 12, 13};
    qint64 bar = 0;
    // The start is twice a drawn value, so it is always even, and it is drawn only with at least
    // two bars. With one bar count/2 is 0, so the part starts at bar 0.
    if (!isDrums && std::find(std::begin(runningParts), std::end(runningParts), partID) != std::end(runningParts) &&
        count / 2 >= 1)
        bar = 2 * plat::RandomSource::uniformInRange(0, count / 2 - 1);
    const auto master = QRVPlayAlongMaster::shared();
    for (qint64 k = 0; k < barCount; ++k) {
        const QRVMidiBar& source = midiBarsArray[std::size_t(bar)];
        const auto moved = master->shiftNotes(source.notes, firstBar + k, source.timeSignatureInt);
        notes.insert(notes.end(), moved.begin(), moved.end());
        // Wraps around the part's bars: with 3 bars, a start at bar 2 and barCount 4, the bars
        // used are 2, 0, 1, 2.
        bar = (bar + 1) % count;
    }
    // Stable, so notes on the same beat keep the order in which their bars were appended.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const auto& a, const auto& b) { return a->position.beats < b->position.beats; });
    return notes;
}
