/*
 * Converts a song header to and from the comma record used in song files and the catalogue, with
 * the shared QRVData coder joining, splitting and escaping fields. encodedString writes 22 fields
 * in a fixed order, and read takes them back by position. Read accepts records of 12 fields or
 * more and keeps the current value of any field it refuses. An absent date is filled with the
 * current moment when it is printed, so encoding a header also dates it. The static checks vet map
 * names, unescaped text and file-safe ids.
 */
#include "Brevant/songs/QRVProgressionHeader.h"

#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/songs/QRVRecordFields.h"
#include "Chordwell/core/QRVData.h"

#include <QLocale>

namespace {
// Takes the date by reference, so an unset date is stored as now and later calls print that same
// moment.
QString dateText(std::optional<QDateTime>& date)
{
    if (!date)
        date = QDateTime::currentDateTime();
    // The default locale is the system's unless the program sets another.
    return QLocale().toString(date->date(), QStringLiteral("dd-MMM-yyyy"));
}
} // namespace

QRVProgressionHeader::QRVProgressionHeader()
    : datix(&QRVData::sharedQRVData())
{
}

bool QRVProgressionHeader::isMapName(const QString& name)
{
    if (!name.startsWith(QLatin1String("mapa")))
        return false;
    const QString number = name.mid(4);
    const qint64 n = QRVRecordFields::integer(number, 0);
    // Whatever integer() makes of the suffix, comparing it with the number's own spelling lets
    // only the exact suffixes "1" to "10" pass; "mapa01", "mapa" and "mapa11" are refused.
    return n >= 1 && n <= 10 && number == QString::number(n);
}

bool QRVProgressionHeader::isPlainRecordText(const QString& text)
{
    // A comma would split the field, and "<" or "&" could be read as markup where the record sits
    // unescaped inside its element.
    return !text.contains(QLatin1Char('<')) && !text.contains(QLatin1Char('&')) && !text.contains(QLatin1Char(','));
}

bool QRVProgressionHeader::isSafeID(const QString& id)
{
    if (id.size() < 10 || id.size() > 64)
        return false;
    for (const QChar c : id) {
        // The explicit ranges accept ASCII only, so accented or other-script letters are refused.
        const bool letterOrDigit = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!letterOrDigit)
            return false;
    }
    return true;
}

QRVMapKeySharpsMinor QRVProgressionHeader::transposedMapKey() const
{
    const qint64 transposition = QRVCondutorGlobalSettings::shared().transposition;
    QRVMapKeySharpsMinor key = originalMapKSM;
    // C++ % keeps the sign of the dividend, so 12 is added before the second %: root 2 with
    // transposition 5 gives -3 % 12 = -3, then 9 % 12 = 9.
    key.rootMod12 = (((originalMapKSM.rootMod12 - transposition) % 12) + 12) % 12;
    return key;
}

QString QRVProgressionHeader::creationDateString()
{
    return dateText(creationDate);
}

QString QRVProgressionHeader::modificationDateString()
{
    return dateText(modificationDate);
}

