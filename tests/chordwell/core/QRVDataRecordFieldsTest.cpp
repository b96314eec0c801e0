// Comma-separated records written field by field and split again: every field
// keeps its place, empty ones included.
#include "Chordwell/core/QRVData.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QString written(const QStringList& fields)
{
    const QRVData& data = QRVData::sharedQRVData();
    QString record;
    for (const QString& field : fields)
        record = data.addEncodedString(field, record);
    return record;
}

// Regression: an empty first field lost the comma after it, so every field
// behind it moved one place to the front.
TEST(QRVDataRecordFields, EmptyFieldsAtEveryPositionKeepTheirPlace)
{
    const QRVData& data = QRVData::sharedQRVData();
    const QStringList values{"id", "2", "mapa1", "Title", "x"};
    for (int count = 1; count <= values.size(); ++count) {
        for (int empties = 0; empties < (1 << count); ++empties) {
            QStringList fields;
            for (int i = 0; i < count; ++i)
                fields << ((empties & (1 << i)) ? QString() : values[i]);
            const QString record = written(fields);
            EXPECT_EQ(record.count(QLatin1Char(',')), count - 1) << record.toStdString();
            QStringList expected = fields;
            for (QString& f : expected)
                f = f.isNull() ? QStringLiteral("") : f;
            EXPECT_EQ(data.splitEncodedString(record), expected) << record.toStdString();
        }
    }
}

TEST(QRVDataRecordFields, EveryKindOfFieldGoesBehindAnEmptyFirstField)
{
    const QRVData& data = QRVData::sharedQRVData();
    QString record = data.addEncodedString(QStringLiteral(""), QString());
    record = data.addEncodedInt(7, record);
    record = data.addEncodedBool(true, record);
    record = data.addEncodedCGFloat(0.5, record);
    record = data.addEncodedString(QString(), record);
    EXPECT_EQ(record, QStringLiteral(",7,1,0.5,"));
    // A record begun with a field that is not empty reads as before.
    EXPECT_EQ(data.addEncodedInt(3, data.addEncodedInt(1, QString())), QStringLiteral("1,3"));
    EXPECT_EQ(written({}), QString());
}

} // namespace
