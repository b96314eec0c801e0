#pragma once
#include <QString>
#include <QStringList>

#include <vector>

// The rows of a tab-separated table: "#" lines and the header line (the first
// line that is not a comment) are left out; cells are trimmed.
namespace TableText {

std::vector<QStringList> rows(const QString& text);
QString readFile(const QString& path, bool* ok);

} // namespace TableText
