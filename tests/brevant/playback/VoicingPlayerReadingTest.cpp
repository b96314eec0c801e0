// Reading player files: the profile reader, which carries values over from
// file to file, and the master's voicing-list reading.
#include "BlankPairTable.h"
#include "Brevant/playback/QRVPairVoicingPlayerProilfeParser.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "common/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

// Feeds one file's bytes to the given reader as its parse delegate and returns the profile the
// parse left, or a default-constructed profile when it made none. The reader comes from the caller
// so that a test can run several files through one reader and see what it carries over.
QRVVoicingPlayerProfile readProfile(QRVPairVoicingPlayerProilfeParser& reader, const QString& filename,
                                    const QByteArray& xml)
{
    // Set before parsing because the profile takes its filename from the reader, as the first test
    // expects jazzplayer1 back.
    reader.curFilename = filename;
    plat::XMLParser parser(xml);
    parser.setDelegate(&reader);
    parser.parse();
    return reader.curPlayer.value_or(QRVVoicingPlayerProfile{});
}

TEST(QRVPairVoicingPlayerProilfeParser, ReadsTheProfileAndPassesOverTheVoicings)
{
    QRVPairVoicingPlayerProilfeParser reader;
    // One file with every profile field. The expected description shows the escape sequence read
    // back as a comma, and min keeps -3 as written, with no clamping to a MIDI range.
    const auto p = readProfile(reader, "jazzplayer1",
                               "<vp><name>Rootless Comper</name><desc>Left hand amp;coma; rootless</desc>"
                               "<p5>1</p5><g>1</g><max>80</max><min>-3</min>"
                               "<pvis><pvi><catID>0</catID><r><v><data>1,2,3</data><m>0,4</m></v></r></pvi>"
                               "</pvis></vp>");
    EXPECT_EQ(p.filename, "jazzplayer1");
    EXPECT_EQ(p.name, "Rootless Comper");
    EXPECT_EQ(p.descripcion, "Left hand , rootless");
    EXPECT_TRUE(p.isParallelFifthsEnabled);
    EXPECT_TRUE(p.isGuitar);
    EXPECT_EQ(p.maxMidi, 80);
    EXPECT_EQ(p.minMidi, -3);
}

TEST(QRVPairVoicingPlayerProilfeParser, ValuesAreReadExactlyAndDefaultWhenUnreadable)
{
    struct Case {
        const char* name;
        QByteArray xml;
        bool p5, guitar;
        qint64 max, min;
    };
    // Each case pairs a text with the values it should give. Only the exact text 1 turns p5 or g
    // on, so true, yes and a padded 1 all leave them off. An empty or padded number leaves max and
    // min at 84 and 46, while +70 reads as 70 and x falls back to 46.
    const std::vector<Case> cases{
        {"empty range texts", "<vp><p5>true</p5><g>yes</g><max></max><min></min></vp>", false, false, 84, 46},
        {"a blank before the number", "<vp><p5> 1</p5><g>1 </g><max> 70</max><min>50 </min></vp>", false, false, 84,
         46},
        {"a sign", "<vp><p5>1</p5><g>0</g><max>+70</max><min>x</min></vp>", true, false, 70, 46},
    };
    for (const auto& c : cases) {
        // A fresh reader for each case, since a shared one would carry the previous case's values
        // into the next and hide the defaults.
        QRVPairVoicingPlayerProilfeParser reader;
        const auto p = readProfile(reader, "f", c.xml);
        EXPECT_EQ(p.isParallelFifthsEnabled, c.p5) << c.name;
        EXPECT_EQ(p.isGuitar, c.guitar) << c.name;
        EXPECT_EQ(p.maxMidi, c.max) << c.name;
        EXPECT_EQ(p.minMidi, c.min) << c.name;
    }
}

TEST(QRVPairVoicingPlayerProilfeParser, AValueAFileLeavesOutKeepsThePreviousFilesValue)
{
    QRVPairVoicingPlayerProilfeParser reader;
    // The first file sets every value the second leaves out.
    readProfile(reader, "first", "<vp><name>First</name><desc>One</desc><g>1</g><max>70</max><min>50</min></vp>");
    // Only the filename, set by readProfile, and the name change; the description, guitar flag and
    // range come from the first file.
    const auto second = readProfile(reader, "second", "<vp><name>Second</name></vp>");
    EXPECT_EQ(second.filename, "second");
    EXPECT_EQ(second.name, "Second");
    EXPECT_EQ(second.descripcion, "One");
    EXPECT_TRUE(second.isGuitar);
    EXPECT_EQ(second.maxMidi, 70);
    EXPECT_EQ(second.minMidi, 50);
}

