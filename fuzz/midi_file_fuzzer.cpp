// A standard MIDI file (the grooves' parts, MIDI files read back), read and
// written again; what was written must read back.
#include "FuzzEnvironment.h"

#include "Platform/audio/StandardMidiFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    const std::optional<plat::StandardMidiFile::Contents> contents =
        plat::StandardMidiFile::read(fuzzenv::bytes(data, size));
    if (!contents)
        return 0;
    const QByteArray written = plat::StandardMidiFile::write(*contents);
    // Whatever the reader accepted, the writer writes a file the reader takes.
    if (!written.isEmpty() && !plat::StandardMidiFile::read(written))
        std::abort();
    return 0;
}
