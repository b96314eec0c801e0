// Printing as a user does it, offscreen: the share menu's print row opens
// the print screen over the main screen, the screen becomes ready with the
// lead sheet's own choices and prints to PDF through the print controller.
#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/menus/ui/QRVPrintTableViewCell.h"
#include "Brevant/slashstaff/ui/QRVPrintableMultiStaffViewController.h"
#include "Brevant/slashstaff/ui/QRVPrintableSlashMultiStaffView.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/PrintController.h"
#include "brevant/shell/ui/LaunchedProgram.h"

#include "PrintTestSupport.h"

#include <QPrintDialog>
#include <QPrinter>

using namespace launched;

namespace {

// Fixture for driving the launched program through its share menu; each test installs a dialog
// runner that captures its own locals by reference.
class PrintFromTheShareMenu : public LaunchedProgram {
protected:
    void TearDown() override
    {
        // The shared controller outlives the test, so the runner is cleared before its captured
        // locals are gone, and the pages are cleared so none carry into the next test.
        plat::PrintController::sharedPrintController().dialogRunner = {};
        plat::PrintController::sharedPrintController().clearPages();
        LaunchedProgram::TearDown();
    }
};

TEST_F(PrintFromTheShareMenu, ThePrintRowOpensTheScreenThatPrintsTheLoadedSong)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    // Waits until the lead sheet shows chords, so a song is loaded before the share menu is
    // opened.
    ASSERT_TRUE(pumpUntil([this] { return sheetChordCount() > 0; }));
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    ASSERT_NE(song, nullptr);

    main->toggleOpenClose(main->shareMenuButton);
    QRVPrintTableViewCell* cell = nullptr;
    // The condition assigns the cell as it checks, so once the pump succeeds the cell is non-null.
    ASSERT_TRUE(pumpUntil([&] { return (cell = main->findChild<QRVPrintTableViewCell*>()) != nullptr; }));
    cell->printButton->click();
    EXPECT_TRUE(cell->printButton->isSelected()) << "the button flashes";

    QRVPrintableMultiStaffViewController* screen = nullptr;
    // The print screen is searched under the main window rather than the main screen, and the wait
    // lasts until it is actually visible.
    ASSERT_TRUE(pumpUntil([&] {
        screen = main->window()->findChild<QRVPrintableMultiStaffViewController*>();
        return screen && screen->isVisible();
    }));
    EXPECT_EQ(main->presentedScreen(), screen);
    // Right after opening, the button reads PREPARING... and stays disabled until the printable
    // sheet is built.
    EXPECT_EQ(screen->printaButton->text(), QStringLiteral("PREPARING..."));
    ASSERT_TRUE(pumpUntil([&] { return screen->printaButton->isEnabled(); }));
    EXPECT_EQ(screen->printableStaff->titleLayer->string(), song->progHeader->songName);
    // The lead sheet on the screen shows the same song: its choices are
    // copied note for note.
    EXPECT_TRUE(screen->printableStaff->copiesScreenChoices());
    // The printable sheet and the on-screen sheet have the same number of notes, which fits the
    // screen choices being copied note for note.
    EXPECT_EQ(screen->printableStaff->notesArray.size(), sheetView()->notesArray.size());

    const QString path = QDir(testenv::storageRoot()).filePath(QStringLiteral("print-loaded-song.pdf"));
    // This stands in for the print dialog: it points the printer at a PDF file in the storage
    // folder and returns true, which the controller treats as the user accepting.
    plat::PrintController::sharedPrintController().dialogRunner = [&](QPrintDialog& dialog) {
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(path);
        return true;
    };
    screen->printaButton->click();
    // The file is checked right after the click with no pump, so printing must finish within the
    // click.
    ASSERT_TRUE(QFileInfo::exists(path));
    // The poppler tools are optional; without them, only the file's existence is checked.
    if (printtest::hasPoppler()) {
        EXPECT_EQ(printtest::pdfInfo(path, QStringLiteral("Pages")),
                  QString::number(screen->printableStaff->printPageCount()));
        EXPECT_TRUE(printtest::pageText(path, 1).contains(song->progHeader->songName));
    }
    // Done closes the screen.
    screen->doneButton->click();
    // The screen may close after the click returns, so the test waits for the main screen to
    // present nothing.
    EXPECT_TRUE(pumpUntil([main] { return main->presentedScreen() == nullptr; }));
}

TEST_F(PrintFromTheShareMenu, ThePdfIsTitledAndOfferedUnderTheSongsTitle)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(pumpUntil([this] { return sheetChordCount() > 0; }));
    const QString title = sheetTitle();
    // With an empty title, the expected name below would be just ".pdf".
    ASSERT_FALSE(title.isEmpty());
    main->toggleOpenClose(main->shareMenuButton);
    QRVPrintTableViewCell* cell = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (cell = main->findChild<QRVPrintTableViewCell*>()) != nullptr; }));
    cell->printButton->click();
    QRVPrintableMultiStaffViewController* screen = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        screen = main->window()->findChild<QRVPrintableMultiStaffViewController*>();
        return screen && screen->printaButton->isEnabled();
    }));

    // The user keeps the file the dialog offers, in the storage folder.
    const QDir folder(testenv::storageRoot());
    QString offered;
    plat::PrintController::sharedPrintController().dialogRunner = [&](QPrintDialog& dialog) {
        // The name is read before the output file is set, so it is what the print info offers; it
        // is expected to be the title plus .pdf.
        offered = dialog.printer()->docName();
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(folder.filePath(offered));
        return true;
    };
    screen->printaButton->click();
    EXPECT_EQ(offered, title + QStringLiteral(".pdf"));
    const QString path = folder.filePath(offered);
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    if (printtest::hasPoppler())
        EXPECT_EQ(printtest::pdfInfo(path, QStringLiteral("Title")), title);
    // Removes the file so the same name is free on the next run.
    QFile::remove(path);
    screen->doneButton->click();
    EXPECT_TRUE(pumpUntil([main] { return main->presentedScreen() == nullptr; }));
}

} // namespace
