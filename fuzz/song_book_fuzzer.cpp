// A song book (root "ps", one "p" per song) imported as the program imports a
// book the user opens: every whole song becomes a song file of the storage.
#include "FuzzEnvironment.h"

#include "Brevant/songs/QRVBookImporterExporter.h"
#include "Brevant/songs/QRVProgression.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    const QString path = fuzzenv::scratchFile(QStringLiteral("book.xml"), fuzzenv::bytes(data, size));
    QRVBookImporterExporter importer;
    importer.importBook(path, false);
    // The songs written are read back as the song list reads them.
    for (const QString& file : fuzzenv::storedFiles(QRVProgression::songsFolder())) {
        QRVProgression song;
        song.load(QFileInfo(file).completeBaseName());
    }
    fuzzenv::clearStorage(QRVProgression::songsFolder());
    return 0;
}
