#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace plat {

// Maps the font names the system asks for to bundled free fonts, and turns
// text written for the original glyph layout into the substitute font's code
// points through a per-font glyph remap. The names, their font files and the
// fallback family are registered at start-up by the framework and the
// application; the registry knows none of its own.
class FontRegistry {
public:
    using GlyphRemap = std::function<QString(const QString& text)>;

    static FontRegistry& shared();

    // Registers a name drawn with the font files (in fontsFolder(); the first
    // names the family) whose family is expected to be wantedFamily; a name
    // registered again takes the new files. At start-up, before drawing.
    void registerFont(const QString& name, const QStringList& files, const QString& wantedFamily);
    // Forgets a registered name; the files loaded for it stay loaded.
    void unregisterFont(const QString& name);
    // The family that draws the characters a registered font lacks (none
    // until set); a font of that family itself gets no fallback.
    void setFallbackFamily(const QString& family);

    // The names the registry knows.
    QStringList registeredNames() const;
    bool isRegistered(const QString& name) const;

    // The substitute font at that point size; absent for an unknown name
    // (callers then keep their current font).
    std::optional<QFont> font(const QString& name, double pointSize) const;
    // The system font (optionally bold) at a size.
    static QFont systemFont(double pointSize, bool bold = false);

    // Installs the remap that later layers apply to text drawn in that font.
    void setGlyphRemap(const QString& name, GlyphRemap remap);
    // The text as the substitute font must draw it (unchanged without remap).
    QString remapText(const QString& name, const QString& text) const;

    // Size of the remapped text drawn in the font (unknown names measure with
    // the system font). Sizes are kept per name, point size and text (a lead
    // sheet measures the same chord symbols and numbers thousands of times);
    // a change of registrations, fallback family or glyph remap forgets them.
    QSizeF measure(const QString& text, const QString& name, double pointSize) const;

    // The family the name draws in, taken from the font file that was loaded
    // for it; absent for an unknown name or when its file could not be loaded.
    std::optional<QString> family(const QString& name) const;
    // Metrics of a font in layer units: a font of point size s has an em of
    // s units (as on a 72 dpi device), whatever the screen's resolution.
    static QFontMetricsF layerMetrics(const QFont& font);
    // The folder the font files are read from.
    static QString fontsFolder();

private:
    FontRegistry() = default;
    void loadFonts() const;

    struct Entry {
        QString name;
        QStringList files;    // first file names the family
        QString wantedFamily; // family the files are expected to hold
    };
    std::vector<Entry> entries;
    QString fallbackFamily;
    mutable std::mutex loadLock;
    mutable bool filesPending = false;              // a registered file is not loaded yet
    mutable QHash<QString, QString> loadedFamilies; // file -> family
    mutable std::mutex remapLock;
    QHash<QString, GlyphRemap> remaps;

    // Measured sizes; emptied whenever what a measure depends on changes, and
    // when it grows past a bound (texts typed by the user vary without end).
    struct MeasureKey {
        QString name;
        double pointSize = 0;
        QString text;
        bool operator==(const MeasureKey& other) const
        {
            return pointSize == other.pointSize && name == other.name && text == other.text;
        }
        friend size_t qHash(const MeasureKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.name, key.pointSize, key.text);
        }
    };
    void forgetMeasures();
    mutable std::mutex measureLock;
    mutable QHash<MeasureKey, QSizeF> measures;
    quint64 measuresGeneration = 0; // counts the changes that emptied measures
};

} // namespace plat
