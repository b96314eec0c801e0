/*
 * Tests of the map colour themes. Three theme files, in kFiles order, are copied from the bundle
 * into the "colorThemes" data storage and read by QRVBRVColorThemeMaster. QRVBRVColorMaster picks
 * one theme by the index stored under "curBRVColorTheme" and names background images from that
 * theme and a level band. Other tests cover colour text, the ten colour IDs, saving, resetting,
 * and storage copies that are incomplete or broken, mostly by comparing storage text with the
 * bundled text.
 */
#include "Brevant/map/QRVBRVColorMaster.h"
#include "Brevant/map/QRVBRVColorThemeMaster.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/UserDefaults.h"
#include "common/QtPrinters.h"
#include "common/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Each position is a theme index: 0 is Quillon, 1 Dark and 2 Light, the order in which the themes
// are read.
const QStringList kFiles{QStringLiteral("quillonColors"), QStringLiteral("darkColors"), QStringLiteral("lightColors")};

// Path of the theme's copy in data storage, the file that the saving tests compare.
QString storagePath(int index)
{
    return *QRVData::sharedQRVData().urlForDataStorage(kFiles.at(index) + QStringLiteral(".xml"),
                                                       QStringLiteral("colorThemes"));
}

// The bundled file's text, used as the reference for an unchanged storage copy.
QString deliveredText(int index)
{
    return testenv::fileText(*QRVData::sharedQRVData().bundleURL(kFiles.at(index), QStringLiteral("xml"), false));
}

// The copy is made first, then truncated and overwritten with the given text. If the open fails,
// the ASSERT returns from this helper only, and the calling test goes on.
void writeStorageCopy(int index, const QByteArray& text)
{
    QRVData::sharedQRVData().copyFileToDataStorage(kFiles.at(index), QStringLiteral("xml"),
                                                   QStringLiteral("colorThemes"), true, false);
    QFile file(storagePath(index));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Alpha is ignored, and each component may differ by under 1e-4, which absorbs rounding of colours
// read from text.
bool sameRgb(const QColor& a, const QColor& b)
{
    return std::abs(a.redF() - b.redF()) < 1e-4 && std::abs(a.greenF() - b.greenF()) < 1e-4 &&
        std::abs(a.blueF() - b.blueF()) < 1e-4;
}

TEST(MapColorThemes, LevelsFallIntoFourImageBands)
{
    // Worked: levels 0–1 give band 0, 2–3 band 1, 4–5 band 2 and 6–8 band 3, while 9 goes back to
    // 0, as does −3.
    const qint64 bands[] = {0, 0, 1, 1, 2, 2, 3, 3, 3, 0}; // levels 0 to 9
    for (qint64 level = 0; level <= 9; ++level)
        EXPECT_EQ(backgroundBandOfLevel(level), bands[level]) << level;
    EXPECT_EQ(backgroundBandOfLevel(-3), 0);
}

// The first-run cases build their own masters in the test's new storage root:
// the shared ones were made, and their files copied, by whichever test of the
// program touched them first.
TEST(MapColorThemes, FirstRunShowsTheDarkThemesImages)
{
    QRVBRVColorMaster master;
    // With no stored index, a new master starts on theme 1, Dark.
    EXPECT_EQ(master.curBRVColorTheme, 1);
    // Bands 0, 1, 2 and 3 are named 1, 2, 3 and All: level 1 gives "1", level 4 gives "3" and
    // level 7 gives "All".
    EXPECT_EQ(master.backgroundImageName(false, 1), "maplevel1darkmajor");
    EXPECT_EQ(master.backgroundImageName(true, 7), "maplevelAlldarkminor");
    master.curBRVColorTheme = 0;
    // The Quillon names write "all" in lower case.
    EXPECT_EQ(master.backgroundImageName(false, 8), "maplevelallmajor");
    EXPECT_EQ(master.backgroundImageName(true, 4), "maplevel3minor");
    master.curBRVColorTheme = 2;
    EXPECT_EQ(master.backgroundImageName(false, 2), "maplevel2lightmajor");
    // Levels 9 and 0 share band 0, so they share image names.
    EXPECT_EQ(backgroundImageNames(9).first, backgroundImageNames(0).first);
}

TEST(MapColorThemes, FirstRunCopiesTheThreeDeliveredFilesAndReadsThemInOrder)
{
    // Built in a fresh storage root, the master copies each bundled file, so each copy's text
    // matches the bundle, and each theme holds 11 colours.
    const QRVBRVColorThemeMaster files;
    const auto& themes = files.colorThemes;
    ASSERT_EQ(themes.size(), 3u);
    EXPECT_EQ(themes[0]->name, "Quillon");
    EXPECT_EQ(themes[1]->name, "Dark");
    EXPECT_EQ(themes[2]->name, "Light");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(testenv::fileText(storagePath(i)), deliveredText(i)) << i;
        EXPECT_EQ(themes[size_t(i)]->colores.size(), 11u) << i;
    }
}

