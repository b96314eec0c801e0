#pragma once
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

// Turns the words text recognition found on a printed chord chart into a
// chart in the text notation: the words that are chord symbols, in reading
// order, one bar each, a new line of the chart for each printed line.
// Bar lines read as part of a word ("-Ebmaj7", "C7|") are stripped; a chord
// symbol never carries "|", ":" or a blank into the chart, so only the
// reader places bar lines and repeat marks.
class QRVChartReader {
public:
    struct Word {
        QString text;
        QRect box;
        double confidence = 100; // how sure the recognition was, 0 to 100
    };

    // The chart text; words that are no chord symbol go to notRead.
    static QString chartText(const std::vector<Word>& words, int slotsPerBar, QStringList* notRead = nullptr);
    // The chord symbol a recognised word holds, or empty.
    static QString chordOf(const QString& word);
    // A word as recognition misreads chord names by shape, put right after
    // its root letter: in serif fonts a 7 with a serif at its top read as a
    // T, a sharp as an H or a Y, the 1 of 13 as an l or an I, a 9 as a Q or
    // (after m) a g, the j of maj with a y beside it, the u of sus as an n;
    // a round C read twice ("Cc"), a 9 read twice ("9g"), the flat of a
    // minor chord as an o ("Bom": a diminished sign is followed by no m;
    // "Bomaj7" may be a diminished chord with a major seventh, and stays).
    // No chord name has these letters after its root, so no chord name is
    // changed.
    static QString shapesPutRight(const QString& word);
    // The words with two or more names read as one ("Gm7 C7", "Gm7C7")
    // cut into one word a name, each with its share of the box. A word is
    // cut only where each part is a chord symbol and the whole is none.
    static std::vector<Word> separated(const std::vector<Word>& words);
};
