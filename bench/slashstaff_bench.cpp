// Costs of the lead sheet's staff model: laying out the 16 systems of a
// 64-bar song (goal under 20 ms), the template store's start-up (resource
// read, files written and read again: goal under 10 ms, part of launch) and
// applying a template.
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/core/QRVFontGlyphs.h"
#include "ProgramBench.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 16 systems of 4 bars; a chord on every first beat and on the third beat of
// every other bar.
std::vector<std::unique_ptr<QRVSlashStaffView>> song()
{
    std::vector<std::unique_ptr<QRVSlashStaffView>> systems;
    for (int s = 0; s < 16; ++s) {
        auto view = std::make_unique<QRVSlashStaffView>(4, QRectF(0, 0, 1000, 180));
        for (const auto& bar : view->barArray)
            for (const auto& note : bar->slashNotesArray)
                if (note->indexInBar == 0 || (bar->indexInStaff % 2 == 1 && note->indexInBar == 2)) {
                    auto f = std::make_shared<QRVStoredFunction>(nullptr, 0, 65, 2, 0, 0, false, false, 960, 0);
                    f->chordSymbol = QStringLiteral("D-7b5");
                    f->funcionalChordSymbol = QStringLiteral("ii.7/vi");
                    f->scaleName = QStringLiteral("Locrian");
                    note->functionWI = f;
                }
        systems.push_back(std::move(view));
    }
    return systems;
}

void BM_LayOutSixteenSystems(benchmark::State& state)
{
    auto systems = song();
    for (auto _ : state) {
        for (const auto& view : systems)
            view->layoutStaff(true);
        benchmark::ClobberMemory();
    }
    state.counters["bars"] = 64;
}
BENCHMARK(BM_LayOutSixteenSystems)->Unit(benchmark::kMillisecond);

void BM_TemplateStoreStartUp(benchmark::State& state)
{
    for (auto _ : state) {
        QRVStaffPreferencesTemplates::resetShared();
        auto& store = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
        benchmark::DoNotOptimize(store.list.size());
    }
}
BENCHMARK(BM_TemplateStoreStartUp)->Unit(benchmark::kMillisecond);

void BM_ApplyTemplate(benchmark::State& state)
{
    auto& store = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    qint64 index = 0;
    for (auto _ : state) {
        store.selectTemplate(index);
        index = (index + 1) % qint64(store.list.size());
    }
}
BENCHMARK(BM_ApplyTemplate)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return programbench::runProgramBenchmarks<QGuiApplication>(argc, argv, true, QRVFontGlyphs::install);
}
