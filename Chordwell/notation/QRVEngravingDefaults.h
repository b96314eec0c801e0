#pragma once
#include <QRectF>
#include <QString>

#include <map>
#include <optional>

// The music font's engraving rules, read from the metadata file that comes
// with it (resources/fonts/bravura-metadata.json): the thickness of staff
// lines, barlines, ledger lines and ending brackets, the gap between the
// strokes of a double barline and between a barline and its repeat dots, and
// the box of each glyph. Every value is in staff spaces, as the font gives
// it; multiply by the staff space of the staff being drawn.
//
// A missing or unreadable metadata file leaves the font's published values
// for Bravura 1.x (the font the program bundles), with a console warning, so
// that a broken installation still draws a readable staff.
class QRVEngravingDefaults {
public:
    static const QRVEngravingDefaults& shared();

    // Reads the metadata text; values it lacks keep the published ones.
    static QRVEngravingDefaults fromJson(const QByteArray& json);
    QRVEngravingDefaults();

    double staffLineThickness = 0.13;
    double stemThickness = 0.12;
    double legerLineThickness = 0.16;
    double legerLineExtension = 0.4;
    double thinBarlineThickness = 0.16;
    double thickBarlineThickness = 0.5;
    double barlineSeparation = 0.4;
    double repeatBarlineDotSeparation = 0.16;
    double repeatEndingLineThickness = 0.16;
    double bracketThickness = 0.5;
    double subBracketThickness = 0.16;
    double arrowShaftThickness = 0.16;
    double textEnclosureThickness = 0.16;
    // True when the values came from the font's metadata file.
    bool fromFontMetadata = false;

    // The box of a glyph named as the font's metadata names it ("segno",
    // "coda", "repeatDot"...), in staff spaces with y up from the baseline,
    // as the metadata gives it (south-west corner to north-east corner).
    std::optional<QRectF> glyphBox(const QString& smuflName) const;

private:
    std::map<QString, QRectF> boxes;
};
