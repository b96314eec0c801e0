#pragma once
#include "Brevant/songs/QRVProgressDelegate.h"
#include "Platform/foundation/XMLParser.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QRVData;
class QRVFormElement;
class QRVProgression;
class QRVStoredFunction;

// Imports a song book (root "ps" with a "ver" and one "p" per song in the
// song-file vocabulary): every song becomes its own song file. The preloaded
// book is imported when its version is newer than the one last imported.
// An importer holds the state of one import: imports run one after another
// on the serial queue "com.app.queue", each with an importer of its own.
class QRVBookImporterExporter : public plat::XMLParserDelegate {
public:
    static QRVBookImporterExporter& shared();
    QRVBookImporterExporter();

    std::vector<std::shared_ptr<QRVProgression>> list;
    std::weak_ptr<QRVProgressDelegate> delegate;
    QString currentContent;
    std::shared_ptr<QRVProgression> currentProgression;
    std::shared_ptr<QRVFormElement> curFormElement;
    std::shared_ptr<QRVStoredFunction> curFWI;
    QString curPerformanceEncodedString;
    QString importingPrefix;
    QRVData* datix;
    // Songs of the last book read that were not read whole (the book broke
    // inside them, another song opened inside them, they have no header):
    // not imported.
    qint64 skippedSongs = 0;
    // Each skipped song: its place in the book (from 1), its title when its
    // header was read, and why it was skipped.
    struct SkippedSong {
        qint64 number = 0;
        QString title;
        QString reason;
    };
    std::vector<SkippedSong> skipped;
    // Why the last book read yielded nothing at all (it cannot be read, is
    // too large, is no song book, breaks before its first song); empty when
    // its songs could be read.
    QString failureReason;

    // The largest book imported: a larger one is refused before anything is
    // written (a book of this many songs takes about a minute).
    static constexpr qint64 maxSongsInBook = 10000;

    // What the last importBook of this importer found: the songs the book
    // holds, whether it was refused for holding more than maxSongsInBook,
    // and whether it stopped early because the program is quitting.
    qint64 songsInBook = 0;
    // The songs of the last book imported that were read whole.
    qint64 songsRead = 0;
    bool refusedAsTooLarge = false;
    bool stoppedEarly = false;

    // The user-defaults key of the preloaded book.
    static QString preloadedBookKey() { return QStringLiteral("preloadedBookVersion"); }

    // Imports the book resource (type "xml") of the program's bundle when its
    // version is newer than the one stored under the key, the key is absent
    // or force is set; reports the stage in every case.
    virtual void importBookIfNewer(const QString& key, const QString& title, const QString& resource, qint64 stage,
                                   bool force);
    // Writes every song of the book file into its own song file; returns how
    // many were written. Songs whose id cannot name a file get a new id.
    // Refuses a book of more than maxSongsInBook songs before reading it
    // whole; stops between two songs when the background work is asked to
    // stop (every song written so far is whole).
    virtual qint64 importBook(const QString& url, bool comesWithApp);

    // Reads the songs of a book held in memory into list, skipping the songs
    // that cannot be read: when the book breaks after its first song starts,
    // every song is read again on its own, so that a broken song costs only
    // itself. False, with failureReason, when nothing of the book can be
    // read.
    bool readBook(const QByteArray& bytes);
    // After the parse: drops a song left open and reports the skipped count.
    void finishReading();

    // Counts the songs ("p" elements) of a book file without keeping them;
    // -1 when the file cannot be read.
    static qint64 countSongs(const QString& url);

    // The outcome of a queued import, handed to the main queue.
    struct Outcome {
        QString url;
        qint64 songsInBook = 0;
        qint64 written = 0;
        bool refusedAsTooLarge = false;
        bool stoppedEarly = false;
        // The songs read whole (written or not), the ones skipped, and why
        // nothing was read when nothing was.
        qint64 read = 0;
        std::vector<SkippedSong> skipped;
        QString failureReason;
    };
    // Imports a book on the serial queue, after the work queued before it,
    // with an importer of its own that reports to `progress` under `prefix`;
    // then `after` runs on the queue (the catalogue rebuild, say) unless the
    // import was refused or stopped, and `done` gets the outcome on the main
    // queue.
    static void importBookOnQueue(const QString& url, bool comesWithApp, const QString& prefix,
                                  std::weak_ptr<QRVProgressDelegate> progress, std::function<void()> after,
                                  std::function<void(const Outcome&)> done);

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;
    void parseErrorOccurred(const QString& description) override;

private:
    // The state of one reading.
    void startReading();
    void skipCurrentSong(const QString& reason);
    bool rootSeen = false;
    QString rootName;
    bool currentHeaderRead = false;
    qint64 songsStarted = 0;
    // Where the part of the book being read again starts in the book, so
    // that an error names the book's own line and column.
    struct Placement {
        qint64 firstLine = 1;
        qint64 lineShift = 0;
        qint64 columnShift = 0;
    } placement;
    QString placedError(const QString& description) const;
};
