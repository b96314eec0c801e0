// Costs of the grooves: loading the three groove lists (every groove MIDI
// file read and cut once) and laying the grooves over a 32-bar song (groove
// forms, the bass line fitted to every chord, the piano hits voiced).
#include "ProgramBench.h"

#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/playback/QRVChordNote.h"
#include "Brevant/playback/QRVGrooveBeatsFwisFormMap.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVProgressionChordMidiPlayer.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <cmath>

static void BM_LoadGrooveLists(benchmark::State& state)
{
    const auto& data = QRVData::sharedQRVData();
    // The three list paths are resolved once; each iteration then builds all three groove lists
    // from their files.
    const QString piano = *data.bundleURL("pianosplits", "xml", false);
    const QString bass = *data.bundleURL("basssplits", "xml", false);
    const QString drums = *data.bundleURL("drumssplits", "xml", false);
    for (auto _ : state) {
        QRVPianoGrooves p(piano);
        QRVBassGrooves b(bass);
        QRVDrumsGrooves d(drums);
        benchmark::DoNotOptimize(d.allgrooves.data());
    }
}
BENCHMARK(BM_LoadGrooveLists)->Unit(benchmark::kMillisecond);

static void BM_Build32BarSong(benchmark::State& state)
{
    // The shared catalogue, map data and pair map are loaded before the loop, so their start-up
    // stays out of the timing.
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    auto map = QRVMapaDataMaster::sharedMapaDataMaster();
    QRVCustomMapPairMaster::shared().loadMap("mapa1");
    std::vector<std::shared_ptr<QRVStoredFunction>> chords;
    // Chords cycle through these degrees, so chord i takes degrees[i % 4] and sits at position 4 *
    // i: chord 5 takes "6" at position 20.
    const char* degrees[] = {"1", "6", "2", "5"};
    for (int i = 0; i < 32; ++i) {
        auto f = std::make_shared<QRVStoredFunction>(map->simpleFunction(0), 0, 65,
                                                     KStoredMaster::degreesIndexDict().value(degrees[i % 4]), 0, 0,
                                                     false, false, 3840, 4 * i);
        f->refreshDerivedValues(0, 0, false, false, false, false, false);
        chords.push_back(f);
    }
    auto& master = QRVGroovesMaster::sharedGroovesMaster();
    const std::vector<std::pair<qint64, qint64>> plan{{2, 0}, {15, 1}, {1, 2}, {15, 4}, {1, 5}, {1, 7}};
    for (auto _ : state) {
        std::size_t notes = 0;
        for (const auto& groove : {master.curDrumsGroove(), master.curBassGroove(), master.curPianoGroove()}) {
            // Sections are cleared on each iteration so they do not pile up; the plan's bar counts
            // (2+15+1+15+1+1) give every groove a 35-bar form.
            groove->grooveForm->formSections.clear();
            for (const auto& [bars, type] : plan)
                groove->grooveForm->formSections.push_back(groove->formSection(type, bars, 0));
        }
        notes += master.curDrumsGroove()->grooveForm->allFormNotes().size();
        for (bool isBass : {true, false}) {
            QRVGrooveBeatsFwisFormMap beatMap;
            for (std::size_t i = 0; i < chords.size(); ++i)
                beatMap.beatFwiInArray.push_back(std::make_shared<QRVGrooveBeatFWIMap>(chords[i], 8 + 4 * qint64(i)));
            const auto groove = isBass ? master.curBassGroove() : master.curPianoGroove();
            for (const auto& n : groove->grooveForm->formNotes()) {
                // The note's beat is rounded to its chord entry. A bass note at 11.95 gives
                // floor(12.05) = 12 and (12 - 8) / 4 = 1, which is chord 1. Piano adds 0.52, so a
                // hit at 11.5 gives floor(12.12) = 12 and also lands on chord 1. Entries past the
                // last chord are dropped.
                const qint64 entry = (qint64(std::floor(n->position.beats + 0.1 + (isBass ? 0.0 : 0.52))) - 8) / 4;
                if (entry >= 0 && entry < qint64(chords.size()))
                    beatMap.beatFwiInArray[std::size_t(entry)]->midiNoteDataArray.push_back(n);
            }
            // Runs only after every note has been placed in its chord entry.
            beatMap.modalizeNotes();
            if (isBass) {
                notes += beatMap.bassLineNotes(true).size();
            } else {
                // Each piano hit is voiced against its entry's chord, and the voiced notes are
                // counted.
                for (const auto& e : beatMap.beatFwiInArray)
                    for (const auto& hit : e->midiNoteDataArray)
                        notes += QRVChordNote(e->fwi, *hit).voicingNotes(1, false).size();
            }
        }
        benchmark::DoNotOptimize(notes);
    }
}
BENCHMARK(BM_Build32BarSong)->Unit(benchmark::kMillisecond);

// The whole play-along build of the first song of the preloaded book (its
// played bars counted in the label).
static void BM_PreparePlayAlongSequence(benchmark::State& state)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVMapaDataMaster::sharedMapaDataMaster();
    QRVCustomMapPairMaster::shared().loadMap("mapa1");
    QFile file(*QRVData::sharedQRVData().bundleURL("preloaded", "xml", false));
    file.open(QIODevice::ReadOnly);
    const QByteArray book = file.readAll();
    // The first song is cut from the book, from "<p>\n" through the first "</p>\n" after it. With
    // the start at 100 and the closing tag at 400, the length is 400 + 5 - 100 = 305, so the tag
    // and its newline are included.
    const int start = book.indexOf("<p>\n");
    QRVProgression song;
    song.loadFromData(book.mid(start, book.indexOf("</p>\n", start) + 5 - start));
    // The global time signature is set to the song's before the played order is computed from it;
    // the player then needs that order.
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(song.progHeader->timeSignature);
    song.form->computePlayedOrder(true, song.progHeader->timeSignature, *song.functionsList, 1);
    auto& player = QRVProgressionChordMidiPlayer::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(player.preparePlayAlongSequence(song, true, false));
    // The label gives the number of played bars in the computed order.
    state.SetLabel(std::to_string(song.form->barIndexArray.size()) + " played bars");
}
BENCHMARK(BM_PreparePlayAlongSequence)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return programbench::runModelBenchmarks(argc, argv);
}
