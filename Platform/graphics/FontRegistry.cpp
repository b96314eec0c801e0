#include "Platform/graphics/FontRegistry.h"

#include "Platform/foundation/Bundle.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QtDebug>

namespace plat {


FontRegistry& FontRegistry::shared()
{
    static FontRegistry registry;
    return registry;
}

// Which free font stands in for each name. Notation glyphs come from Bravura
// (SMuFL), the handwritten chord symbols and the title font from Petaluma
// Script, the serif text from Liberation Serif (metric-compatible with Times
// New Roman). Petaluma itself (the handwritten music font) is kept under its
// own name.
FontRegistry::FontRegistry()
{
    const QStringList bravura{QStringLiteral("bravura.otf")};
    const QStringList script{QStringLiteral("petalumascript.otf")};
    const QStringList serif{QStringLiteral("LiberationSerif-Regular.ttf"), QStringLiteral("LiberationSerif-Bold.ttf"),
                            QStringLiteral("LiberationSerif-Italic.ttf")};
    entries = {
        {QStringLiteral("Opus"), bravura, QStringLiteral("Bravura")},
        {QStringLiteral("Rhythms"), bravura, QStringLiteral("Bravura")},
        {QStringLiteral("FinaleMisc"), bravura, QStringLiteral("Bravura")},
        {QStringLiteral("Inkpen2Chords-Normal"), script, QStringLiteral("Petaluma Script")},
        {QStringLiteral("RepriseTitleStd"), script, QStringLiteral("Petaluma Script")},
        {QStringLiteral("Times New Roman"), serif, QStringLiteral("Liberation Serif")},
        {QStringLiteral("Petaluma"), {QStringLiteral("petaluma.otf")}, QStringLiteral("Petaluma")},
    };
}

QString FontRegistry::fontsFolder()
{
    return Bundle::resourcesRoot() + QStringLiteral("/fonts");
}

void FontRegistry::loadFonts() const
{
    std::call_once(loaded, [this]() {
        QString folder = fontsFolder();
        for (const Entry& entry : entries) {
            for (const QString& file : entry.files) {
                if (loadedFamilies.contains(file))
                    continue;
                QString path = folder + QLatin1Char('/') + file;
                int id = QFileInfo::exists(path) ? QFontDatabase::addApplicationFont(path) : -1;
                QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
                if (families.isEmpty()) {
                    qWarning().noquote() << "Font file" << path << "could not be loaded";
                    loadedFamilies.insert(file, QString());
                } else {
                    loadedFamilies.insert(file, families.first());
                }
            }
        }
    });
}

QStringList FontRegistry::registeredNames() const
{
    QStringList names;
    for (const Entry& entry : entries)
        names << entry.name;
    return names;
}

bool FontRegistry::isRegistered(const QString& name) const
{
    for (const Entry& entry : entries)
        if (entry.name == name)
            return true;
    return false;
}

std::optional<QString> FontRegistry::family(const QString& name) const
{
    for (const Entry& entry : entries) {
        if (entry.name != name)
            continue;
        loadFonts();
        QString loadedFamily = loadedFamilies.value(entry.files.first());
        if (loadedFamily.isEmpty())
            return std::nullopt;
        return loadedFamily;
    }
    return std::nullopt;
}

std::optional<QFont> FontRegistry::font(const QString& name, double pointSize) const
{
    for (const Entry& entry : entries) {
        if (entry.name != name)
            continue;
        // A font whose file is missing still asks for its family by name, so
        // that an installed copy (or the nearest match) is used.
        QFont f(family(name).value_or(entry.wantedFamily));
        // Characters the substitute lacks (the words of a notation font) come
        // from the bundled serif rather than whatever the system has.
        if (entry.wantedFamily != QLatin1String("Liberation Serif"))
            f.setFamilies({f.family(), QStringLiteral("Liberation Serif")});
        f.setPointSizeF(std::max(pointSize, 0.01));
        // Unhinted outlines keep measured and drawn widths equal at any scale.
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    }
    return std::nullopt;
}

QFont FontRegistry::systemFont(double pointSize, bool bold)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPointSizeF(std::max(pointSize, 0.01));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void FontRegistry::setGlyphRemap(const QString& name, GlyphRemap remap)
{
    std::lock_guard<std::mutex> guard(remapLock);
    if (remap)
        remaps.insert(name, std::move(remap));
    else
        remaps.remove(name);
}

QString FontRegistry::remapText(const QString& name, const QString& text) const
{
    GlyphRemap remap;
    {
        std::lock_guard<std::mutex> guard(remapLock);
        remap = remaps.value(name);
    }
    return remap ? remap(text) : text;
}

QFontMetricsF FontRegistry::layerMetrics(const QFont& font)
{
    // A paint device of 72 dots per inch: one point is one unit.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return QFontMetricsF(font, &device);
}

QSizeF FontRegistry::measure(const QString& text, const QString& name, double pointSize) const
{
    if (text.isEmpty() || pointSize <= 0)
        return QSizeF(0, 0);
    QFont f = font(name, pointSize).value_or(systemFont(pointSize));
    QString drawn = remapText(name, text);
    return layerMetrics(f).size(0, drawn);
}

} // namespace plat
