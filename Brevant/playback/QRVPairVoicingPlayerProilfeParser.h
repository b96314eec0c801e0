#pragma once
#include "Brevant/playback/QRVVoicingPlayerProfile.h"
#include "Platform/foundation/XMLParser.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

// Reads the profile of a voicing-player file ("vp" with "name", "desc", "p5",
// "g", "max", "min") and passes over its voicing lists. One reader serves
// every file in turn and is not reset between them: a value a file leaves out
// keeps the value of the file read before.
class QRVPairVoicingPlayerProilfeParser : public plat::XMLParserDelegate {
public:
    QString curFilename;
    QString curName;
    QString curDesc;
    bool curP5Enabled = false;
    bool curIsGuitar = false;
    std::optional<QRVVoicingPlayerProfile> curPlayer;
    QString currentContent;
    qint64 curMaxMidi = 84;
    qint64 curMinMidi = 46;
    // Set at the end of the file's first "vp": a file holds one player, and
    // what follows that section is not read (the voicing lists are read the
    // same way, so profile and lists come from one section).
    bool playerSectionRead = false;
    // Element depth while a file is parsed: the root's start begins a file.
    qint64 depth = 0;

    // What reading one file does to a profile reader: the end of every
    // profile element and of "vp", with the element's text, in file order.
    // Files can be recorded side by side and then replayed in list order,
    // which leaves the reader exactly as reading them in turn would.
    struct FileEvents {
        std::vector<std::pair<QString, QString>> ends;
    };
    // Parses the whole file; absent when it cannot be read.
    static std::optional<FileEvents> recordFile(const QString& path);
    // Replays one file (starting its "vp" section anew).
    void replay(const FileEvents& events);

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;

    // The profile fields of a player file, as the profile reader and the
    // voicing-list reader both keep them.
    struct HeaderFields {
        QString& name;
        QString& desc;
        bool& p5Enabled;
        bool& isGuitar;
        qint64& maxMidi;
        qint64& minMidi;
    };
    // Stores the text of a profile element ("name", "desc", "p5", "g", "max",
    // "min"); false for any other element.
    static bool readHeaderElement(const QString& element, const QString& text, const HeaderFields& fields);
    // A decimal integer with an optional sign, written exactly (no blanks).
    static std::optional<qint64> strictInteger(const QString& text);
    // The comma-separated fields as integers, an unreadable field giving 0.
    static std::vector<qint64> integerFields(const QString& text);
};
