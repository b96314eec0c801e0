// A playback fixture for book songs opened as the program plays them: the
// rhythm settings start fresh, the sound engine is stopped (the tests render
// offline), and what opening a song changes (map, players, approaches,
// groove, meter, tempo) is put back afterwards.
#pragma once
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"

#include "PlaybackTestSupport.h"
#include "SongRender.h"

#include <memory>

class BookSongFixture : public playbacktest::PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        conductor->soundEngine().stop();
        guard = std::make_unique<songrender::ProgramStyleGuard>();
    }
    void TearDown() override
    {
        guard.reset();
        // The songs' meters and tempi go too.
        QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
        PlaybackFixture::TearDown();
    }
    std::unique_ptr<songrender::ProgramStyleGuard> guard;
};
