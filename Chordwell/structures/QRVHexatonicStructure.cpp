#include "Chordwell/structures/QRVHexatonicStructure.h"

// Only the indices and shifts are set; triadA and triadB stay empty until linked.
QRVHexatonicStructure::QRVHexatonicStructure(int staIndex, int ashift, int stbIndex, int bShift)
    : triadAGlobalIndex(staIndex)
    , triadBGlobalIndex(stbIndex)
    , triadANodeShift(ashift)
    , triadBNodeShift(bShift)
{
}
