// Test entry: an offscreen Qt application and a storage root of its own for
// every test process, so that no test touches the user's real storage.
// Compiled twice: the model's tests run a QGuiApplication and link no widget;
// the screens' tests (BREVANT_TEST_WIDGETS) run a QApplication.
#include "Brevant/shell/BrevantRegistration.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Platform/foundation/Dispatch.h"
#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

#ifdef BREVANT_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
    const int result = RUN_ALL_TESTS();
    // Work a test left on the background queues (a song-book import, say)
    // ends while the program's objects still exist: the process must not
    // tear down the statics that work is using.
    plat::Dispatch::waitForBackgroundWork();
    return result;
}
