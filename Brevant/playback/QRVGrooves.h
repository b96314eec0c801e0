#pragma once
#include "Brevant/playback/QRVGroove.h"
#include "Platform/foundation/XMLParser.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

// One family's groove list (piano, bass or drums), read once from its XML
// resource: root "ds", one "groove" per groove with its fields, "midifile"
// records ("name,minTempo,maxTempo,brushes,drumsLevelDb") and part elements giving the
// bar (from 1) where each part begins. Every groove is cut into MIDI parts
// while it is read. Only the three families are created.
class QRVGrooves : public plat::XMLParserDelegate {
public:
    std::vector<std::shared_ptr<QRVGroove>> allgrooves;
    std::vector<std::shared_ptr<QRVGroove>> grooves44;
    std::vector<std::shared_ptr<QRVGroove>> grooves34;
    bool isDrums = false;

    virtual void collectGrooves44();
    virtual void collectGrooves34();
    // Reads the application resource of that name ("xml") and prepares the
    // meter lists; a missing resource leaves the lists empty.
    virtual void loadGrooves(const QString& fileName);
    // Reads the file at the path the same way.
    void loadGroovesFile(const QString& path);

    // The grooves of the meter the rhythm settings hold now: the 3/4 list
    // for code 2, the 4/4 list for every other code.
    const std::vector<std::shared_ptr<QRVGroove>>& meterList() const;

    // A whole number as the resource files write it: decimal, an optional
    // sign, nothing else.
    static std::optional<qint64> decimalInteger(const QString& text);
    // The part type of a part element; none for other names.
    static std::optional<qint64> partType(const QString& element);

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;

protected:
    explicit QRVGrooves(bool isDrums);

private:
    void endGroove();
    void addMidiFileRecord(const QString& value);

    QString currentContent;
    std::shared_ptr<QRVGroove> curMidiGroove;
    std::vector<startBarWithPartID> curPartSplits;
};

// The piano grooves, resource "pianosplits".
class QRVPianoGrooves : public QRVGrooves {
public:
    static QRVPianoGrooves& shared();
    // A list read from another file (tests).
    explicit QRVPianoGrooves(const QString& path);

private:
    QRVPianoGrooves();
};

// The bass grooves, resource "basssplits".
class QRVBassGrooves : public QRVGrooves {
public:
    static QRVBassGrooves& shared();
    explicit QRVBassGrooves(const QString& path);

private:
    QRVBassGrooves();
};

// The drums grooves, resource "drumssplits".
class QRVDrumsGrooves : public QRVGrooves {
public:
    static QRVDrumsGrooves& shared();
    explicit QRVDrumsGrooves(const QString& path);

private:
    QRVDrumsGrooves();
};
