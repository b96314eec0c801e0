#pragma once
#include <QString>

namespace plat {

// Sound-font bank files shipped under several names can be byte-identical
// copies of one bank. Every sampler asks for the bank by the first path seen
// with the same contents, so that FluidSynth reads and keeps the bank's
// samples once for the whole process (its sample cache is keyed by path)
// instead of once per copy.
class SoundFontFiles {
public:
    // The first path asked for whose file has the same bytes as this one;
    // the path itself when none has, or when the file cannot be read. The
    // answer for a path is kept while its size and modification time stay.
    // Only files of equal size are compared, byte for byte; a link to a file
    // seen before is recognised without reading it.
    static QString sharedCopy(const QString& path);
    // The bytes read so far to compare files, for the check that start-up
    // reads no more of the banks than it must.
    static qint64 bytesCompared();
};

} // namespace plat
