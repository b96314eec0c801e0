#pragma once
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"

namespace testenv {

// The music settings, the music master and the spelling settings are made on
// first use and load the store of that moment. A test that needs them as at
// the program's start (made from its own, fresh store) holds this guard: it
// drops them at its start and at its end, so that the next use, in the test
// and after it, makes them anew from the store then current. The rhythm
// settings live in place for the whole process; the guard puts back their
// values.
class FirstStartSettings {
public:
    FirstStartSettings()
        : rhythm(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings())
    {
        dropShared();
    }

    ~FirstStartSettings()
    {
        dropShared();
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings() = rhythm;
    }

    FirstStartSettings(const FirstStartSettings&) = delete;
    FirstStartSettings& operator=(const FirstStartSettings&) = delete;

    static void dropShared()
    {
        QRVGlobalMusicSettings::resetShared();
        QRVMusicMaster::resetShared();
        QRVGlobalMMSettings::resetShared();
    }

private:
    QRVGlobalRhythmSettings rhythm;
};

} // namespace testenv
