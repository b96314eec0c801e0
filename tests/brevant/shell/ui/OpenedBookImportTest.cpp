// A song book opened from outside is imported on the serial queue while the
// window keeps answering; a book of too many songs is refused with a message
// before anything is written; quitting stops an import between two songs;
// a clean end clears the crash flag.
#include "Brevant/shell/ui/AppDelegate.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVBookImporterExporter.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"
#include "common/TestBooks.h"
#include "common/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Every case starts on an empty storage with no catalogue read.
class OpenedBookImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::freshStorageRoot();
        QRVProgressionsCatalogue::resetShared();
    }
    // The catalogue the import filled goes, so that later cases start empty.
    void TearDown() override
    {
        plat::Dispatch::waitForBackgroundWork();
        QRVProgressionsCatalogue::resetShared();
    }
};

int storedSongCount(const QString& prefix)
{
    return int(QDir(testenv::storageRoot() + QStringLiteral("/Application Support/progressions"))
                   .entryList({prefix + QStringLiteral("*.xml")}, QDir::Files)
                   .size());
}

// The main loop answered a timer only after the whole import: the book was
// imported on the main thread. Now the gaps between the ticks of a 10 ms
// timer stay under 100 ms while a book of 3,000 songs is written.
TEST_F(OpenedBookImport, TheMainLoopAnswersWithin100MsWhileABookIsImported)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("many.xml"));
    ASSERT_TRUE(testenv::writeSongBook(book, 3000));
    // The delegate alone: the launch's own steps (screens, its import) would
    // be measured too and outlive the case.
    AppDelegate delegate;

    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    std::vector<qint64> gaps;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        gaps.push_back(now - last);
        last = now;
    });
    ticker.start(10);
    last = clock.elapsed();
    ASSERT_TRUE(delegate.applicationOpen(book));
    const bool imported = QTest::qWaitFor(
        [] {
            return QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList.size() == 3000 &&
                storedSongCount(QStringLiteral("Bk")) == 3000;
        },
        120000);
    ticker.stop();
    EXPECT_TRUE(imported);
    // The import on the main thread blocked the loop for the whole book
    // (seconds). A loaded test machine may delay a single tick, so the
    // measure is: 99% of the ticks within 100 ms, none beyond 500 ms.
    ASSERT_FALSE(gaps.empty());
    std::sort(gaps.begin(), gaps.end());
    const qint64 percentile99 = gaps[gaps.size() * 99 / 100];
    EXPECT_LT(percentile99, 100) << "99% of the ticks came within " << percentile99 << " ms";
    EXPECT_LT(gaps.back(), 500) << "the main loop was blocked for " << gaps.back() << " ms";
    plat::Dispatch::waitForBackgroundWork();
}

// A book of more songs than the limit is refused with a message that says how
// many it holds, before a single song is written; the limit itself is taken.
TEST_F(OpenedBookImport, ABookOfMoreSongsThanTheLimitIsRefusedBeforeAnythingIsWritten)
{
    std::vector<plat::Alert> alerts;
    plat::AlertPresenter::setTestResponder([&](const plat::Alert& alert) {
        alerts.push_back(alert);
        return 0;
    });
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("toomany.xml"));
    ASSERT_TRUE(testenv::writeSongBook(book, QRVBookImporterExporter::maxSongsInBook + 1));
    AppDelegate delegate;
    ASSERT_TRUE(delegate.applicationOpen(book));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.empty(); }, 60000));
    EXPECT_EQ(alerts[0].title, QStringLiteral("Song Book Too Large"));
    EXPECT_EQ(alerts[0].message, AppDelegate::bookTooLargeMessage(QStringLiteral("toomany.xml"), 10001));
    EXPECT_TRUE(alerts[0].message.contains(QStringLiteral("10,001 songs"))) << qPrintable(alerts[0].message);
    EXPECT_EQ(storedSongCount(QStringLiteral("Bk")), 0);
    plat::AlertPresenter::setTestResponder({});

    QRVBookImporterExporter importer;
    EXPECT_EQ(QRVBookImporterExporter::countSongs(book), 10001);
    EXPECT_EQ(importer.importBook(book, false), 0);
    EXPECT_TRUE(importer.refusedAsTooLarge);
    EXPECT_EQ(importer.songsInBook, 10001);
    EXPECT_EQ(storedSongCount(QStringLiteral("Bk")), 0);
}

// Quitting asks the queues to stop: an import ends between two songs, every
// song written is whole, and the rest of the chain (the catalogue) does not
// run. The request holds until cleared.
TEST_F(OpenedBookImport, AStopRequestEndsAnImportBetweenTwoSongs)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("stopped.xml"));
    ASSERT_TRUE(testenv::writeSongBook(book, 200, QStringLiteral("Stop")));
    struct Relay : QRVProgressDelegate {
        int texts = 0;
        void progressText(const QString&) override
        {
            if (++texts == 10)
                plat::Dispatch::requestBackgroundStop();
        }
        void progressStage(qint64) override { }
    };
    auto relay = std::make_shared<Relay>();
    bool afterRan = false;
    std::optional<QRVBookImporterExporter::Outcome> outcome;
    QRVBookImporterExporter::importBookOnQueue(
        book, false, QStringLiteral("Importing"), relay, [&] { afterRan = true; },
        [&](const QRVBookImporterExporter::Outcome& o) { outcome = o; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 60000));
    EXPECT_TRUE(outcome->stoppedEarly);
    EXPECT_EQ(outcome->songsInBook, 200);
    EXPECT_EQ(outcome->written, 10);
    EXPECT_EQ(storedSongCount(QStringLiteral("Stop")), 10);
    EXPECT_FALSE(afterRan);

    // Queued while the request holds: nothing is read or written.
    outcome.reset();
    QRVBookImporterExporter::importBookOnQueue(book, false, QString(), {}, {},
                                               [&](const QRVBookImporterExporter::Outcome& o) { outcome = o; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 60000));
    EXPECT_TRUE(outcome->stoppedEarly);
    EXPECT_EQ(outcome->written, 0);
    plat::Dispatch::clearBackgroundStop();
}

// A half-imported preloaded book keeps the old version, so that the next
// start imports it again.
TEST_F(OpenedBookImport, AStoppedLaunchImportLeavesTheBookVersionUnstored)
{
    plat::Dispatch::requestBackgroundStop();
    QRVBookImporterExporter importer;
    importer.importBookIfNewer(QStringLiteral("preloadedBookVersion"), QStringLiteral("Preloaded Songs"),
                               QStringLiteral("preloaded"), 0, false);
    plat::Dispatch::clearBackgroundStop();
    EXPECT_TRUE(importer.stoppedEarly);
    EXPECT_FALSE(plat::UserDefaults::standard().contains(QStringLiteral("preloadedBookVersion")));
}

// appCrashed stayed true after a clean exit. It is stored as true once launch
// has finished and cleared when the window is closed.
TEST_F(OpenedBookImport, ClosingTheWindowClearsTheCrashFlag)
{
    AppDelegate delegate;
    plat::Application app(&delegate);
    app.finishLaunching();
    EXPECT_TRUE(plat::UserDefaults::standard().boolForKey(QStringLiteral("appCrashed")));
    QTimer::singleShot(0, app.window(), &QWidget::close);
    EXPECT_EQ(app.run(), 0);
    EXPECT_FALSE(plat::UserDefaults::standard().boolForKey(QStringLiteral("appCrashed")));
    EXPECT_FALSE(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().appCrashed);
}

} // namespace