TEST(MapColorThemes, ColourTextsReadThreeComponentsWithoutBlanks)
{
    const QColor color = uiColorFromComponents(QStringLiteral("0.2,0.4,0.6,0.5"));
    // Only three components are read: the fourth is dropped and alpha stays 1. Written back, 0.2
    // prints as "0.2", with no padding.
    EXPECT_TRUE(sameRgb(color, QColor::fromRgbF(0.2f, 0.4f, 0.6f)));
    EXPECT_EQ(color.alphaF(), 1.0f);
    EXPECT_EQ(QRVColorTheme::getCGColorComponentsAsString(color), "0.2,0.4,0.6");
    // A blank after a comma makes the part no number.
    const QColor blanks = cgColorFromComponents(QStringLiteral("0.2, 0.4, 0.6"));
    EXPECT_FALSE(sameRgb(blanks, QColor::fromRgbF(0.2f, 0.4f, 0.6f)));
    EXPECT_EQ(blanks.greenF(), 0.0f);
}

TEST(MapColorThemes, ColourIdsZeroToNineAndNoOther)
{
    QRVBRVColorTheme theme(1);
    for (qint64 id = 0; id <= 9; ++id) {
        const QColor color = QColor::fromRgbF(float(id) / 10, 0.5f, 0.25f);
        theme.setColor(id, color);
        // IDs 0 to 9 round-trip through setColor and color.
        EXPECT_EQ(theme.color(id), color) << id;
    }
    const QColor outside = theme.outsideColor;
    // ID 10 is not stored, and out-of-range IDs read back outsideColor.
    theme.setColor(10, Qt::red);
    EXPECT_EQ(theme.color(10), outside);
    EXPECT_EQ(theme.color(-1), outside);
    // The loop wrote these named fields: spriteColor carries the colour set for ID 5, and
    // cadenceOnColorsArray[2] the colour for ID 9.
    EXPECT_EQ(theme.spriteColor, QColor::fromRgbF(0.5f, 0.5f, 0.25f));
    EXPECT_EQ(theme.cadenceOnColorsArray[2], QColor::fromRgbF(0.9f, 0.5f, 0.25f));
}

