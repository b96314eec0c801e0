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
};
