/*
 * Splits a sequence track into per-bar note lists at construction and replays them over any number
 * of bars. randomizedBars loops through the stored bars, shifts each bar's notes to its target
 * bar, and returns them in time order.
 */
#include "Brevant/playback/QRVMidiPart.h"

#include "Brevant/playback/QRVMIDINoteData.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Platform/foundation/RandomSource.h"

#include <algorithm>

QRVMidiPart::QRVMidiPart(const plat::SequenceTrack& sequence, qint64 timeSignatureInt, qint64 partID, bool isDrums)
    : timeSignatureInt(timeSignatureInt)
    , partID(partID)
    , isDrums(isDrums)
{
    const auto master = QRVPlayAlongMaster::shared();
    // The play-along master gives the bar count and each bar's sorted notes, and each bar keeps
    // the meter code its notes were read with.
    barCount = master->barCount(sequence, timeSignatureInt);
    for (qint64 bar = 0; bar < barCount; ++bar)
        midiBarsArray.push_back({master->sortedNotes(sequence, bar, timeSignatureInt), timeSignatureInt});
}

std::vector<std::shared_ptr<QRVMIDINoteData>> QRVMidiPart::randomizedBars(qint64 barCount, qint64 firstBar) const
{
    std::vector<std::shared_ptr<QRVMIDINoteData>> notes;
    const qint64 count = static_cast<qint64>(midiBarsArray.size());
    if (count == 0)
        return notes;
    static const qint64 runningParts[] = {1, 3, 4, 6, 10, 11, 12, 13};
    qint64 bar = 0;
    // Non-drum parts whose id is in this list start at a random even bar; all other parts start at
    // bar 0.
    if (!isDrums && std::find(std::begin(runningParts), std::end(runningParts), partID) != std::end(runningParts)) {
        const qint64 evenBars = count / 2;
        if (evenBars > 1)
            bar = 2 * static_cast<qint64>(plat::RandomSource::uniform(static_cast<quint64>(evenBars)));
    }
    const auto master = QRVPlayAlongMaster::shared();
    for (qint64 k = 0; k < barCount; ++k) {
        const QRVMidiBar& source = midiBarsArray[static_cast<size_t>(bar)];
        for (auto& note : master->shiftNotes(source.notes, firstBar + k, source.timeSignatureInt))
            notes.push_back(std::move(note));
        // The bars wrap around, so a 4-bar part asked for 6 bars starting at bar 0 plays 0, 1, 2,
        // 3, 0, 1.
        bar = (bar + 1) % count;
    }
    // A stable sort keeps notes with the same start in their bar order.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const auto& a, const auto& b) { return a->position.beats < b->position.beats; });
    return notes;
}
