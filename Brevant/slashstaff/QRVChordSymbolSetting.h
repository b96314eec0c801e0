#pragma once
#include "Platform/graphics/AttributedRun.h"

#include <QString>

namespace plat {
class TextLayer;
}

// Sets a chord symbol as lead sheets write it: the root with its accidental
// and the quality sign (m, -, o, +) on the baseline, the extensions and
// alterations that follow ("7", "maj7", "9(#11)", "sus4") smaller and raised,
// and a slash bass back on the baseline at full size. Works on the chord
// font's own text (before its glyph remap), so the layer's string stays the
// chord symbol as written.
//
// Also holds the text size floors of the lead sheet in staff spaces: a font
// size is raised until a capital letter of the font stands that many staff
// spaces tall.
class QRVChordSymbolSetting {
public:
    // The three parts of a symbol; empty parts where the symbol has none.
    struct Parts {
        QString base;   // root, accidental and quality
        QString raised; // extensions and alterations
        QString bass;   // "/" and the bass note
    };
    static Parts split(const QString& symbol);

    // Size of the raised part relative to the root's, and how far its
    // baseline stands above the root's, in cap heights of the root's font (at
    // most as far as keeps the line as tall as the root's).
    static constexpr double raisedSizeFactor = 0.72;
    static constexpr double raisedRiseFactor = 0.5;
    // The raised part's size relative to the root's in that font:
    // raisedSizeFactor, or larger where the font draws its flats, sharps or
    // digits so short that a symbol at its floor would set them under
    // alterationFloor staff spaces (a flat then reads as a sharp).
    static double raisedShare(const QString& font);

    // The runs of a symbol in that font at that size.
    static plat::AttributedText runs(const QString& symbol, const QString& font, double size);
    // Sets the layer's text to the symbol's runs, its font size and bounds:
    // the drawn width (times `wider`) and the drawn height (times `taller`).
    static void apply(plat::TextLayer& layer, const QString& symbol, const QString& font, double size,
                      double taller, double wider);

    // The height of the font's capital letters (the shortest of A-G, as drawn)
    // per unit of font size.
    static double capHeightPerSize(const QString& font);
    // The smallest font size whose capitals stand `staffSpaces` staff spaces
    // of `lineSpacing` tall; `size` itself when it is already that large.
    static double atLeast(double size, const QString& font, double staffSpaces, double lineSpacing);

    // Floors in staff spaces: chord symbols, and the other texts of a system
    // (functions, scale names, the composer).
    static constexpr double chordFloor = 1.6;
    static constexpr double textFloor = 1.2;
    // The shortest alteration sign or digit of a raised part, in staff
    // spaces, for a symbol at its floor.
    static constexpr double alterationFloor = 1.0;

    // The printed page (800 points wide, 1050 tall) is fitted into the
    // paper's printable area: on A4 or Letter with a printer's usual margins
    // it comes out at no less than this share of its size.
    static constexpr double printedPageScale = 0.7;
    // Floors on paper, in points: any text, chord symbols, and the form
    // words (To Coda, D.S. al Coda, Fine, repeat counts) and section letters
    // a player looks for from a distance.
    static constexpr double printedTextPoints = 7;
    static constexpr double printedChordPoints = 10;
    static constexpr double printedFormPoints = 8;
    // The smallest staff space on paper, in millimetres.
    static constexpr double printedStaffSpaceMillimetres = 1.6;
    // The size in page units that comes out at `points` on paper.
    static double onPaper(double points) { return points / printedPageScale; }
    // A text's size: `size`, raised on the printed page to `points` on paper.
    static double printedAtLeast(double size, double points);
};
