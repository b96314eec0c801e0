/*
 * Splits table text into trimmed, tab-separated cells and reads the table files as UTF-8.
 */
#include "TableText.h"

#include <QFile>

namespace TableText {

std::vector<QStringList> rows(const QString& text)
{
    std::vector<QStringList> result;
    bool headerSeen = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Only a line whose very first character is '#' counts as a comment, because the check
        // runs on the untrimmed line.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (!headerSeen) {
            headerSeen = true;
            continue;
        }
        QStringList cells = line.split(QLatin1Char('\t'));
        for (QString& cell : cells)
            cell = cell.trimmed();
        result.push_back(cells);
    }
    return result;
}

QString readFile(const QString& path, bool* ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace TableText
