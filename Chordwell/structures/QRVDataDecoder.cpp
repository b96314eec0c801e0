#include "Chordwell/structures/QRVDataDecoder.h"

#include "Chordwell/core/K.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/structures/QRVStructure.h"

#include <iterator>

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
    enum class Font { system, boldSystem, chord };
    struct Kind {
        Font font;
        const char* colorName;
    };
    static constexpr Kind kinds[] = {
        {Font::system, "normalText"},   {Font::system, "highlightedText"}, {Font::boldSystem, "normalText"},
        {Font::chord, "normalText"},    {Font::chord, "highlightedText"},  {Font::boldSystem, "highlightedText"},
        {Font::chord, "intervalsText"}, {Font::system, "intervalsText"},   {Font::chord, "normalNoteStaff"}};
    if (attrK < 0 || attrK >= int(std::size(kinds)))
        return std::nullopt;
    const Kind& kind = kinds[attrK];
    plat::AttributedRun run;
    switch (kind.font) {
    case Font::system:
        run.fontName = systemFontName;
        break;
    case Font::boldSystem:
        run.fontName = boldSystemFontName;
        break;
    case Font::chord:
        run.fontName = K::inkpenCGFont().value_or(systemFontName);
        break;
    }
    run.fontSize = fontSize;
    run.color = appColors->mColor->cgcolorByName(QString::fromLatin1(kind.colorName));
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
