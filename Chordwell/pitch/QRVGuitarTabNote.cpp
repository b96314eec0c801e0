#include "Chordwell/pitch/QRVGuitarTabNote.h"

namespace {
// Written pitches of the open strings, highest string first (E B G D A E).
constexpr int kOpenStrings[6] = {76, 71, 67, 62, 57, 52};
} // namespace

QRVGuitarTabNote::QRVGuitarTabNote(int st, int fr)
    : string(st)
    , fret(fr)
{
}

std::optional<int> QRVGuitarTabNote::midi() const
{
    if (string < 1 || string > 6)
        return std::nullopt;
    return kOpenStrings[string - 1] + fret;
}
