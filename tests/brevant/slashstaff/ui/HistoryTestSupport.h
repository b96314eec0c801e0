// The history panel on its own (shown offscreen in a plain window), with the
// playback tests' engine, and chords touched as the map touches them: the
// map function's current pair voiced by the voicing player for the current
// key, inversion and pedal.
#pragma once
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/leadsheet/QRVStaffViewWithFunctions.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVSimpleFunction.h"
#include "Brevant/map/QRVSimpleFunctionWithInversion.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/slashstaff/ui/QRVHistoryStaffViewController.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVNotaStaff.h"
#include "Chordwell/notation/QRVPureNote.h"
#include "Chordwell/notation/QRVPureNotesList.h"
#include "Chordwell/pitch/QRVKeySignature.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/graphics/ShapeLayer.h"

#include "brevant/playback/PlaybackTestSupport.h"
#include "brevant/shell/ui/ShellTestSupport.h"

#include <memory>

namespace historytest {

// Map functions of the shipped map in C major.
enum MapChord : qint64 {
    Cmaj7 = 0,
    Dm7 = 1,
    G7 = 3,
    Cm7 = 5,
    Am7 = 13,
    Db7 = 15,
    D7 = 25,
};

// What the map hands the chord player for a touched function.
struct Touch {
    QRVEnhanceVoicingInfo voicing;
    QString scaleName;
    std::shared_ptr<QRVSimpleFunctionWithInversion> played;
};

inline Touch touch(qint64 mapFunction, qint64 inversion = 0, qint64 pedalPitchClass = 0)
{
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    gms->curInversion = inversion;
    gms->curPedalMidi = pedalPitchClass;
    const auto f = QRVMapaDataMaster::sharedMapaDataMaster()->simpleFunction(mapFunction);
    const auto pair = f->currentPair();
    const qint64 root = f->chordRootMidiMod12(gms->rootMod12());
    const qint64 bass = f->bassMidiMod12(gms->rootMod12(), int(inversion), int(pedalPitchClass));
    const QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    Touch t;
    t.voicing = QRVPairVoicingsMaster::sharedPairVoicingsMaster()->pickVoicing(
        root, bass, pair.catMID, inversion, pair.name, f->currentChordSymbol(), status.transposedVoicingsMaxMidi(),
        status.transposedVoicingsMinMidi(), true);
    t.scaleName = f->chordScaleName();
    t.played = std::make_shared<QRVSimpleFunctionWithInversion>(f);
    gms->curInversion = 0;
    gms->curPedalMidi = 0;
    return t;
}

class HistoryFixture : public playbacktest::PlaybackFixture {
public:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        conductor->soundEngine().stop(); // offline: the test drives time
        QRVCondutorGlobalSettings::shared().rollChordsEnabled = false;
        QRVSlashStaffViewSettigs::resetShared();
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        QRVCustomMapPairMaster::shared().loadMap("mapa1");
        auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
        gms->setRootMod12(0);
        gms->setMapIsInMinor(false);
        gms->showTensionsInChordSymbols = false;
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTempo(96);
        open();
    }
    void TearDown() override
    {
        close();
        PlaybackFixture::TearDown();
    }
    // Shows a new panel (as the main screen does when the row loads it).
    void open()
    {
        window = std::make_unique<QWidget>();
        window->resize(1200, 360);
        screen = new QRVHistoryStaffViewController(window.get());
        screen->resize(1200, 360);
        window->show();
        shelltest::drainMainQueue();
    }
    // Hides and drops the panel.
    void close()
    {
        if (window)
            window->hide();
        shelltest::drainMainQueue();
        window.reset();
        screen = nullptr;
    }
    void add(qint64 mapFunction, qint64 inversion = 0, qint64 pedal = 0)
    {
        const Touch t = touch(mapFunction, inversion, pedal);
        screen->addPlayedChordToHistory(t.voicing, t.scaleName, t.played);
    }
    QRVStaffViewWithFunctions& staff() { return *screen->staffView; }
    std::vector<QString> staffSymbols()
    {
        std::vector<QString> symbols;
        for (const auto& n : staff().notesArray)
            symbols.push_back(n->chordSymbol);
        return symbols;
    }
    // The staff note lit as sounding (-1 for none).
    int litNote()
    {
        for (size_t i = 0; i < staff().notesArray.size(); ++i)
            if (staff().notesArray[i]->reportInt == 0)
                return int(i);
        return -1;
    }
    double tempo() const { return QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().tempo(); }

    std::unique_ptr<QWidget> window;
    QRVHistoryStaffViewController* screen = nullptr;
};

} // namespace historytest
