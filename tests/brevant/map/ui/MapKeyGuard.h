// The map's key as a test found it, put back when the test ends: the map
// screen tests after it in the same process expect the key a new user has.
#pragma once
#include "Chordwell/settings/QRVGlobalMMSettings.h"

class MapKeyGuard {
public:
    MapKeyGuard()
        : key(QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM)
    {
    }
    ~MapKeyGuard() { QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM = key; }
    MapKeyGuard(const MapKeyGuard&) = delete;
    MapKeyGuard& operator=(const MapKeyGuard&) = delete;

private:
    QRVMapKeySharpsMinor key;
};
