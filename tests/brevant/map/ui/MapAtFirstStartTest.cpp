// The map as a new user meets it: it names only the open song's chords, the
// other boxes blank. A tap on a blank box says how to see them, and the
// map's own "All chords" button names them all; the main screen's switch
// follows, and back.
#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/graphics/Layer.h"
#include "Platform/ui/Button.h"
#include "brevant/shell/ui/LaunchedProgram.h"
#include "brevant/songs/SongFiles.h"

#include <QLabel>
#include <QTest>

using launched::LaunchedProgram;
using launched::pumpUntil;

namespace {

const QString kSongID = QStringLiteral("MapFirstSong0001");

class MapAtFirstStart : public LaunchedProgram {
protected:
    void TearDown() override
    {
        LaunchedProgram::TearDown();
        QRVGlobalMusicSettings::resetShared();
    }
    // A four-chord song on the map that names only the song's chords, as a
    // first start leaves it (here through the main screen's switch).
    QRVMasterViewController* start()
    {
        plat::UserDefaults::standard().setInteger(QStringLiteral("preloadedBookVersion"), 1000000);
        const QString bar = songfiles::plainBar();
        songfiles::write(kSongID,
                         songfiles::song(kSongID, QStringLiteral("Map Song"), {bar, bar, bar, bar},
                                         {songfiles::chord(0, 3840, 0), songfiles::chord(15, 3840, 4),
                                          songfiles::chord(4, 3840, 8), songfiles::chord(0, 3840, 12)}));
        QRVGlobalMusicSettings::resetShared();
        QRVMasterViewController* main = launch();
        if (!main || !pumpUntil([this] { return sheetChordCount() == 4; }))
            return nullptr;
        map = dynamic_cast<QRVMapaViewController*>(main->mapControllerIfOpen());
        if (!map || !pumpUntil([this] {
                return map->mapaImageView->zoomScale() > 0 && !map->mapaImageView->mapChordLayersArray.empty();
            }))
            return nullptr;
        view = map->mapaImageView;
        if (!QRVGlobalMusicSettings::sharedGlobalMusicSettings()->hideFunctionsNotInProgression)
            main->gAllChordsButton->click();
        return main;
    }
    int named() const
    {
        int shown = 0;
        for (const QRVChordInMap& label : view->mapChordLayersArray)
            shown += label.containerLayer && !label.containerLayer->isHidden();
        return shown;
    }
    // The centre of a label's box in the map view's widget coordinates.
    QPoint boxCentre(const QRVChordInMap& label) const
    {
        return (label.labelFrameInImage().center() * view->zoomScale()).toPoint();
    }
    // A box of the map's level that names no chord (one not in the song).
    const QRVChordInMap* blankBox() const
    {
        for (const QRVChordInMap& label : view->mapChordLayersArray)
            if (label.containerLayer->isHidden() &&
                label.chordData.minLevel <= QRVGlobalMusicSettings::sharedGlobalMusicSettings()->curMapLevel)
                return &label;
        return nullptr;
    }
    QRVMapaViewController* map = nullptr;
    QRVMapImageView* view = nullptr;
};

} // namespace

TEST_F(MapAtFirstStart, ABlankBoxSaysHowToNameEveryChordAndTheMapsButtonDoesIt)
{
    QRVMasterViewController* main = start();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->hideFunctionsNotInProgression);
    const int songOnly = named();
    ASSERT_GT(songOnly, 0);
    ASSERT_LT(songOnly, int(view->mapChordLayersArray.size()));
    ASSERT_NE(map->allChordsButton, nullptr);
    EXPECT_TRUE(map->allChordsButton->isVisible()) << "the map itself leads to all chords";
    EXPECT_TRUE(map->rect().contains(map->allChordsButton->geometry()));
    EXPECT_FALSE(main->gAllChordsButton->isSelected());

    // A tap on a blank box: the hint appears, nothing is played or chosen.
    const QRVChordInMap* blank = blankBox();
    ASSERT_NE(blank, nullptr);
    QRVStatusMaster::sharedStatusMaster().lastFunctionIndexPlayed = -1;
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, boxCentre(*blank));
    ASSERT_TRUE(pumpUntil([this] { return map->blankBoxHint->isVisible(); })) << "a blank box said nothing";
    EXPECT_TRUE(map->blankBoxHint->text().contains(QStringLiteral("All chords")));
    EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().lastFunctionIndexPlayed, -1);

    QTest::mouseClick(map->allChordsButton, Qt::LeftButton);
    EXPECT_FALSE(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->hideFunctionsNotInProgression);
    EXPECT_GT(named(), songOnly);
    EXPECT_FALSE(blank->containerLayer->isHidden()) << "the tapped box is named now";
    EXPECT_FALSE(map->allChordsButton->isVisible());
    EXPECT_FALSE(map->blankBoxHint->isVisible());
    EXPECT_TRUE(main->gAllChordsButton->isSelected()) << "the main screen's switch follows";

    // Back to the song's chords from the main screen: the map's button returns.
    main->gAllChordsButton->click();
    EXPECT_EQ(named(), songOnly);
    EXPECT_TRUE(map->allChordsButton->isVisible());
}

// The blank box's hint goes by itself after a few seconds: it does not stay
// over the map until the user finds the button.
TEST_F(MapAtFirstStart, ABlankBoxsHintGoesByItself)
{
    ASSERT_NE(start(), nullptr);
    const QRVChordInMap* blank = blankBox();
    ASSERT_NE(blank, nullptr);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, boxCentre(*blank));
    ASSERT_TRUE(pumpUntil([this] { return map->blankBoxHint->isVisible(); }));
    EXPECT_TRUE(pumpUntil([this] { return !map->blankBoxHint->isVisible(); })) << "the hint stayed";
}
