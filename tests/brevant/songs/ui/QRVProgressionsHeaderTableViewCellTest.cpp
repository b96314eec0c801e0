/*
 * Tests the card that shows a song header in the song list. configure fills its labels from a
 * header, looking up level and category names in tables and falling back when a number falls
 * outside them. Open and delete taps do their work through the injected mainQueueAfter scheduler,
 * which the manual clock drives, so the tests move time by hand and check each step. The silent
 * engine's sequenceIsPlaying flag decides whether a tap is turned down, and the recording delegate
 * lists the song ids it was asked to open or delete.
 */
#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/songs/ui/QRVProgressionsHeaderTableViewCell.h"
#include "Platform/graphics/SystemColors.h"
#include "SongLibraryTestSupport.h"
#include "common/QtPrinters.h"

#include <QTest>
#include <gtest/gtest.h>

using songlibrary::header;

namespace {

// Members are destroyed in reverse order, so the card goes first, before the delegate, clock and
// engine it refers to.
class QRVProgressionsHeaderTableViewCellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture holds the engine so that tests can set sequenceIsPlaying on it.
        engine = songlibrary::silentEngine();
        // With this scheduler in place, delayed work runs only when clock.advance is called, never
        // by itself.
        card.mainQueueAfter = clock.scheduler();
        card.progressionsDelegate = &delegate;
        card.resize(320, 220);
        // The default song is not delivered, so its delete button shows; its id is the one the
        // delegate records in the tap tests.
        card.configure(header("abcdefghij01", "Blues For Two", "Ann Smith", 0, false));
    }
    // The tap-to-open label's text color: red while a refusal is showing, and dark gray again
    // after the reset.
    QColor hintColor() { return card.taptoopenLabel()->palette().color(QPalette::WindowText); }

    std::shared_ptr<QRVConductor> engine;
    songlibrary::ManualClock clock;
    songlibrary::RecordingDelegate delegate;
    QRVProgressionsHeaderTableViewCell card;
};

TEST_F(QRVProgressionsHeaderTableViewCellTest, ShowsTheHeadersDetails)
{
    // Each case maps minMapLevel to a level name, catID to a category and the map's file name to a
    // style; levels 0 and 1 both read Basic Diatonic, 3 gives the SubV line and 7 Complete Map,
    // and an unknown map leaves the style empty after its prefix.
    struct Case {
        qint64 minMapLevel;
        qint64 catID;
        const char* map;
        const char* level;
        const char* category;
        const char* mapLine;
    } cases[] = {
        {3, 2, "mapa6", "(SubV \u2022 N6 \u2022 Io7)", "Category: Traditional Harmony", "Map Style: Pop Rock"},
        {0, 0, "mapa1", "(Basic Diatonic)", "Category: Song", "Map Style: Jazz Standard"},
        {1, 1, "mapa99", "(Basic Diatonic)", "Category: Jazz Practice", "Map Style: "},
        {7, 3, "mapa6", "(Complete Map)", "Category: Jazz Theory", "Map Style: Pop Rock"},
    };
    // One card is reconfigured in every round, so each configure must overwrite every label left
    // by the one before.
    for (const Case& c : cases) {
        auto h = header("abcdefghij02", "Autumn Song", "Blue Lake", c.catID);
        h->minMapLevel = c.minMapLevel;
        h->mapXMLName = QString::fromUtf8(c.map);
        h->tempo = 96;
        card.configure(h);
        EXPECT_EQ(card.levelLabel()->text(), QString::fromUtf8(c.level)) << c.minMapLevel;
        EXPECT_EQ(card.categoryLabel()->text(), QString::fromUtf8(c.category)) << c.catID;
        EXPECT_EQ(card.mapLabel()->text(), QString::fromUtf8(c.mapLine)) << c.map;
        EXPECT_EQ(card.tempoLabel()->text(), QStringLiteral("Tempo: 96"));
        EXPECT_EQ(card.songNameLabel->text(), QStringLiteral("Autumn Song"));
        EXPECT_EQ(card.completeSongNameLabel()->text(), QStringLiteral("Autumn Song"));
        EXPECT_EQ(card.composerLabel()->text(), QStringLiteral("Blue Lake"));
        // Compares pointers: the card keeps the same shared header it was given.
        EXPECT_EQ(card.ph, h);
    }
}

// A card given another width (the song list's column resized) keeps its
// header and the button that opens it across the whole width, and its
// details within it.
TEST_F(QRVProgressionsHeaderTableViewCellTest, AWidthChangeCarriesTheHeaderAndItsButtonAcross)
{
    // The card is shown so that resizing lays out its children.
    card.show();
    for (int width : {480, 260}) {
        card.resize(width, 220);
        EXPECT_EQ(card.headerView->width(), width);
        // headerView's rect is in its own coordinates starting at 0,0, so this holds when the
        // button sits at the header's origin and fills it.
        EXPECT_EQ(card.openButton->geometry(), card.headerView->rect());
        EXPECT_LE(card.tempoLabel()->geometry().right(), width);
    }
}

