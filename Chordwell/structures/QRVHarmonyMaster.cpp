/*
 * Keeps one process-wide instance, created on the first call; its constructor fetches the shared
 * music and roman masters, so every holder reaches the same ones.
 */
#include "Chordwell/structures/QRVHarmonyMaster.h"

#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/structures/QRVRomanMaster.h"

std::shared_ptr<QRVHarmonyMaster> QRVHarmonyMaster::sharedHarmonyMaster()
{
    static const std::shared_ptr<QRVHarmonyMaster> instance = std::make_shared<QRVHarmonyMaster>();
    return instance;
}

QRVHarmonyMaster::QRVHarmonyMaster()
    : mm(QRVMusicMaster::sharedMusicMaster())
    , rom(QRVRomanMaster::sharedRomanMaster())
{
}