// A master whose table has room for `pairs` pairs, reading the given text.
class VoicingListReading : public ::testing::Test {
protected:
    // Writes the text to filename.xml in the temporary directory and loads it through the master's
    // file path, as a real player file is read, with the name passed on as the profile's filename.
    void read(const QByteArray& xml, const QString& filename = "player")
    {
        QFile file(dir.filePath(filename + ".xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
        file.close();
        master.loadPlayerFile(file.fileName(), filename);
    }
    playbacktest::BlankPairTable blankPairs; // before the master, which reads it
    // Declared before dir, which is built from its path; members are constructed in declaration
    // order.
    QTemporaryDir tmp;
    QDir dir{tmp.path()};
    QRVPairVoicingsMaster master;
};

TEST_F(VoicingListReading, FillsTheTableAndTheProfile)
{
    // Each data triple is read in order as tension, priority and distance above root, and m as the
    // offsets. The voicings go to the table entry whose index is catID, here 2.
    read("<vp><name>N</name><desc>D</desc><p5>0</p5><g>1</g><max>79</max><min>45</min><pvis>"
         "<pvi><catID>2</catID><r><v><data>1,3,4</data><m>0,3,10</m></v><v><data>0,1,7</data><m>0,5</m></v></r>"
         "<f><v><data>2,2,9</data><m>0,1</m></v></f><s><v><data>0,0,0</data><m>0,4,7</m></v></s>"
         "<t><v><data>0,0,10</data><m>0,6</m></v></t></pvi></pvis></vp>");
    // The table keeps its full size, one entry per pair, whether or not the file names the pair.
    ASSERT_EQ(master.pairsPianoVoicings.size(), 4u);
    ASSERT_TRUE(master.curPlayer.has_value());
    EXPECT_EQ(master.curPlayer->filename, "player");
    EXPECT_EQ(master.curPlayer->maxMidi, 79);
    EXPECT_TRUE(master.curPlayer->isGuitar);
    const auto& entry = master.pairsPianoVoicings[2];
    EXPECT_EQ(entry.pairCatID, 2);
    ASSERT_EQ(entry.pianoVoicingsRoot.size(), 2u);
    // Comes from data 0,1,7 and m 0,5; as the second voicing in its list it gets index 1.
    const auto& second = entry.pianoVoicingsRoot[1];
    EXPECT_EQ(second.tensionAmount, 0);
    EXPECT_EQ(second.priorityValue, 1);
    EXPECT_EQ(second.distanceAboveRoot, 7);
    EXPECT_EQ(second.relativeMidis, (std::vector<qint64>{0, 5}));
    EXPECT_EQ(second.myIndexInPVI, 1);
    EXPECT_EQ(second.myInversionID, 0);
    // The list a voicing sits in sets its inversion: r gives 0, f gives 1 and t gives 3.
    EXPECT_EQ(entry.pianoVoicingsFirst.at(0).myInversionID, 1);
    EXPECT_EQ(entry.pianoVoicingsThird.at(0).myInversionID, 3);
    EXPECT_EQ(master.pairsPianoVoicings[0].pairCatID, -1) << "a pair the file does not name stays empty";
}

TEST_F(VoicingListReading, APairHoldingOnlyRootPositionKeepsTheOtherListsOfThePairBefore)
{
    // Pair 0 fills all four lists; pair 1 then writes only r.
    read("<vp><pvis>"
         "<pvi><catID>0</catID><r><v><data>0,0,0</data><m>0,4</m></v></r><f><v><data>0,0,0</data><m>0,3</m></v></f>"
         "<s><v><data>0,0,0</data><m>0,5</m></v></s><t><v><data>0,0,0</data><m>0,6</m></v></t></pvi>"
         "<pvi><catID>1</catID><r><v><data>0,0,0</data><m>0,7</m></v></r></pvi></pvis></vp>");
    const auto& later = master.pairsPianoVoicings[1];
    EXPECT_EQ(later.pianoVoicingsRoot.at(0).relativeMidis, (std::vector<qint64>{0, 7}));
    // The f, s and t lists of pair 1 are pair 0's, left over in the master from the previous pvi.
    EXPECT_EQ(later.pianoVoicingsFirst.at(0).relativeMidis, (std::vector<qint64>{0, 3}));
    EXPECT_EQ(later.pianoVoicingsSecond.at(0).relativeMidis, (std::vector<qint64>{0, 5}));
    EXPECT_EQ(later.pianoVoicingsThird.at(0).relativeMidis, (std::vector<qint64>{0, 6}));
    // The kept voicings still name the pair they were read for.
    EXPECT_EQ(later.pianoVoicingsFirst.at(0).pairCatID, 0);
}

TEST_F(VoicingListReading, StrayVoicingsInvalidPairsAndRepeatedPairs)
{
    // Pair 1 has a v outside r, f, s and t. The catIDs 9 and -1 lie outside the four-entry table.
    // Pair 3 comes twice, the second time with unreadable numbers and an empty m.
    read("<vp><pvis>"
         "<pvi><catID>1</catID><v><data>0,0,0</data><m>0,4</m></v><r><v><data>0,0,0</data><m>0,9</m></v></r></pvi>"
         "<pvi><catID>9</catID><r><v><data>0,0,0</data><m>0,2</m></v></r></pvi>"
         "<pvi><catID>-1</catID><r><v><data>0,0,0</data><m>0,2</m></v></r></pvi>"
         "<pvi><catID>3</catID><r><v><data>0,0,0</data><m>0,1</m></v></r></pvi>"
         "<pvi><catID>3</catID><r><v><data>x,2</data><m>0,y,5</m></v><v><data>0,0,0</data><m></m></v></r></pvi>"
         "</pvis></vp>");
    // The voicing outside any list in the first file read is dropped.
    ASSERT_EQ(master.pairsPianoVoicings[1].pianoVoicingsRoot.size(), 1u);
    EXPECT_EQ(master.pairsPianoVoicings[1].pianoVoicingsRoot[0].relativeMidis, (std::vector<qint64>{0, 9}));
    // Pair indexes outside the table are passed over; the later pair 3 replaces the earlier.
    const auto& three = master.pairsPianoVoicings[3].pianoVoicingsRoot;
    // An empty "m" reads as the single offset 0.
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[1].relativeMidis, (std::vector<qint64>{0}));
    // m 0,y,5 keeps three offsets, with the unreadable y read as 0 in its place.
    EXPECT_EQ(three[0].relativeMidis, (std::vector<qint64>{0, 0, 5}));
    // data x,2 gives tension 0 for x, priority 2, and distance 0 for the missing third value.
    EXPECT_EQ(three[0].tensionAmount, 0);
    EXPECT_EQ(three[0].priorityValue, 2);
    EXPECT_EQ(three[0].distanceAboveRoot, 0);
}

TEST_F(VoicingListReading, AFileThatIsNotWellFormedKeepsWhatWasReadBeforeTheError)
{
    // The text stops inside the second pvi, before any closing tag.
    read("<vp><name>Half</name><pvis><pvi><catID>2</catID><r><v><data>0,0,0</data><m>0,4</m></v></r></pvi>"
         "<pvi><catID>1</catID><r><v><data>0,0,0</data><m>0,4</m></v></r>");
    ASSERT_TRUE(master.curPlayer.has_value());
    EXPECT_EQ(master.curPlayer->name, "Half");
    // Pair 2's pvi is complete and is stored; pair 1's, cut off inside its voicing, leaves that
    // table entry empty.
    EXPECT_EQ(master.pairsPianoVoicings[2].pianoVoicingsRoot.size(), 1u);
    EXPECT_TRUE(master.pairsPianoVoicings[1].pianoVoicingsRoot.empty());
}

// Everything a read of a player file may set, written out for comparison.
QString readingState(const QRVPairVoicingsMaster& m)
{
    // Writes each voicing as its six numbers followed by its offsets, so two lists compare equal
    // only when every field of every voicing does.
    auto list = [](const std::vector<QRVPianoVoicingInPair>& voicings) {
        QString text = "[";
        for (const auto& v : voicings) {
            text += QString("(%1 %2 %3 %4 %5 %6:").arg(v.pairCatID).arg(v.tensionAmount).arg(v.priorityValue)
                        .arg(v.distanceAboveRoot).arg(v.myInversionID).arg(v.myIndexInPVI);
            for (qint64 n : v.relativeMidis)
                text += QString::number(n) + ",";
            text += ")";
        }
        return text + "]";
    };
    QString text;
    if (m.curPlayer)
        text += QString("player %1|%2|%3|%4|%5|%6|%7\n").arg(m.curPlayer->filename, m.curPlayer->name,
                   m.curPlayer->descripcion).arg(m.curPlayer->isParallelFifthsEnabled).arg(m.curPlayer->isGuitar)
                    .arg(m.curPlayer->maxMidi).arg(m.curPlayer->minMidi);
    else
        text += "no player\n";
    // The parse's working fields are included too. A later file that leaves values out takes them
    // from here, so two masters that differ only in these would part on the next read.
    text += QString("fields %1|%2|%3|%4|%5|%6 cat %7 inv %8 data %9 %10 %11 section %12 content '%13' file %14\n")
                .arg(m.curName, m.curDesc).arg(m.curP5Enabled).arg(m.curIsGuitar).arg(m.curMaxMidi)
                .arg(m.curMinMidi).arg(m.curCatID).arg(m.curInversion).arg(m.curTensionAmont)
                .arg(m.curPriorityValue).arg(m.curDistanceAboveRoot).arg(m.playerSectionRead)
                .arg(m.currentContent, m.playersFilename);
    text += "midis ";
    for (qint64 n : m.curMidis)
        text += QString::number(n) + ",";
    text += "\nlists " + list(m.curRootVArray) + list(m.curFirstVArray) + list(m.curSecondVArray) +
        list(m.curThirdVArray) + "\n";
    // Every table entry is written, including pairs no file named.
    for (const auto& entry : m.pairsPianoVoicings)
        text += QString("pair %1 ").arg(entry.pairCatID) + list(entry.pianoVoicingsRoot) +
            list(entry.pianoVoicingsFirst) + list(entry.pianoVoicingsSecond) + list(entry.pianoVoicingsThird) + "\n";
    return text;
}

// A file read again with the same bytes is not parsed again, yet every read
// leaves the master as parsing would have: over random sequences of files
// (whole ones, and ones that use what the file before left: a profile without
// values, a pair without its inverted lists, a voicing before its pair
// number, no section, a broken end), one master loads each file from its path
// again and again, the other parses the same bytes every time.
TEST(VoicingListReadingKept, ReadingTheSameBytesAgainLeavesWhatParsingLeaves)
{
    // Made before either master, as in the fixture, and kept for the whole test.
    playbacktest::BlankPairTable blankPairs;
    // Besides the cases named in the comment above, the last file adds a second vp element after a
    // complete one, and broken end stops inside a voicing.
    const std::pair<const char*, QByteArray> files[] = {
        {"whole",
         "<vp><name>W</name><desc>D amp;coma; d</desc><p5>1</p5><g>0</g><max>80</max><min>44</min><pvis>"
         "<pvi><catID>1</catID><r><v><data>1,3,4</data><m>0,3,10</m></v></r><f><v><data>2,2,9</data><m>0,1</m></v>"
         "</f><s><v><data>0,0,0</data><m>0,4,7</m></v></s><t><v><data>0,0,1</data><m>0,6</m></v></t></pvi>"
         "</pvis></vp>"},
        {"profile left out",
         "<vp><pvis><pvi><catID>2</catID><r><v><data>0,1,2</data><m>0,5</m></v></r><f></f><s></s><t></t></pvi>"
         "</pvis></vp>"},
        {"only root position", "<vp><name>R</name><desc>r</desc><p5>0</p5><g>1</g><max>70</max><min>40</min>"
                               "<pvis><pvi><catID>3</catID><r><v><data>0,0,0</data><m>0,7</m></v></r></pvi>"
                               "</pvis></vp>"},
        {"voicing before its pair number",
         "<vp><name>V</name><desc>v</desc><p5>0</p5><g>0</g><max>84</max><min>46</min><pvis>"
         "<pvi><v><m>0,2</m></v><catID>0</catID><r><v><data>0,0,0</data><m>0,9</m></v></r><f></f><s></s><t></t>"
         "</pvi></pvis></vp>"},
        {"no section", "<pvis><pvi><catID>1</catID><r><v><data>5,5,5</data><m>0,1</m></v></r></pvi></pvis>"},
        {"broken end", "<vp><name>B</name><desc>b</desc><p5>1</p5><g>1</g><max>75</max><min>50</min><pvis>"
                       "<pvi><catID>2</catID><r><v><data>0,0,0</data><m>0,4</m></v></r><f></f><s></s><t></t></pvi>"
                       "<pvi><catID>1</catID><r><v>"},
        {"second section", "<vp><name>S</name><desc>s</desc><p5>0</p5><g>0</g><max>82</max><min>48</min><pvis>"
                           "<pvi><catID>0</catID><r><v><data>0,0,0</data><m>0,3</m></v></r><f></f><s></s><t></t>"
                           "</pvi></pvis></vp><vp><name>Other</name></vp>"},
    };
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    for (std::size_t i = 0; i < std::size(files); ++i) {
        QFile file(dir.filePath(QString("player%1.xml").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file is written in full before any read. The QFile closes at the end of each loop
        // pass, so the bytes are on disk when loadPlayerFile reads them.
        ASSERT_EQ(file.write(files[i].second), files[i].second.size());
    }
    // A read as loading a file starts it, without the file.
    auto parse = [](QRVPairVoicingsMaster& master, const QByteArray& bytes, const QString& filename) {
        master.playersFilename = filename;
        master.curPlayer.reset();
        master.playerSectionRead = false;
        plat::XMLParser parser(bytes);
        parser.setDelegate(&master);
        parser.parse();
        // True when the parse made a profile, to compare with what loadPlayerFile returns.
        return master.curPlayer.has_value();
    };
    // A fixed seed, so a failing sequence comes back the same on every run; the trace names the
    // sequence, the step and the file.
    std::mt19937 random(61);
    for (int sequence = 0; sequence < 30; ++sequence) {
        // Fresh masters for each sequence, so both start from the same state and only the
        // sequence's own steps differ.
        QRVPairVoicingsMaster loaded;
        QRVPairVoicingsMaster parsed;
        for (int step = 0; step < 12; ++step) {
            const std::size_t i = random() % std::size(files);
            SCOPED_TRACE(QString("sequence %1 step %2: %3").arg(sequence).arg(step).arg(files[i].first).toStdString());
            // Loading the same path again is what reaches the kept result, while parsed goes
            // through the parser at every step.
            const bool fromFile = loaded.loadPlayerFile(dir.filePath(QString("player%1.xml").arg(i)), files[i].first);
            ASSERT_EQ(fromFile, parse(parsed, files[i].second, files[i].first));
            // Compares the whole reading state, not only the return value: a read that skips
            // parsing could return the right flag and still leave different working fields.
            ASSERT_EQ(readingState(loaded), readingState(parsed));
        }
    }
}

// A file whose bytes change is read anew, though its path stays.
TEST(VoicingListReadingKept, AChangedFileIsReadAgain)
{
    playbacktest::BlankPairTable blankPairs;
    QTemporaryDir tmp;
    const QString path = QDir(tmp.path()).filePath("player.xml");
    struct Version {
        QByteArray bytes;
        const char* name;
        std::vector<qint64> rootMidis;
    };
    // All three texts have the same length, and the first and third share the name One while
    // differing in one offset digit. Only a read of the new bytes gives each version's expected
    // offsets.
    const Version versions[] = {
        {"<vp><name>One</name><pvis><pvi><catID>1</catID><r><v><data>0,0,0</data><m>0,4</m></v></r></pvi></pvis></vp>",
         "One", {0, 4}},
        {"<vp><name>Two</name><pvis><pvi><catID>1</catID><r><v><data>0,0,0</data><m>0,3</m></v></r></pvi></pvis></vp>",
         "Two", {0, 3}},
        {"<vp><name>One</name><pvis><pvi><catID>1</catID><r><v><data>0,0,0</data><m>0,5</m></v></r></pvi></pvis></vp>",
         "One", {0, 5}},
    };
    QRVPairVoicingsMaster master;
    for (const Version& version : versions) {
        SCOPED_TRACE(version.bytes.toStdString());
        QFile file(path);
        // Truncate, so each version replaces the whole file instead of overwriting only its start.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(version.bytes);
        file.close();
        // Each version is loaded twice, once as new bytes and once as the same bytes again, and
        // both reads must give that version's values.
        for (int again = 0; again < 2; ++again) {
            ASSERT_TRUE(master.loadPlayerFile(path, "player"));
            EXPECT_EQ(master.curPlayer->name, version.name);
            ASSERT_EQ(master.pairsPianoVoicings[1].pianoVoicingsRoot.size(), 1u);
            EXPECT_EQ(master.pairsPianoVoicings[1].pianoVoicingsRoot[0].relativeMidis, version.rootMidis);
        }
    }
    // Gone, it is not read at all, and the master keeps what it had.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(master.loadPlayerFile(path, "player"));
    EXPECT_EQ(master.curPlayer->name, "One");
}

} // namespace
