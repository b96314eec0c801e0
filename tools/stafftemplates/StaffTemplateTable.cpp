/*
 * Checks the staff template table cell by cell and turns it into the stafftemplates.xml resource.
 * kColumns fixes the order, kind and allowed range of the 27 value columns. valueColumns builds
 * the header names from kColumns, and readTable checks each row against the same table and stores
 * every value as normalised text. resourceXML then joins those texts with commas into each
 * template's data. Give resourceXML only rows that readTable accepted: it writes id and name
 * without escaping and relies on readTable's patterns to keep them plain.
 */
#include "StaffTemplateTable.h"

#include <QRegularExpression>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace stafftemplates {

namespace {

// A flag cell must read exactly 0 or 1, a count cell a whole number within its column's limits,
// and a number cell any finite decimal within its limits.
enum class Kind { number, flag, count };

struct Column {
    const char* name;
    Kind kind;
    double minimum; // the editor slider's range (numbers the editor sets)
    double maximum;
};

// Numbers without a slider in the editor take a broad sane range.
const std::array<Column, 27> kColumns = {{
    {"minProportion", Kind::number, 0, 20},
    {"verticalSpacingBetweenStavesFactor", Kind::number, -3.0, 0.7},
    {"chordsYFactor", Kind::number, -0.9, 3.0},
    {"scalesYFactor", Kind::number, -0.9, 5.0},
    {"staffYFactor", Kind::number, -0.9, 5.0},
    {"formYFactor", Kind::number, -1.0, 3.0},
    {"sectionYFactor", Kind::number, -1.0, 3.0},
    {"chordInkPenFactor", Kind::number, 0.01, 1.0},
    {"scaleTimesPenFactor", Kind::number, 0.01, 1.0},
    {"staffHeightFactor", Kind::number, 0.01, 1.25},
    {"functionInkPenFactor", Kind::number, 0.01, 1.0},
    {"formFontFactor", Kind::number, 0.01, 1.0},
    {"titleHeightFactor", Kind::number, 0, 1},
    {"sectionFontFactor", Kind::number, 0.01, 1.0},
    {"showArrowsAndBrackets", Kind::flag, 0, 1},
    {"showScales", Kind::flag, 0, 1},
    {"showFunctions", Kind::flag, 0, 1},
    {"showChords", Kind::flag, 0, 1},
    {"abreviateScales", Kind::flag, 0, 1},
    {"isGrand", Kind::flag, 0, 1},
    {"visibleCount", Kind::count, 1, 16},
    {"functionsYFactor", Kind::number, -0.9, 5.0},
    {"doubleBreaks", Kind::flag, 0, 1},
    {"showGuitarChords", Kind::flag, 0, 1},
    {"guitarChordsYFactor", Kind::number, -1.0, 3.0},
    {"guitarChordsFactor", Kind::number, 0.01, 1.0},
    {"showStaffLines", Kind::flag, 0, 1},
}};

// The slider limits are single-precision values.
bool withinSlider(double value, const Column& c)
{
    // Both limits are rounded to single precision before the comparison, so the range that applies
    // is the one the float slider holds, not the decimal written in kColumns.
    return value >= double(float(c.minimum)) && value <= double(float(c.maximum));
}

std::optional<double> number(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

const QStringList& valueColumns()
{
    // The list is built once from kColumns on the first call, so the header check and the row
    // order always follow the same table.
    static const QStringList names = [] {
        QStringList list;
        for (const Column& c : kColumns)
            list.append(QString::fromLatin1(c.name));
        return list;
    }();
    return names;
}

QString numberText(double value)
{
    char buffer[64];
    // Without a format argument, to_chars picks the shortest text that reads back as the same
    // double, for example 0.5 gives "0.5" and 1e20 gives "1e+20".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // A whole number gets ".0" appended (6 becomes "6.0", -3 becomes "-3.0"); a text with an
    // exponent is left as it is.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

std::vector<TemplateRow> readTable(const QString& text, QString* error)
{
    // Sets error, when one is given, to the 1-based line and the reason, and returns the empty
    // list that callers treat as failure.
    const auto fail = [&](int line, const QString& what) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(what);
        return std::vector<TemplateRow>();
    };
    // The id must be exactly 20 ASCII letters and digits. A name may hold only letters, digits,
    // spaces, parentheses, plus and minus, so it never needs XML escaping.
    static const QRegularExpression safeID(QStringLiteral("^[A-Za-z0-9]{20}$"));
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9 ()+-]+$"));
    std::vector<TemplateRow> rows;
    bool header = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        // The line is trimmed before it is split, so tabs at either end disappear: a row whose
        // last cell is empty loses that cell and fails the cell count.
        const QString line = lines[n].trimmed();
        const int lineNumber = n + 1;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (!header) {
            // The header must match "id", "name" and the 27 value names exactly, in this order.
            const QStringList expected = QStringList{QStringLiteral("id"), QStringLiteral("name")} + valueColumns();
            if (cells != expected)
                return fail(lineNumber, QStringLiteral("the columns must be: ") + expected.join(QLatin1Char(' ')));
            header = true;
            continue;
        }
        // Each row needs 2 + 27 = 29 cells.
        if (cells.size() != 2 + int(kColumns.size()))
            return fail(lineNumber, QStringLiteral("%1 cells, %2 expected").arg(cells.size()).arg(2 + kColumns.size()));
        TemplateRow row{cells[0], cells[1], {}};
        if (!safeID.match(row.id).hasMatch())
            return fail(lineNumber, QStringLiteral("id \"%1\" is not 20 letters and digits").arg(row.id));
        // A repeated id is found by scanning the rows accepted so far.
        for (const TemplateRow& other : rows)
            if (other.id == row.id)
                return fail(lineNumber, QStringLiteral("id %1 repeats").arg(row.id));
        if (!plainName.match(row.name).hasMatch())
            return fail(lineNumber, QStringLiteral("name \"%1\" needs escaping or is empty").arg(row.name));
        // Column i is read from cell i + 2, because id and name come first.
        for (size_t i = 0; i < kColumns.size(); ++i) {
            const Column& c = kColumns[i];
            const QString& cell = cells[int(i) + 2];
            const QString where = QString::fromLatin1(c.name);
            switch (c.kind) {
            case Kind::flag:
                if (cell != QLatin1String("0") && cell != QLatin1String("1"))
                    return fail(lineNumber, where + QStringLiteral(" must be 0 or 1, not \"") + cell + "\"");
                row.values.append(cell);
                break;
            case Kind::count: {
                bool ok = false;
                const int value = cell.toInt(&ok);
                // The parsed int is checked against the double limits 1 and 16, and the number is
                // stored as it reads back, so "05" is stored as "5".
                if (!ok || value < c.minimum || value > c.maximum)
                    return fail(lineNumber, where + QStringLiteral(" must be a whole number from 1 to 16"));
                row.values.append(QString::number(value));
                break;
            }
            case Kind::number: {
                const auto value = number(cell);
                if (!value)
                    return fail(lineNumber, where + QStringLiteral(" \"") + cell + QStringLiteral("\" is no number"));
                if (!withinSlider(*value, c))
                    return fail(
                        lineNumber,
                        where + QStringLiteral(" %1 lies outside %2 to %3").arg(cell).arg(c.minimum).arg(c.maximum));
                // The value is stored in its shortest form, so "0.50" is written as "0.5" and "6"
                // as "6.0".
                row.values.append(numberText(*value));
                break;
            }
            }
        }
        rows.push_back(row);
    }
    // An empty or all-comment text fails with "no header line"; a header with no rows after it
    // fails with "no template". Both report the number of split lines as the line.
    if (!header)
        return fail(lines.size(), QStringLiteral("no header line"));
    if (rows.empty())
        return fail(lines.size(), QStringLiteral("no template"));
    return rows;
}

QByteArray resourceXML(const std::vector<TemplateRow>& rows)
{
    // Each template's values are joined with commas into data in kColumns order; id and name are
    // inserted as they are.
    QString xml = QStringLiteral("<ts>\n");
    for (const TemplateRow& row : rows) {
        xml += QStringLiteral("<t>\n<id>") + row.id + QStringLiteral("</id>\n<isUserFile>0</isUserFile>\n<name>") +
            row.name + QStringLiteral("</name>\n<data>") + row.values.join(QLatin1Char(',')) +
            QStringLiteral("</data>\n</t>\n");
    }
    xml += QStringLiteral("</ts>\n");
    return xml.toUtf8();
}

} // namespace stafftemplates
