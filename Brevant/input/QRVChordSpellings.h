#pragma once
#include <QHash>
#include <QString>

// The chord-type spellings musicians type (from fake books and lead sheets)
// with the canonical type and tensions each stands for: "-7" is "m7", "ø" is
// "m7b5", "13sus" is "7sus4" with 9 and 13. Read from the resource
// "chordSpellings.txt" (typed spelling, canonical type, tensions;
// tab-separated), which tools/chordsymbols writes.
class QRVChordSpellings {
public:
    struct Spelling {
        QString type;
        QString tensions; // comma-separated, possibly empty
    };

    static const QRVChordSpellings& sharedChordSpellings();

    // Reads the table text; lines starting with "#" and blank lines are
    // skipped, a line without a canonical type is ignored.
    static QRVChordSpellings fromText(const QString& text);

    // The canonical reading of a typed chord type (without its parenthesised
    // tensions); absent when the spelling is not in the table.
    const Spelling* find(const QString& typed) const;
    qsizetype count() const { return table.size(); }

private:
    QHash<QString, Spelling> table;
};
