#include "Chordwell/structures/QRVDataDecoder.h"

#include "Chordwell/core/K.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/structures/QRVStructure.h"

const QString QRVDataDecoder::systemFontName = QStringLiteral("System");
const QString QRVDataDecoder::boldSystemFontName = QStringLiteral("System-Bold");

QRVDataDecoder::QRVDataDecoder()
    : mColor(&QRVColor::sharedQRVColor())
    , appColors(&QRVAppColors::sharedAppColors())
{
}

QRVDataDecoder& QRVDataDecoder::shareDataDecoder()
{
    static QRVDataDecoder shared;
    return shared;
}

QString QRVDataDecoder::noteCount(const QRVStructure& st) const
{
    return "N " + QString::number(st.nodeCount);
}

QString QRVDataDecoder::modeCount(const QRVStructure& st) const
{
    return "M " + QString::number(st.modeCount);
}

QString QRVDataDecoder::transpositionCount(const QRVStructure& st) const
{
    return "T " + QString::number(st.transpositionCount());
}

QString QRVDataDecoder::summaryString(const QRVStructure& st) const
{
    return QString::number(st.nodeCount) + " Notes : " + QString::number(st.transpositionCount()) + " Transpositions";
}

QString QRVDataDecoder::sourceTitleString(const QRVStructure& st) const
{
    if (st.isSource)
        return QStringLiteral("Is a Source");
    const std::shared_ptr<QRVStructure> source = st.sourceStructure();
    return "Mode (" + (source ? source->defaultName() : QString()) + ")";
}

std::optional<plat::AttributedRun> QRVDataDecoder::attribute(int attrK, double fontSize) const
{
    const QString chordFont = K::inkpenCGFont().value_or(systemFontName);
    QString font;
    QString colorName;
    switch (attrK) {
    case 0:
        font = systemFontName;
        colorName = "normalText";
        break;
    case 1:
        font = systemFontName;
        colorName = "highlightedText";
        break;
    case 2:
        font = boldSystemFontName;
        colorName = "normalText";
        break;
    case 3:
        font = chordFont;
        colorName = "normalText";
        break;
    case 4:
        font = chordFont;
        colorName = "highlightedText";
        break;
    case 5:
        font = boldSystemFontName;
        colorName = "highlightedText";
        break;
    case 6:
        font = chordFont;
        colorName = "intervalsText";
        break;
    case 7:
        font = systemFontName;
        colorName = "intervalsText";
        break;
    case 8:
        font = chordFont;
        colorName = "normalNoteStaff";
        break;
    default:
        return std::nullopt;
    }
    plat::AttributedRun run;
    run.fontName = font;
    run.fontSize = fontSize;
    run.color = appColors->mColor->cgcolorByName(colorName);
    return run;
}

plat::AttributedText QRVDataDecoder::attributedString(const QString& text, int attrK, double fontSize) const
{
    plat::AttributedRun run = attribute(attrK, fontSize).value_or(plat::AttributedRun());
    run.text = text;
    return {run};
}

plat::AttributedText QRVDataDecoder::attributedStringByAppendingTo(const plat::AttributedText& first,
                                                                   const plat::AttributedText& second,
                                                                   bool addSpaceInBetween) const
{
    plat::AttributedText joined = first;
    if (addSpaceInBetween)
        joined.push_back(plat::AttributedRun{QStringLiteral(" "), QString(), 0, QColor()});
    joined.insert(joined.end(), second.begin(), second.end());
    return joined;
}
