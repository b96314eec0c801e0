// Test entry: an offscreen Qt application and a storage root of its own for
// every test process, so that no test touches the user's real storage.
// Compiled twice: the model's tests run a QGuiApplication and link no widget;
// the screens' tests (BREVANT_TEST_WIDGETS) run a QApplication.
#include "Brevant/shell/BrevantRegistration.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/foundation/ProcessRestart.h"
#include "Platform/vision/RecognitionThreads.h"
#include "common/TestEnvironment.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <string>
#include <gtest/gtest.h>

#ifdef BREVANT_TEST_WIDGETS
#include <QApplication>
#include <QWidget>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

namespace {

// Under ctest every test case runs in a process of its own; run whole, one
// process runs them all, in any order. Each test therefore starts as it would
// in a fresh process as far as the platform goes: a new empty storage root
// (and with it new user defaults), the application's own name and the
// system's locale. State of the framework's and the program's shared objects
// is put back by the tests that change it.
class FreshProcessPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        testenv::freshStorageRoot();
        QCoreApplication::setApplicationName("Brevant");
        QLocale::setDefault(QLocale::system());
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // Work a test started on the background queues ends before the next
        // test changes what that work reads.
        plat::Dispatch::waitForBackgroundWork();
#ifdef BREVANT_TEST_WIDGETS
        // A question a test left open would stay modal over the next test
        // (a fresh process has none).
        for (int i = 0; i < 32; ++i) {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                break;
            modal->close();
            modal->hide();
        }
#endif
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Text recognition on one thread, as the program runs it: with a thread
    // per core, every small parallel region of the recogniser waits for
    // threads a busy machine has not scheduled, and a page read in a second
    // alone took minutes. Set before anything else, like the program does.
    plat::ProcessRestart::withVariable(plat::RecognitionThreads::kVariable,
                                       std::to_string(plat::RecognitionThreads::kLimit).c_str(), argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only the fonts the set-up provides, whatever else the machine holds
    // (see common/fonts.conf); a caller may name another configuration.
    if (!qEnvironmentVariableIsSet("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", BREVANT_TEST_FONTCONFIG);
    // Tests must never write into a real storage root: take BREVANT_HOME (or
    // the system temporary folder) only as the parent of a fresh folder.
    if (qEnvironmentVariableIsSet("BREVANT_HOME") && !qEnvironmentVariableIsSet("BREVANT_TEST_TMP"))
        qputenv("BREVANT_TEST_TMP", qgetenv("BREVANT_HOME"));
    testenv::freshStorageRoot();
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    TestApplication::setApplicationName("Brevant");
    // The names the framework and the program register at start-up, also for
    // the tests of the platform alone (which link neither).
    ChordwellRegistration::registerWithPlatform();
    BrevantRegistration::registerWithPlatform();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessPerTest);
    const int result = RUN_ALL_TESTS();
    // Work a test left on the background queues (a song-book import, say)
    // ends while the program's objects still exist: the process must not
    // tear down the statics that work is using.
    plat::Dispatch::waitForBackgroundWork();
    // Objects handed to deleteLater go now, as when the program's event loop
    // ends: the tests run no loop of their own to the end.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