TEST_F(QRVProgressionsHeaderTableViewCellTest, LowestLevelNearTheLowestIntegerDoesNotWrapAround)
{
    auto h = header("abcdefghij02", "Autumn Song");
    // The lowest qint64 must still read as the lowest level.
    h->minMapLevel = std::numeric_limits<qint64>::min();
    card.configure(h);
    EXPECT_EQ(card.levelLabel()->text(), QStringLiteral("(Basic Diatonic)"));
}

// Headers of imported song books may hold any number: the card shows a
// fallback instead of reading outside the name tables.
TEST_F(QRVProgressionsHeaderTableViewCellTest, CategoryOrLevelOutsideTheTablesShowsAFallback)
{
    // Levels above 7 read Complete Map and levels below 0 Basic Diatonic; any catID outside 0 to 3
    // reads "?". The last case pairs the lowest level with catID 3 and still gets Jazz Theory, so
    // the two lookups do not affect each other.
    struct Case {
        qint64 minMapLevel;
        qint64 catID;
        const char* level;
        const char* category;
    } cases[] = {
        {8, 4, "(Complete Map)", "Category: ?"},
        {1000000, -1, "(Complete Map)", "Category: ?"},
        {-5, 99, "(Basic Diatonic)", "Category: ?"},
        {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), "(Complete Map)", "Category: ?"},
        {std::numeric_limits<qint64>::min(), 3, "(Basic Diatonic)", "Category: Jazz Theory"},
    };
    for (const Case& c : cases) {
        auto h = header("abcdefghij03", "Imported");
        h->minMapLevel = c.minMapLevel;
        h->catID = c.catID;
        card.configure(h);
        EXPECT_EQ(card.levelLabel()->text(), QString::fromUtf8(c.level)) << c.minMapLevel;
        EXPECT_EQ(card.categoryLabel()->text(), QString::fromUtf8(c.category)) << c.catID;
    }
}

TEST_F(QRVProgressionsHeaderTableViewCellTest, DeliveredSongsHaveNoDeleteButton)
{
    // A delivered header hides the delete button; configuring the same card with a header of the
    // user's own must show it again.
    card.configure(header("abcdefghij04", "Chorale", "Bach", 2, true));
    EXPECT_TRUE(card.trashButton()->isHidden());
    card.configure(header("abcdefghij05", "Mine", "Me", 2, false));
    EXPECT_FALSE(card.trashButton()->isHidden()) << "a reused card shows the button again";
}

TEST_F(QRVProgressionsHeaderTableViewCellTest, OpensTo220WithNoHelpTip)
{
    // The open height equals the 220 the fixture sizes the card to.
    EXPECT_EQ(card.openHeight(), 220.0);
    EXPECT_EQ(card.helpTipID(), -1);
    EXPECT_EQ(card.taptoopenLabel()->text(), QStringLiteral("Tap to open"));
}

TEST_F(QRVProgressionsHeaderTableViewCellTest, OpenWhileStoppedAsksTheDelegateAndHighlightsFor1_5Seconds)
{
    // The delegate call is scheduled with zero delay, so nothing reaches the delegate until the
    // clock runs that work.
    QTest::mouseClick(card.openSongButton(), Qt::LeftButton);
    EXPECT_TRUE(delegate.opened.isEmpty()) << "after the tap's event";
    EXPECT_FALSE(card.openSongButton()->isSelected());
    // Running the zero-delay work sends the id to the delegate and selects the button, which then
    // stays selected until 1.5 s: still on at 1.49 s, off at 1.50 s.
    clock.advance(0.0);
    EXPECT_EQ(delegate.opened, (QStringList{"abcdefghij01"}));
    EXPECT_TRUE(card.openSongButton()->isSelected());
    clock.advance(1.49);
    EXPECT_TRUE(card.openSongButton()->isSelected());
    clock.advance(0.01);
    EXPECT_FALSE(card.openSongButton()->isSelected());
    EXPECT_TRUE(delegate.askedToDelete.isEmpty());
    EXPECT_EQ(card.taptoopenLabel()->text(), QStringLiteral("Tap to open"));
}

