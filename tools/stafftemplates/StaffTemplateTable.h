#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace stafftemplates {

// One row of the readable table: the template's id, name and its 27 layout
// values in record order.
struct TemplateRow {
    QString id;
    QString name;
    QStringList values;
};

// The columns after id and name, in record order (the settings' names).
const QStringList& valueColumns();

// Reads the table (lines starting with "#" are comments; the first other
// line names the columns). On a fault returns nothing and sets `error` to
// the line and what is wrong: a missing or misplaced column, a value that is
// no number, a flag other than 0/1, a number outside its editor slider's
// range, visibleCount outside 1-16, an id that is not 20 letters and digits
// or repeats, a name with characters that need escaping.
std::vector<TemplateRow> readTable(const QString& text, QString* error);

// The "stafftemplates.xml" resource: root "ts", one "t" per template with
// "id", "isUserFile" 0, "name" and "data" (numbers in their shortest form).
QByteArray resourceXML(const std::vector<TemplateRow>& rows);

// The shortest decimal text that reads back as the same double; a whole
// number keeps one decimal zero ("6.0").
QString numberText(double value);

} // namespace stafftemplates
