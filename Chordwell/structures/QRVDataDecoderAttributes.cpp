// The text attributes of the shared decoder: fonts and theme colours. The
// colour services are reached when an attribute is first made, not when the
// decoder is: every structure holds the decoder, and a program that never
// draws (the command-line analyser) makes structures without any colour theme.
#include "Chordwell/structures/QRVDataDecoder.h"

#include "Chordwell/core/K.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"

#include <iterator>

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
    run.color = QRVAppColors::sharedAppColors().mColor->cgcolorByName(QString::fromLatin1(kind.colorName));
    return run;
}

plat::AttributedText QRVDataDecoder::attributedString(const QString& text, int attrK, double fontSize) const
{
    plat::AttributedRun run = attribute(attrK, fontSize).value_or(plat::AttributedRun());
    run.text = text;
    return {run};
}