TEST(MapColorThemes, SaveRewritesAllThreeFilesAndTheThemeIndex)
{
    QRVBRVColorMaster& master = QRVBRVColorMaster::sharedColorMaster();
    for (int i = 0; i < 3; ++i) {
        // Each storage file is spoiled first, so a match with the bundle shows that saveThemes
        // rewrote it.
        QFile file(storagePath(i));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("stale");
    }
    master.curBRVColorTheme = 2;
    // Saving also stores the current index, 2, in user defaults.
    master.saveThemes();
    EXPECT_EQ(plat::UserDefaults::standard().integerForKey(QStringLiteral("curBRVColorTheme")), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(testenv::fileText(storagePath(i)), deliveredText(i)) << "theme " << i << " rewritten unchanged";
}

TEST(MapColorThemes, ResetRestoresOneThemeAndKeepsTheOthers)
{
    QRVBRVColorMaster& master = QRVBRVColorMaster::sharedColorMaster();
    const QColor delivered = master.light->insideColor;
    // Colour ID 1 is insideColor, as the checks below read it.
    master.light->setColor(1, Qt::red);
    master.dark->setColor(1, Qt::green);
    master.saveThemes();
    // Only theme 2 goes back to its bundled file and colours; Dark keeps its saved green, written
    // as "0.0,1.0,0.0".
    master.resetTheme(2);
    EXPECT_EQ(testenv::fileText(storagePath(2)), deliveredText(2));
    EXPECT_NE(testenv::fileText(storagePath(1)), deliveredText(1));
    EXPECT_TRUE(sameRgb(master.light->insideColor, delivered));
    EXPECT_TRUE(sameRgb(master.dark->insideColor, Qt::green));
    EXPECT_TRUE(testenv::fileText(storagePath(1)).contains(QStringLiteral("<insideColor>0.0,1.0,0.0</insideColor>")));
    // The shared themes go back to their delivered colours for the tests after.
    master.resetTheme(1);
}

TEST(MapColorThemes, AThemeFileWithoutAColourReadsBlackAndIsSavedWithoutIt)
{
    writeStorageCopy(0,
                     "<theme>\n<name>Quillon</name>\n<outsideColor>0.1,0.2,0.3</outsideColor>\n"
                     "<extraColor>0.5,0.5,0.5</extraColor>\n</theme>\n");
    QRVBRVColorThemeMaster files;
    // The theme is read from this master's Quillon file, which lacks pathsColor, so pathsColor
    // reads black.
    QRVBRVColorTheme quillon(0, &files);
    EXPECT_TRUE(sameRgb(quillon.pathsColor, Qt::black));
    EXPECT_TRUE(sameRgb(quillon.outsideColor, QColor::fromRgbF(0.1f, 0.2f, 0.3f)));
    // Saving writes no element for the absent colour and keeps unknown elements such as
    // extraColor.
    quillon.storeColors();
    const QString saved = testenv::fileText(storagePath(0));
    EXPECT_FALSE(saved.contains(QStringLiteral("pathsColor")));
    EXPECT_TRUE(saved.contains(QStringLiteral("<extraColor>0.5,0.5,0.5</extraColor>")));
    EXPECT_TRUE(saved.contains(QStringLiteral("<outsideColor>0.1,0.2,0.3</outsideColor>")));
}

TEST(MapColorThemes, AStorageCopyThatYieldsNoThemeIsRestoredFromTheDeliveredFile)
{
    // The text yields no theme, so the master copies the bundled Dark file again and reads it, and
    // the later themes keep their order.
    writeStorageCopy(1, "this is no theme <");
    QRVBRVColorThemeMaster themes;
    ASSERT_EQ(themes.colorThemes.size(), 3u);
    EXPECT_EQ(themes.colorThemes[1]->name, "Dark");
    EXPECT_EQ(themes.colorThemes[2]->name, "Light");
    EXPECT_EQ(testenv::fileText(storagePath(1)), deliveredText(1));
}

TEST(MapColorThemes, AStoredThemeIndexOutsideTheThemesGivesTheDarkTheme)
{
    // 7 and 3 lie above the last index, 2, and −1 lies below the first, so each falls back to Dark
    // (1); a valid 0 is kept.
    for (const qint64 stored : {7, -1, 3}) {
        plat::UserDefaults::standard().setInteger(QStringLiteral("curBRVColorTheme"), stored);
        QRVBRVColorMaster master;
        EXPECT_EQ(master.curBRVColorTheme, 1) << stored;
        EXPECT_EQ(master.backgroundImageName(false, 1), "maplevel1darkmajor");
    }
    plat::UserDefaults::standard().setInteger(QStringLiteral("curBRVColorTheme"), 0);
    EXPECT_EQ(QRVBRVColorMaster().curBRVColorTheme, 0);
}

TEST(MapColorThemes, HueSaturationBrightnessOfAColour)
{
    // Worked: (1, 0.5, 0) has hue 30°, given as 30/360 ≈ 0.083, with full saturation and
    // brightness; mid grey has hue and saturation 0 and brightness 0.5.
    const auto [h, s, b] = hueSaturationBrightness(QColor::fromRgbF(1.0f, 0.5f, 0.0f));
    EXPECT_NEAR(h, 30.0 / 360.0, 1e-3);
    EXPECT_NEAR(s, 1.0, 1e-3);
    EXPECT_NEAR(b, 1.0, 1e-3);
    const auto [gh, gs, gb] = hueSaturationBrightness(QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(gh, 0.0);
    EXPECT_EQ(gs, 0.0);
    EXPECT_NEAR(gb, 0.5, 1e-3);
}

} // namespace