TEST_F(QRVProgressionsHeaderTableViewCellTest, OpenWhilePlayingShowsTheRefusalAndAsksNothing)
{
    // While playing, a tap shows the refusal in red straight away and schedules a reset 1.5 s
    // later: still showing at 1.0 s, gone at 1.5 s, with no work left pending afterwards.
    engine->sequenceIsPlaying = true;
    QTest::mouseClick(card.openSongButton(), Qt::LeftButton);
    EXPECT_EQ(card.taptoopenLabel()->text(), QStringLiteral("Stop play-along first"));
    EXPECT_EQ(hintColor(), QColor(255, 59, 48));
    clock.advance(1.0);
    EXPECT_EQ(card.taptoopenLabel()->text(), QStringLiteral("Stop play-along first"));
    clock.advance(0.5);
    EXPECT_EQ(card.taptoopenLabel()->text(), QStringLiteral("Tap to open"));
    EXPECT_EQ(hintColor(), plat::SystemColors::darkGray());
    EXPECT_TRUE(delegate.opened.isEmpty());
    EXPECT_FALSE(card.openSongButton()->isSelected());
    EXPECT_EQ(clock.pending(), 0u);
}

TEST_F(QRVProgressionsHeaderTableViewCellTest, SecondRefusalSchedulesASecondReset)
{
    engine->sequenceIsPlaying = true;
    // Calls the tap handler directly. Refusals at 0 s and 1 s schedule resets at 1.5 s and 2.5 s;
    // the first reset restores the hint even though a later refusal is showing, and at 2.5 s the
    // second reset runs and nothing is left pending.
    card.requestProgressionLoadAction(card.openSongButton());
    clock.advance(1.0);
    card.requestProgressionLoadAction(card.openSongButton());
    EXPECT_EQ(clock.pending(), 2u);
    clock.advance(0.5);
    EXPECT_EQ(card.taptoopenLabel()->text(), QStringLiteral("Tap to open")) << "the first reset still runs";
    clock.advance(1.0);
    EXPECT_EQ(card.taptoopenLabel()->text(), QStringLiteral("Tap to open"));
    EXPECT_EQ(clock.pending(), 0u);
}

TEST_F(QRVProgressionsHeaderTableViewCellTest, DeleteWhilePlayingDoesNothing)
{
    engine->sequenceIsPlaying = true;
    // While playing, a delete tap asks nothing, selects nothing and shows no message, even after 2
    // s.
    QTest::mouseClick(card.trashButton(), Qt::LeftButton);
    clock.advance(2.0);
    EXPECT_TRUE(delegate.askedToDelete.isEmpty());
    EXPECT_FALSE(card.trashButton()->isSelected());
    EXPECT_EQ(card.taptoopenLabel()->text(), QStringLiteral("Tap to open")) << "no message";
}

TEST_F(QRVProgressionsHeaderTableViewCellTest, DeleteWhileStoppedAsksForConfirmationAfterTheEvent)
{
    // Like opening: the confirmation request waits for the zero-delay work, and the highlight
    // clears 1.5 s later.
    QTest::mouseClick(card.trashButton(), Qt::LeftButton);
    EXPECT_TRUE(delegate.askedToDelete.isEmpty());
    clock.advance(0.0);
    EXPECT_EQ(delegate.askedToDelete, (QStringList{"abcdefghij01"}));
    EXPECT_TRUE(card.trashButton()->isSelected());
    clock.advance(1.5);
    EXPECT_FALSE(card.trashButton()->isSelected());
    EXPECT_TRUE(delegate.opened.isEmpty());
}

TEST_F(QRVProgressionsHeaderTableViewCellTest, WithoutADelegateOrASongNothingIsAsked)
{
    // A card with no header and no delegate still selects the open button when tapped but asks
    // nothing; a configured card whose delegate is cleared asks nothing either.
    QRVProgressionsHeaderTableViewCell empty;
    empty.mainQueueAfter = clock.scheduler();
    empty.requestProgressionLoadAction(empty.openSongButton());
    empty.deleteProgression(empty.trashButton());
    clock.advance(0.0);
    EXPECT_TRUE(empty.openSongButton()->isSelected()) << "the tap is still acknowledged";
    card.progressionsDelegate = nullptr;
    card.requestProgressionLoadAction(card.openSongButton());
    clock.advance(2.0);
    EXPECT_TRUE(delegate.opened.isEmpty());
}

TEST_F(QRVProgressionsHeaderTableViewCellTest, ACardGoneBeforeItsTimersRunIsLeftAlone)
{
    // Deleted while two timers are pending, the zero-delay open request and the refusal reset;
    // advancing the clock afterwards must reach neither the deleted card nor the delegate.
    auto* doomed = new QRVProgressionsHeaderTableViewCell;
    doomed->mainQueueAfter = clock.scheduler();
    doomed->progressionsDelegate = &delegate;
    doomed->configure(header("abcdefghij06", "Gone"));
    doomed->requestProgressionLoadAction(doomed->openSongButton());
    engine->sequenceIsPlaying = true;
    doomed->requestProgressionLoadAction(doomed->openSongButton());
    delete doomed;
    clock.advance(2.0);
    EXPECT_TRUE(delegate.opened.isEmpty());
}

} // namespace
