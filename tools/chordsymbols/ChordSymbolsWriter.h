#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <map>
#include <vector>

// Writes the chord-symbol dictionary "chordSymbols.xml" (one chord per chord
// of the pair catalogue, with its type in the typed-chart spelling, and one
// scale per chord-scale pair with the pair's own tensions) and the typed
// spellings "chordSpellings.txt" from the readable tables chordtypes.tsv and
// spellings.tsv.
namespace ChordSymbolsWriter {

struct Tables {
    std::map<qint64, QString> chordTypes; // chord id -> canonical type
    struct Spelling {
        QString typed;
        QString type;
        QString tensions;
    };
    std::vector<Spelling> spellings;
    QStringList errors;
};

Tables readTables(const QString& folder);
// The pair's own tensions, comma-separated, in the dictionary's spelling
// ("9", "b9", "#9", "11", "#11", "13", "b13").
QString tensionsOfSymbol(const QString& symbolWithTensions);
QString dictionaryText(const Tables& tables, QStringList* problems);
QString spellingsText(const Tables& tables);

} // namespace ChordSymbolsWriter
