#pragma once
#include "AnalysisCorpus.h"

#include <QString>

#include <vector>

// Reads a song book (root "ps", one "p" per song in the song-file vocabulary)
// into the songs the analysis compares with: every chord's map function, its
// chord, its key (the song's key moved by the chord's interval, in the song's
// mode) and, for a pivot chord, its reading in the key of the next chord.
namespace AnalysisBookReader {

bool read(const QString& bookText, std::vector<AnalysisCorpus::Song>* songs, QString* error);

} // namespace AnalysisBookReader
