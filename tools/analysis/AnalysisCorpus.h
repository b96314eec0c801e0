#pragma once
#include <QString>
#include <QStringList>

#include <vector>

// The analysis corpus (and any song table in the format of the preloaded
// book's table): songs of roman numerals with their style map and key, read
// into map function ids and the key (0-23) of every chord.
namespace AnalysisCorpus {

struct Chord {
    qint64 id = 0;
    qint64 pair = -1;    // the pair "~n" names, -1 for the default
    qint64 chordID = -1; // the chord when known (a song book's); else the pair's
    qint64 key = 0;      // 0-11 major, 12-23 minor
    qint64 pivotID = -1; // the reading in the next key of a pivot chord
    qint64 pivotPair = -1;
    qint64 pivotKey = -1;
};

struct Song {
    QString id;
    QString title;
    qint64 mapNumber = 1;
    bool minor = false;
    bool heldOut = false;
    QStringList tags; // the tags cell of a table's song line
    std::vector<Chord> chords;
};

// The map functions by numerals: f and f2 ("-" none) of functions.tsv.
struct Function {
    qint64 id;
    QString f;
    QString f2;
};
std::vector<Function> readFunctions(const QString& functionsTable, QString* error);

// The id a numeral names ("V/V", "ii#6", "V~1"), -1 when none.
qint64 functionID(const std::vector<Function>& functions, const QString& numeral, qint64* pair = nullptr);

// The songs of a table; false with the reason for a line it cannot read.
bool read(const QString& text, const std::vector<Function>& functions, std::vector<Song>* songs, QString* error);

// The style of a map number as the statistics name it: "jazz", "blues", "rest".
QString styleOf(qint64 mapNumber);

} // namespace AnalysisCorpus
