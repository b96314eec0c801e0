#include "Chordwell/pitch/QRVStoredDegreeNoteSaver.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/pitch/KStoredMaster.h"
#include "Platform/foundation/Console.h"

#include <limits>

namespace {
constexpr int kRecordFields = 9;

bool flag(const QString& field)
{
    return field == QStringLiteral("1");
}
} // namespace

QRVStoredDegreeNoteSaver::QRVStoredDegreeNoteSaver()
    : datix(&QRVData::sharedQRVData())
{
}

std::optional<qint64> QRVStoredDegreeNoteSaver::integerField(const QString& field)
{
    return QRVData::decimalInteger(field);
}

QString QRVStoredDegreeNoteSaver::encodeData(const QRVStoredDegreeNote& note) const
{
    QString record = datix->addEncodedInt(note.catMID, QString());
    record = datix->addEncodedBool(note.isValid, record);
    record = datix->addEncodedInt(note.degreeIndex, record);
    record = datix->addEncodedInt(note.outDegreeIndexFromAbove, record);
    // The name is the record's one text: escaped with its commas, as the
    // reader decodes each field after splitting at the commas.
    record = datix->addEncodedString(datix->encodeXML(note.cttension, true), record);
    record = datix->addEncodedBool(note.isInStructure, record);
    record = datix->addEncodedBool(note.isChordTone, record);
    record = datix->addEncodedBool(note.isTension, record);
    record = datix->addEncodedBool(note.isAvoid, record);
    return record;
}

XMLString QRVStoredDegreeNoteSaver::compressedXML(const QRVStoredDegreeNote& note) const
{
    XMLString xml;
    xml.addCompleteTag(QStringLiteral("sdn"), encodeData(note));
    return xml;
}

QRVStoredDegreeNote QRVStoredDegreeNoteSaver::loadEncodedData(const QString& text) const
{
    const QStringList fields = datix->decodedFields(text);
    if (fields.size() < kRecordFields) {
        plat::Console::warning(QStringLiteral("Degree-note record with fewer than nine fields: ") + text);
        return KStoredMaster::invalidDegreeNote();
    }
    auto degreeIndex = [](const QString& field) {
        const std::optional<qint64> value = integerField(field);
        return value ? KStoredMaster::validDegreeIndex(*value, KStoredMaster::rootDegreeIndex)
                     : KStoredMaster::rootDegreeIndex;
    };
    const std::optional<qint64> catMID = integerField(fields[0]);
    // Catalogue ids are positions in a list; one beyond the int range names no note.
    const int id = (catMID && *catMID >= std::numeric_limits<int>::min() && *catMID <= std::numeric_limits<int>::max())
        ? static_cast<int>(*catMID)
        : 0;
    return QRVStoredDegreeNote(id, flag(fields[1]), degreeIndex(fields[2]), degreeIndex(fields[3]), fields[4],
                               flag(fields[5]), flag(fields[6]), flag(fields[7]), flag(fields[8]));
}
