#pragma once
#include <QString>
#include <QtGlobal>

namespace testenv {

// The storage root this test process was given (a fresh temporary folder).
QString storageRoot();

// Absolute path of a file under tests/fixtures.
QString fixturePath(const QString& relative);

// Replaces the storage root with a new empty folder and returns it; for tests
// that simulate a fresh installation within one process.
QString freshStorageRoot();

// The whole text of a file read as UTF-8; a test fails when it cannot be read.
QString fileText(const QString& path);

} // namespace testenv

// A test that needs an outside tool (a JACK server, python3 with mido, the
// fluidsynth command...) which scripts/setup.sh installs: on a developer's
// machine without it the test is skipped with the reason; in CI (where CI is
// set) the missing tool fails the test, so a broken set-up cannot pass
// unnoticed.
#define BREVANT_SKIP_UNLESS_IN_CI(reason)                                                                              \
    do {                                                                                                               \
        if (qEnvironmentVariableIsSet("CI"))                                                                           \
            FAIL() << (reason) << " (the set-up installs it; CI requires it)";                                         \
        else                                                                                                           \
            GTEST_SKIP() << (reason);                                                                                  \
    } while (false)
