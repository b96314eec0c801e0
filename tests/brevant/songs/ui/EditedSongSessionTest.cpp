// A song written from nothing through the program's main screen, as a user
// writes it: a new song from the header cell (a form template, a map, a
// typed title), eight chords clicked on the map, the form marks from the
// tool panel (start and end repeat, first ending, segno, To Coda, D.S. al
// Coda, coda), a pivot-chord modulation on the last chord, SAVE, and the song
// opened again. The file must equal the committed reference (dates and id
// aside), unroll into the expected played order and sound.
#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/instruments/QRVKeyChooser.h"
#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormLayout.h"
#include "Brevant/songs/QRVFormLayouts.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/ui/QRVEditorViewController.h"
#include "Brevant/songs/ui/QRVNewProgressionOptionsViewController.h"
#include "Brevant/songs/ui/QRVSongHeaderTableViewCell.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "SongEditingSupport.h"
#include "common/TestEnvironment.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace songediting;

namespace {

// The file with the song's id and its two dates blanked.
QByteArray comparable(const QByteArray& file, const QString& id)
{
    QByteArray text = songfiles::withoutDates(file);
    text.replace(id.toUtf8(), "SONGID");
    return text;
}

class EditedSongSession : public SongEditing {
protected:
    void clickMapLabel(QRVMapImageView* map, qint64 index)
    {
        const QRectF frame = map->mapChordLayersArray[size_t(index)].labelFrameInImage();
        QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, (frame.center() * map->zoomScale()).toPoint());
    }
    // A tool of the panel opened by a long press on a beat, told that the
    // press was on that side of that bar.
    void barTool(qint64 bar, bool left, const char* button)
    {
        auto* panel = longPress(pointOfNote(bar * 4));
        ASSERT_NE(panel, nullptr) << button;
        panel->lastClickResultado = {bar * 4, bar, left};
        press(panel, button);
        closeToolBar();
    }
};

