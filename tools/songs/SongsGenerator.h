#pragma once
#include <QString>

// Writes every song resource ("formlayouts.xml", "preloaded.xml") from the
// tables of a folder into an output folder.
namespace SongsGenerator {

bool writeAll(const QString& tablesFolder, const QString& outputFolder, QString* error);

} // namespace SongsGenerator