// The field order is the record layout. Read takes fields 0 to 15 and 21 by position, so moving or
// inserting a field misreads every stored record. Field 16 is always "0", and 17 and 18 are the
// dates.
QString QRVProgressionHeader::encodedString()
{
    QString r;
    r = datix->addEncodedString(progID, r);
    r = datix->addEncodedInt(minMapLevel, r);
    r = datix->addEncodedString(mapXMLName, r);
    // Composer and title are XML-escaped, unlike the id fields, and read decodes them.
    r = datix->addEncodedString(datix->encodeXML(composerName, true), r);
    r = datix->addEncodedString(datix->encodeXML(songName, true), r);
    r = datix->addEncodedInt(styleID, r);
    r = datix->addEncodedInt(catID, r);
    r = datix->addEncodedInt(tempo, r);
    r = datix->addEncodedInt(timeSignature, r);
    r = datix->addEncodedInt(originalMapKSM.rootMod12, r);
    r = datix->addEncodedInt(originalMapKSM.accID, r);
    r = datix->addEncodedBool(originalMapKSM.mapIsInMinor, r);
    r = datix->addEncodedBool(comesWithApp, r);
    r = datix->addEncodedString(datix->encodeTextViewString(notas), r);
    r = datix->addEncodedString(datix->encodeTextViewString(tags), r);
    r = datix->addEncodedBool(hasAudioSync, r);
    r = datix->addEncodedString(QStringLiteral("0"), r);
    r = datix->addEncodedString(creationDateString(), r);
    r = datix->addEncodedString(modificationDateString(), r);
    r = datix->addEncodedBool(isFavorite, r);
    r = datix->addEncodedBool(revised, r);
    r = datix->addEncodedString(progAddOnID, r);
    return r;
}

void QRVProgressionHeader::read(const QString& fromEncodedString)
{
    const QStringList f = datix->splitEncodedString(fromEncodedString);
    // The dates are set before the length check, so even an empty or short record leaves the
    // header dated now.
    creationDate = QDateTime::currentDateTime();
    modificationDate = creationDate;
    // A record of fewer than 12 fields is refused as a whole, and every other field keeps its
    // current value.
    if (fromEncodedString.isEmpty() || f.size() < 12)
        return;
    using QRVRecordFields::flag;
    using QRVRecordFields::integer;
    // The id and add-on id are written unescaped: a field holding markup is
    // refused and the header keeps its value.
    if (isPlainRecordText(f[0]))
        progID = f[0];
    minMapLevel = integer(f[1], 0);
    // An unknown map name falls back to "mapa1" instead of keeping the old name.
    mapXMLName = isMapName(f[2]) ? f[2] : QStringLiteral("mapa1");
    composerName = datix->decodeXML(f[3]);
    songName = datix->decodeXML(f[4]);
    styleID = integer(f[5], 0);
    catID = integer(f[6], 0);
    // An unreadable tempo takes the fallback 60, not the member's initial 120.
    tempo = integer(f[7], 60);
    timeSignature = integer(f[8], 0);
    originalMapKSM.rootMod12 = integer(f[9], 0);
    originalMapKSM.accID = integer(f[10], 0);
    originalMapKSM.mapIsInMinor = flag(f[11]);
    // A 12-field record ends here with comesWithApp cleared. Each later field is read only when
    // the record has it.
    if (f.size() == 12) {
        comesWithApp = false;
        return;
    }
    comesWithApp = flag(f[12]);
    if (f.size() > 13) {
        notas = datix->decodeTextViewString(f[13]);
        if (f.size() > 14)
            tags = datix->decodeTextViewString(f[14]);
    }
    if (f.size() > 15)
        hasAudioSync = flag(f[15]);
    // Fields 16 to 20 are skipped, so isFavorite and revised keep their current values.
    if (f.size() > 21 && isPlainRecordText(f[21]))
        progAddOnID = f[21];
}

std::shared_ptr<QRVProgressionHeader> QRVProgressionHeader::copyHeader() const
{
    // Only the descriptive fields carry over. The id, map name, notes, tags, favourite, revised,
    // audio-sync and add-on id keep a new header's values, so the caller must give the copy an id.
    auto copy = std::make_shared<QRVProgressionHeader>();
    copy->comesWithApp = false;
    copy->songName = songName + QStringLiteral(" (COPY)");
    copy->creationDate = QDateTime::currentDateTime();
    copy->modificationDate = copy->creationDate;
    copy->composerName = composerName;
    copy->styleID = styleID;
    copy->catID = catID;
    copy->tempo = tempo;
    copy->minMapLevel = minMapLevel;
    copy->timeSignature = timeSignature;
    copy->originalMapKSM = originalMapKSM;
    return copy;
}
