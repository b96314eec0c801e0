/*
 * Checks the status record that holds the current map style and the voicing preferences: its
 * first-launch defaults, the style and level tables of the shared instance, the voicing range
 * shifted by the global transposition, the lookup of the long-pressed map function, and what
 * savePreferences leaves for the next instance. Persistence is checked by saving from one instance
 * and constructing another, which reads back from the standard user defaults. Those defaults and
 * the global transposition are shared by every test, so a value one test stores can meet a later
 * one. The transposition and map-index tests therefore put 0 back at their end.
 */
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/foundation/UserDefaults.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusMaster, AFirstLaunchStartsOnTheBluesMapWithTheDefaultVoicingPreferences)
{
    QRVStatusMaster status;
    // curMapaInt is a zero-based index while the style names count from one, so index 1 is
    // "mapa2".
    EXPECT_EQ(status.curMapaInt, 1);
    EXPECT_EQ(status.curMapaName(), "mapa2");
    EXPECT_FALSE(status.prioritizeSameVoicing);
    EXPECT_TRUE(status.bassUsesChromaticeApproaches);
    EXPECT_TRUE(status.playerUsesChromaticeApproaches);
    EXPECT_EQ(status.lastSimpleFunctionIndexRightClickedOnMap, -1);
    EXPECT_EQ(status.lastFunctionIndexPlayed, 0);
    EXPECT_EQ(status.curAnalyzerMapaInt, 1);
    EXPECT_FALSE(status.curFunctionList);
    EXPECT_FALSE(status.ts);
    EXPECT_TRUE(status.lastChordPlayed.midis.empty());
    EXPECT_EQ(status.lastGuitarChordCDataPlayed.name, "nada");
    EXPECT_EQ(status.lastGuitarChordCDataPlayed.gChordEncodedString, "1,3,3,2,1,1,1,2,0,0,0,2,6,1");
}

TEST(StatusMaster, TheFixedTablesNameTheTenStylesAndSevenLevels)
{
    const QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    ASSERT_EQ(status.mapas.size(), 10);
    EXPECT_EQ(status.indexOfMapa("mapa1"), 0);
    EXPECT_EQ(status.indexOfMapa("mapa10"), 9);
    // Names outside mapa1 to mapa10 give index 0, the same index the first style has.
    EXPECT_EQ(status.indexOfMapa("mapa11"), 0);
    EXPECT_EQ(status.indexOfMapa(""), 0);
    EXPECT_EQ(status.mapasXMLNameToNameDict.value("mapa6"), "Pop Rock");
    EXPECT_EQ(status.mapasXMLNameToNameDict.value("mapa4"), "LateClassical");
    // This table counts from one: mapa10 gives 10, one more than its index of 9.
    EXPECT_EQ(status.mapasMapInt1Dict.value("mapa10"), 10);
    ASSERT_EQ(status.levelNamesArray.size(), 7);
    EXPECT_EQ(status.levelNamesArray[2], QStringLiteral("SubV \u2022 N6 \u2022 Io7"));
    EXPECT_EQ(status.levelNamesArray[6], "Complete Map");
}

TEST(StatusMaster, TheVoicingRangeMovesAgainstTheTransposition)
{
    QRVStatusMaster status;
    struct Case {
        qint64 transposition, max, min;
    };
    // Both ends move opposite to the transposition. With 2 they drop from 84 and 40 to 82 and 38;
    // with -3 they rise to 87 and 43.
    for (const Case& c : {Case{0, 84, 40}, Case{2, 82, 38}, Case{-3, 87, 43}}) {
        QRVCondutorGlobalSettings::shared().transposition = c.transposition;
        EXPECT_EQ(status.transposedVoicingsMaxMidi(), c.max);
        EXPECT_EQ(status.transposedVoicingsMinMidi(), c.min);
    }
    // The transposition is global, so it is put back to 0 for later tests.
    QRVCondutorGlobalSettings::shared().transposition = 0;
}

TEST(StatusMaster, TheLongPressedFunctionIsOnTheMapOrNone)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    const auto& functions = QRVMapaDataMaster::sharedMapaDataMaster()->simpleFunctionsArray;
    QRVStatusMaster status;
    // Two indexes give no function: the default index of -1, and an index equal to the number of
    // map functions. Index 3 gives the very object the map holds.
    EXPECT_FALSE(status.lastSimpleFunctionRightClickedOnMap());
    status.lastSimpleFunctionIndexRightClickedOnMap = qint64(functions.size());
    EXPECT_FALSE(status.lastSimpleFunctionRightClickedOnMap());
    status.lastSimpleFunctionIndexRightClickedOnMap = 3;
    EXPECT_EQ(status.lastSimpleFunctionRightClickedOnMap().get(), functions[3].get());
}

TEST(StatusMaster, PreferencesSurviveARestart)
{
    {
        QRVStatusMaster status;
        status.curMapaInt = 7;
        status.prioritizeSameVoicing = true;
        status.bassUsesChromaticeApproaches = false;
        status.savePreferences();
    }
    // The first instance is gone by now. The restarted one reads only what savePreferences wrote,
    // and the setting left untouched keeps its default.
    plat::UserDefaults::standard().synchronize();
    QRVStatusMaster restarted;
    EXPECT_EQ(restarted.curMapaInt, 7);
    EXPECT_EQ(restarted.curMapaName(), "mapa8");
    EXPECT_TRUE(restarted.prioritizeSameVoicing);
    EXPECT_FALSE(restarted.bassUsesChromaticeApproaches);
    EXPECT_TRUE(restarted.playerUsesChromaticeApproaches);
}

// The voicing range a player had set (48) came back as the default 40 after
// a restart although nobody had touched it.
TEST(StatusMaster, TheVoicingRangesSurviveARestart)
{
    {
        QRVStatusMaster status;
        EXPECT_EQ(status.nonTransposedVoicingsMinMidi, 40);
        status.nonTransposedVoicingsMinMidi = 48;
        status.nonTransposedVoicingsMaxMidi = 79;
        status.savePreferences();
    }
    QRVStatusMaster restarted;
    EXPECT_EQ(restarted.nonTransposedVoicingsMinMidi, 48);
    EXPECT_EQ(restarted.nonTransposedVoicingsMaxMidi, 79);
    // A stored pair that makes no range leaves the defaults.
    plat::UserDefaults::standard().setInteger("voicingsMinMidi", 90);
    // The stored minimum of 90 lies above the stored maximum of 79, so both are refused and the
    // defaults 40 and 84 stay.
    QRVStatusMaster refused;
    EXPECT_EQ(refused.nonTransposedVoicingsMinMidi, 40);
    EXPECT_EQ(refused.nonTransposedVoicingsMaxMidi, 84);
}

TEST(StatusMaster, AStoredMapIndexOutsideTheStylesFallsBackToTheFirstLaunchStyle)
{
    // 10 is one past the last of the ten styles. Each of these out-of-range indexes falls back to
    // 1.
    for (qint64 stored : {10, -1, 1000}) {
        plat::UserDefaults::standard().setInteger("curMapaInt", stored);
        QRVStatusMaster status;
        EXPECT_EQ(status.curMapaInt, 1) << stored;
        EXPECT_EQ(status.curMapaName(), "mapa2");
    }
    // Index 0 is a valid style and is kept. Storing it also leaves the value in range for later
    // tests.
    plat::UserDefaults::standard().setInteger("curMapaInt", 0);
    EXPECT_EQ(QRVStatusMaster().curMapaInt, 0);
}

} // namespace
