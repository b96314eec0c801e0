/*
 * Parses the tab-separated guitar shape table into Shape values and writes the catalogue XML from
 * them. readTable skips blank lines, lines starting with '#', and the first remaining line, which
 * holds the column names. It hands every other line to readShape and stops at the first problem,
 * reporting that line's number. Shape names, built by name() from kind, root string and form, must
 * be unique across the table. resourceXML numbers the shapes from 1 in table order and stores each
 * one's encoded() text as its data.
 */
#include "GuitarShapeTable.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace guitarshapes {

namespace {

// Accepts only a whole number from 1 to 6 and leaves *string untouched when the text fails.
bool readString(const QString& text, int* string)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > 6)
        return false;
    *string = value;
    return true;
}

// The line number is a file line counted from 1, so blank and comment lines count too.
QString lineError(int line, const QString& what)
{
    return QStringLiteral("line %1: %2").arg(line).arg(what);
}

// Reads one line's cells into a shape; an empty text when it is well formed.
QString readShape(const QStringList& cells, Shape* shape)
{
    if (cells.size() != 7)
        return QStringLiteral("7 cells expected, %1 found").arg(cells.size());
    shape->kind = cells[0].trimmed();
    if (shape->kind.isEmpty() || shape->kind.contains(QLatin1Char(',')))
        return QStringLiteral("the kind is empty or holds a comma");
    // simplified() turns runs of spaces into single spaces, so the six frets may be spaced freely.
    const QStringList frets = cells[1].simplified().split(QLatin1Char(' '));
    if (frets.size() != 6)
        return QStringLiteral("six frets expected, low string first");
    for (int i = 0; i < 6; ++i) {
        // "x" is stored as 0, the same mark fretOfString reports for a string not played.
        if (frets[i] == QLatin1String("x")) {
            shape->frets[size_t(i)] = 0;
            continue;
        }
        bool ok = false;
        const int fret = frets[i].toInt(&ok);
        if (!ok || fret < 1 || fret > 4)
            return QStringLiteral("fret \"%1\" is neither x nor a relative fret 1-4").arg(frets[i]);
        shape->frets[size_t(i)] = fret;
    }
    // This check reads the frets filled in above, so the frets must be parsed before the root,
    // optional, barre and muted columns.
    if (!readString(cells[2], &shape->rootString) || shape->fretOfString(shape->rootString) == 0)
        return QStringLiteral("the root string must be a sounding string");
    if (cells[3] != QLatin1String("-")) {
        for (const QString& s : cells[3].split(QLatin1Char(','))) {
            int string = 0;
            if (!readString(s, &string) || shape->fretOfString(string) == 0 || string == shape->rootString)
                return QStringLiteral("optional string \"%1\" must be a sounding string other than the root").arg(s);
            shape->optionalStrings.push_back(string);
        }
    }
    if (cells[4] != QLatin1String("-")) {
        // "6-1" splits into from 6 and to 1; from must exceed to, so "1-6" and "3-3" are rejected,
        // and every string from 1 to 6 must then sound.
        const QStringList ends = cells[4].split(QLatin1Char('-'));
        if (ends.size() != 2 || !readString(ends[0], &shape->barreFrom) || !readString(ends[1], &shape->barreTo) ||
            shape->barreFrom <= shape->barreTo)
            return QStringLiteral("the barre is written from its low string to its high string, as 6-1");
        for (int s = shape->barreTo; s <= shape->barreFrom; ++s)
            if (shape->fretOfString(s) == 0)
                return QStringLiteral("string %1 lies under the barre and is not played").arg(s);
    }
    // "-" means no muted string; anything else must name a string whose fret is 0.
    if (cells[5] != QLatin1String("-") &&
        (!readString(cells[5], &shape->mutedInner) || shape->fretOfString(shape->mutedInner) != 0))
        return QStringLiteral("the muted string must be one not played");
    // A string left out between sounding strings is muted by a finger: the
    // table says so for each such shape, and for no other.
    int lowest = 0, highest = 7;
    // lowest ends as the largest sounding string number and highest as the smallest. For frets x 1
    // 3 3 x 1 (strings 6 to 1) that gives lowest 5 and highest 1, so string 2 must be the muted
    // one. The root check above guarantees at least one sounding string.
    for (int s = 6; s >= 1; --s)
        if (shape->fretOfString(s) != 0) {
            lowest = std::max(lowest, s);
            highest = std::min(highest, s);
        }
    for (int s = highest + 1; s < lowest; ++s)
        if (shape->fretOfString(s) == 0 && s != shape->mutedInner)
            return QStringLiteral("string %1 lies between sounding strings: write it in the muted column").arg(s);
    // The muted string must lie strictly between the outer sounding strings; in the example above
    // only 2, 3 or 4 qualify.
    if (shape->mutedInner != 0 && (shape->mutedInner <= highest || shape->mutedInner >= lowest))
        return QStringLiteral("the muted string %1 is not between sounding strings").arg(shape->mutedInner);
    shape->form = cells[6] == QLatin1String("-") ? QString() : cells[6].trimmed();
    return QString();
}

} // namespace

