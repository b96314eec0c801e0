#pragma once
#include "Brevant/input/QRVChartReadingSource.h"

#include <QString>

#include <vector>

// A chord chart typed on one line: chords separated by blanks, bars by "|";
// each chord a root A-G with "b" or "#", a type of the chord-symbol
// dictionary as the chart input writes it ("", "m", "7", "maj7", "m7",
// "m7b5", "o7", "6", "m6", "7sus4", "aug", "aug7", "sus2", "add9"...) and an
// optional "/bass". Every token is one chord.
namespace AnalysisChartText {

struct ChartChord {
    QString text;
    QRVChartReadingSource::Chord chord;
};

// The pitch class of a note name "C", "Bb", "F#"; -1 for anything else.
int pitchClassOf(const QString& name);
// The dictionary's chord id of a type.
qint64 structureOf(const QString& type); // -1 for an unknown type
// The chords of a chart; false with a message naming the first bad token.
bool read(const QString& line, std::vector<ChartChord>* chords, QString* error);

} // namespace AnalysisChartText
