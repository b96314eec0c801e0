#pragma once
#include "Chordwell/pitch/QRVStoredDegreeNote.h"
#include "Chordwell/pitch/QRVStoredDegreeNoteSaver.h"
#include "Chordwell/structures/QRVStoredStructChordPairSaver.h"
#include "Platform/foundation/XMLParser.h"

#include <QString>
#include <memory>
#include <vector>

class QRVData;
class QRVStoredStructureChordPairs;

// The stored-notes catalogue. Creating it reads the framework resource
// "cucamonga.xml": its "dns" section gives the list of every degree note (the
// note at position k has catalogue id k) and its "pairs" section refills the
// shared pair database, whose major-scale pair is then looked up. It can write
// its content back as catalogue text and hands out new ids.
class QRVNotesCatalogueMaster : public plat::XMLParserDelegate {
public:
    QRVNotesCatalogueMaster();
    ~QRVNotesCatalogueMaster() override;

    // Created (and the file read) on first use; dispose() drops it so that
    // the next use creates and reads a new one.
    static std::shared_ptr<QRVNotesCatalogueMaster> sharedCatalogMaster();
    static void dispose();

    // Not valid and not an avoid note (unlike KStoredMaster's invalid degree
    // note); it fills every reference that names no degree note.
    QRVStoredDegreeNote invalidDegreeNote;
    QRVStoredDegreeNoteSaver degreeNoteSaver;
    QRVStoredStructChordPairSaver pairSaver;
    QRVStoredStructureChordPairs* mmPairs;
    qint64 curStoredDegreeNoteIndex = -1;
    qint64 curStoredStructureChordPair = -1;
    std::vector<QRVStoredDegreeNote> allDegreeNotes;
    QRVData* datix;
    QString currentContent;
    QString curHeaderString;
    QString curNotasString;
    QString curcttString;
    QString curchtString;
    QString curtenString;
    QString curgtString;
    QString curUSTString;

    qint64 getNewDegreeNoteID();
    qint64 getNewSCPairID();
    // The catalogue text of allDegreeNotes and the database's pairs.
    QString compressedXMLString() const;
    // Reads the resource "name.xml" of the framework's bundle. A missing or
    // unreadable file reads nothing; a malformed one keeps what was read
    // before the error. Either is reported on the console.
    void parseXML(const QString& name);
    // Prints each pair's "pair" element.
    void printPairsXML() const;

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;
};
