// The instrument panels in the running program: opened from the panels
// menu, fed by chords touched on the real map, moved into the top half and
// back, kept when the menu closes.
#include "Brevant/instruments/ui/QRVChordKeyboardViewController.h"
#include "Brevant/instruments/ui/QRVGuitarPanelViewController.h"
#include "Brevant/instruments/ui/QRVGuitarView.h"
#include "Brevant/instruments/ui/QRVMIDIKeyKeyboard.h"
#include "Brevant/instruments/ui/QRVScaleKayboardViewController.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/menus/ui/QRVInstrumentsPanelMenuContentViewController.h"
#include "Brevant/menus/ui/QRVKeyboardTableViewCell.h"
#include "Brevant/shell/ui/QRVAdjustableHorizontalSplitViewController.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/foundation/Console.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/TableView.h"
#include "brevant/shell/ui/ProgramWithMap.h"
#include "common/QtPrinters.h"

#include <QLabel>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

using launched::LaunchedProgram;
using launched::pumpUntil;

namespace {

template <typename Panel>
Panel* panel(int id)
{
    return qobject_cast<Panel*>(QRVMasterControllerManager::sharedManager().panelController(id));
}

std::set<qint64> marked(const QRVMIDIKeyKeyboard& keyboard)
{
    std::set<qint64> keys;
    for (const QRVKeyLayer& key : keyboard.keysArray)
        if (key.isMarked)
            keys.insert(key.midi());
    return keys;
}

class PanelsInTheProgram : public launched::ProgramWithMap { };

TEST_F(PanelsInTheProgram, AMapChordReachesTheThreePanelsOfTheMenu)
{
    ASSERT_TRUE(start());
    QRVInstrumentsPanelMenuContentViewController* menu = openPanelsMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->delegate, static_cast<QRVInstrumentsPanelDelegate*>(main));
    auto* guitar = panel<QRVGuitarPanelViewController>(7);
    auto* chords = panel<QRVChordKeyboardViewController>(3);
    auto* scales = panel<QRVScaleKayboardViewController>(4);
    ASSERT_TRUE(guitar && chords && scales);
    // Each listens while its row shows it.
    EXPECT_EQ(guitar->player->guitarInPanelDelegate, guitar);
    EXPECT_EQ(chords->player->keyboardInPanelDelegate, chords);
    EXPECT_EQ(scales->player->scaleInPanelDelegate, scales);

    clearCalls();
    touchChord(3);
    ASSERT_TRUE(pumpUntil([guitar] { return guitar->curChordData.has_value(); }));
    pumpUntil([this] { return !ons("piano").empty(); });
    QTest::qWait(700); // a rolled chord takes a moment
    // The guitar: a shape of the chord's pair, its dots at the shape's frets,
    // under the chord-scale name.
    EXPECT_FALSE(guitar->chordscaleLabel->text().isEmpty());
    // The guitar panel may add what its shape holds under the name.
    EXPECT_EQ(guitar->chordscaleLabel->text().section('\n', 0, 0), chords->chordscaleLabel->text());
    const std::vector<qint64> frets = guitar->curChordData->frets(guitar->curRootMidi);
    ASSERT_FALSE(guitar->guitarView->shownNotes().empty());
    for (const auto& note : guitar->guitarView->shownNotes())
        EXPECT_EQ(note->fretNum, frets[size_t(note->stringNum - 1)]);
    // The voicings keyboard marks the voicing played: its lowest note went
    // to the bass, the others to the piano.
    std::set<qint64> piano;
    for (const auto& call : ons("piano"))
        piano.insert(call.note);
    std::set<qint64> voicing;
    for (const quint8 note : chords->lastEVPlayed.midis)
        voicing.insert(note);
    EXPECT_EQ(marked(*chords->keyboardView), voicing);
    for (size_t i = 1; i < chords->lastEVPlayed.midis.size(); ++i)
        EXPECT_TRUE(piano.count(chords->lastEVPlayed.midis[i])) << chords->lastEVPlayed.midiString().toStdString();
    // The scales keyboard marks the scale of the pair.
    const auto pair =
        QRVStoredStructureChordPairs::sharedStoredStChordPairs().getPairByCatMID(chords->lastEVPlayed.pairCatID);
    EXPECT_EQ(marked(*scales->keyboardView).size(), pair.notasInScale().size());

    // Play again: the same notes.
    clearCalls();
    chords->playButton->click();
    ASSERT_TRUE(pumpUntil([this] { return !ons("piano").empty(); }));
    QTest::qWait(700);
    std::set<qint64> replayed;
    for (const auto& call : ons("piano"))
        replayed.insert(call.note);
    EXPECT_EQ(replayed, piano);
    // Next and previous on the guitar play the shape they show.
    clearCalls();
    guitar->nextVButton->click();
    ASSERT_TRUE(pumpUntil([this] { return !ons("piano").empty(); }));
    QTest::qWait(700);
    std::set<qint64> strummed;
    for (const auto& call : ons("piano"))
        strummed.insert(call.note);
    std::set<qint64> shape;
    for (const QString& n : guitar->curChordData->midiNotesText(guitar->curRootMidi).split('-'))
        shape.insert(n.toLongLong());
    shape.erase(shape.begin()); // the lowest string sounds on the bass
    for (const qint64 note : shape)
        EXPECT_TRUE(strummed.count(note)) << note;
}

