/*
 * Sets up one performance-report marker: a text layer in the report role, scaled for the screen,
 * in KStaff's notation font or "Opus". It takes its colour from the staff note's report colour for
 * colorId and its text from the note's report length symbol.
 */
#include "Chordwell/notation/QRVReportSymbols.h"

#include "Chordwell/core/KStaff.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/notation/QRVNotaStaff.h"
#include "Chordwell/notation/QRVOpusTextLayer.h"
#include "Chordwell/settings/QRVColor.h"

QRVReportSymbols::QRVReportSymbols(const QRVNotaStaff& nota, int colorId)
    : mColor(&QRVColor::sharedQRVColor())
    , reportLengthLayer(std::make_shared<QRVOpusTextLayer>(QRVOpusTextLayer::Role::report))
{
    reportLengthLayer->setContentsScale(iOSX().screenContentScale());
    reportLengthLayer->setFontName(KStaff::opusCGFont().value_or(QStringLiteral("Opus")));
    reportLengthLayer->setBackgroundColor(Qt::transparent);
    reportLengthLayer->setForegroundColor(nota.reportColor(colorId));
    reportLengthLayer->setString(nota.reportLengthSymbol());
}
