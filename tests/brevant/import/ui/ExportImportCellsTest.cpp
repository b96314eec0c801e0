// The share menu's export and import rows: file names, the messages naming
// the file and its folder, alerts for exports that wrote nothing, and the
// chosen file handed on.
#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/menus/ui/QRVExportTableViewCell.h"
#include "Brevant/menus/ui/QRVImportTableViewCell.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Platform/ui/AlertPresenter.h"
#include "brevant/songs/ui/SongLibraryTestSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixture for tests that need a loaded song named "Blues" and alerts that answer at once. It
// counts alerts from setup, so each test sees only its own.
class ExportCell : public ::testing::Test {
protected:
    void SetUp() override
    {
        songlibrary::quietMenus();
        // Every alert is answered with button 0, so none waits for a user.
        plat::AlertPresenter::setTestResponder([](const plat::Alert&) { return 0; });
        // presentedCount is shared by the whole process, so its value at setup is the zero point
        // for newAlerts.
        alertsBefore = plat::AlertPresenter::presentedCount();
        song = std::make_shared<QRVProgression>();
        song->progHeader->songName = QStringLiteral("Blues");
        QRVProgressions::sharedProgressions().loadedProgression = song;
    }
    void TearDown() override
    {
        // The shared song, the MIDI exporter and the alert responder are all static. Clearing them
        // keeps one test's hooks from reaching the next.
        QRVProgressions::sharedProgressions().loadedProgression = nullptr;
        QRVExportTableViewCell::setMidiExporter({});
        plat::AlertPresenter::setTestResponder({});
    }
    int newAlerts() const { return plat::AlertPresenter::presentedCount() - alertsBefore; }

    std::shared_ptr<QRVProgression> song;
    int alertsBefore = 0;
};

TEST(QRVExportTableViewCell, MidiFilesAreNamedAfterTheSongAndTheTime)
{
    // The stamp has no zero padding: 5 March 2024 at 14:07:09 gives "2024-3-5-14-7-9". The
    // voicings flag only adds the "voicings-" prefix.
    const QString stamp = QRVConductor::dateTimeStampString(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(QRVExportTableViewCell::midiFileName("Blues", stamp, false), "Blues-2024-3-5-14-7-9");
    EXPECT_EQ(QRVExportTableViewCell::midiFileName("Blues", stamp, true), "voicings-Blues-2024-3-5-14-7-9");
    QRVExportTableViewCell cell;
    EXPECT_EQ(cell.openHeight(), 300.0);
    EXPECT_EQ(cell.helpTipID(), 81);
    QRVImportTableViewCell import;
    EXPECT_EQ(import.openHeight(), 240.0);
    EXPECT_EQ(import.helpTipID(), 80);
}

TEST_F(ExportCell, AWrittenMidiFileIsNamedWithItsFolder)
{
    QStringList asked;
    std::vector<bool> whole;
    // The exporter records each requested name and whole-arrangement flag. It writes through the
    // shared conductor and returns that conductor's last path, or nullopt when the write fails.
    QRVExportTableViewCell::setMidiExporter([&](const QString& name, bool wholeArrangement) -> std::optional<QString> {
        asked << name;
        whole.push_back(wholeArrangement);
        auto conductor = QRVConductor::shared();
        if (!conductor->exportMidiFile(false, name))
            return std::nullopt;
        return conductor->lastExportPath;
    });
    QRVExportTableViewCell cell;
    cell.exportAsMidi();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith("Blues-")) << asked[0].toStdString();
    EXPECT_EQ(newAlerts(), 0);
    const QString path = QRVConductor::shared()->lastExportPath;
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(cell.midiMessageLabel->isVisibleTo(&cell));
    // The message names both the file and its folder, the folder in native separators.
    EXPECT_TRUE(cell.midiMessageLabel->text().contains(QFileInfo(path).fileName()));
    EXPECT_TRUE(cell.midiMessageLabel->text().contains(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    // A selected midiButton is how the finished export is announced.
    EXPECT_TRUE(cell.midiButton->isSelected()); // the announcement

    cell.exportVoicingsAsMidi();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].startsWith("voicings-Blues-"));
    // The recorded flags show that exportAsMidi asks for the whole arrangement and
    // exportVoicingsAsMidi does not.
    EXPECT_EQ(whole, (std::vector<bool>{true, false}));

    // Opening the cell hides the message of the last export.
    cell.setOpen(true);
    EXPECT_FALSE(cell.midiMessageLabel->isVisibleTo(&cell));
}

