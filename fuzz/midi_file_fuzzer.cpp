// A standard MIDI file (the grooves' parts, MIDI files read back), read and
// written again; what was written must read back. The reader is the
// platform's: the harness links the platform's audio part alone and needs no
// application, so that each execution is the reader's work.
#include "Platform/audio/StandardMidiFile.h"
#include "Platform/foundation/Console.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>

namespace {
void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) { }
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (qgetenv("BREVANT_FUZZ_VERBOSE") != "1") {
        qInstallMessageHandler(dropMessage);
        plat::Console::setSink([](const QString&) {});
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<plat::StandardMidiFile::Contents> contents =
        plat::StandardMidiFile::read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!contents)
        return 0;
    const QByteArray written = plat::StandardMidiFile::write(*contents);
    // Whatever the reader accepted, the writer writes a file the reader takes.
    if (!written.isEmpty() && !plat::StandardMidiFile::read(written))
        std::abort();
    return 0;
}
