#pragma once
#include "Brevant/songs/QRVProgressDelegate.h"
#include "Platform/foundation/XMLParser.h"

#include <QString>

#include <memory>
#include <vector>

class QRVData;
class QRVFormElement;
class QRVProgression;
class QRVStoredFunction;

// Imports a song book (root "ps" with a "ver" and one "p" per song in the
// song-file vocabulary): every song becomes its own song file. The preloaded
// book is imported when its version is newer than the one last imported.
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
    // inside them, or another song opened inside them): not imported.
    qint64 skippedSongs = 0;

    // The user-defaults key of the preloaded book.
    static QString preloadedBookKey() { return QStringLiteral("preloadedBookVersion"); }

    // Imports the book resource (type "xml") of the program's bundle when its
    // version is newer than the one stored under the key, the key is absent
    // or force is set; reports the stage in every case.
    virtual void importBookIfNewer(const QString& key, const QString& title, const QString& resource, qint64 stage,
                                   bool force);
    // Writes every song of the book file into its own song file; returns how
    // many were written. Songs whose id cannot name a file get a new id.
    virtual qint64 importBook(const QString& url, bool comesWithApp);

    // After the parse: drops a song left open and reports the skipped count.
    void finishReading();

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;
};
