#include "Chordwell/pitch/QRVStoredDegreeNoteSaver.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/pitch/KStoredMaster.h"
#include "Platform/foundation/Console.h"

#include <limits>

namespace {
constexpr int kRecordFields = 9;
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
    // The fields are read in place: the catalogue holds thousands of these
    // records, and a copy of each field was most of its reading time. A
    // field is decoded only where it holds an encoded form, as decodeXML
    // would leave any other as it is.
    const QList<QStringView> fields = QStringView(text).split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (fields.size() < kRecordFields) {
        plat::Console::warning(QStringLiteral("Degree-note record with fewer than nine fields: ") + text);
        return KStoredMaster::invalidDegreeNote();
    }
    QString decodedStorage;
    auto field = [&](qsizetype i) -> QStringView {
        const QStringView f = fields[i];
        if (!f.contains(QLatin1Char('&')) && !f.contains(QLatin1Char(';')))
            return f;
        decodedStorage = datix->decodeXML(f.toString());
        return decodedStorage;
    };
    auto flag = [&](qsizetype i) { return field(i) == QLatin1String("1"); };
    auto degreeIndex = [&](qsizetype i) {
        const std::optional<qint64> value = QRVData::decimalInteger(field(i));
        return value ? KStoredMaster::validDegreeIndex(*value, KStoredMaster::rootDegreeIndex)
                     : KStoredMaster::rootDegreeIndex;
    };
    const std::optional<qint64> catMID = QRVData::decimalInteger(field(0));
    // Catalogue ids are positions in a list; one beyond the int range names no note.
    const int id = (catMID && *catMID >= std::numeric_limits<int>::min() && *catMID <= std::numeric_limits<int>::max())
        ? static_cast<int>(*catMID)
        : 0;
    const bool isValid = flag(1);
    const int degree = degreeIndex(2);
    const int outDegree = degreeIndex(3);
    const QString cttension = field(4).toString();
    return QRVStoredDegreeNote(id, isValid, degree, outDegree, cttension, flag(5), flag(6), flag(7), flag(8));
}
