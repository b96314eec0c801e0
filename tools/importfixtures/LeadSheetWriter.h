#pragma once
#include "BookCharts.h"

#include <QByteArray>
#include <QString>

// Writes a book song's chart as a MusicXML lead sheet, the way notation
// programs write them: the public DOCTYPE, a melody with the chord symbols
// over it, repeats with their counts, endings 1 and 2, sections, segno and
// coda, D.S., To Coda and Fine, system breaks, title and composer. The style
// picks how: which marks are sound attributes and which words, whether chord
// symbols carry their printed text, the note values and divisions, a second
// voice, a piano part below with chord notes and backups, key changes.
class LeadSheetWriter {
public:
    enum class Style {
        Plain,   // quarters, divisions 1, printed chord texts, marks as words
        Piano,   // eighths, divisions 4, kinds without texts, marks as sounds, a piano part
        Offsets, // whole bars, divisions 2, chords placed by offset, a second voice
    };
    static QByteArray write(const BookChart& chart, Style style);
    // The same score as a compressed .mxl archive (container and score).
    static QByteArray compressed(const QByteArray& score, const QString& scoreName);
};
