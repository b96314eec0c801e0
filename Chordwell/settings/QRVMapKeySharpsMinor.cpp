/*
 * Builds a key and settles its accidental against per-pitch-class tables of which roots may be
 * written with sharps or flats, in major and in minor. The constructor keeps the given accidental
 * when the key allows its direction, flips its sign when only the other direction is allowed, and
 * sets 0 for a natural root or when neither direction is allowed.
 */
#include "Chordwell/settings/QRVMapKeySharpsMinor.h"

#include "Chordwell/core/PitchClass.h"

#include <array>

namespace {

using Row = std::array<bool, 12>;
constexpr Row naturalRoot{true, false, true, false, true, true, false, true, false, true, false, true};
constexpr Row majorAllowsSharps{false, true, true, true, true, false, true, true, true, true, true, true};
constexpr Row minorAllowsSharps{false, true, false, true, true, false, true, false, true, false, true, true};
constexpr Row majorAllowsFlats{true, true, false, true, false, true, true, false, true, false, true, false};
constexpr Row minorAllowsFlats{true, true, true, true, false, true, true, true, true, true, true, false};

// Tables are read at the root's pitch class, so that a root outside 0-11
// never reads past them.
std::size_t column(qint64 rootMod12)
{
    return std::size_t(midiPitchClass(rootMod12));
}

} // namespace

QRVMapKeySharpsMinor::QRVMapKeySharpsMinor(qint64 rootMod12, qint64 accID, bool mapIsInMinor)
    : rootMod12(rootMod12)
    , accID(accID)
    , mapIsInMinor(mapIsInMinor)
{
    if (naturalRoot[column(rootMod12)]) {
        this->accID = 0;
    } else if (accID > 0) {
        if (curKeyAllowsSharps())
            this->accID = accID;
        else if (curKeyAllowsFlats())
            this->accID = -accID;
        else
            this->accID = 0;
    } else if (accID < 0) {
        if (curKeyAllowsFlats())
            this->accID = accID;
        else if (curKeyAllowsSharps())
            this->accID = -accID;
        else
            this->accID = 0;
    }
}

bool QRVMapKeySharpsMinor::curKeyAllowsSharps() const
{
    return (mapIsInMinor ? minorAllowsSharps : majorAllowsSharps)[column(rootMod12)];
}

bool QRVMapKeySharpsMinor::curKeyAllowsFlats() const
{
    return (mapIsInMinor ? minorAllowsFlats : majorAllowsFlats)[column(rootMod12)];
}

bool QRVMapKeySharpsMinor::isEqual(const QRVMapKeySharpsMinor& other) const
{
    // Compares the settled fields, so two keys built with opposite accidentals can compare equal.
    return rootMod12 == other.rootMod12 && accID == other.accID && mapIsInMinor == other.mapIsInMinor;
}