TEST_F(EditedSongSession, ASongWrittenOnTheMainScreenIsSavedAsTheReferenceAndPlays)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    auto* mapScreen = dynamic_cast<QRVMapaViewController*>(main->mapControllerIfOpen());
    ASSERT_NE(mapScreen, nullptr);
    QRVMapImageView* map = mapScreen->mapaImageView;
    ASSERT_TRUE(pumpUntil([map] { return map && map->zoomScale() > 0 && !map->mapChordLayersArray.empty(); }));

    // New song from the header cell: the "8 bars" template on the first map.
    main->toggleOpenClose(main->toolButton(7));
    shelltest::drainMainQueue();
    auto* menu = qobject_cast<QRVEditorViewController*>(main->menuController(7));
    ASSERT_NE(menu, nullptr);
    auto* header = qobject_cast<QRVSongHeaderTableViewCell*>(menu->tabla->cellForRow(0));
    ASSERT_NE(header, nullptr);
    header->openCell();
    shelltest::drainMainQueue();
    header->newButton->click();
    ASSERT_TRUE(pumpUntil(
        [main] { return qobject_cast<QRVNewProgressionOptionsViewController*>(main->presentedScreen()) != nullptr; }));
    auto* options = qobject_cast<QRVNewProgressionOptionsViewController*>(main->presentedScreen());
    const auto& layouts = options->formLayouts.formLayouts;
    int eightBars = -1;
    for (size_t i = 0; i < layouts.size(); ++i)
        if (layouts[i]->name == QStringLiteral("8 bars"))
            eightBars = int(i);
    ASSERT_GE(eightBars, 0);
    options->layoutTemplateButton->setCurrentRow(eightBars);
    options->mapPicker->setCurrentRow(0);
    options->selectMap(0);
    options->applyButton->click();
    ASSERT_TRUE(pumpUntil([main] { return main->presentedScreen() == nullptr; }));
    ASSERT_TRUE(pumpUntil([] { return sss().editModeIsOn; }));
    shelltest::drainMainQueue();
    const QString id = song()->progHeader->progID;
    ASSERT_NE(id, songID());
    ASSERT_EQ(sheetView()->barsArray.size(), 8u);
    // The title and composer typed in the header cell go with the menu.
    header = qobject_cast<QRVSongHeaderTableViewCell*>(menu->tabla->cellForRow(0));
    ASSERT_NE(header, nullptr);
    ASSERT_FALSE(header->metaDataScrollView->isHidden());
    header->songNameTextField->setText(QStringLiteral("Edited Song"));
    header->composerTextField->setText(QStringLiteral("Test Writer"));
    main->toggleOpenClose(main->toolButton(7));
    shelltest::drainMainQueue();
    shelltest::drainMainQueue();
    ASSERT_EQ(sheetView()->realTitleString, QStringLiteral("Edited Song"));

    // Eight chords from the map, one a bar.
    ASSERT_TRUE(pumpUntil([map] { return map->zoomScale() > 0; }));
    const qint64 labels[] = {0, 3, 4, 15, 0, 4, 15, 0};
    for (qint64 bar = 0; bar < 8; ++bar) {
        sheetView()->showSelectedNote(bar * 4);
        clickMapLabel(map, labels[bar]);
        shelltest::drainMainQueue();
    }
    ASSERT_EQ(sheetChordCount(), 8);

    // The form: |: 0 1 2 [1. 3 :| 4(segno) 5(To Coda) 6(D.S. al Coda) 7(coda).
    barTool(0, true, "startRepeatButton");
    barTool(3, true, "firstEdningButton");
    barTool(3, false, "increaseRepeatButton");
    barTool(4, true, "segnoButton");
    barTool(5, false, "alCodaButton");
    barTool(6, false, "dscButton");
    barTool(7, true, "codaButton");

    // A pivot-chord modulation on the last chord: C as IV of G.
    auto* panel = longPress(pointOfNote(28));
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->keyboardContainerView->isHidden());
    panel->majorMinorButton->setSelected(false);
    panel->keyView->showKey(7);
    panel->keyboardKeyTouched(7);
    EXPECT_EQ(panel->modulationTitleLabel->text(), QStringLiteral("Close panel & enter new chord"));
    closeToolBar();
    // The chord entered in the new key: IV of G, the pivot of the C chord.
    ASSERT_TRUE(sheetView()->notesArray[28]->isMarkedForModulation);
    // The map offers only the functions of G that are that chord.
    qint64 pivot = -1;
    for (size_t i = 0; i < map->isAvailableArray.size() && pivot < 0; ++i)
        if (map->isAvailableArray[i])
            pivot = qint64(i);
    ASSERT_GE(pivot, 0);
    sss().curNoteIndex = 28;
    clickMapLabel(map, pivot);
    shelltest::drainMainQueue();
    ASSERT_NE(sheetView()->notesArray[28]->functionWI, nullptr);
    EXPECT_NE(sheetView()->notesArray[28]->functionWI->realPivotF, nullptr) << "a pivot chord";

    // SAVE, then the song opened again from the library.
    answers.push_back(QStringLiteral("SAVE"));
    main->toggleEditMode();
    shelltest::drainMainQueue();
    EXPECT_TRUE(sss().progressionIsSaved);
    EXPECT_EQ(catalogueEntry(id)->songName, QStringLiteral("Edited Song"));
    QRVProgressions::sharedProgressions().loadedProgression.reset();
    main->loadProgression(id);
    ASSERT_TRUE(pumpUntil([this] { return sheetChordCount() == 8; }));
    EXPECT_EQ(sheetView()->realTitleString, QStringLiteral("Edited Song"));

    const QByteArray file = songfiles::read(id);
    const QString kept = QDir(testenv::storageRoot()).filePath(QStringLiteral("edited-song.xml"));
    {
        QFile out(kept);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    playbacktest::keepArtifact(kept);
    const QString referencePath = testenv::fixturePath(QStringLiteral("songs/edited-song.xml"));
    if (!qEnvironmentVariableIsEmpty("BREVANT_UPDATE_REFERENCE_SONGS")) {
        QFile out(referencePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(comparable(file, id));
    }
    QFile reference(referencePath);
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly)) << "missing reference song";
    EXPECT_EQ(QString::fromUtf8(comparable(file, id)), QString::fromUtf8(reference.readAll()));

    // Played order: the repeat with its first ending, the D.S. to the segno
    // and the jump from To Coda to the coda.
    const auto stored = songOnDisk(id);
    ASSERT_NE(stored, nullptr);
    ASSERT_TRUE(stored->form->computePlayedOrder(true, 0, *stored->functionsList, 1));
    EXPECT_EQ(stored->form->barIndexArray, (std::vector<qint64>{0, 1, 2, 3, 0, 1, 2, 4, 5, 6, 4, 5, 7}));

    // It sounds.
    main->playStopAction();
    ASSERT_TRUE(pumpUntil([main] { return main->playButton->isSelected(); }));
    conductor->soundEngine().stop();
    const std::vector<float> sound = render(6.0);
    main->playStopAction();
    EXPECT_GT(playbacktest::rmsDb(sound, rate(), 0.5, 6.0), -50.0);
}

} // namespace
