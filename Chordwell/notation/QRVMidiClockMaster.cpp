#include "Chordwell/notation/QRVMidiClockMaster.h"

#include <cmath>
#include <limits>

QRVMidiClockMaster& QRVMidiClockMaster::sharedMidiClockMaster()
{
    static QRVMidiClockMaster shared;
    return shared;
}

float QRVMidiClockMaster::midiClocksToBeats(qint64 clocks) const
{
    return static_cast<float>(clocks) / 24.0f;
}

double QRVMidiClockMaster::midiClocksToMusicTimeStamp(qint64 clocks, qint64 repeatedTimes) const
{
    // The product is formed exactly (in double, no integer overflow) and then
    // taken to single precision, like a float made from the integer product.
    const float product = static_cast<float>(static_cast<double>(clocks) * static_cast<double>(repeatedTimes));
    return static_cast<double>(product / 24.0f);
}

qint64 QRVMidiClockMaster::musicTimeStampToMidiClocks(double timeStamp) const
{
    const double clocks = timeStamp * 24.0;
    if (std::isnan(clocks))
        return 0;
    // A double at or beyond 2^63 does not convert to an integer.
    if (clocks >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (clocks <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(clocks);
}
