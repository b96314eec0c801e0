#pragma once
#include <QString>

// Writes the form templates file "formlayouts.xml" from the readable table
// formlayouts.tsv: root "formlayouts", one "flayout" per table line.
namespace FormLayoutsWriter {

// The file text, or an empty text with the reason in error.
QString write(const QString& tableText, QString* error);

} // namespace FormLayoutsWriter
