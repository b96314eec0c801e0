/*
 * Rewrites a song model in place into a twelve-key workout. The form is cut to the block and
 * padded to twelve blocks, with every mark reset. The chord list is then replaced by the block's
 * chords plus eleven copies, each moved forward by whole blocks, with keys taken from
 * KStoredMaster's modulation degree table for the pattern.
 */
#include "Brevant/menus/QRVTwelveKeyWorkout.h"

#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/pitch/KStoredMaster.h"

#include <algorithm>

const std::array<int, 12>& QRVTwelveKeyWorkout::degreesIndexes(qint64 pattern)
{
    return KStoredMaster::modulationDegreesIndexes(pattern);
}

QString QRVTwelveKeyWorkout::tooShortMessage(qint64 barsNeeded, qint64 barsInSong)
{
    return QStringLiteral("A block of %1 bars needs a song of at least %1 bars; this song has %2. Choose fewer bars.")
        .arg(barsNeeded)
        .arg(barsInSong);
}

bool QRVTwelveKeyWorkout::buildTwelveKeyWorkout(QRVProgression& song, qint64 lastPatternBar, qint64 pattern,
                                                bool drumHits)
{
    // Missing parts or a negative bar index return false before anything is changed.
    if (!song.form || !song.functionsList || !song.progHeader || lastPatternBar < 0)
        return false;
    const qint64 blockBars = lastPatternBar + 1;
    auto& bars = song.form->list;
    if (qint64(bars.size()) < blockBars)
        return false;

    // The form: the block's bars, then empty bars up to twelve blocks.
    bars.resize(size_t(blockBars));
    while (qint64(bars.size()) < 12 * blockBars)
        bars.push_back(std::make_shared<QRVFormElement>());
    for (qint64 i = 0; i < qint64(bars.size()); ++i) {
        auto& bar = *bars[size_t(i)];
        bar.hasSegnoLeft = bar.hasStartRepeatLeft = bar.hasFirstEndingLeft = false;
        bar.endRepeatCount = 0;
        bar.hasDSalCodaRight = bar.hasDSalFineRight = bar.hasToCodaRight = false;
        bar.hasCodaLeft = bar.hasFineRight = bar.hasFinalBarlineRight = false;
        bar.needsSecondEndingLeft = false;
        bar.sectionLetterID = -1;
        // With drumHits, a section ends after every block, on bars 4, 8, 12 and so on when
        // blockBars is 4.
        bar.endSectionRight = drumHits && (i + 1) % blockBars == 0;
        const qint64 number = i + 1;
        // Blocks of 3 or more bars break the system after each block. Blocks of 1 or 2 bars break
        // it after every fourth bar number.
        bar.rightBreaksSystem = blockBars > 2 ? number % blockBars == 0 : number % 4 == 0;
    }
    // Applied after the loop, so the mark clearing does not undo it.
    bars.back()->applyTool(13);

    // The chords: the block's, then eleven copies in the pattern's keys.
    const qint64 slotCount = QRVForm::slotsPerBar(song.progHeader->timeSignature);
    const qint64 blockSlots = blockBars * slotCount;
    auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    // The shared rhythm settings switch to the song's time signature only to read the bar length,
    // and are restored at once. The max with 1 keeps a zero slot count from dividing by zero.
    rhythm.changeTimeSignatureTemporarily(song.progHeader->timeSignature);
    const qint64 ticksPerSlot = rhythm.barInTicks() / std::max<qint64>(1, slotCount);
    rhythm.backToPreviousTimeSignature();
    std::vector<std::shared_ptr<QRVStoredFunction>> block;
    for (const auto& chord : song.functionsList->list) {
        // Null chords and chords that start at or past the block's end are dropped from the new
        // list.
        if (!chord || chord->noteIndexFromProgressionXML >= blockSlots)
            continue;
        // Example: blockSlots 16, a chord at slot 14 and 240 ticks per slot give room 480, so a
        // longer chord is cut to 480 ticks. The block's own chord objects are changed in place.
        const qint64 room = (blockSlots - chord->noteIndexFromProgressionXML) * ticksPerSlot;
        chord->durationInTicks = std::min(chord->durationInTicks, room);
        block.push_back(chord);
    }
    // Block 0 keeps the original chords, so keys[0] is never used.
    std::vector<std::shared_ptr<QRVStoredFunction>> all = block;
    const auto& keys = degreesIndexes(pattern);
    for (qint64 k = 1; k < 12; ++k) {
        for (size_t i = 0; i < block.size(); ++i) {
            const QRVStoredFunction& c = *block[i];
            // A chord with a pivot function is copied from its pivot function, scale and chord.
            const bool pivot = bool(c.realPivotF);
            auto copy = std::make_shared<QRVStoredFunction>(
                pivot ? c.realPivotF : c.realf, pivot ? c.realPivotScaleID : c.realScaleID,
                pivot ? c.realPivotChordID : c.realChordID, keys[size_t(k)], c.inversionID,
                c.pedalIntervalIDToMyMapRoot, c.isMapInMinor, c.noteIndexFromProgressionXML == 0, c.durationInTicks,
                c.noteIndexFromProgressionXML + k * blockSlots);
            all.push_back(copy);
        }
    }
    song.functionsList->list = std::move(all);
    return true;
}
