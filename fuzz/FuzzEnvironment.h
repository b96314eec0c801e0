#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// What every harness needs before it reads its first input, set up once per
// process: an offscreen QGuiApplication, a fresh temporary storage root
// (BREVANT_HOME) and the bundle names the program registers at start-up.
// Console lines and Qt messages are dropped (set BREVANT_FUZZ_VERBOSE=1 to
// see them), so that a run measures the readers rather than the terminal.
namespace fuzzenv {

void setUp();

// The harness's input as bytes (a deep copy: readers may keep the data).
QByteArray bytes(const uint8_t* data, size_t size);

// Writes the input into a scratch folder of the storage root under that file
// name (the suffix picks the reader where the program goes by it) and
// returns its path; the file is replaced by the next input of that name.
QString scratchFile(const QString& name, const QByteArray& contents);

// The files of a folder of the program's data storage.
QStringList storedFiles(const QString& subdir);

// Removes the files of a folder of the program's data storage (what a reader
// wrote for the last input), so that a long run does not fill the disk.
void clearStorage(const QString& subdir);

// Reads a score file as the chart input does, then reads the chart it gives
// as a typed chart (the .xml and .mxl harnesses share it).
void readScore(const QString& path);

} // namespace fuzzenv
