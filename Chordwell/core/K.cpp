#include "Chordwell/core/K.h"

#include "BuildInfo.h"
#include "Chordwell/core/QRVFontGlyphs.h"
#include "Platform/graphics/FontRegistry.h"

std::optional<QString> K::graphicsFontNamed(const QString& name)
{
    // Text in these fonts is drawn and measured through their glyph remaps.
    QRVFontGlyphs::install();
    // Any size will do to learn whether the font can be made.
    if (!plat::FontRegistry::shared().font(name, 12))
        return std::nullopt;
    return name;
}

const QStringList& K::imageButtonArray()
{
    static const QStringList images = {QStringLiteral("7down"), QStringLiteral("6down"), QStringLiteral("5down"),
                                       QStringLiteral("4down"), QStringLiteral("3down"), QStringLiteral("2down"),
                                       QStringLiteral("1down"), QStringLiteral("0none"), QStringLiteral("1up"),
                                       QStringLiteral("2up"),   QStringLiteral("3up"),   QStringLiteral("4up"),
                                       QStringLiteral("5up"),   QStringLiteral("6up"),   QStringLiteral("7up")};
    return images;
}

const QString& K::brvVersion()
{
    // The short version text the build stamps into the application.
    static const QString version = QStringLiteral(BREVANT_VERSION_STRING);
    return version;
}

const std::optional<QString>& K::rhythmsCGFont()
{
    static const std::optional<QString> font = graphicsFontNamed(QStringLiteral("Rhythms"));
    return font;
}

const std::optional<QString>& K::inkpenCGFont()
{
    static const std::optional<QString> font = graphicsFontNamed(QStringLiteral("Inkpen2Chords-Normal"));
    return font;
}

const std::optional<QString>& K::timesCGFont()
{
    static const std::optional<QString> font = graphicsFontNamed(QStringLiteral("Times New Roman"));
    return font;
}

const std::optional<QString>& K::repriseCGFont()
{
    static const std::optional<QString> font = graphicsFontNamed(QStringLiteral("RepriseTitleStd"));
    return font;
}

const std::optional<QString>& K::finaleCGFont()
{
    static const std::optional<QString> font = graphicsFontNamed(QStringLiteral("FinaleMisc"));
    return font;
}

const QFont& K::tabNumbersCGFont()
{
    // The system font's family (asked at size 1) made at size 10.
    static const QFont font = [] {
        QFont f = plat::FontRegistry::systemFont(1);
        f.setPointSizeF(10);
        return f;
    }();
    return font;
}
