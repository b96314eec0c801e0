// Costs of the instrument panels: reading the guitar chord catalogue and
// building the table of shapes per chord-scale pair (the main screen does
// both when it loads; goal under 10 ms together), and a chord touched on the
// map reaching the three panels of the panels menu (guitar, voicings and
// scales keyboards; goal under 4 ms).
#include "Brevant/instruments/ui/QRVChordKeyboardViewController.h"
#include "Brevant/instruments/QRVGuitarChordsMaster.h"
#include "Brevant/instruments/ui/QRVGuitarPanelViewController.h"
#include "Brevant/instruments/QRVPairsGuitarChordsMaster.h"
#include "Brevant/instruments/ui/QRVScaleKayboardViewController.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "ProgramBench.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

static QByteArray catalogueBytes()
{
    QFile file(QRVData::sharedQRVData()
                   .bundleURL(QStringLiteral("guitarChords"), QStringLiteral("xml"), false)
                   .value_or(QString()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

static void BM_GuitarShapesReadAndPairsTable(benchmark::State& state)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    const QByteArray bytes = catalogueBytes();
    qint64 withShapes = 0;
    for (auto _ : state) {
        const QRVGuitarChordsMaster catalogue(bytes);
        QRVPairsGuitarChordsMaster table(catalogue);
        table.buildPairsGuitarChords();
        withShapes = table.pairsWithShapes();
        benchmark::DoNotOptimize(withShapes);
    }
    state.counters["pairs with shapes"] = double(withShapes);
}
BENCHMARK(BM_GuitarShapesReadAndPairsTable)->Unit(benchmark::kMillisecond);

static void BM_MapChordReachesThreePanels(benchmark::State& state)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVPairsGuitarChordsMaster::sharedPairsGuitarChordsMaster().buildPairsGuitarChords();
    QRVGuitarPanelViewController guitar;
    QRVChordKeyboardViewController chords;
    QRVScaleKayboardViewController scales;
    for (plat::Screen* panel : {static_cast<plat::Screen*>(&guitar), static_cast<plat::Screen*>(&chords),
                                static_cast<plat::Screen*>(&scales)}) {
        panel->resize(700, 250);
        panel->loadViewIfNeeded();
    }
    const auto& pairs = QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs;
    qint64 step = 0;
    for (auto _ : state) {
        // Round the pairs and the circle of fifths, as a user touching chords.
        const QRVStoredStructureChordPair& pair = pairs[size_t(step % qint64(pairs.size()))];
        const qint64 root = (step * 7) % 12;
        ++step;
        QRVEnhanceVoicingInfo voicing;
        voicing.pairCatID = pair.catMID;
        voicing.rootMidiMod12 = root;
        voicing.midis = {quint8(36 + root), quint8(52 + root), quint8(59 + root), quint8(62 + root)};
        const std::vector<QRVKeyboardMidiNote> scale = pair.keyboardMidiNotesInScale(root, 0);
        chords.showPlayedChord(voicing, pair.name);
        guitar.showPlayedChord(voicing, pair.name);
        scales.showPlayedScale(scale, pair.name);
        benchmark::DoNotOptimize(guitar.curChordData);
    }
}
BENCHMARK(BM_MapChordReachesThreePanels)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return programbench::runProgramBenchmarks<QApplication>(argc, argv, true);
}
