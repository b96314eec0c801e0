#pragma once
#include "SharedVoicingsMasterScope.h"

#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVLivePerformance.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/QRVProgressionChordMidiPlayer.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVProgressionPerformanceHeader.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/audio/InProcessMidiBackEnd.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace playbacktest {

// The playback state a song's performance record is captured from and
// applied to, set up as the program has it at start (the live-performance
// delegate, an engine without a real device, a fresh voicing master, the
// default mixer) and put back as it was when the scope ends: applying a
// record chooses a voicing player, the piano's added chords, the voicing
// range and preference, the tempo, the repeats, the groove and the sounds,
// all of them the whole process's.
class LivePerformanceScope {
public:
    LivePerformanceScope()
        : previousConductor(QRVConductor::sharedIfCreated())
        , previousDelegate(QRVProgressionPerformanceHeader::livePerformanceDelegate())
    {
        // Never a real device.
        qputenv("BREVANT_AUDIO_DRIVER", "none");
        const QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
        previousStatus = {status.nonTransposedVoicingsMinMidi, status.nonTransposedVoicingsMaxMidi,
                          status.prioritizeSameVoicing,         status.bassUsesChromaticeApproaches,
                          status.playerUsesChromaticeApproaches};
        previousAddMissingNotes = QRVProgressionChordMidiPlayer::shared().addMissingNotes;
        previousGrooveIndex = QRVGroovesMaster::sharedGroovesMaster().curGrooveIndex;
        voicings.emplace(std::make_shared<QRVPairVoicingsMaster>());
        QRVCondutorGlobalSettings::resetShared();
        QRVConductor::setShared(
            std::make_shared<QRVConductor>(std::make_unique<plat::InProcessMidiBackEnd>(QStringList{"Synth A"})));
        QRVProgressionPerformanceHeader::setLivePerformanceDelegate(&QRVLivePerformance::shared());
    }
    ~LivePerformanceScope()
    {
        QRVProgressionPerformanceHeader::setLivePerformanceDelegate(previousDelegate);
        QRVConductor::setShared(previousConductor);
        QRVCondutorGlobalSettings::resetShared();
        QRVSlashStaffViewSettigs::resetShared();
        QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
        QRVGroovesMaster::sharedGroovesMaster().curGrooveIndex = previousGrooveIndex;
        QRVProgressionChordMidiPlayer::shared().addMissingNotes = previousAddMissingNotes;
        voicings.reset();
        QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
        status.nonTransposedVoicingsMinMidi = previousStatus.minMidi;
        status.nonTransposedVoicingsMaxMidi = previousStatus.maxMidi;
        status.prioritizeSameVoicing = previousStatus.sameVoicing;
        status.bassUsesChromaticeApproaches = previousStatus.bassApproaches;
        status.playerUsesChromaticeApproaches = previousStatus.pianoApproaches;
    }
    LivePerformanceScope(const LivePerformanceScope&) = delete;
    LivePerformanceScope& operator=(const LivePerformanceScope&) = delete;

private:
    struct StatusValues {
        qint64 minMidi = 0, maxMidi = 0;
        bool sameVoicing = false, bassApproaches = true, pianoApproaches = true;
    };
    std::shared_ptr<QRVConductor> previousConductor;
    QRVLivePerformanceDelegate* previousDelegate = nullptr;
    StatusValues previousStatus;
    bool previousAddMissingNotes = true;
    qint64 previousGrooveIndex = 0;
    std::optional<SharedVoicingsMasterScope> voicings;
};

} // namespace playbacktest
