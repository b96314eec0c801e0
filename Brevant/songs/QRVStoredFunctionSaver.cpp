#include "Brevant/songs/QRVStoredFunctionSaver.h"
#include "Brevant/songs/QRVForm.h"

#include "Brevant/map/QRVMapaDataMaster.h"
#include "Chordwell/core/QRVData.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int kFieldCount = 13;

// A decimal integer, optionally signed, and nothing else; otherwise the default.
qint64 fieldInt(const QString& text, qint64 fallback)
{
    return QRVData::decimalInteger(text).value_or(fallback);
}

} // namespace

const QStringList& QRVStoredFunctionSaver::sectionLetters()
{
    static const QStringList letters{"A", "B", "C", "D", "E", "F", "G"};
    return letters;
}

QRVStoredFunctionSaver& QRVStoredFunctionSaver::shared()
{
    static QRVStoredFunctionSaver instance;
    return instance;
}

QRVStoredFunctionSaver::QRVStoredFunctionSaver()
    : datix(&QRVData::sharedQRVData())
{
}

QString QRVStoredFunctionSaver::encodedString(const QRVStoredFunction& f) const
{
    QString record;
    record = datix->addEncodedInt(f.realf->storedFunction->sMFunction.originalID, record);
    record = datix->addEncodedInt(f.realScaleID, record);
    record = datix->addEncodedInt(f.realChordID, record);
    if (f.realPivotF) {
        record = datix->addEncodedInt(f.realPivotF->storedFunction->sMFunction.originalID, record);
        record = datix->addEncodedInt(f.realPivotScaleID, record);
        record = datix->addEncodedInt(f.realPivotChordID, record);
    } else {
        // "-1", then two empty fields (an empty value still takes its comma).
        record = datix->addEncodedInt(-1, record);
        record += ",,";
    }
    record = datix->addEncodedInt(f.intervalIDToStartingMapRoot, record);
    record = datix->addEncodedInt(f.inversionID, record);
    record = datix->addEncodedInt(f.pedalIntervalIDToMyMapRoot, record);
    record = datix->addEncodedInt(f.durationInTicks, record);
    record = datix->addEncodedBool(f.isMapInMinor, record);
    record = datix->addEncodedInt(f.noteIndexFromProgressionXML, record);
    record = datix->addEncodedBool(f.isModulation, record);
    // A chord typed in a chart has one more field: the tensions typed with
    // it, separated by spaces (empty when it had none).
    if (f.isWritten)
        record += QLatin1Char(',') +
            QRVStoredFunction::validTensions(f.writtenTensions).replace(QLatin1Char(','), QLatin1Char(' '));
    return datix->encodeXML(record, false);
}

std::shared_ptr<QRVStoredFunction> QRVStoredFunctionSaver::storedFunction(const QString& record) const
{
    const QRVMapaDataMaster& map = *QRVMapaDataMaster::sharedMapaDataMaster();
    const QStringList fields = datix->splitEncodedString(datix->decodeXML(record));
    // A field after the last one marks a typed chord and holds its tensions
    // (possibly none); anything else there makes the record unreadable.
    const bool written = fields.size() == kFieldCount + 1;
    QString typed = written ? fields[kFieldCount].trimmed() : QString();
    typed.replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(","));
    const QString tensions = QRVStoredFunction::validTensions(typed);
    if ((fields.size() != kFieldCount && !written) || tensions.size() != typed.size())
        return std::make_shared<QRVStoredFunction>(map.simpleFunction(0), 0, 0, nullptr, -1, -1, 0, 0, 0, false, false,
                                                   0, 0);

    // A chord lasts at most as long as the longest form the program plays,
    // in the longest bar: a hostile length of billions of ticks made writing
    // the song's chart text run for minutes.
    constexpr qint64 longestChordTicks = QRVForm::maxPlayedBars * 3840 * 2;
    const qint64 duration = std::min<qint64>(fieldInt(fields[9], 0), longestChordTicks);
    const qint64 pivotID = fieldInt(fields[3], -1);
    std::shared_ptr<QRVSimpleFunction> pivot = pivotID == -1 ? nullptr : map.simpleFunction(pivotID);
    auto chord = std::make_shared<QRVStoredFunction>(
        map.simpleFunction(fieldInt(fields[0], 0)), fieldInt(fields[1], 0), fieldInt(fields[2], 0), pivot,
        fieldInt(fields[4], -1), fieldInt(fields[5], -1), fieldInt(fields[6], 0), fieldInt(fields[7], 0),
        fieldInt(fields[8], 0), fields[10] == QLatin1String("1"), fields[12] == QLatin1String("1"), duration,
        fieldInt(fields[11], 0));
    chord->isWritten = written;
    chord->writtenTensions = tensions;
    return chord;
}
