/*
 * Gives one shared settings object, created on first use and bound to the shared data object.
 */
#include "Brevant/instruments/QRVGlobalGuitarSettings.h"

#include "Chordwell/core/QRVData.h"

QRVGlobalGuitarSettings& QRVGlobalGuitarSettings::sharedGlobalGuitarSettings()
{
    static QRVGlobalGuitarSettings shared;
    return shared;
}

QRVGlobalGuitarSettings::QRVGlobalGuitarSettings()
    : datix(QRVData::sharedQRVData())
{
}