TEST_F(ExportCell, RegressionAMidiExportThatWroteNothingSaysSo)
{
    struct Case {
        const char* name;
        bool connected;
        bool songLoaded;
        const char* message;
    };
    // There are three ways to write nothing: an exporter that returns nullopt, no exporter at all,
    // and no loaded song. Each must raise exactly one alert containing the listed phrase and show
    // no message.
    const Case cases[] = {
        {"the write failed", true, true, "could not be written"},
        {"no exporter", false, true, "could not be written"},
        {"no song", true, false, "no song"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QRVExportTableViewCell::setMidiExporter(
            c.connected ? QRVExportTableViewCell::MidiExporter([](const QString&, bool) { return std::nullopt; })
                        : QRVExportTableViewCell::MidiExporter());
        QRVProgressions::sharedProgressions().loadedProgression = c.songLoaded ? song : nullptr;
        // Alerts pile up across the loop, so each case counts from its own starting point.
        const int before = newAlerts();
        QRVExportTableViewCell cell;
        cell.exportMidi();
        EXPECT_EQ(newAlerts(), before + 1);
        ASSERT_TRUE(plat::AlertPresenter::lastAlert().has_value());
        EXPECT_TRUE(plat::AlertPresenter::lastAlert()->message.contains(c.message))
            << plat::AlertPresenter::lastAlert()->message.toStdString();
        EXPECT_FALSE(cell.midiMessageLabel->isVisibleTo(&cell));
    }
}

// The message names a whole folder path, far wider than the side menu: it
// breaks into lines within the row, so that all of it can be read.
TEST_F(ExportCell, TheMessageBreaksIntoLinesWithinTheMenuWidth)
{
    constexpr int menuWidth = 340;
    QWidget panel;
    auto* cell = new QRVExportTableViewCell(&panel);
    // Opening the cell and sizing the panel to the menu width and the open height lays the cell
    // out as in the side menu.
    cell->setOpen(true);
    panel.resize(menuWidth, int(cell->openHeight()));
    cell->setGeometry(panel.rect());
    panel.show();
    // The XML export gives a message with a real folder path. The next assert checks that this
    // path is wider than 340 pixels on one line.
    cell->exportXML();
    QApplication::processEvents();
    QLabel* label = cell->midiMessageLabel;
    ASSERT_TRUE(label->isVisibleTo(&panel));
    ASSERT_GT(label->fontMetrics().horizontalAdvance(label->text()), menuWidth);
    EXPECT_LE(label->minimumSizeHint().width(), menuWidth);
    EXPECT_LE(label->geometry().right(), cell->width());
    // The label is at least as tall as its text needs at its width, so no wrapped line is cut off.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
}

TEST_F(ExportCell, TheSongXmlGoesToDownloadsInUpperCase)
{
    QRVExportTableViewCell cell;
    cell.exportXML();
    EXPECT_EQ(newAlerts(), 0);
    const QString text = cell.midiMessageLabel->text();
    EXPECT_TRUE(text.startsWith("Blues has been saved")) << text.toStdString();
    EXPECT_TRUE(text.contains("BLUES.xml")) << text.toStdString();
    const qsizetype folderAt = text.lastIndexOf(QStringLiteral(" in the folder "));
    ASSERT_GT(folderAt, 0);
    // 15 is the length of " in the folder ", so the rest of the text is the folder path.
    const QString folder = text.mid(folderAt + 15);
    EXPECT_TRUE(folder.endsWith("Downloads")) << folder.toStdString();
    // The saved file is the song name in upper case plus ".xml", here "BLUES.xml".
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("BLUES.xml")));

    // Without a song the button only flashes.
    QRVProgressions::sharedProgressions().loadedProgression = nullptr;
    QRVExportTableViewCell empty;
    empty.exportXML();
    EXPECT_TRUE(empty.xmlButton->isSelected());
    EXPECT_FALSE(empty.midiMessageLabel->isVisibleTo(&empty));
    EXPECT_EQ(newAlerts(), 0);
}

TEST(QRVImportTableViewCell, TheChosenFileIsOpenedAndNoChoiceDoesNothing)
{
    QStringList opened;
    QString answer = QStringLiteral("/music/tune.mxl");
    // Chooser and opener are static hooks shared by every cell. The chooser returns whatever
    // answer holds at the moment it is called.
    QRVImportTableViewCell::setFileChooser([&](QWidget*) { return answer; });
    QRVImportTableViewCell::setFileOpener([&](const QString& path) { opened << path; });
    QRVImportTableViewCell cell;
    // The click opens the chosen path. After answer is cleared, chooseFile gets an empty choice
    // and opens nothing, so only one path is recorded.
    QTest::mouseClick(cell.chooseButton, Qt::LeftButton);
    answer.clear();
    cell.chooseFile();
    EXPECT_EQ(opened, QStringList{"/music/tune.mxl"});
    // The hooks are reset so later tests get the defaults.
    QRVImportTableViewCell::setFileChooser({});
    QRVImportTableViewCell::setFileOpener({});
}

} // namespace
