#pragma once
#include <QString>

// Writes a LilyPond file of one song of a chord table as a plain lead sheet:
// title and composer, one slash per beat with the chord's name over the beat
// where it starts, the song's lines of bars as LilyPond lines. The printing
// benchmark engraves it to compare with the program's own printing.
namespace LilyPondWriter {
// The file's text, or an empty text with the reason in error.
QString write(const QString& tableText, const QString& songId, QString* error);
// The plain chord name of a root pitch class and a chord's plain symbol
// (flats for the black keys but F#).
QString chordName(qint64 rootPitchClass, const QString& symbol);
} // namespace LilyPondWriter
