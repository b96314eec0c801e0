#pragma once
#include "Chordwell/settings/QRVMapKeySharpsMinor.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

class QRVData;

// What identifies and describes a song: id (also its file name), title,
// composer, style, category, tempo, meter, the map and key it was written on,
// the lowest map level its chords need, notes, tags, flags and dates. Stored
// as one 22-field comma record in the song file and in the catalogue.
class QRVProgressionHeader {
public:
    QRVProgressionHeader();
    virtual ~QRVProgressionHeader() = default;

    QString songName = QStringLiteral("Title");
    QString composerName = QStringLiteral("composer");
    QString progID;
    qint64 styleID = 0;
    qint64 catID = 0;
    qint64 tempo = 120;
    qint64 minMapLevel = 1;
    QString mapXMLName = QStringLiteral("mapa1");
    qint64 timeSignature = 0;
    QRVMapKeySharpsMinor originalMapKSM;
    QString notas;
    QString tags;
    bool comesWithApp = false;
    bool hasAudioSync = false;
    bool isFavorite = false;
    std::optional<QDateTime> creationDate;
    std::optional<QDateTime> modificationDate;
    bool revised = false;
    QString progAddOnID;
    bool isSelected = false;
    QRVData* datix;

    // The key moved down by the playback transposition.
    virtual QRVMapKeySharpsMinor transposedMapKey() const;
    // "dd-MMM-y" in the device's locale; an absent date becomes now first.
    virtual QString creationDateString();
    virtual QString modificationDateString();
    virtual QString encodedString();
    // Fills the header from a record; fields 16 to 20 are not read, and the
    // two dates become the moment of reading. Id fields holding markup and
    // unknown map names are refused.
    virtual void read(const QString& fromEncodedString);
    // A new header for a save-as copy: " (COPY)" appended to the title.
    std::shared_ptr<QRVProgressionHeader> copyHeader() const;

    // The names of the custom maps a song may be written on: "mapa1" to
    // "mapa10".
    static bool isMapName(const QString& name);
    // A text that may stand unescaped in a record field of a song file: no
    // "<", "&" or ",".
    static bool isPlainRecordText(const QString& text);
    // A song id that may name a file: 10 to 64 letters and digits.
    static bool isSafeID(const QString& id);
};
