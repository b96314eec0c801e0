// Reading the guitar chord catalogue: the table indexed by id, and the
// catalogue faults that used to write past the table or cut it short.
#include "Brevant/instruments/QRVGuitarChordsMaster.h"
#include "Platform/foundation/Console.h"
#include "common/QtPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray shape(const QString& id, const QString& name, const QString& data = "x,1,3,3,3,1,0,1,0,0,0,0,5,1")
{
    QString g = QStringLiteral("<g>");
    if (!id.isNull())
        g += QStringLiteral("<id>%1</id>").arg(id);
    return (g + QStringLiteral("<name>%1</name><data>%2</data></g>").arg(name, data)).toUtf8();
}

QByteArray catalogue(const QList<QByteArray>& shapes)
{
    return "<gs>" + shapes.join() + "</gs>";
}

TEST(GuitarChordsMaster, ReadsShapesByIdAfterTheDefaultShape)
{
    struct Case {
        const char* what;
        QByteArray xml;
        size_t entries;
        QStringList names; // index by index
        bool warns;
    };
    QList<QByteArray> hundred;
    for (int i = 1; i <= 100; ++i)
        hundred << shape(QString::number(i), QStringLiteral("s%1").arg(i));
    const Case cases[] = {
        {"ids 1 to 3",
         catalogue({shape("1", "a"), shape("2", "b"), shape("3", "c")}),
         4,
         {"nada", "a", "b", "c"},
         false},
        {"a shape without id overwrites the one before",
         catalogue({shape("1", "a"), shape("2", "b"), shape(QString(), "c")}),
         3,
         {"nada", "a", "c"},
         false},
        {"an id outside the table is skipped",
         catalogue({shape("1", "a"), shape("150", "far"), shape("-2", "neg")}),
         2,
         {"nada", "a"},
         true},
        {"a gap keeps the shapes after it",
         catalogue({shape("1", "a"), shape("3", "c")}),
         4,
         {"nada", "a", "nada", "c"},
         false},
        {"a hundred and first shape is skipped",
         catalogue(hundred + QList<QByteArray>{shape("7", "late")}),
         101,
         {"nada", "s1", "s2", "s3", "s4", "s5", "s6", "s7"},
         true},
        {"an id that is not a number reads 0",
         catalogue({shape("1", "a"), shape("one", "zero")}),
         2,
         {"zero", "a"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::ConsoleCapture console;
        const QRVGuitarChordsMaster master(c.xml);
        ASSERT_EQ(master.guitarChordsDataArray.size(), c.entries);
        for (int i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(master.guitarChordsDataArray[size_t(i)].name, c.names[i]) << "index " << i;
        EXPECT_EQ(!console.lines().isEmpty(), c.warns) << console.lines().join(" | ").toStdString();
        // Reading past the table gives the default shape.
        EXPECT_EQ(master.shape(qint64(c.entries)).name, "nada");
    }
}

// An inner or empty "gs" element used to cut the table to the shapes read so
// far, and every later shape was written past its end (over freed memory).
// The table now keeps its slots until the catalogue is read; empty shape
// elements are skipped.
TEST(GuitarChordsMaster, RegressionInnerCatalogueElementDoesNotShrinkTheTable)
{
    QFile file(QStringLiteral(BREVANT_SOURCE_DIR "/fuzz/regressions/guitar_shapes/inner_gs_shrinks_table.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    plat::ConsoleCapture console;
    const QRVGuitarChordsMaster master(file.readAll());
    ASSERT_EQ(master.guitarChordsDataArray.size(), 41u);
    for (size_t i = 0; i < master.guitarChordsDataArray.size(); ++i) {
        const QRVGuitarChordData& s = master.guitarChordsDataArray[i];
        const QString expected = i == 1 ? "first" : i == 5 ? "after inner gs" : i == 40 ? "after empty gs" : "nada";
        EXPECT_EQ(s.name, expected) << "index " << i;
    }
    EXPECT_EQ(master.guitarChordsDataArray[40].originalID, 40);
    EXPECT_EQ(master.guitarChordsDataArray[40].cuerdaRoot, 6);
    EXPECT_EQ(master.contador, 3);
    // The two empty shape elements are reported.
    EXPECT_EQ(console.lines().size(), 2) << console.lines().join(" | ").toStdString();
}

TEST(GuitarChordsMaster, StoredShapesCarryTheirIdAndDecodeTheirData)
{
    const QRVGuitarChordsMaster master(catalogue({shape("1", "maj7, root 6", "1,0,2,2,1,0,1,0,0,0,0,0,0,0")}));
    const QRVGuitarChordData& s = master.guitarChordsDataArray[1];
    EXPECT_EQ(s.originalID, 1);
    EXPECT_EQ(s.cuerdaRoot, 6);
    EXPECT_EQ(s.relativeMidis, (std::vector<qint64>{7, 4, 11, 0}));
    EXPECT_EQ(s.bar.fretNum, -1);
    EXPECT_EQ(s.midiNotesText(0), "48-59-64-67");
}

TEST(GuitarChordsMaster, WithoutTheResourceOnlyDefaultShapes)
{
    const QRVGuitarChordsMaster empty;
    ASSERT_EQ(empty.guitarChordsDataArray.size(), 101u);
    EXPECT_EQ(empty.guitarChordsDataArray[100].name, "nada");
    // A catalogue that is not XML leaves the defaults and says why.
    plat::ConsoleCapture console;
    const QRVGuitarChordsMaster broken("<gs><g><id>1</id>");
    EXPECT_FALSE(console.lines().isEmpty());
    EXPECT_EQ(broken.guitarChordsDataArray.size(), 101u);
}

} // namespace
