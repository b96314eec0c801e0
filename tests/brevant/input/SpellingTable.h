#pragma once
// The table of chord spellings musicians write (tests/fixtures/chartreading/
// spellings.tsv): each typed text after the root with the chord it means, as
// chord tones and tensions in degrees above the root, and whether our
// catalogue holds that chord. Header-only so that every test program that
// reads charts can take its rows.
#include <QFile>
#include <QString>
#include <QStringList>

#include <set>
#include <vector>

namespace spellingtable {

struct Row {
    QString typed;        // the text after the root ("7(#5,b9)"); may be empty
    QStringList tones;    // chord tones as degrees ("1 3 #5 b7"); empty for "-"
    QStringList tensions; // tensions as degrees ("b9"); empty for "-"
    bool read = false;    // true: the catalogue holds the chord; false: refused
    QString reason;       // why a refused spelling is refused
    int line = 0;         // line of the file, for messages
};

inline QString path()
{
    return QStringLiteral(BREVANT_TEST_FIXTURES "/chartreading/spellings.tsv");
}

// The pitch class above the root of a degree written as in the table
// ("b3", "#5", "bb7", "9", "#11"); -1 for a text that is no degree.
inline int semitones(const QString& degree)
{
    static const int natural[] = {-1, 0, 2, 4, 5, 7, 9, 11};
    QString d = degree;
    int shift = 0;
    while (d.startsWith(QLatin1Char('b'))) {
        --shift;
        d.remove(0, 1);
    }
    while (d.startsWith(QLatin1Char('#'))) {
        ++shift;
        d.remove(0, 1);
    }
    bool ok = false;
    int number = d.toInt(&ok);
    if (!ok || number < 1 || number > 13)
        return -1;
    if (number > 7)
        number -= 7;
    return ((natural[number] + shift) % 12 + 12) % 12;
}

// The pitch classes of a list of degrees; -1 marks a degree that is none.
inline std::set<int> pitchClasses(const QStringList& degrees)
{
    std::set<int> classes;
    for (const QString& d : degrees)
        classes.insert(semitones(d));
    return classes;
}

// Every row of the table; a line that is no row is reported in `problems`.
inline std::vector<Row> rows(QStringList* problems = nullptr)
{
    std::vector<Row> table;
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly)) {
        if (problems)
            *problems << QStringLiteral("cannot read %1").arg(path());
        return table;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        Row row;
        row.line = i + 1;
        row.typed = fields.value(0);
        const auto degrees = [](const QString& text) {
            return text.trimmed() == QLatin1String("-") ? QStringList()
                                                        : text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        };
        row.tones = degrees(fields.value(1));
        row.tensions = degrees(fields.value(2));
        row.read = fields.value(3) == QLatin1String("read");
        row.reason = fields.value(4).trimmed();
        const bool verdictKnown = row.read || fields.value(3) == QLatin1String("refuse");
        if (fields.size() < 4 || !verdictKnown || (!row.read && row.reason.isEmpty()) ||
            (row.read && row.tones.isEmpty())) {
            if (problems)
                *problems << QStringLiteral("line %1 is no row: \"%2\"").arg(row.line).arg(line);
            continue;
        }
        table.push_back(row);
    }
    return table;
}

} // namespace spellingtable
