/*
 * Keeps an ordered list of registered names, each with font files and an expected family, and
 * loads the files into QFontDatabase lazily: registering only marks files pending, and the next
 * family() lookup loads every file not yet tried. Each file's family is remembered, empty on
 * failure, so no file is tried twice. font() builds a QFont from the loaded or the wanted family,
 * and measure() caches sizes under a generation counter that forgetMeasures() bumps whenever
 * registrations, the fallback family or a remap change. Separate mutexes guard loading, remaps and
 * measures.
 */
#include "Platform/graphics/FontRegistry.h"

#include "Platform/foundation/Bundle.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QtDebug>
#include <algorithm>

namespace plat {

FontRegistry& FontRegistry::shared()
{
    static FontRegistry registry;
    return registry;
}

void FontRegistry::registerFont(const QString& name, const QStringList& files, const QString& wantedFamily)
{
    std::lock_guard<std::mutex> guard(loadLock);
    Entry entry{name, files, wantedFamily};
    // A name registered again replaces its entry in place, keeping its position; a new name goes
    // to the end.
    auto known = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
    if (known != entries.end())
        *known = std::move(entry);
    else
        entries.push_back(std::move(entry));
    // Files already in loadedFamilies are skipped by the next load, so registering the same files
    // again loads nothing.
    filesPending = true;
    forgetMeasures();
}

void FontRegistry::unregisterFont(const QString& name)
{
    std::lock_guard<std::mutex> guard(loadLock);
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; }),
                  entries.end());
    forgetMeasures();
}

void FontRegistry::setFallbackFamily(const QString& family)
{
    fallbackFamily = family;
    forgetMeasures();
}

QString FontRegistry::fontsFolder()
{
    return Bundle::resourcesRoot() + QStringLiteral("/fonts");
}

void FontRegistry::loadFonts() const
{
    std::lock_guard<std::mutex> guard(loadLock);
    // Cleared under loadLock, so one caller loads a pending batch and the others return at once.
    if (!filesPending)
        return;
    filesPending = false;
    QString folder = fontsFolder();
    for (const Entry& entry : entries) {
        for (const QString& file : entry.files) {
            // Keyed by file, not name: two names sharing a file load it once.
            if (loadedFamilies.contains(file))
                continue;
            QString path = folder + QLatin1Char('/') + file;
            int id = QFileInfo::exists(path) ? QFontDatabase::addApplicationFont(path) : -1;
            QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
            if (families.isEmpty()) {
                qWarning().noquote() << "Font file" << path << "could not be loaded";
                // An empty family marks a file tried and failed, so it is not retried and family()
                // reports it absent.
                loadedFamilies.insert(file, QString());
            } else {
                loadedFamilies.insert(file, families.first());
            }
        }
    }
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
        // Only the first file decides the family; the others are loaded for their glyphs alone.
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
        // from the registered fallback rather than whatever the system has.
        if (!fallbackFamily.isEmpty() && entry.wantedFamily != fallbackFamily)
            f.setFamilies({f.family(), fallbackFamily});
        // Sizes of zero or less become 0.01 points.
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
    // The same plain function installed again (the framework installs its
    // remaps before each use) changes nothing: the measures stay.
    using PlainRemap = QString (*)(const QString&);
    const auto known = remaps.constFind(name);
    // Only callables stored as plain function pointers can be compared; any other callable counts
    // as a change and clears the measures.
    const PlainRemap* before = known != remaps.cend() ? known->target<PlainRemap>() : nullptr;
    const PlainRemap* after = remap ? remap.target<PlainRemap>() : nullptr;
    if (before && after && *before == *after)
        return;
    if (remap)
        remaps.insert(name, std::move(remap));
    else
        remaps.remove(name);
    forgetMeasures();
}

QString FontRegistry::remapText(const QString& name, const QString& text) const
{
    GlyphRemap remap;
    {
        std::lock_guard<std::mutex> guard(remapLock);
        // Copied under the lock and called outside it, so a slow remap does not hold remapLock and
        // a concurrent setGlyphRemap cannot destroy it mid-call.
        remap = remaps.value(name);
    }
    return remap ? remap(text) : text;
}

QFontMetricsF FontRegistry::layerMetrics(const QFont& font)
{
    // A paint device of 72 dots per inch: one point is one unit.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 72 dots per inch is 72 / 0.0254 ≈ 2834.6 dots per metre, rounded here to 2835.
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return QFontMetricsF(font, &device);
}

QSizeF FontRegistry::measure(const QString& text, const QString& name, double pointSize) const
{
    // Empty text or a size of zero or less measures 0 by 0 and is never cached.
    if (text.isEmpty() || pointSize <= 0)
        return QSizeF(0, 0);
    MeasureKey key{name, pointSize, text};
    quint64 generation = 0;
    {
        std::lock_guard<std::mutex> guard(measureLock);
        auto known = measures.constFind(key);
        if (known != measures.cend())
            return *known;
        // Measuring runs without measureLock so threads measure in parallel; the generation seen
        // here is compared afterwards.
        generation = measuresGeneration;
    }
    QFont f = font(name, pointSize).value_or(systemFont(pointSize));
    QString drawn = remapText(name, text);
    const QSizeF size = layerMetrics(f).size(0, drawn);
    constexpr qsizetype kMostMeasuresKept = 20000;
    std::lock_guard<std::mutex> guard(measureLock);
    // A change while this thread measured may have made the size stale.
    if (generation != measuresGeneration)
        return size;
    // The whole cache is dropped rather than trimmed: one holding 20,000 sizes is emptied before
    // the next goes in.
    if (measures.size() >= kMostMeasuresKept)
        measures.clear();
    measures.insert(std::move(key), size);
    return size;
}

void FontRegistry::forgetMeasures()
{
    std::lock_guard<std::mutex> guard(measureLock);
    measures.clear();
    // A measure already in flight then finds a new generation and returns its size without storing
    // it.
    ++measuresGeneration;
}

} // namespace plat
