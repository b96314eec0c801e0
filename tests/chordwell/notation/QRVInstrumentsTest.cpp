/*
 * Tests how an instrument list is read from XML and how instruments report ranges, using throwaway
 * files and the shared list that ships with the program. `listOf` writes the given text to a fresh
 * file and builds a `QRVInstruments` from that path, so each test reads real files. The tests
 * check defaults for missing fields, which values are accepted or ignored, lookup by global id,
 * and what happens with damaged, missing or `DOCTYPE` documents. They then test `rangeByZone` and
 * `userFixedRange`, and check every delivered instrument against keyboard, staff and uniqueness
 * limits.
 */
#include "Chordwell/notation/QRVInstruments.h"
#include "Chordwell/notation/QRVInstrument.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An instrument list read from the given XML text.
std::unique_ptr<QRVInstruments> listOf(const QByteArray& xml)
{
    // The static folder lives for the whole run, so earlier files stay on disk. The counter gives
    // each call its own name (list1.xml, list2.xml, …), so one list never overwrites another.
    static QTemporaryDir folder;
    static int count = 0;
    const QString path = folder.filePath(QStringLiteral("list%1.xml").arg(++count));
    QFile file(path);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml);
    file.close();
    return std::make_unique<QRVInstruments>(path);
}

// Only clef and range are set; every other field keeps its default.
QRVInstrument instrument(qint64 clef, qint64 low, qint64 high)
{
    QRVInstrument result;
    result.clef = clef;
    result.range = QRVMidiRange(low, high);
    return result;
}

// Turning the range into a pair lets one EXPECT_EQ compare both ends and print both when it fails.
std::pair<qint64, qint64> pairOf(const QRVMidiRange& range)
{
    return {range.minMidi, range.maxMidi};
}

} // namespace

TEST(QRVInstruments, MissingFieldsKeepTheirDefaults)
{
    // An instrument with only a name and an id must get clef 0, transposition 0, range 60–67 and
    // no image name.
    const auto list = listOf("<instruments><instrument><name>Kazoo</name><globalId>7</globalId></instrument>"
                             "</instruments>");
    ASSERT_EQ(list->instruments.size(), 1u);
    const QRVInstrument& kazoo = *list->instruments.front();
    EXPECT_EQ(kazoo.name, "Kazoo");
    EXPECT_EQ(kazoo.globalId, 7);
    EXPECT_EQ(kazoo.clef, 0);
    EXPECT_EQ(kazoo.transposition, 0);
    EXPECT_EQ(pairOf(kazoo.range), std::make_pair(qint64(60), qint64(67)));
    EXPECT_TRUE(kazoo.imageName.isEmpty());
}

TEST(QRVInstruments, ReadingRules)
{
    const auto list = listOf("<all><instruments><instrument><globalId>1</globalId></instrument></instruments>"
                             "<instruments>"
                             "<instrument><globalId>5</globalId><name>A</name><clef>1</clef><clef>3</clef>"
                             "<transposition>-7</transposition><minMidi>+40</minMidi><maxMidi> 70</maxMidi>"
                             "<Clef>2</Clef><extra>9</extra></instrument>"
                             "<instrument><globalId>6</globalId><name>B</name><transposition>1.5</transposition>"
                             "</instrument>"
                             "<instrument><globalId>x</globalId><name>C</name></instrument>"
                             "<instrument><globalId>5</globalId><name>D</name></instrument>"
                             "</instruments></all>");
    // The second root empties what the first read.
    ASSERT_EQ(list->instruments.size(), 4u);
    const QRVInstrument& a = *list->instruments[0];
    // Duplicate `clef` tags overwrite, so 3 wins over 1. `<Clef>` and `<extra>` are skipped.
    EXPECT_EQ(a.clef, 3); // the last of two values; names are compared exactly
    EXPECT_EQ(a.transposition, -7);
    // "+40" counts as a whole number, but " 70" with a leading space does not. That leaves maxMidi
    // at its default 67, so the range is 40–67.
    EXPECT_EQ(a.range.minMidi, 40);
    EXPECT_EQ(a.range.maxMidi, 67); // " 70" is no whole number
    // "1.5" is not a whole number, so transposition stays 0; the bad id "x" at index 2 likewise
    // stays 0.
    EXPECT_EQ(list->instruments[1]->transposition, 0);
    EXPECT_EQ(list->instruments[2]->globalId, 0);
    // Equal ids: the later position wins, each keeps its own index.
    EXPECT_EQ(list->getInstrumentByGlobalId(5)->name, "D");
    EXPECT_EQ(list->instruments[0]->indexInList, 0);
    EXPECT_EQ(list->instruments[3]->indexInList, 3);
    // An unknown id gives the first instrument.
    EXPECT_EQ(list->getInstrumentByGlobalId(99)->name, "A");
}

