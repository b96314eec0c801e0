#include "Chordwell/structures/QRVStructure.h"
#include "Chordwell/structures/QRVStructureModes.h"
#include "common/QtPrinters.h"
#include "common/TestEnvironment.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>

namespace {

// id -> semitones of the structures whose global indexes are already in use.
std::map<int, QString> usedStructureIds()
{
    std::map<int, QString> ids;
    QFile file(testenv::fixturePath("../../tools/catalogue/structure-ids.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (const QString& line : lines.mid(1)) {
        const QStringList fields = line.split('\t');
        if (fields.size() >= 4)
            ids[fields[0].toInt()] = fields[3];
    }
    return ids;
}

QString semitonesOf(const QRVStructure& st)
{
    QStringList semitones;
    const QString code = st.binaryCode();
    for (int k = 0; k < 12; ++k)
        if (code[k] == QLatin1Char('1'))
            semitones << QString::number(k);
    return semitones.join(' ');
}

} // namespace

// The families of the three seven-note scales list their modes around the
// circle of fifths from the source, the order in which the catalogue numbers
// them; the numbers already in use must name the same scales.
TEST(QRVStructureIds, sevenNoteFamiliesInCircleOrderMatchTheUsedIndexes)
{
    const std::map<int, QString> ids = usedStructureIds();
    struct Family {
        int firstId;
        const char* vector;
    };
    const std::vector<Family> families{
        {0, "1,1,1,1,1,6,1"},  // major
        {7, "1,1,1,2,4,2,1"},  // melodic minor
        {14, "1,1,3,3,1,2,1"}, // harmonic minor
    };
    for (const Family& f : families) {
        QRVStructureModes family(f.firstId, QString::fromLatin1(f.vector), 1);
        ASSERT_EQ(family.structures.size(), 7u) << f.vector;
        for (int i = 0; i < 7; ++i) {
            ASSERT_TRUE(ids.count(f.firstId + i)) << f.firstId + i;
            EXPECT_EQ(semitonesOf(*family.structures[size_t(i)]), ids.at(f.firstId + i)) << f.vector << " mode " << i;
        }
    }
}
