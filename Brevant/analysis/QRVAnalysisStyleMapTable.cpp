// The style map as a table of tab-separated lines: what analysis_generator
// writes from the map files into the bundle, and what the analysis reads back.
#include "Brevant/analysis/QRVAnalysisStyleMap.h"

#include <QStringList>

namespace {

const QChar kTab(u'\t');
const QChar kLineEnd(u'\n');

// A carriage return is refused along with tab and line feed, so no field can carry a line-ending
// character into the table.
bool holdsSeparator(const QString& text)
{
    return text.contains(kTab) || text.contains(kLineEnd) || text.contains(QChar(u'\r'));
}

// The fields of one line, in place.
std::vector<QStringView> fieldsOf(QStringView line)
{
    // A line with n tabs gives n + 1 fields. An empty line still yields one empty field, and a
    // trailing tab yields an empty last field.
    std::vector<QStringView> fields;
    qsizetype from = 0;
    for (;;) {
        const qsizetype tab = line.indexOf(kTab, from);
        if (tab < 0) {
            fields.push_back(line.mid(from));
            return fields;
        }
        fields.push_back(line.mid(from, tab - from));
        from = tab + 1;
    }
}

bool readInteger(QStringView field, qint64* value)
{
    bool ok = false;
    *value = field.toLongLong(&ok);
    return ok;
}

bool readFlag(QStringView field, bool* value)
{
    // Only exactly "0" or "1" read; anything else, such as " 1" or "true", fails and leaves the
    // flag untouched.
    if (field != u"0" && field != u"1")
        return false;
    *value = field == u"1";
    return true;
}

} // namespace

QString QRVAnalysisStyleMap::tableName(qint64 mapNumber)
{
    // Example: map 3 gives "analysismap3".
    return QStringLiteral("analysismap%1").arg(mapNumber);
}

QString QRVAnalysisStyleMap::tableText(QString* error) const
{
    QString text;
    auto number = [](qint64 n) { return QString::number(n); };
    for (const Function& f : functions) {
        // Numerals and symbols are written as they are, so a tab or line break in them would split
        // a field or a line; the whole table is refused rather than written in a form that cannot
        // be read back.
        if (holdsSeparator(f.f) || holdsSeparator(f.f2)) {
            if (error)
                *error = QStringLiteral("the numerals of function %1 hold a tab or a line break").arg(f.originalID);
            return {};
        }
        // Ten fields, in the order fromTableText reads them: F, id, both numerals, inversion,
        // root, fixed bass, then the basses of inversions 1 to 3. Index 0 of
        // bassAboveTonicByInversion is never written.
        const QStringList line{QStringLiteral("F"),
                               number(f.originalID),
                               f.f,
                               f.f2,
                               number(f.inversionPermited),
                               number(f.rootAboveTonic),
                               number(f.fixedBassAboveTonic),
                               number(f.bassAboveTonicByInversion[1]),
                               number(f.bassAboveTonicByInversion[2]),
                               number(f.bassAboveTonicByInversion[3])};
        text += line.join(kTab) + kLineEnd;
        for (const Pair& p : f.pairs) {
            if (holdsSeparator(p.symbol)) {
                if (error)
                    *error = QStringLiteral("a chord symbol of function %1 holds a tab or a line break")
                                 .arg(f.originalID);
                return {};
            }
            // Six fields; flags go out as 0 or 1 because readFlag accepts nothing else.
            const QStringList pairLine{QStringLiteral("P"),           number(p.chordID),        number(p.scaleID),
                                       number(p.include ? 1 : 0), number(p.isDefault ? 1 : 0), p.symbol};
            text += pairLine.join(kTab) + kLineEnd;
        }
    }
    return text;
}

std::shared_ptr<const QRVAnalysisStyleMap> QRVAnalysisStyleMap::fromTableText(QStringView text, QString* error)
{
    auto map = std::make_shared<QRVAnalysisStyleMap>();
    qsizetype from = 0;
    qint64 lineNumber = 0;
    // lineNumber counts blank lines too, so an error names the line's position in the text. The
    // null returned here converts to the empty shared pointer result.
    auto fail = [&](const char* why) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(lineNumber).arg(QLatin1String(why));
        return nullptr;
    };
    // Each pass takes the text up to the next line feed; the last line needs no final line feed.
    while (from < text.size()) {
        qsizetype end = text.indexOf(kLineEnd, from);
        if (end < 0)
            end = text.size();
        const QStringView line = text.mid(from, end - from);
        from = end + 1;
        ++lineNumber;
        if (line.isEmpty())
            continue;
        const std::vector<QStringView> fields = fieldsOf(line);
        // fieldsOf always returns at least one field, so fields[0] exists even for a line without
        // tabs.
        if (fields[0] == u"F") {
            if (fields.size() != 10)
                return fail("a function line has 10 fields");
            Function f;
            qint64 values[7];
            // Positions of the seven numeric fields; fields 2 and 3 are the numerals, kept as
            // text. values[3] is the fixed bass and values[4..6] the inversion basses, hence 3 +
            // inversion below.
            const int at[7] = {1, 4, 5, 6, 7, 8, 9};
            for (int i = 0; i < 7; ++i)
                if (!readInteger(fields[size_t(at[i])], &values[i]))
                    return fail("a function's number does not read");
            f.originalID = values[0];
            f.f = fields[2].toString();
            f.f2 = fields[3].toString();
            f.inversionPermited = values[1];
            f.rootAboveTonic = int(values[2]);
            f.fixedBassAboveTonic = int(values[3]);
            for (int inversion = 1; inversion <= 3; ++inversion)
                f.bassAboveTonicByInversion[inversion] = int(values[3 + inversion]);
            map->functions.push_back(std::move(f));
        } else if (fields[0] == u"P") {
            // A pair attaches to the latest F line, so every pair must follow its function.
            if (map->functions.empty())
                return fail("a pair comes before any function");
            if (fields.size() != 6)
                return fail("a pair line has 6 fields");
            Pair p;
            if (!readInteger(fields[1], &p.chordID) || !readInteger(fields[2], &p.scaleID) ||
                !readFlag(fields[3], &p.include) || !readFlag(fields[4], &p.isDefault))
                return fail("a pair's number does not read");
            p.symbol = fields[5].toString();
            map->functions.back().pairs.push_back(std::move(p));
        } else {
            return fail("a line is neither a function (F) nor a pair (P)");
        }
    }
    // An empty or all-blank text is an error rather than an empty map, which makes loadStyleMap
    // fall back to the map files.
    if (map->functions.empty())
        return fail("the table holds no function");
    return map;
}
