#pragma once
#include "Chordwell/pitch/storedMasterCalculator.h"

#include <memory>

// The shared holder of the note-spelling calculator; callers keep a reference
// to sMC() and call through its field c.
class QRVStoredMasterCalculator {
public:
    storedMasterCalculator c;

    // Created on first use, kept for the life of the process.
    static const std::shared_ptr<QRVStoredMasterCalculator>& sMC();
};
