/*
 * Keeps one staff note's exact notes, timing, texts and staff style. It copies the style's three
 * spacing factors from the shared staff settings, and can build a placeholder figure of its own.
 * Times are converted at 240 ticks per sixteenth.
 */
#include "Chordwell/notation/QRVPureNote.h"

#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVNotaFigureWithStartAndLength.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/settings/QRVGlobalStaffSettings.h"

#include <algorithm>

QRVPureNote::QRVPureNote(const std::vector<QRVStoredExactNote>& eNs, qint64 startTicks, qint64 durInTicks,
                         bool createFigurlessFWSL, qint64 staffStyleID, const QString& chordSymbol,
                         const QString& functionSymbol, const QString& chordScaleName, qint64 arrowBracketid)
    : enotas(eNs)
    , durationInTicks(durInTicks)
    , startInTicks(startTicks)
    , functionSymbol(functionSymbol)
    , chordSymbol(chordSymbol)
    , chordScale(chordScaleName)
    , arrowBracketID(arrowBracketid)
    , grms_(&QRVGlobalRhythmSettings::sharedGlobalRhythmSettings())
    , gstaffs_(&QRVGlobalStaffSettings::sharedGlobalStaffSettings())
{
    // Going through the setter replaces the header's default spacing factors with those of the
    // given style.
    setStaffStyleInt(staffStyleID);
    if (createFigurlessFWSL) {
        // The same glyph "y" fills every glyph string of the placeholder element.
        const QString glyph = QStringLiteral("y");
        auto figureLess = std::make_shared<QRVRhythmElement>(QStringLiteral("figureLess"), glyph, glyph, glyph, glyph,
                                                             960, false, glyph, glyph);
        // The placeholder figure starts at tick 0 and has no right-hand elements, whatever the
        // note's own start and length.
        fwsl = std::make_shared<QRVNotaFigureWithStartAndLength>(QRVNotaFigureWithStartAndLength::Elements{figureLess},
                                                                 QRVNotaFigureWithStartAndLength::Elements{}, 0,
                                                                 staffStyleID);
        fwsl->setStaffStyleInt(staffStyleID);
    }
}

void QRVPureNote::setStaffStyleInt(qint64 style)
{
    realStaffStyle = style;
    // All three factors are read for the same style, so they always belong together.
    noteSpacingFactor = gstaffs_->noteSpacingFactor(style);
    minSpacingFactor = gstaffs_->minSpacingFactor(style);
    barlineSpacingFactor = gstaffs_->barlineSpacingFactor(style);
}

double QRVPureNote::durationInSixteenths() const
{
    // For example, 960 ticks gives 4.0 sixteenths and 360 ticks gives 1.5.
    return double(durationInTicks) / 240.0;
}

double QRVPureNote::startInSixteenths() const
{
    return double(startInTicks) / 240.0;
}

std::optional<QRVStoredExactNote> QRVPureNote::bassENote() const
{
    if (enotas.empty())
        return std::nullopt;
    // min_element returns the first of equal minima, so when MIDI numbers tie, the earliest exact
    // note wins.
    return *std::min_element(enotas.begin(), enotas.end(),
                             [](const QRVStoredExactNote& a, const QRVStoredExactNote& b) { return a.midi < b.midi; });
}

bool QRVPureNote::isRestNote() const
{
    // The empty check comes first, so front() is never reached on an empty vector.
    return enotas.empty() || enotas.front().midi == 0;
}
