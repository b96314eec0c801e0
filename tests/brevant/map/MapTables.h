#pragma once
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <vector>

// The readable tables of the map generator (tools/map), as the tests read
// them: one row per line, cells by the header's column names.
namespace maptables {

using Row = QHash<QString, QString>;

inline QString toolsDir()
{
    return QStringLiteral(BREVANT_TEST_FIXTURES) + "/../../tools/map";
}

inline std::vector<Row> read(const QString& name)
{
    std::vector<Row> rows;
    QFile file(toolsDir() + "/" + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QStringList header;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList cells = line.split('\t');
        if (header.isEmpty()) {
            header = cells;
            continue;
        }
        Row row;
        for (int i = 0; i < header.size() && i < cells.size(); ++i)
            row.insert(header[i], cells[i]);
        rows.push_back(row);
    }
    return rows;
}

// "-" stands for an empty cell.
inline QString cell(const Row& row, const QString& column)
{
    const QString text = row.value(column);
    return text == QLatin1String("-") ? QString() : text;
}

} // namespace maptables
