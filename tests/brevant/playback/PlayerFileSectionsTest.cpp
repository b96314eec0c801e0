// A player file that holds more than one "vp" section: the profile reader and
// the voicing-list reader take the same (the first) section.
#include "BlankPairTable.h"
#include "Brevant/playback/QRVPairVoicingPlayerProilfeParser.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray firstSection = "<vp><name>First</name><desc>One</desc><p5>1</p5><g>0</g><max>80</max><min>48</min>"
                                "<pvis><pvi><catID>1</catID><r><v><data>1,2,3</data><m>0,4,7</m></v></r></pvi>"
                                "</pvis></vp>";

// Regression: with two "vp" sections the profile reader kept the second
// section's values and the voicing table the first's (or an emptied table).
TEST(PlayerFileSections, ProfileAndVoicingTableTakeTheSameSection)
{
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"second section with voicing lists",
         "<players>" + firstSection +
             "<vp><name>Second</name><desc>Two</desc><p5>0</p5><g>1</g><max>70</max><min>40</min>"
             "<pvis><pvi><catID>2</catID><r><v><data>0,0,0</data><m>0,3</m></v></r></pvi></pvis></vp></players>"},
        {"second section without voicing lists",
         "<players>" + firstSection +
             "<vp><name>Second</name><desc>Two</desc><g>1</g><max>70</max><min>40</min></vp></players>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("twosections.xml");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.file);
        file.close();

        // The profile as the master's player list reads it (recorded, then
        // replayed), and as a reader parsing the file directly.
        QRVPairVoicingPlayerProilfeParser replayed;
        replayed.curFilename = "twosections";
        const auto events = QRVPairVoicingPlayerProilfeParser::recordFile(path);
        ASSERT_TRUE(events.has_value());
        replayed.replay(*events);
        QRVPairVoicingPlayerProilfeParser parsed;
        parsed.curFilename = "twosections";
        plat::XMLParser parser(c.file);
        parser.setDelegate(&parsed);
        parser.parse();

        playbacktest::BlankPairTable blankPairs;
        QRVPairVoicingsMaster master;
        ASSERT_TRUE(master.loadPlayerFile(path, "twosections"));
        ASSERT_TRUE(master.curPlayer.has_value());

        for (const auto& profile : {*replayed.curPlayer, *parsed.curPlayer, *master.curPlayer}) {
            EXPECT_EQ(profile.filename, "twosections");
            EXPECT_EQ(profile.name, "First");
            EXPECT_EQ(profile.descripcion, "One");
            EXPECT_TRUE(profile.isParallelFifthsEnabled);
            EXPECT_FALSE(profile.isGuitar);
            EXPECT_EQ(profile.maxMidi, 80);
            EXPECT_EQ(profile.minMidi, 48);
        }
        ASSERT_EQ(master.pairsPianoVoicings.size(), 4u);
        ASSERT_EQ(master.pairsPianoVoicings[1].pianoVoicingsRoot.size(), 1u);
        EXPECT_EQ(master.pairsPianoVoicings[1].pianoVoicingsRoot[0].relativeMidis, (std::vector<qint64>{0, 4, 7}));
        EXPECT_TRUE(master.pairsPianoVoicings[2].pianoVoicingsRoot.empty());
    }
}

// A reader that serves several files in turn reads the first section of each.
TEST(PlayerFileSections, EachFileStartsItsOwnSection)
{
    QRVPairVoicingPlayerProilfeParser reader;
    for (const char* name : {"A", "B"}) {
        plat::XMLParser parser(QByteArray("<vp><name>") + name + "</name></vp>");
        parser.setDelegate(&reader);
        parser.parse();
        ASSERT_TRUE(reader.curPlayer.has_value());
        EXPECT_EQ(reader.curPlayer->name, name);
    }
}

} // namespace
