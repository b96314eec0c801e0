#include "Chordwell/core/QRVUpwardLink.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/pitch/QRVKeySignature.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/pitch/QRVStoredDegreeNote.h"
#include "Chordwell/pitch/QRVStoredMasterCalculator.h"
#include "Chordwell/settings/QRVAppGlobalSettings.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "common/FreshCatalogue.h"

#include <gtest/gtest.h>

TEST(QRVUpwardLink, GivesTheEmptyValueUntilInstalledThenCallsThrough)
{
    QRVUpwardLink<std::optional<int>, int, const QString&> link;
    EXPECT_FALSE(link.isInstalled());
    EXPECT_EQ(link(3, "x"), std::nullopt);
    link.install([](int n, const QString& s) { return std::optional<int>(n + int(s.size())); });
    EXPECT_TRUE(link.isInstalled());
    EXPECT_EQ(link(3, "xyz"), 6);
    link.install(nullptr);
    EXPECT_FALSE(link.isInstalled());
    EXPECT_EQ(link(3, "xyz"), std::nullopt);
}

// Loading the framework installs every link from the higher class, so the
// lower classes reach the same shared instances as before the folders had
// an order.
TEST(QRVUpwardLink, TheFrameworkInstallsItsLinksWhenLoaded)
{
    EXPECT_EQ(QRVGlobalMMSettings::calculatorLink()(), QRVStoredMasterCalculator::sMC());
    EXPECT_EQ(QRVGlobalMusicSettings::musicMasterLink()(), QRVMusicMaster::sharedMusicMaster());
    EXPECT_EQ(QRVAppGlobalSettings::rhythmSettingsLink()(), &QRVGlobalRhythmSettings::sharedGlobalRhythmSettings());

    // Absent until the catalogue has filled the pairs, then the pair's notes.
    const testenv::FreshCatalogue unread;
    EXPECT_EQ(QRVKeySignature::majorScaleNotesLink()(), nullptr);
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    const auto& pairs = QRVStoredStructureChordPairs::sharedStoredStChordPairs();
    ASSERT_TRUE(pairs.majorScalePair.has_value());
    EXPECT_EQ(QRVKeySignature::majorScaleNotesLink()(), &pairs.majorScalePair->notas);
}
