#pragma once
#include <QString>
#include <vector>

// One string of a guitar chord shape: its number (1 high E to 6 low E), its
// fret relative to the shape (0: not played) and its role ("1" root, "2"
// optional, anything else an ordinary chord note).
struct QRVGuitarNoteData {
    qint64 cuerdaNum = 0;
    qint64 relativeFretNum = 0;
    QString typeID;
};

// The barre of a shape: relative fret and strings; fret -1 and strings 0 when
// the shape has none.
struct QRVGuitarChordBar {
    qint64 fretNum = -1;
    qint64 fromCuerda = 0;
    qint64 toCuerda = 0;
};

// A movable guitar chord shape in standard tuning, read from its encoded text:
// six relative frets and six string types from the low string up, then the
// barre's first and last string.
struct QRVGuitarChordData {
    QString gChordEncodedString;
    std::vector<QRVGuitarNoteData> noteDataArray; // string 1 first
    std::vector<qint64> relativeMidis;            // played strings, string 1 first
    qint64 originalID = 0;
    QString name;
    qint64 cuerdaRoot = 1;
    QRVGuitarChordBar bar;

    QRVGuitarChordData(const QString& encodedString, qint64 originalID, const QString& name);
    // The shape used before one is chosen: "1,3,3,2,1,1,1,2,0,0,0,2,6,1", id 0, "nada".
    static QRVGuitarChordData defaultShape();

    // Fret 1-12 of the pitch class on the root string (never the open string).
    qint64 fretOnRootString(qint64 pitchClass) const;
    // The six absolute frets moved to the root, string 1 first.
    std::vector<qint64> frets(qint64 rootPitchClass) const;
    // The sounding MIDI notes, lowest string first, joined by "-".
    QString midiNotesText(qint64 rootPitchClass) const;

    // Open-string pitch class and offset above MIDI 40 of string 1-6.
    static qint64 openPitchClass(qint64 cuerda);
    static qint64 openOffset(qint64 cuerda);

private:
    qint64 relativeFret(qint64 cuerda) const;
};
