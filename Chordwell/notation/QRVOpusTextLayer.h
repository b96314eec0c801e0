#pragma once
#include "Platform/graphics/TextLayer.h"

// A text layer of notation-font glyphs on a staff. Its bounds, font size and
// position are the staff's (multiples of the line spacing L, which the font
// size gives back through the role's size factor); it draws the glyphs of the
// substitute font where the staff expects them: a SMuFL font draws every
// glyph at its staff position on the baseline and at four staff spaces to
// the em, so each role fixes the em, the baseline and the horizontal place
// of the glyphs inside the bounds.
class QRVOpusTextLayer : public plat::TextLayer {
public:
    enum class Role {
        // Figures, noteheads and rests: bounds 3.5L x 7L at font size 3.5L,
        // the notehead centred 0.75L right of the left edge and 3.9L below
        // the top (the note's line).
        figure,
        // Accidentals of notes and of the key signature: 3L x 6L at 3L, the
        // glyph's centre line 3.7L below the top, ending 0.9L right of the
        // left edge (just left of the notehead).
        accidental,
        // Time-signature digits: 3.1L x 6.2L at 3.1L, centred across the
        // bounds, the digit's middle 4L below the top.
        digit,
        // The triplet mark: 3L x 6L at 3L, a small digit sitting 3.8L below
        // the top and centred 0.6L right of the left edge (over the stem).
        tuplet,
        // Performance-report marks: as the figures.
        report,
    };

    explicit QRVOpusTextLayer(Role role);

    Role role() const { return glyphRole; }

    // The line spacing the font size stands for.
    double lineSpacing() const;
    // The em of the substitute font, in layer units.
    double glyphEm() const;
    // The drawn glyphs' baseline and left edge, in the layer's coordinates.
    double glyphBaseline() const;
    double glyphLeft() const;
    // Advance of the drawn text in layer units.
    double glyphAdvance() const;

    void drawContent(QPainter& painter) const override;

private:
    Role glyphRole;
};