TEST_F(PanelsInTheProgram, PanelsMoveToTheTopHalfAndBackAndOutliveTheMenu)
{
    plat::ConsoleCapture console;
    ASSERT_TRUE(start());
    // The main screen built the guitar shapes table when it loaded.
    const QStringList built = console.lines().filter(QStringLiteral("Guitar shapes: "));
    ASSERT_EQ(built.size(), 1) << console.lines().join(" | ").toStdString();
    EXPECT_TRUE(built.front().contains(QRegularExpression(
        QStringLiteral("Guitar shapes: ([6-9][0-9]|100) shapes, \\d+ of \\d+ chord-scale pairs with shapes"))))
        << built.front().toStdString();
    QRVInstrumentsPanelMenuContentViewController* menu = openPanelsMenu();
    ASSERT_NE(menu, nullptr);
    auto* guitar = panel<QRVGuitarPanelViewController>(7);
    auto* chords = panel<QRVChordKeyboardViewController>(3);
    auto row = [menu](int r) { return qobject_cast<QRVKeyboardTableViewCell*>(menu->tabla->cellForRow(r)); };
    EXPECT_EQ(guitar->player->guitarInPanelDelegate, guitar);
    EXPECT_TRUE(guitar->isVisibleTo(main));
    touchChord(3);
    ASSERT_TRUE(pumpUntil([guitar] { return guitar->curChordData.has_value(); }));
    const QString chordName = guitar->chordscaleLabel->text().section('\n', 0, 0);

    // The guitar moves on top: its row empties, and it still listens.
    row(3)->loadOnMainTopButton->click();
    pumpUntil([] { return true; });
    EXPECT_EQ(main->splitController->whoisOnTopID, 7);
    EXPECT_EQ(row(3)->hostedPanel(), nullptr);
    EXPECT_TRUE(guitar->isVisibleTo(main));
    EXPECT_EQ(guitar->player->guitarInPanelDelegate, guitar);
    // The chord keyboard on top brings the guitar back into its row.
    row(1)->loadOnMainTopButton->click();
    pumpUntil([] { return true; });
    EXPECT_EQ(main->splitController->whoisOnTopID, 3);
    EXPECT_EQ(row(3)->hostedPanel(), guitar);
    EXPECT_EQ(row(1)->hostedPanel(), nullptr);
    EXPECT_EQ(menu->curOpenControllerOnTop, 3);
    EXPECT_EQ(guitar->player->guitarInPanelDelegate, guitar);
    EXPECT_EQ(chords->player->keyboardInPanelDelegate, chords);

    // Closing the menu: the guitar leaves the screen and stops listening; the
    // chord keyboard on top listens on.
    main->toggleOpenClose(main->instrumentsPanelButton);
    pumpUntil([] { return true; });
    EXPECT_FALSE(main->menuIsOpen);
    EXPECT_EQ(guitar->player->guitarInPanelDelegate, nullptr);
    EXPECT_EQ(chords->player->keyboardInPanelDelegate, chords);
    // Reopened: the same panels, with their last chord.
    menu = openPanelsMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(panel<QRVGuitarPanelViewController>(7), guitar);
    EXPECT_EQ(guitar->chordscaleLabel->text().section('\n', 0, 0), chordName);
    EXPECT_EQ(guitar->player->guitarInPanelDelegate, guitar);
}

} // namespace

namespace {

// The guitar panel on the main screen at the window sizes a desktop user
// works with: the outer strings lay five pixels from the board's edge, so
// that a dot on the lowest string hung over it.
TEST_F(PanelsInTheProgram, RegressionTheFretboardsOuterStringsAndTheirDotsSatOnItsEdge)
{
    ASSERT_TRUE(start());
    app->window()->show();
    QRVInstrumentsPanelMenuContentViewController* menu = openPanelsMenu();
    ASSERT_NE(menu, nullptr);
    auto* guitar = panel<QRVGuitarPanelViewController>(7);
    ASSERT_NE(guitar, nullptr);
    // On top, in place of the lead sheet, as its row's button puts it.
    auto* row = qobject_cast<QRVKeyboardTableViewCell*>(menu->tabla->cellForRow(3));
    ASSERT_NE(row, nullptr);
    row->loadOnMainTopButton->click();
    pumpUntil([] { return true; });
    ASSERT_EQ(main->splitController->whoisOnTopID, 7);
    for (const QSize size : {QSize(1600, 1000), QSize(1280, 800)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        app->window()->resize(size);
        pumpUntil([] { return true; });
        QRVGuitarView* view = guitar->guitarView;
        ASSERT_TRUE(view->isVisibleTo(app->window()));
        ASSERT_GT(view->height(), 40);
        view->redraw();
        const QRectF board = view->boardLayer->path().boundingRect();
        const double dot = 0.75 * view->stringSpacing();
        // Room for a whole dot on either outer string, inside the view.
        EXPECT_GE(view->stringY(1) - board.top(), dot / 2) << "the first string at the board's top edge";
        EXPECT_GE(board.bottom() - view->stringY(6), dot / 2) << "the lowest string at the board's bottom edge";
        EXPECT_GE(board.top(), 0.0);
        EXPECT_LE(board.bottom(), double(view->height()));
        // And the dots of the chords played lie on the board.
        for (const size_t function : {size_t(3), size_t(0), size_t(7)}) {
            touchChord(function);
            pumpUntil([guitar] { return guitar->curChordData.has_value(); });
            for (const auto& note : guitar->guitarView->shownNotes()) {
                const QRectF shown = note->dot->path().boundingRect();
                EXPECT_TRUE(board.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown))
                    << "a dot on string " << note->stringNum << " hangs over the board: " << shown.x() << "," << shown.y() << " " << shown.width() << " in " << board.x() << "," << board.y() << " " << board.width() << "x" << board.height();
            }
        }
    }
}

} // namespace
