/*
 * Tests the song styles: the word count that matches a style name, reading a styles XML file with
 * fallbacks for absent or non-numeric fields, keeping what was complete before a broken part, and
 * that the shared styles are found by name with values in range. The first three tests build their
 * own instance from Empty{}; the last reads the shared one.
 */
#include "Brevant/playback/QRVSongStyles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SongStyles, WordMatchingCountsEveryPairOfEqualWords)
{
    // The count is of pairs of equal words, case aside: "bossa bossa" against "Bossa Nova" gives 2
    // because each "bossa" matches the one "Bossa"; two empty strings give 1, one empty word each.
    const struct {
        const char *a, *b;
        qint64 count;
    } cases[] = {{"Latin Rock", "rock ballad", 1},
                 {"Bossa Nova", "bossa bossa", 2},
                 {"Medium Swing", "MEDIUM SWING", 2},
                 {"a  b", "c  d", 1}, // two spaces make an empty word on both sides
                 {"", "", 1},
                 {"Jazz Waltz", "Finale", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(QRVSongStyles::styleID(c.a, c.b), c.count) << c.a << " / " << c.b;
}

TEST(SongStyles, FileFieldsFallBackAndTheLaterEqualIdWins)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("styles.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The second entry has an empty id and non-numeric fields, the third reuses id 5 with no
    // tempo, and a name outside any entry adds no style.
    file.write("<sts><s><styleID>5</styleID><name>Five</name><tempo>90</tempo><timeSignature>2</timeSignature>"
               "<bestMapInt>4</bestMapInt></s>"
               "<s><styleID></styleID><name>No id</name><tempo>fast</tempo><bestMapInt>x</bestMapInt></s>"
               "<s><styleID>5</styleID><name>Five again</name></s>"
               "<name>outside</name></sts>");
    file.close();
    QRVSongStyles styles{QRVSongStyles::Empty{}};
    styles.loadStylesFile(path);
    ASSERT_EQ(styles.list.size(), 3u);
    EXPECT_EQ(styles.list[0]->tempo, 90);
    EXPECT_EQ(styles.list[0]->timeSignatureInt, 2);
    EXPECT_EQ(styles.list[0]->bestMapInt, 4);
    EXPECT_EQ(styles.list[1]->styleID, -1);
    EXPECT_EQ(styles.list[1]->tempo, 0);      // not a number
    EXPECT_EQ(styles.list[1]->bestMapInt, 1); // not a number
    EXPECT_EQ(styles.list[2]->tempo, 120);    // absent
    // styleDict maps an id to its list index; the later id 5 overwrites the earlier, and the empty
    // id is stored as -1.
    EXPECT_EQ(styles.styleDict.at(5), 2);
    EXPECT_EQ(styles.styleDict.at(-1), 1);
}

TEST(SongStyles, AMissingOrBrokenFileKeepsWhatWasComplete)
{
    QTemporaryDir dir;
    QRVSongStyles missing{QRVSongStyles::Empty{}};
    missing.loadStylesFile(dir.filePath("none.xml"));
    EXPECT_TRUE(missing.list.empty());
    const QString path = dir.filePath("broken.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The second entry never closes before the file ends, so only the first one is kept.
    file.write("<sts><s><styleID>1</styleID></s><s><styleID>2</styleID><oops></sts>");
    file.close();
    QRVSongStyles broken{QRVSongStyles::Empty{}};
    broken.loadStylesFile(path);
    ASSERT_EQ(broken.list.size(), 1u);
    EXPECT_EQ(broken.list[0]->styleID, 1);
}

TEST(SongStyles, TheApplicationsStylesAreFoundByTheirNames)
{
    const auto& styles = QRVSongStyles::shared();
    ASSERT_GE(styles.list.size(), 15u);
    // The importer takes the first style with the highest count.
    auto best = [&styles](const QString& creator) {
        // Only a strictly higher count replaces the pick, so ties keep the earliest style and a
        // name matching nothing falls back to the first.
        qint64 bestCount = 0;
        QString name = styles.list.front()->name;
        for (const auto& s : styles.list) {
            const qint64 count = QRVSongStyles::styleID(creator, s->name);
            if (count > bestCount) {
                bestCount = count;
                name = s->name;
            }
        }
        return name;
    };
    EXPECT_EQ(best("Medium Swing"), "Medium Swing");
    EXPECT_EQ(best("bossa nova"), "Bossa Nova");
    EXPECT_EQ(best("Jazz Waltz"), "Jazz Waltz");
    EXPECT_EQ(best("Shuffle Blues"), "Shuffle Blues");
    for (const auto& s : styles.list) {
        EXPECT_TRUE(s->timeSignatureInt == 0 || s->timeSignatureInt == 2) << s->name.toStdString();
        EXPECT_GE(s->bestMapInt, 0);
        EXPECT_LE(s->bestMapInt, 9);
        EXPECT_GE(s->tempo, 40);
        EXPECT_LE(s->tempo, 300);
    }
    // A new song's style (0) exists.
    EXPECT_EQ(styles.styleDict.count(0), 1u);
}

} // namespace
