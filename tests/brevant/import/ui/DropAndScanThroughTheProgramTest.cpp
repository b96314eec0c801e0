// The running program: a lead sheet dropped on the window opens on the chart
// input screen, other dragged things are refused, and the chart input's
// Scan button opens the scanner whose chart comes back to it.
#include "Brevant/input/ui/QRVBRVInputKeyboardViewController.h"
#include "Brevant/input/ui/QRVScannerViewController.h"
#include "Brevant/songs/QRVMusicXMLDetector.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "brevant/import/MusicXmlScore.h"
#include "brevant/shell/ui/LaunchedProgram.h"

#include <QCryptographicHash>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

namespace {

using launched::LaunchedProgram;
using launched::pumpUntil;

// Fixture on LaunchedProgram, which supplies launch() and the app whose window takes the synthetic
// drag events. It adds a drop helper and a lookup of the chart input screen.
class DropAndScan : public LaunchedProgram {
protected:
    // Drops the mime data on the middle of the window; whether it was taken.
    bool drop(QMimeData* data)
    {
        plat::MainWindow* window = app->window();
        const QPointF middle(window->width() / 2.0, window->height() / 2.0);
        // The drag-enter goes first because a window that refuses it never gets the drop. Refused
        // things stop here, and no drop event is sent.
        QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        if (!enter.isAccepted())
            return false;
        // The drop uses the same point and copy action as the enter. Its accepted flag is the
        // result, so a window that took the enter but turned down the drop still reports false.
        QDropEvent dropped(middle, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &dropped);
        return dropped.isAccepted();
    }
    QRVBRVInputKeyboardViewController* inputOf(QRVMasterViewController* main)
    {
        // Null when pumpUntil gives up before the main controller presents a chart input screen.
        if (!pumpUntil([main] { return qobject_cast<QRVBRVInputKeyboardViewController*>(main->presentedScreen()); }))
            return nullptr;
        auto* input = qobject_cast<QRVBRVInputKeyboardViewController*>(main->presentedScreen());
        // The result of this wait is not checked, so the returned screen may still be appearing.
        pumpUntil([input] { return input->appearanceState() == plat::Screen::AppearanceState::Appeared; });
        return input;
    }
};

TEST_F(DropAndScan, ALeadSheetDroppedOnTheWindowOpensOnTheChartInput)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dropped Tune.musicxml"));
    // Two bars of two chords each. The input must show them as "| Bbmaj7 - G7 - | Cm7 - F7 - |",
    // and the work title must become the song name.
    const QByteArray bytes = mxl::score(
        mxl::bar(1,
                 mxl::attributes() + mxl::harmony("Bb", "major-seventh") + mxl::note(2) +
                     mxl::harmony("G", "dominant") + mxl::note(2)) +
            mxl::bar(2,
                     mxl::harmony("C", "minor-seventh") + mxl::note(2) + mxl::harmony("F", "dominant") + mxl::note(2)),
        QStringLiteral("<work><work-title>Dropped Tune</work-title></work>"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);

    // Text, a web address and a folder are no files to open.
    struct Refused {
        const char* what;
        std::function<void(QMimeData&)> fill;
    };
    // Each case fills fresh mime data. The folder is a real local path (the temporary folder
    // itself), so refusing it means telling folders from files and not only local from web
    // addresses.
    const Refused refused[] = {
        {"text", [](QMimeData& d) { d.setText("| C7 - - - |"); }},
        {"web address", [](QMimeData& d) { d.setUrls({QUrl("https://example.org/tune.musicxml")}); }},
        {"folder", [&dir](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(dir.path())}); }},
    };
    for (const Refused& r : refused) {
        QMimeData data;
        r.fill(data);
        EXPECT_FALSE(drop(&data)) << r.what;
    }
    // Draining the queue lets anything a refused drop might have posted run before checking that
    // no screen was presented.
    shelltest::drainMainQueue();
    EXPECT_EQ(main->presentedScreen(), nullptr);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    ASSERT_TRUE(drop(&data));
    QRVBRVInputKeyboardViewController* input = inputOf(main);
    ASSERT_NE(input, nullptr);
    const QString chart = input->chordsTextView->toPlainText();
    EXPECT_TRUE(chart.startsWith(QStringLiteral("| Bbmaj7 - G7 - | Cm7 - F7 - |"))) << chart.toStdString();
    // The import loads the song into the shared progressions, named from the work title.
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    ASSERT_TRUE(song);
    EXPECT_TRUE(song->progHeader->songName.startsWith(QStringLiteral("Dropped Tune")))
        << song->progHeader->songName.toStdString();
    // The waiting copy is gone, the user's file is as it was.
    EXPECT_FALSE(QRVMusicXMLDetector::sharedMusicXMLDetector().urlToImport);
    // Reading the file back byte for byte shows that the import left the dropped original
    // unchanged.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

TEST_F(DropAndScan, TheScannedChartStaysOnTheChartInputTheFullScreenScannerCovered)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    QRVProgressions::sharedProgressions().newProgression();
    main->openInputKeyboard();
    QRVBRVInputKeyboardViewController* input = inputOf(main);
    ASSERT_NE(input, nullptr);
    // A known chart goes in first, so the refused hand-over below can be seen to leave it alone.
    input->chordsTextView->setPlainText(QStringLiteral("| C - - - |"));
    input->scanButton->click();
    // The input screen itself presents the scanner, so dismissing the scanner returns to this same
    // input.
    auto* scanner = qobject_cast<QRVScannerViewController*>(input->presentedScreen());
    ASSERT_NE(scanner, nullptr);
    pumpUntil([scanner] { return scanner->appearanceState() == plat::Screen::AppearanceState::Appeared; });
    // Nothing read yet: nothing to hand over.
    scanner->useChartButton->click();
    // With an empty reading, Use Chart keeps the scanner up and leaves the typed chart as it was.
    EXPECT_EQ(input->presentedScreen(), scanner);
    EXPECT_EQ(input->chordsTextView->toPlainText(), QStringLiteral("| C - - - |"));

    scanner->textoLabel->setPlainText(QStringLiteral("| Dm7 - - - | G7 - - - |\n| Cmaj7 - - - |"));
    scanner->useChartButton->click();
    // Dismissal finishes through the event loop, so it is awaited. The scanned text then replaces
    // the typed chart whole, line break included.
    pumpUntil([input] { return input->presentedScreen() == nullptr; });
    EXPECT_EQ(input->presentedScreen(), nullptr);
    EXPECT_EQ(input->chordsTextView->toPlainText(), QStringLiteral("| Dm7 - - - | G7 - - - |\n| Cmaj7 - - - |"));
}

} // namespace
