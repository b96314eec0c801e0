#pragma once
#include <QFont>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

namespace plat {

// Maps the font names the system asks for ("Opus", "Inkpen2Chords-Normal",
// "FinaleMisc", "RepriseTitleStd", "Times New Roman", "Rhythms") to bundled
// free fonts, and turns text written for the original glyph layout into the
// substitute font's code points through a per-font glyph remap.
class FontRegistry {
public:
    using GlyphRemap = std::function<QString(const QString& text)>;

    static FontRegistry& shared();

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
    // the system font).
    QSizeF measure(const QString& text, const QString& name, double pointSize) const;

private:
    FontRegistry();
};

} // namespace plat
