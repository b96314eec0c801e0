// The shell's shared objects as a new process of the program has them.
//
// Run whole, one test process launches the program many times, and the shared
// objects outlive each launch: the screen manager (with the screens it made
// and the version it last saw), the help tips shown, the slash-staff settings
// (edit mode, the current song), the music and playback settings, the split,
// the staff templates, the song catalogue, the global rhythm and the map
// style. A test that launches the program, or drives one of these objects,
// holds a FreshProgramState (as a member, or as a base class listed before the
// fixture's own base): it starts from them as a fresh process reads them from
// the (fresh) storage root, and leaves them so again for the next test. A song
// left playing is stopped (it would go on drawing random values on the
// engine's thread while the next test seeds and draws), and the song editor's
// copy for DON'T SAVE of an earlier edit is dropped (a song of the same id
// edited now would get that copy back).
#pragma once
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/shell/QRVGmsExtension.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/ui/QRVMasterProgressionEditor.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QEvent>

namespace shelltest {

class FreshProgramState {
public:
    FreshProgramState() { reset(); }
    ~FreshProgramState()
    {
        // What the test stored goes with it: the next reader starts from an
        // empty storage, as at the start of the test.
        plat::Dispatch::waitForBackgroundWork();
        plat::UserDefaults::standard().removePersistentDomain();
        reset();
    }
    FreshProgramState(const FreshProgramState&) = delete;
    FreshProgramState& operator=(const FreshProgramState&) = delete;

    // Drops the screen manager: the screens it made that no window holds go
    // with it, and the next launch makes a new manager (which has seen no
    // version yet).
    static void dropScreenManager()
    {
        QRVMasterControllerManager::shared().reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    static void reset()
    {
        // Work the last test left on the queues lands before anything is
        // replaced (a catalogue rebuild hands its list over on the main queue).
        plat::Dispatch::waitForBackgroundWork();
        QCoreApplication::sendPostedEvents();
        if (const auto& conductor = QRVPlayAlongMaster::shared()->conductor)
            conductor->stop();
        dropScreenManager();
        QRVProgressions::sharedProgressions().loadedProgression.reset();
        QRVMasterProgressionEditor& editor = QRVMasterProgressionEditor::sharedMasterProgressionEditor();
        if (editor.savedCopy())
            editor.discardChanges();
        QRVHelpTipsMaster::sharedHelpTipsMaster() = QRVHelpTipsMaster();
        QRVGmsExtension::shared().splitTopPercentageHeight = QRVGmsExtension().splitTopPercentageHeight;
        QRVGlobalMusicSettings::resetShared();
        QRVCondutorGlobalSettings::resetShared();
        QRVSlashStaffViewSettigs::resetShared();
        QRVStaffPreferencesTemplates::resetShared();
        // The catalogue stays the one object the song editor holds: it reads
        // the storage root again.
        QRVProgressionsCatalogue& catalogue = QRVProgressionsCatalogue::sharedProgressionsCatalogue();
        catalogue.delegate.reset();
        catalogue.songsList.clear();
        catalogue.readCatalogue();
        QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
        // The status keeps its tables; the map style and the voicing
        // preferences are read again.
        QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
        const QRVStatusMaster initial;
        status.curMapaInt = initial.curMapaInt;
        status.curAnalyzerMapaInt = initial.curAnalyzerMapaInt;
        status.prioritizeSameVoicing = initial.prioritizeSameVoicing;
        status.bassUsesChromaticeApproaches = initial.bassUsesChromaticeApproaches;
        status.playerUsesChromaticeApproaches = initial.playerUsesChromaticeApproaches;
        status.nonTransposedVoicingsMaxMidi = initial.nonTransposedVoicingsMaxMidi;
        status.nonTransposedVoicingsMinMidi = initial.nonTransposedVoicingsMinMidi;
        status.lastSimpleFunctionIndexRightClickedOnMap = initial.lastSimpleFunctionIndexRightClickedOnMap;
        status.lastFunctionIndexPlayed = initial.lastFunctionIndexPlayed;
    }
};

} // namespace shelltest