TEST(QRVInstruments, DamagedAndMissingFiles)
{
    // The file breaks off inside the second instrument, yet both instruments are kept, and the
    // partial one still has its clef.
    const auto damaged = listOf("<instruments><instrument><globalId>3</globalId><name>Lute</name></instrument>"
                                "<instrument><name>Oud</name><clef>1</clef></instr");
    ASSERT_EQ(damaged->instruments.size(), 2u);
    EXPECT_EQ(damaged->instruments[1]->clef, 1);
    // Fields that sit outside any `instrument` element make no instrument.
    const auto outside = listOf("<list><name>Nobody</name><clef>2</clef></list>");
    EXPECT_TRUE(outside->instruments.empty());
    // A missing file gives an empty list and an empty id map. Lookup then returns nullptr instead
    // of a first instrument.
    const QRVInstruments missing(QStringLiteral("/nonexistent/instruments.xml"));
    EXPECT_TRUE(missing.instruments.empty());
    EXPECT_TRUE(missing.idToIdx.isEmpty());
    EXPECT_EQ(missing.getInstrumentByGlobalId(1), nullptr);
    // A document type declaration is refused before anything is read.
    const auto withDoctype = listOf("<!DOCTYPE x [<!ENTITY e \"Boom\">]><instruments><instrument>"
                                    "<name>&e;</name></instrument></instruments>");
    // The entity is never expanded, and nothing from the document is read.
    EXPECT_TRUE(withDoctype->instruments.empty());
}

TEST(QRVInstrument, RangeByZone)
{
    // Each row gives clef, written range and zone, and the pair `rangeByZone` must return.
    // Expected pairs can reach past the written range; for example, clef 3 (52–62) in zone 3 gives
    // 50–50. Zone 0 returns the range unchanged, and clef 9 gives the same pair as clef 0.
    struct Case {
        qint64 clef, low, high, zone;
        std::pair<qint64, qint64> range;
    };
    const Case cases[] = {
        {0, 55, 72, 2, {72, 72}}, {0, 55, 72, 3, {55, 64}},
        {0, 55, 72, 1, {64, 77}}, {1, 40, 60, 1, {43, 57}},
        {1, 40, 60, 2, {57, 60}}, {1, 40, 60, 3, {40, 43}},
        {1, 40, 60, 0, {40, 60}}, {3, 52, 62, 3, {50, 50}},
        {3, 52, 62, 2, {62, 62}}, {2, 48, 88, 1, {53, 67}},
        {2, 48, 88, 2, {67, 88}}, {9, 60, 80, 1, {64, 77}}, // an unknown clef counts as treble
        {0, 70, 60, 7, {60, 60}},
    };
    // Printing clef and zone shows which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(pairOf(instrument(c.clef, c.low, c.high).rangeByZone(c.zone)), c.range)
            << c.clef << " zone " << c.zone;
}

TEST(QRVInstrument, UserRangeIsClipped)
{
    // A bass range of 40–60 clips 30–100 to 40–60 and leaves 45–50 as it is.
    const QRVInstrument bass = instrument(1, 40, 60);
    EXPECT_EQ(pairOf(bass.userFixedRange(QRVMidiRange(30, 100))), std::make_pair(qint64(40), qint64(60)));
    EXPECT_EQ(pairOf(bass.userFixedRange(QRVMidiRange(45, 50))), std::make_pair(qint64(45), qint64(50)));
    // No overlap: an inverted range comes back.
    EXPECT_EQ(pairOf(bass.userFixedRange(QRVMidiRange(70, 80))), std::make_pair(qint64(70), qint64(60)));
}

