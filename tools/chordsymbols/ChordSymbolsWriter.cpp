/*
 * Builds the chord-symbol dictionary from two hand-written tables and the shared chord-scale pair
 * catalogue. readTables parses chordtypes.tsv (chord id to canonical type) and spellings.tsv
 * (typed spelling, canonical type, tensions) and cross-checks them. dictionaryText groups the
 * catalogue's pairs by chord and writes one XML element per typed chord with its scales, and
 * spellingsText writes the spellings back in the same tab-separated form. Problems are collected
 * in string lists while the output is still produced.
 */
#include "ChordSymbolsWriter.h"

#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/foundation/FileManager.h"

#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <set>

namespace ChordSymbolsWriter {

namespace {

// The lines of a tab-separated table without comments and blank lines.
std::vector<QStringList> rows(const QString& path, QStringList* errors)
{
    QString text;
    // An unreadable file is reported and yields no rows rather than stopping the read.
    if (!plat::FileManager::readText(path, &text)) {
        *errors << QStringLiteral("cannot read %1").arg(path);
        return {};
    }
    std::vector<QStringList> result;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Rows are split on tabs only; fields keep their spaces, and callers trim the ones they
        // use.
        result.push_back(line.split(QLatin1Char('\t')));
    }
    return result;
}

const QStringList& knownTensions()
{
    // These are the tensions spellings may list and tensionsOfSymbol keeps; anything else inside a
    // symbol's parentheses is dropped.
    static const QStringList tensions{"9", "b9", "#9", "11", "#11", "13", "b13"};
    return tensions;
}

} // namespace

Tables readTables(const QString& folder)
{
    Tables tables;
    const QDir dir(folder);
    for (const QStringList& row : rows(dir.filePath(QStringLiteral("chordtypes.tsv")), &tables.errors)) {
        bool ok = false;
        const qint64 id = row.value(0).trimmed().toLongLong(&ok);
        if (!ok || row.size() < 2) {
            tables.errors << QStringLiteral("chordtypes.tsv: bad line \"%1\"").arg(row.join(QLatin1Char('\t')));
            continue;
        }
        // A repeated id is reported, and the later line's type then replaces the earlier one.
        if (tables.chordTypes.count(id))
            tables.errors << QStringLiteral("chordtypes.tsv: chord %1 listed twice").arg(id);
        tables.chordTypes[id] = row[1].trimmed();
    }
    std::set<QString> typed;
    for (const QStringList& row : rows(dir.filePath(QStringLiteral("spellings.tsv")), &tables.errors)) {
        if (row.size() < 2 || row[0].trimmed().isEmpty()) {
            tables.errors << QStringLiteral("spellings.tsv: bad line \"%1\"").arg(row.join(QLatin1Char('\t')));
            continue;
        }
        // The third column is optional; value(2) gives an empty tensions text when it is missing.
        Tables::Spelling s{row[0].trimmed(), row[1].trimmed(), row.value(2).trimmed()};
        // A duplicate spelling is reported but still kept, so spellingsText writes it again.
        if (!typed.insert(s.typed).second)
            tables.errors << QStringLiteral("spellings.tsv: \"%1\" listed twice").arg(s.typed);
        // Tensions are split on commas without trimming, so "9, 11" reports " 11" as unknown.
        for (const QString& t : s.tensions.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!knownTensions().contains(t))
                tables.errors << QStringLiteral("spellings.tsv: \"%1\" has the unknown tension \"%2\"").arg(s.typed, t);
        tables.spellings.push_back(s);
    }
    // Every canonical type of a spelling is a chord of the dictionary.
    std::set<QString> types;
    for (const auto& [id, type] : tables.chordTypes)
        types.insert(type);
    // This check runs after both tables are read, since a spelling may name a type from any
    // chordtypes line.
    for (const Tables::Spelling& s : tables.spellings)
        if (!types.count(s.type))
            tables.errors << QStringLiteral(
                                 "spellings.tsv: \"%1\" reads as \"%2\", which no chord of chordtypes.tsv is")
                                 .arg(s.typed, s.type);
    return tables;
}

