#pragma once
#include "AnalysisCorpus.h"

#include <QString>

#include <map>
#include <vector>

// Counts the corpus into the statistics files of the analysis: per style
// ("jazz", "blues", "rest") every chord, first and last chords and the
// successions within one key, in the mode of each chord's key, and for all
// styles the readings of pivot chords. A pivot chord closes the old key with
// its old reading and opens the new key with its new one. Held-out songs are
// not counted.
namespace AnalysisStatisticsWriter {

// File name (without ".xml") -> file text, for the 25 files.
std::map<QString, QString> write(const std::vector<AnalysisCorpus::Song>& songs);

// Writes the statistics of the corpus next to the map tables into a folder.
bool writeAll(const QString& tablesFolder, const QString& outputFolder, QString* error);

} // namespace AnalysisStatisticsWriter
