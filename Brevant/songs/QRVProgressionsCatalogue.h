#pragma once
#include "Brevant/songs/QRVProgressDelegate.h"
#include "Brevant/songs/QRVProgressionHeadParser.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Platform/foundation/XMLParser.h"

#include <QString>

#include <memory>
#include <vector>

class QRVData;
class XMLString;

// The header of every song, kept in title order in "pcatalogue.xml" in the
// storage root so that the song list needs no song file. Rebuilt from the
// song files when the file is missing or on request.
class QRVProgressionsCatalogue : public plat::XMLParserDelegate {
public:
    using HeaderList = std::vector<std::shared_ptr<QRVProgressionHeader>>;

    QRVProgressionsCatalogue();
    // Created on first use, then reads the catalogue (or rebuilds it).
    static QRVProgressionsCatalogue& sharedProgressionsCatalogue();
    // The shared catalogue as a new one would be: its list read again from
    // the storage root, no listener (tests). The object stays the same.
    static void resetShared();

    HeaderList songsList;
    std::weak_ptr<QRVProgressDelegate> delegate;
    QRVData* datix;
    QString currentContent;
    QRVProgressionHeadParser pHParser;

    // The message of a rebuild that finds no song file.
    static QString noSongsMessage();
    // The title key: upper-cased, "THE ", "A ", "'" and "(" removed.
    static QString titleKey(const QString& songName);
    // Stable sort of a list by title key.
    static void sortHeaders(HeaderList& list);

    virtual void sortSongsList();
    virtual XMLString catalogueXML();
    // Writes the catalogue, also when it is empty (a removed last song must
    // not come back). True when written.
    virtual bool saveCatalogue();
    virtual void readCatalogue();
    // Rebuilds from the song files into a list of its own and writes the file;
    // the list replaces songsList on the main thread (at once when called
    // there, else through the main queue, before the stage message). Ends
    // without writing or reporting when the background work is asked to stop.
    virtual void rebuildCatalogue(bool reportProgress);
    // The rebuild above, unless the catalogue file was written by a rebuild
    // and neither it nor any song file has been added, removed or changed
    // since (names, sizes and times of the files, checked without reading
    // them): then the catalogue read at creation stands, and only the final
    // stage is reported. True when it rebuilt.
    bool rebuildCatalogueIfChanged(bool reportProgress);
    // Whether the catalogue file still is what the last rebuild wrote from
    // the song files there now.
    bool isCurrentWithSongFiles() const;
    virtual void updateHeader(const std::shared_ptr<QRVProgressionHeader>& header);
    virtual void removeHeader(const QString& progID);
    // The base name, or the base followed by the first number from 2 that no
    // listed song bears ("Untitled", "Untitled 2"...), for a song just begun.
    QString unusedSongName(const QString& base) const;

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;

private:
    void report(bool reportProgress, const QString& text) const;
    static XMLString catalogueXML(const HeaderList& list);
    bool writeCatalogue(HeaderList& list) const;
    // The names, sizes and times of the song files, and of the catalogue
    // file (empty when there is none), each as one short digest.
    QByteArray songFilesStamp() const;
    QByteArray catalogueFileStamp() const;
};
