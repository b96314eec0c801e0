#pragma once
#include <memory>

class QRVMusicMaster;
class QRVRomanMaster;

// Holds the shared spelling and roman-numeral services.
class QRVHarmonyMaster {
public:
    static std::shared_ptr<QRVHarmonyMaster> sharedHarmonyMaster();

    QRVHarmonyMaster();

    std::shared_ptr<QRVMusicMaster> mm;
    std::shared_ptr<QRVRomanMaster> rom;
};
