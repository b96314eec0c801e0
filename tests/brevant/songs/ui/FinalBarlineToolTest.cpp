// The "Final bar" tool of the chord-chart tool panel in edit mode: ending
// the song early drops the bars after the barline with their chords, so the
// program asks first and changes neither the sheet nor the song file unless
// the answer is "Remove".
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/songs/QRVFormElement.h"
#include "SongEditingSupport.h"

using namespace songediting;

namespace {

class FinalBarlineTool : public SongEditing {
protected:
    void editMode(QRVMasterViewController* main)
    {
        main->toggleEditMode();
        shelltest::drainMainQueue();
        ASSERT_TRUE(sss().editModeIsOn);
    }
    // The tool panel as a long press on the right edge of bar 4 opens it,
    // and its "Final bar" button.
    void pressFinalBarAfterBarFour()
    {
        QRVProgressionEditorToolBarController* panel = longPress(pointOfBarSide(3, false));
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->lastClickResultado.bar, std::optional<qint64>(3));
        ASSERT_FALSE(panel->lastClickResultado.left);
        press(panel, "endBarlineButton");
    }
};

} // namespace

TEST_F(FinalBarlineTool, DroppingBarsThatHoldChordsAsksFirstAndCancelKeepsSheetAndFile)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    editMode(main);
    const size_t bars = sheetView()->barsArray.size();
    ASSERT_EQ(bars, 8u);

    answers = {QStringLiteral("Cancel")};
    pressFinalBarAfterBarFour();
    ASSERT_EQ(seen.size(), 1u) << "the user is asked before bars with chords go";
    EXPECT_TRUE(seen.front().title.contains(QStringLiteral("bar 4"))) << seen.front().title.toStdString();
    EXPECT_TRUE(seen.front().message.contains(QStringLiteral("5\u20138"))) << seen.front().message.toStdString();
    EXPECT_TRUE(seen.front().message.contains(QStringLiteral("3 chords"))) << seen.front().message.toStdString();
    EXPECT_EQ(sheetView()->barsArray.size(), bars);
    EXPECT_EQ(sheetChordCount(), 7);
    EXPECT_FALSE(marks(3).hasFinalBarlineRight);
    const auto stored = songOnDisk(songID());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->form->list.size(), 8u) << "the song file keeps its bars";
    EXPECT_EQ(stored->functionsList->list.size(), 7u) << "and its chords";
}

TEST_F(FinalBarlineTool, RemoveEndsTheSongAfterTheBarAndSavesIt)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    editMode(main);
    answers = {QStringLiteral("Remove")};
    pressFinalBarAfterBarFour();
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_TRUE(pumpUntil([this] { return sheetView()->barsArray.size() == 4u; }));
    EXPECT_TRUE(marks(3).hasFinalBarlineRight);
    EXPECT_EQ(sheetChordCount(), 4);
    const auto stored = songOnDisk(songID());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->form->list.size(), 4u);
}

TEST_F(FinalBarlineTool, DroppingOnlyEmptyBarsAsksNothing)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    editMode(main);
    // Bar 8 holds no chord: a final barline after bar 7 loses nothing.
    QRVProgressionEditorToolBarController* panel = longPress(pointOfBarSide(6, false));
    ASSERT_NE(panel, nullptr);
    press(panel, "endBarlineButton");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(sheetView()->barsArray.size(), 7u);
    EXPECT_EQ(sheetChordCount(), 7);
}
