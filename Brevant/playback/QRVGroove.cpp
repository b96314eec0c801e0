/*
 * Cuts a groove's MIDI files into tempo variants of typed parts and hands those parts to form
 * sections. addMidiParts loads one file through the play-along master, splits the whole track into
 * bars and gathers each split's bars into a part track. The result is appended to parts as one
 * variant. randomPart and formSection later read those variants by index and part type.
 * timeSignatureInt is read throughout, so it must be set before any file is added.
 */
#include "Brevant/playback/QRVGroove.h"

#include "Brevant/playback/QRVMidiPart.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/audio/SequenceTrack.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/RandomSource.h"

#include <algorithm>

namespace {

// One part as it is cut: first bar (from 0), first bar after it, part type.
struct splitMix {
    qint64 bar0;
    // Exclusive end. It is left at -1 here and filled in only after the splits are sorted.
    qint64 endBar;
    qint64 partType;
};

} // namespace

QRVGroove::QRVGroove(bool isDrums)
    : isDrums(isDrums)
    , grooveForm(std::make_shared<QRVGrooveForm>())
{
}

bool QRVGroove::addMidiParts(const QString& fileName, qint64 minTempo, qint64 maxTempo, bool usesBrushes,
                             const std::vector<startBarWithPartID>& splits)
{
    const auto master = QRVPlayAlongMaster::shared();
    const auto track = master->loadMidiFile(fileName, 0);
    if (!track || track->isEmpty()) {
        plat::Console::warning(QStringLiteral("Groove MIDI file missing or empty, variant skipped: ") + fileName);
        return false;
    }
    // A file longer than maxGrooveBars is refused before the cutter would build one entry for each
    // of its bars.
    const qint64 fileBars = master->barCount(*track, timeSignatureInt);
    if (fileBars > maxGrooveBars) {
        plat::Console::log(QStringLiteral("Groove MIDI file has notes beyond bar %1, variant skipped: %2")
                               .arg(maxGrooveBars)
                               .arg(fileName));
        return false;
    }
    const QRVMidiPart whole(*track, timeSignatureInt, 0, isDrums);

    // Bars below 1 name no bar of the file: such splits are left out.
    std::vector<splitMix> mixes;
    // The written bar counts from 1, so split bar 1 becomes bar0 0.
    for (const auto& s : splits)
        if (s.bar0 >= 1)
            mixes.push_back({s.bar0 - 1, -1, s.partID});
    std::stable_sort(mixes.begin(), mixes.end(), [](const auto& a, const auto& b) { return a.bar0 < b.bar0; });
    for (std::size_t i = 0; i < mixes.size(); ++i) {
        // Each part runs up to the next split's start, and the last part runs to fileBars - 1. For
        // example, splits at 1 and 5 with fileBars 9 give bars [0,4) and [4,8). Two splits on the
        // same bar still give the first one a single bar.
        mixes[i].endBar = i + 1 < mixes.size() ? mixes[i + 1].bar0 : fileBars - 1;
        if (mixes[i].endBar == mixes[i].bar0)
            mixes[i].endBar = mixes[i].bar0 + 1;
    }

    QRVMidiParts variant;
    variant.tempoRange = {minTempo, maxTempo};
    variant.usesBrushes = usesBrushes;
    for (const auto& mix : mixes) {
        std::vector<std::shared_ptr<QRVMIDINoteData>> collected;
        for (qint64 b = mix.bar0; b < mix.endBar && b < qint64(whole.midiBarsArray.size()); ++b) {
            // Each bar's notes are shifted by that bar's offset inside the part, b - bar0, so
            // every part starts at its own bar 0.
            const auto moved =
                master->shiftNotes(whole.midiBarsArray[std::size_t(b)].notes, b - mix.bar0, timeSignatureInt);
            collected.insert(collected.end(), moved.begin(), moved.end());
        }
        auto partTrack = plat::MidiSequencer::createDetachedTrack();
        for (const auto& n : master->pairNoteEvents(collected))
            partTrack->add(n->noteNumber, n->velocity, n->position, n->duration, n->channel);
        variant.parts.push_back(std::make_shared<QRVMidiPart>(*partTrack, timeSignatureInt, mix.partType, isDrums));
    }
    // The order of addMidiParts calls fixes each variant's index, and randomPart and formSection
    // take that index.
    parts.push_back(std::move(variant));
    return true;
}

std::shared_ptr<QRVMidiPart> QRVGroove::randomPart(qint64 partType, qint64 variantIndex)
{
    if (parts.empty())
        return nullptr;
    const QRVMidiParts& variant =
        variantIndex >= 0 && variantIndex < qint64(parts.size()) ? parts[std::size_t(variantIndex)] : parts.front();
    if (variant.parts.empty())
        return nullptr;
    auto candidatesOf = [&variant](qint64 type) {
        std::vector<std::shared_ptr<QRVMidiPart>> found;
        for (const auto& p : variant.parts)
            if (p && p->partID == type)
                found.push_back(p);
        return found;
    };
    auto candidates = candidatesOf(partType);
    // If no part of the asked type exists, main A (type 1) is tried, then the variant's first
    // part.
    if (candidates.empty())
        candidates = candidatesOf(1);
    if (candidates.empty())
        return variant.parts.front();
    return candidates[std::size_t(plat::RandomSource::uniform(candidates.size()))];
}

std::shared_ptr<QRVGrooveFormSection> QRVGroove::formSection(qint64 partType, qint64 barCount, qint64 index)
{
    qint64 type = partType;
    qint64 bars = barCount;
    // A bar count of 0 or less always makes a 2-bar intro (type 0), whatever partType is asked.
    if (bars <= 0) {
        type = 0;
        bars = 2;
    } else if (type < 0 || type > 17) {
        type = 1;
    }
    return std::make_shared<QRVGrooveFormSection>(randomPart(type, index), bars);
}
