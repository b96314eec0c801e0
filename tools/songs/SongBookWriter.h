#pragma once
#include <QString>

// Writes the preloaded song book "preloaded.xml" from the readable chord
// table preloaded.txt with the song writer of the program: every chord names
// a function of the map by its roman numeral and takes the default pair of
// the song's style map (or the pair it names, which the style must offer).
namespace SongBookWriter {

// The book text, or an empty text with the reason in error. The map and the
// style maps are read from the program's bundle.
QString write(const QString& tableText, QString* error);

} // namespace SongBookWriter
