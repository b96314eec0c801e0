/*
 * Snapshots a function's current pair and the settings' inversion and pedal at construction; later
 * settings changes leave it unchanged.
 */
#include "Brevant/map/QRVSimpleFunctionWithInversion.h"

#include "Chordwell/settings/QRVGlobalMusicSettings.h"

QRVSimpleFunctionWithInversion::QRVSimpleFunctionWithInversion(std::shared_ptr<QRVSimpleFunction> function)
    : gms(QRVGlobalMusicSettings::sharedGlobalMusicSettings())
    , simplef(std::move(function))
    , pair(simplef->currentPair())
    , inversionID(gms->curInversion)
    , pedalMidi(gms->curPedalMidi)
{
}
