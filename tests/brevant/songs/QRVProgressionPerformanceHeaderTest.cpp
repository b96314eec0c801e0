#include "Brevant/songs/QRVProgressionPerformanceHeader.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(QRVProgressionPerformanceHeader, NewAndUnsetDifferOnlyInAddMissingNotes)
{
    QRVProgressionPerformanceHeader fresh;
    QRVProgressionPerformanceHeader unset;
    unset.tempo = 100;
    unset.playersFilename = QStringLiteral("p");
    unset.markUnset();
    EXPECT_TRUE(fresh.addMissingNotes);
    EXPECT_FALSE(unset.addMissingNotes);
    unset.addMissingNotes = true;
    EXPECT_EQ(unset.encodedString(), fresh.encodedString());
    EXPECT_EQ(fresh.encodedString(), QStringLiteral("0,1,1,1,-1,-1,,0,-1,3,-1.00,-1.00,-1.00,-1.00,-1.00,-1,-1,-1,-1,"));
}

TEST(QRVProgressionPerformanceHeader, RecordRoundTripWithTwoDecimals)
{
    QRVProgressionPerformanceHeader p;
    p.prioritizeSameVoicing = true;
    p.addMissingNotes = false;
    p.nonTransposedVoicingsMaxMidi = 82;
    p.nonTransposedVoicingsMinMidi = 38;
    p.playersFilename = QStringLiteral("jazzplayer1");
    p.tempo = 132;
    p.repeats = 5;
    p.mainVolume = 0.9;
    p.pianoVolume = 0.123;
    p.bassVolume = 0.0001;
    p.drumsVolume = 1;
    p.reverb = 0.456;
    p.grooveID = 12;
    p.pianoSoundIndex = 3;
    p.bassSoundIndex = 1;
    p.drumsSoundsIndex = 0;
    const QString record = p.encodedString();
    EXPECT_EQ(record, QStringLiteral("1,1,1,0,82,38,jazzplayer1,0,132,5,0.90,0.12,0.00,1.00,0.46,12,3,1,0,"));
    EXPECT_EQ(record.split(QLatin1Char(',')).size(), 20);
    QRVProgressionPerformanceHeader back;
    back.read(record);
    EXPECT_EQ(back.encodedString(), record);
    EXPECT_DOUBLE_EQ(back.pianoVolume, 0.12);
}

TEST(QRVProgressionPerformanceHeader, ShortAndBadRecords)
{
    QRVProgressionPerformanceHeader p;
    p.tempo = 99;
    p.read(QStringLiteral("1"));
    EXPECT_TRUE(p.prioritizeSameVoicing);
    EXPECT_EQ(p.tempo, 99);
    EXPECT_TRUE(p.addMissingNotes);

    p.read(QStringLiteral("x,x,x,x,a,b,name,0,,z,?,?,?,?,?,?,?,?,?,"));
    EXPECT_FALSE(p.bassUsesChromaticeApproaches);
    EXPECT_EQ(p.nonTransposedVoicingsMaxMidi, 84);
    EXPECT_EQ(p.nonTransposedVoicingsMinMidi, 40);
    EXPECT_EQ(p.tempo, 60);
    EXPECT_EQ(p.repeats, 3);
    EXPECT_DOUBLE_EQ(p.mainVolume, 1.0);
    EXPECT_DOUBLE_EQ(p.pianoVolume, 0.8);
    EXPECT_DOUBLE_EQ(p.bassVolume, 0.8);
    EXPECT_DOUBLE_EQ(p.drumsVolume, 0.8);
    EXPECT_DOUBLE_EQ(p.reverb, 0.5);
    EXPECT_EQ(p.grooveID, 0);
    EXPECT_EQ(p.drumsSoundsIndex, 0);
    EXPECT_EQ(p.playersFilename, QStringLiteral("name"));
}

TEST(QRVProgressionPerformanceHeader, RegressionPlayersFileNameWithMarkupOrPathIsRefused)
{
    for (const char* bad : {"<x>", "a&b", "../players", "dir/file"}) {
        QRVProgressionPerformanceHeader p;
        p.playersFilename = QStringLiteral("kept");
        p.read(QStringLiteral("0,0,0,0,1,1,%1,0,").arg(QString::fromLatin1(bad)));
        EXPECT_EQ(p.playersFilename, QStringLiteral("kept")) << bad;
    }
}

} // namespace
