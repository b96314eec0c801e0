/*
 * Reads the four hand-written tables from one folder into plain records, turning degree and
 * semitone texts into sets. Malformed lines are reported with their file and line, and reading
 * always goes on to the end of every table.
 */
#include "VocabularyTables.h"

#include <QFile>
#include <QTextStream>

namespace catalogue {

namespace {

// Each data line of a tab-separated table with its line number; the first
// data line of a table that starts with a header is skipped by the caller.
std::vector<std::pair<int, QStringList>> tableRows(const QString& path, QStringList& errors)
{
    std::vector<std::pair<int, QStringList>> rows;
    QFile file(path);
    // An unreadable table is reported and gives no rows, so the other tables are still read.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        errors << path + QStringLiteral(": cannot be read");
        return rows;
    }
    QTextStream in(&file);
    int line = 0;
    while (!in.atEnd()) {
        const QString text = in.readLine();
        // The count includes skipped lines, so reported numbers match the file's own lines.
        ++line;
        // Only a "#" in the first column marks a comment; an indented "#" line is treated as data.
        if (text.trimmed().isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        rows.emplace_back(line, text.split(QLatin1Char('\t')));
    }
    return rows;
}

QStringList listField(const QString& field, QChar separator)
{
    QStringList items;
    for (const QString& item : field.split(separator, Qt::SkipEmptyParts))
        items << item.trimmed();
    // Whitespace-only items become empty after trimming and are removed here, so "a| |b" gives two
    // items.
    items.removeAll(QString());
    return items;
}

} // namespace

VocabularyTables VocabularyTables::read(const QString& folder)
{
    VocabularyTables tables;
    QStringList& errors = tables.errors;

    // names.tsv: degrees, names separated by "|", flags ("fav", "src").
    for (const auto& [line, fields] : tableRows(folder + QStringLiteral("/names.tsv"), errors)) {
        const QString where = QStringLiteral("names.tsv:%1: ").arg(line);
        if (fields.size() < 2) {
            errors << where + QStringLiteral("needs degrees and names");
            continue;
        }
        // setFromDegrees rejects unknown degrees and texts without "1", so every stored name set
        // holds its root.
        const auto set = setFromDegrees(fields[0]);
        if (!set) {
            errors << where + QStringLiteral("unknown degrees \"%1\"").arg(fields[0]);
            continue;
        }
        Name entry;
        entry.line = line;
        entry.set = *set;
        entry.names = listField(fields[1], QLatin1Char('|'));
        // The flags column is optional, and words in it other than "fav" and "src" are ignored.
        const QStringList flags = fields.size() > 2 ? listField(fields[2], QLatin1Char(' ')) : QStringList();
        entry.favourite = flags.contains(QStringLiteral("fav"));
        entry.source = flags.contains(QStringLiteral("src"));
        if (entry.names.isEmpty())
            errors << where + QStringLiteral("has no name");
        tables.names.push_back(entry);
    }

    // families.tsv: the source's name (further columns are remarks).
    for (const auto& [line, fields] : tableRows(folder + QStringLiteral("/families.tsv"), errors))
        tables.leadingFamilies.push_back({line, fields[0].trimmed()});

    // chord-scales.tsv: scale name, chord names separated by ",".
    for (const auto& [line, fields] : tableRows(folder + QStringLiteral("/chord-scales.tsv"), errors)) {
        if (fields.size() < 2) {
            errors << QStringLiteral("chord-scales.tsv:%1: needs a scale and its chords").arg(line);
            continue;
        }
        tables.chordScales.push_back({line, fields[0].trimmed(), listField(fields[1], QLatin1Char(','))});
    }

    // structure-ids.tsv: id, kind, name, semitones, remarks; the first row is
    // the header.
    bool header = true;
    for (const auto& [line, fields] : tableRows(folder + QStringLiteral("/structure-ids.tsv"), errors)) {
        // The header is the first row left after comments and blank lines have been skipped.
        if (header) {
            header = false;
            continue;
        }
        const QString where = QStringLiteral("structure-ids.tsv:%1: ").arg(line);
        bool ok = false;
        RegisterEntry entry;
        entry.line = line;
        // fields[0] always exists, so converting it before the size check is harmless; a
        // non-numeric id fails through ok.
        entry.id = fields[0].toInt(&ok);
        if (!ok || fields.size() < 4) {
            errors << where + QStringLiteral("needs id, kind, name and semitones");
            continue;
        }
        entry.kind = fields[1].trimmed();
        entry.name = fields[2].trimmed();
        for (const QString& semitone : fields[3].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const int value = semitone.toInt(&ok);
            if (!ok || value < 0 || value > 11) {
                errors << where + QStringLiteral("bad semitone \"%1\"").arg(semitone);
                break;
            }
            // Semitones may repeat or come in any order; each one only sets its bit.
            entry.set |= static_cast<PitchClassSet>(1u << value);
        }
        tables.registerEntries.push_back(entry);
    }
    return tables;
}

} // namespace catalogue
