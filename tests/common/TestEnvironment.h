#pragma once
#include <QString>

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
