#pragma once
#include <QImage>
#include <QString>
#include <vector>

// Draws the staff view's clef images from the clef glyphs of the notation
// font (Bravura, a SMuFL font: four staff spaces to the em, the clef's line on
// the baseline). Each image is cut to the height of the frame the staff view
// gives the clef, with the clef's line where the staff line falls in that
// frame, so that the image fitted to the frame lands on the staff:
//  - "clef" (G clef): 7 spaces, the G line 4.5 spaces below the top;
//  - "bassclef" (F clef): 3.5 spaces, the F line 1 space below the top;
//  - "cclef" (C clef): 3.9 spaces, the C line 2 spaces below the top.
// The glyphs are drawn a little smaller than engraving size so that their
// ends stay inside those frames. Black on transparent: the staff view tints
// them as template images.
class QRVClefImageRenderer {
public:
    QRVClefImageRenderer() = delete;

    struct Clef {
        QString name;          // resource name (the file is name + ".png")
        char16_t glyph;        // SMuFL code point
        double heightInSpaces; // image height
        double lineFromTop;    // the clef's line below the top, in spaces
    };

    static const std::vector<Clef>& clefs();

    // Pixels per staff space of the images.
    static constexpr int pixelsPerSpace = 40;
    // Size of the glyphs relative to engraving size.
    static constexpr double glyphScale = 0.93;

    // The image of one clef; a null image when the notation font is missing.
    static QImage render(const Clef& clef);
};