// The delivered list: realistic written ranges, clefs and transpositions.
TEST(QRVInstruments, DeliveredList)
{
    // Every call returns the same object, so instrument pointers taken from it can be compared.
    const QRVInstruments& shared = QRVInstruments::sharedInstruments();
    EXPECT_EQ(&shared, &QRVInstruments::sharedInstruments());
    ASSERT_GE(shared.instruments.size(), 20u);
    ASSERT_LE(shared.instruments.size(), 40u);
    QSet<qint64> ids;
    QSet<QString> names;
    for (const auto& instrument : shared.instruments) {
        SCOPED_TRACE(instrument->name.toStdString());
        // Ids and names go into sets; the size checks after the loop show that no two instruments
        // share either.
        ids.insert(instrument->globalId);
        names.insert(instrument->name);
        EXPECT_FALSE(instrument->name.isEmpty());
        EXPECT_FALSE(instrument->imageName.isEmpty());
        EXPECT_GE(instrument->clef, 0);
        EXPECT_LE(instrument->clef, 3);
        // Written ranges lie on the keyboard and reach the clef's staff.
        EXPECT_GE(instrument->range.minMidi, 21);
        EXPECT_LE(instrument->range.maxMidi, 108);
        EXPECT_LT(instrument->range.minMidi, instrument->range.maxMidi);
        // The written range must overlap the clef's staff range at least partly.
        const QRVMidiRange staff = QRVInstrument::staffRange(instrument->clef);
        EXPECT_LE(instrument->range.minMidi, staff.maxMidi);
        EXPECT_GE(instrument->range.maxMidi, staff.minMidi);
        // Transpositions stay within three octaves.
        EXPECT_LE(std::abs(instrument->transposition), 24);
        // Looking up an instrument by its own id must give back that same pointer.
        EXPECT_EQ(shared.getInstrumentByGlobalId(instrument->globalId), instrument);
    }
    EXPECT_EQ(ids.size(), qsizetype(shared.instruments.size()));
    EXPECT_EQ(names.size(), qsizetype(shared.instruments.size()));

    // Known instruments: transposition, clef, written range.
    struct Known {
        const char* name;
        qint64 transposition, clef, low, high;
    };
    // Name, transposition, clef and lowest and highest written MIDI note, each compared exactly
    // with the delivered list.
    const Known known[] = {
        {"Clarinet in Bb", -2, 0, 52, 96},
        {"Alto Saxophone", -9, 0, 58, 90},
        {"Tenor Saxophone", -14, 0, 58, 90},
        {"Horn in F", -7, 0, 42, 84},
        {"Trumpet in Bb", -2, 0, 54, 86},
        {"Piccolo", 12, 0, 62, 96},
        {"Viola", 0, 2, 48, 88},
        {"Cello", 0, 1, 36, 81},
        {"Double Bass", -12, 1, 40, 72},
        {"Classical Guitar", -12, 0, 52, 83},
        {"Piano", 0, 0, 21, 108},
        {"Glockenspiel", 24, 0, 55, 84},
    };
    for (const Known& k : known) {
        // Names must match exactly. The ASSERT ends the test on a missing name, so `found` is
        // never `end()` when it is dereferenced below.
        const auto found = std::find_if(shared.instruments.begin(), shared.instruments.end(),
                                        [&](const auto& i) { return i->name == k.name; });
        ASSERT_NE(found, shared.instruments.end()) << k.name;
        EXPECT_EQ((*found)->transposition, k.transposition) << k.name;
        EXPECT_EQ((*found)->clef, k.clef) << k.name;
        EXPECT_EQ(pairOf((*found)->range), std::make_pair(k.low, k.high)) << k.name;
    }
}
