/*
 * Prepares the song catalogue at start and returns the number of songs it holds.
 */
#include "Brevant/songs/QRVSongLibraryLaunch.h"

#include "Brevant/songs/QRVBookImporterExporter.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Platform/foundation/Console.h"

namespace QRVSongLibraryLaunch {

qint64 loadSongLibrary()
{
    QRVProgressionsCatalogue& catalogue = QRVProgressionsCatalogue::sharedProgressionsCatalogue();
    // Only an empty catalogue triggers the preloaded book import, so a library that holds any song
    // is left as read.
    if (catalogue.songsList.empty()) {
        QRVBookImporterExporter::shared().importBookIfNewer(QRVBookImporterExporter::preloadedBookKey(),
                                                            QStringLiteral("Preloaded Songs"),
                                                            QStringLiteral("preloaded"), 0, false);
        // Rebuilding without progress reports brings the newly imported song files into songsList
        // before it is counted.
        catalogue.rebuildCatalogue(false);
    }
    const qint64 count = static_cast<qint64>(catalogue.songsList.size());
    // The count is logged, and the same count is returned.
    plat::Console::log(QStringLiteral("Song catalogue: %1 songs").arg(count));
    return count;
}

} // namespace QRVSongLibraryLaunch
