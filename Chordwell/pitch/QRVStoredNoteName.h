#pragma once
#include <QString>

// A spelled pitch class: letter, accidental and the simplified spelling that
// drops double accidentals and E#, B#, Fb, Cb. A default-made name is the
// invalid name (not valid, every number 0, every text empty).
struct QRVStoredNoteName {
    bool isValid = false;
    int midiMod12 = 0;  // pitch class 0-11
    int accID = 0;      // accidental id -2 to 2
    QString sAcc;       // "bb", "b", "", "#", "x"
    QString letterSAcc; // "Eb", "F#", "Cbb"
    int letterLine = 0; // staff step of the letter, C 0 to B 6 (-1 for B#/Bx)
    QString simpleSAcc;
    QString simpleLSAcc;
    int simpleLetterLine = 0;
    int simpleAccID = 0;

    // The valid spelling `letterSAcc` (letter plus short accidental) of pitch
    // class `midiMod12`, with its simplified spelling `simpleLSAcc`.
    static QRVStoredNoteName make(const QString& letterSAcc, int midiMod12, int accID, int letterLine,
                                  const QString& simpleLSAcc, int simpleAccID, int simpleLetterLine);

    // `sAcc` in the glyphs of the notation font: "bb" is U+F0BA, "x" is U+00BF,
    // the other accidentals stay as they are.
    QString opusSAcc() const;

    bool operator==(const QRVStoredNoteName& other) const = default;
};
