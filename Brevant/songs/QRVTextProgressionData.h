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
};
