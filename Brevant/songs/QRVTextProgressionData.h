#pragma once
#include <QString>
#include <QtGlobal>

// A song written in the text chord-chart notation, with what the chart input
// needs besides the text.
struct QRVTextProgressionData {
    QString texto;
    qint64 suggestedMapInt1 = 1;
    QString songname;
    QString composer;
    qint64 styleID = 0;
    qint64 beatsPerMeasure = 4;

    // Sets beatsPerMeasure from texto: 3 when more bars hold three slots
    // (chords and dashes) than four, else 4.
    void guessBeatsPerMeasure();

    // The chart notation's form marks of a bar, which take no slot: its left
    // marks ("{segno} {coda} ") and its right marks ("{tocoda} {ds-coda}
    // {ds-fine} {fine} {double} {x3} ", the last for a repeat played three
    // times), each followed by a space.
    static QString leftFormMarks(bool segno, bool coda);
    static QString rightFormMarks(bool toCoda, bool dsAlCoda, bool dsAlFine, bool fine, bool doubleBarline,
                                  qint64 endRepeatCount);
};
