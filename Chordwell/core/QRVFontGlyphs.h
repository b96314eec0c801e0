#pragma once
#include <QChar>
#include <QString>
#include <vector>

// The glyph tables of the notation and chord fonts. The system writes its
// notation text in the code points of the fonts "Opus" and "Rhythms" and its
// chord symbols in those of "Inkpen2Chords-Normal"; the font registry draws
// them with free substitutes (Bravura, a SMuFL font, and the handwritten text
// font Petaluma Script). These tables turn each code point into what the
// substitute must draw, and install() hands them to the font registry as the
// fonts' glyph remaps, which every text layer and every measurement applies.
//
// Characters outside a table are drawn as they are. Bravura holds no Latin
// letters: the letters that stay in notation text (the words al, Coda and
// Fine of the song-form marks) are drawn by the text system's fallback font;
// the performance-report letters are drawn as report marks, but for the
// missed mark "S", which keeps its letter. "FinaleMisc" draws only the section
// letters A to G, which stay letters, so it gets no table.
class QRVFontGlyphs {
public:
    QRVFontGlyphs() = delete;

    // One row of a table: the character of the original font, the text the
    // substitute draws for it and what the character means.
    struct Glyph {
        QChar from;
        QString to;
        const char* meaning;
        // The output is a Latin letter that the substitute lacks (drawn by
        // the fallback font).
        bool drawnByFallback = false;
    };

    // Installs the remaps of "Opus", "Rhythms" and "Inkpen2Chords-Normal"
    // into the shared font registry. Safe to call any number of times and
    // from any thread: every call installs the same remaps. The constant
    // tables call it when they look up a font; the program calls it at start.
    static void install();

    // The table of a font name; empty for a name without one.
    static const std::vector<Glyph>& table(const QString& fontName);

    // The text as the substitute of each font draws it.
    static QString opusText(const QString& text);
    static QString rhythmsText(const QString& text);
    // Besides the table, the major-seventh sign "^" reads "maj" before a
    // digit ("^9" is maj9, "^7" a major-seventh tension) and "maj7" anywhere
    // else (the bare sign is the major-seventh chord).
    static QString chordText(const QString& text);
};