QString Shape::name() const
{
    QString text = QStringLiteral("%1, root %2").arg(kind).arg(rootString);
    if (!form.isEmpty())
        text += QStringLiteral(", ") + form;
    return text;
}

// Gives 14 comma-separated fields: six frets for strings 6 to 1, then six types in the same order
// (1 root, 2 optional, 0 other), then barreFrom and barreTo. Frets x 1 3 3 x 1 with root 5 and no
// barre encode as "0,1,3,3,0,1,0,1,0,0,0,0,0,0".
QString Shape::encoded() const
{
    QStringList fields;
    for (int i = 0; i < 6; ++i)
        fields << QString::number(frets[size_t(i)]);
    for (int i = 0; i < 6; ++i) {
        const int string = 6 - i;
        const bool optional =
            std::find(optionalStrings.begin(), optionalStrings.end(), string) != optionalStrings.end();
        // readShape rejects the root as an optional string, so the root test coming first loses
        // nothing.
        fields << QString::number(string == rootString ? 1 : optional ? 2 : 0);
    }
    fields << QString::number(barreFrom) << QString::number(barreTo);
    return fields.join(QLatin1Char(','));
}

std::vector<Shape> readTable(const QString& text, QString* error)
{
    std::vector<Shape> shapes;
    // Names are compared whole, so two shapes of one kind and root string need different forms.
    QSet<QString> names;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool header = true;
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        // Only a '#' in the first column marks a comment. Blank and comment lines are skipped
        // before the header as well.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (header) { // the column names
            header = false;
            continue;
        }
        Shape shape;
        const QString problem = readShape(line.split(QLatin1Char('\t')), &shape);
        if (!problem.isEmpty()) {
            *error = lineError(n + 1, problem);
            return {};
        }
        if (names.contains(shape.name())) {
            *error = lineError(n + 1, QStringLiteral("the name \"%1\" is already taken").arg(shape.name()));
            return {};
        }
        names.insert(shape.name());
        shapes.push_back(shape);
    }
    // An empty table keeps its empty result with the error set. More than 100 shapes sets the
    // error and discards them all, so the caller can test emptiness alone.
    if (shapes.empty())
        *error = QStringLiteral("holds no shape");
    else if (shapes.size() > 100)
        *error = QStringLiteral("holds %1 shapes; the catalogue takes at most 100").arg(shapes.size());
    if (shapes.size() > 100)
        return {};
    return shapes;
}

QByteArray resourceXML(const std::vector<Shape>& shapes)
{
    QString xml = QStringLiteral("<gs>\n");
    // Names are XML-escaped; the encoded data holds only digits and commas and needs no escaping.
    for (size_t i = 0; i < shapes.size(); ++i)
        xml += QStringLiteral("<g><id>%1</id><name>%2</name><data>%3</data></g>\n")
                   .arg(i + 1)
                   .arg(shapes[i].name().toHtmlEscaped(), shapes[i].encoded());
    xml += QStringLiteral("</gs>\n");
    return xml.toUtf8();
}

} // namespace guitarshapes
