#pragma once
#include <QtGlobal>

// What the program does with its songs at start, until the launch screen
// takes this over: reads the song catalogue (or rebuilds it), and when it
// holds no song imports the preloaded song book (when that book is newer
// than the one last imported) and rebuilds the catalogue. Prints the number
// of songs. Main thread.
namespace QRVSongLibraryLaunch {

qint64 loadSongLibrary();

} // namespace QRVSongLibraryLaunch