QString tensionsOfSymbol(const QString& symbolWithTensions)
{
    // Only the first parenthesised group counts: "C7(b9 #11)" gives "b9,#11".
    const qsizetype open = symbolWithTensions.indexOf(QLatin1Char('('));
    const qsizetype close = symbolWithTensions.indexOf(QLatin1Char(')'), open);
    if (open < 0 || close < 0)
        return QString();
    QStringList tensions;
    // Commas and spaces both separate; repeats and unknown words are dropped, and the order of
    // first appearance is kept.
    for (const QString& piece :
         symbolWithTensions.mid(open + 1, close - open - 1).split(QRegularExpression(QStringLiteral("[, ]+"))))
        if (knownTensions().contains(piece) && !tensions.contains(piece))
            tensions << piece;
    return tensions.join(QLatin1Char(','));
}

QString dictionaryText(const Tables& tables, QStringList* problems)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    const QRVStoredStructureChordPairs& catalogue = QRVStoredStructureChordPairs::sharedStoredStChordPairs();
    std::map<qint64, std::vector<const QRVStoredStructureChordPair*>> byChord;
    for (const QRVStoredStructureChordPair& pair : catalogue.pairs)
        byChord[pair.chGlobalIndex].push_back(&pair);
    if (byChord.empty())
        *problems << QStringLiteral("the pair catalogue is empty");

    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("chordSymbols"));
    for (const auto& [chordID, pairs] : byChord) {
        const auto type = tables.chordTypes.find(chordID);
        // A chord without a type is reported with each of its pairs' names and symbols, and is
        // left out of the dictionary.
        if (type == tables.chordTypes.end()) {
            QStringList symbols;
            for (const auto* pair : pairs)
                symbols << pair->name + QLatin1Char('=') + pair->chordSymbolTensionsNormalText;
            *problems << QStringLiteral("chordtypes.tsv lacks chord %1 (%2)").arg(chordID).arg(symbols.join(", "));
            continue;
        }
        xml.writeStartElement(QStringLiteral("chord"));
        xml.writeTextElement(QStringLiteral("chordID"), QString::number(chordID));
        xml.writeTextElement(QStringLiteral("simpleChordString"), type->second);
        for (const auto* pair : pairs) {
            xml.writeStartElement(QStringLiteral("scale"));
            xml.writeTextElement(QStringLiteral("catID"), QString::number(pair->catMID));
            xml.writeTextElement(QStringLiteral("scaleID"), QString::number(pair->stGlobalIndex));
            xml.writeTextElement(QStringLiteral("scaleName"), pair->name);
            QString symbol = pair->chordSymbolTensionsNormalText;
            // Spaces become commas only for the chordSymbolWithTensions element; the tensions
            // element is taken from the unchanged text.
            symbol.replace(QLatin1Char(' '), QLatin1Char(','));
            xml.writeTextElement(QStringLiteral("chordSymbolWithTensions"), symbol);
            xml.writeTextElement(QStringLiteral("tenstionsString"),
                                 tensionsOfSymbol(pair->chordSymbolTensionsNormalText));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    // In the reverse check, a typed chord that no pair uses is reported but writes nothing.
    for (const auto& [chordID, type] : tables.chordTypes)
        if (!byChord.count(chordID))
            *problems << QStringLiteral("chordtypes.tsv names chord %1, which no pair holds").arg(chordID);
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

QString spellingsText(const Tables& tables)
{
    // The header starts with "#", so rows() skips it if this text is read as spellings.tsv.
    QString text = QStringLiteral("# typed spelling\tcanonical type\ttensions (written by tools/chordsymbols)\n");
    for (const Tables::Spelling& s : tables.spellings)
        text += s.typed + QLatin1Char('\t') + s.type + QLatin1Char('\t') + s.tensions + QLatin1Char('\n');
    return text;
}

} // namespace ChordSymbolsWriter
