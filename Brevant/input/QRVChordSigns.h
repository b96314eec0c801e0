#pragma once
#include <QString>

#include <optional>
#include <vector>

// The signs a typed chord type is made of: qualities ("m", "MI", "dim", "°",
// "0", "ø", "+"), major-seventh marks ("maj", "MA", "M", "Δ", "^"), numbers
// with their accidentals ("7", "b9", "#11", "-5", "+5"), the words "sus",
// "add", "omit"/"no", "alt", "aug", and the separators "(", ")", "," and
// "/". What the signs mean is the chord-type reader's business.
class QRVChordSigns {
public:
    struct Sign {
        enum Kind { Minor, Dim, Half, Aug, Dom, MajorWord, MajorMark, Number, Sus4, Sus2, Add, Omit, Alt, Separator };
        Kind kind = Separator;
        int accidental = 0; // of a number: -1 flat, 1 sharp
        int number = 0;
        bool afterSeparator = false; // a separator stands right before the sign
        qsizetype at = 0;            // where the sign starts in the split text
        qsizetype length = 0;        // how many characters it takes
    };

    // The text cut into signs; absent when no cut reads it all, and then
    // `furthest` tells where the longest attempt stopped.
    static std::optional<std::vector<Sign>> split(const QString& text, qsizetype* furthest = nullptr);
};
