#pragma once
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"

#include <memory>

namespace testenv {

// The shared rhythm settings (meter, tempo, swing, metronome) and the shared
// spelling settings (key signatures, accidentals) are read by every later
// test of the process. A test that changes them holds this guard, which puts
// back the values they had when it was made.
class MusicSettingsGuard {
public:
    MusicSettingsGuard()
        : rhythm(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings())
        , spellingInstance(QRVGlobalMMSettings::sharedGlobalMMSettings())
        , spelling(*spellingInstance)
    {
    }

    ~MusicSettingsGuard()
    {
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings() = rhythm;
        *spellingInstance = spelling;
        // A test that dropped the shared spelling settings leaves the new
        // instance with the same values.
        const std::shared_ptr<QRVGlobalMMSettings> current = QRVGlobalMMSettings::sharedGlobalMMSettings();
        if (current != spellingInstance)
            *current = spelling;
    }

    MusicSettingsGuard(const MusicSettingsGuard&) = delete;
    MusicSettingsGuard& operator=(const MusicSettingsGuard&) = delete;

private:
    QRVGlobalRhythmSettings rhythm;
    std::shared_ptr<QRVGlobalMMSettings> spellingInstance;
    QRVGlobalMMSettings spelling;
};

} // namespace testenv
