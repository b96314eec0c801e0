// The program's shared objects as a newly started process has them, for the
// tests that launch the program (or show its lead sheet) many times in one
// process. The test main gives each test a new storage root and user
// defaults; the objects below outlive a test and keep what it left: edit mode
// and the open tool bar, the screens' manager, the current song, the song
// editor's copy for DON'T SAVE, the chord-symbol style and meter, staff
// templates, and the catalogue read from an earlier storage root.
//
// Made a base class listed before the fixture's own base, it brings that
// state back to a fresh start when the test begins and again once the
// fixture's program (its window and screens) is gone.
#pragma once
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Brevant/songs/ui/QRVMasterProgressionEditor.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Dispatch.h"

namespace programstate {

inline void startAfresh()
{
    // Work an earlier test queued must not land in this state afterwards.
    plat::Dispatch::waitForBackgroundWork();
    // A song a test left playing goes on drawing random values (voicings,
    // grooves) on the engine's thread while the next test seeds and draws.
    if (auto& conductor = QRVPlayAlongMaster::shared()->conductor) {
        conductor->stop();
        conductor.reset();
    }
    QRVMasterControllerManager::shared().reset();
    QRVProgressions::sharedProgressions().loadedProgression.reset();
    // The copy DON'T SAVE goes back to belongs to the edit of an earlier
    // run: a song of the same id edited now would get that copy back.
    QRVMasterProgressionEditor& editor = QRVMasterProgressionEditor::sharedMasterProgressionEditor();
    if (editor.savedCopy())
        editor.discardChanges();
    QRVSlashStaffViewSettigs::resetShared();
    QRVStaffPreferencesTemplates::resetShared();
    // Opening a song sets the chord-symbol style of its map (jazz or not).
    QRVGlobalMusicSettings::resetShared();
    QRVCondutorGlobalSettings::resetShared();
    QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
    // Read again in place: the song objects keep the catalogue they were
    // made with, so it is not replaced.
    QRVProgressionsCatalogue::sharedProgressionsCatalogue().readCatalogue();
}

class FreshProgramState {
protected:
    FreshProgramState() { startAfresh(); }
    ~FreshProgramState() { startAfresh(); }
    FreshProgramState(const FreshProgramState&) = delete;
    FreshProgramState& operator=(const FreshProgramState&) = delete;
};

} // namespace programstate
