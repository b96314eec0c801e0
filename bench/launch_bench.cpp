// Launch of the whole program to an interactive main screen over a catalogue
// of 1,000 songs, on the offscreen platform with the sound font loaded: from
// creating the application delegate to the main screen shown with its lead
// sheet listing the current song (the launch hands over half a second after
// the catalogue is checked or rebuilt, as the controller manager does). Also the memory
// in use afterwards.
#include "ProgramBench.h"

#include "Brevant/leadsheet/ui/QRVMultiSlashStaffViewController.h"
#include "Brevant/leadsheet/ui/QRVSlashMultiStaffView.h"
#include "Brevant/map/QRVBRVColorFunctions.h"
#include "Brevant/map/QRVMapImages.h"
#include "Brevant/shell/ui/AppDelegate.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/shell/ui/QRVMasterViewController.h"
#include "Brevant/shell/ui/QRVNavigationViewController.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

constexpr int kSongs = 1000;

// 1,000 song files of 12 bars with 14 chords each, in the storage's songs
// folder.
void writeSongs()
{
    const QString chords =
        QStringLiteral("<w>0,1,77,-1,,,2,0,0,3840,0,0,0</w>\n<w>2,1,77,-1,,,2,0,0,3840,0,4,0</w>\n"
                       "<w>0,1,77,-1,,,2,0,0,3840,0,8,0</w>\n<w>0,1,77,-1,,,2,0,0,3840,0,12,0</w>\n"
                       "<w>2,1,77,-1,,,2,0,0,3840,0,16,0</w>\n<w>2,1,77,-1,,,2,0,0,3840,0,20,0</w>\n"
                       "<w>0,1,77,-1,,,2,0,0,3840,0,24,0</w>\n<w>13,3,69,-1,,,2,0,0,3840,0,28,0</w>\n"
                       "<w>1,2,69,-1,,,2,0,0,3840,0,32,0</w>\n<w>3,1,77,-1,,,2,0,0,3840,0,36,0</w>\n"
                       "<w>0,1,77,-1,,,2,0,0,1920,0,40,0</w>\n<w>13,3,69,-1,,,2,0,0,1920,0,42,0</w>\n"
                       "<w>1,2,69,-1,,,2,0,0,1920,0,44,0</w>\n<w>3,1,77,-1,,,2,0,0,1920,0,46,0</w>\n");
    QString bars;
    for (int b = 0; b < 12; ++b)
        bars += QStringLiteral("<b>0,0,0,0,0,0,0,0,0,0,0,-1,0</b>\n");
    for (int i = 0; i < kSongs; ++i) {
        const QString id = QStringLiteral("BenchSong%1").arg(i, 5, 10, QLatin1Char('0'));
        const QString text =
            QStringLiteral("<p>\n<h>%1,%2,mapa2,Composer %3,Blues No. %4,3,0,120,0,0,0,0,0,,blues,0,0,"
                           "01-Jan-2026,01-Jan-2026,0,0,</h>\n<f>\n%5</f>\n<c>\n%6</c>\n<pf></pf>\n</p>\n")
                .arg(id)
                .arg(i % 4)
                .arg(i % 37)
                .arg(i)
                .arg(bars, chords);
        const auto url =
            QRVData::sharedQRVData().urlForDataStorage(id + QStringLiteral(".xml"), QRVProgression::songsFolder());
        QFile file(*url);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }
}

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0.0;
}

// Processor seconds of the whole process (every thread) so far.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// cpu_ms: the processor time the launch takes in every thread, the measure
// that holds on a loaded machine (the hand-over's half second is a wait and
// costs none); wall_beyond_handover_ms: the elapsed time less the hand-over.
void BM_LaunchToMainScreen(benchmark::State& state)
{
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        AppDelegate delegate;
        plat::Application app(&delegate);
        app.finishLaunching();
        QRVMasterViewController* main = nullptr;
        // The loop sleeps between events (a tick every 10 ms wakes it), so
        // that its own waiting costs no processor time.
        QTimer tick;
        tick.start(10);
        while (clock.elapsed() < 20000) {
            plat::Dispatch::waitForBackgroundWork();
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            auto* navigation = qobject_cast<QRVNavigationViewController*>(app.window()->rootScreen());
            main = navigation ? qobject_cast<QRVMasterViewController*>(navigation->rootScreen()) : nullptr;
            auto* sheet = qobject_cast<QRVMultiSlashStaffViewController*>(
                QRVMasterControllerManager::sharedManager().realMultiStaffController.data());
            if (main && main->appearanceState() == plat::Screen::AppearanceState::Appeared && sheet &&
                sheet->multiStaffView && !sheet->multiStaffView->notesArray.empty())
                break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["cpu_ms"] = 1000.0 * (processCpuSeconds() - cpu0);
        state.counters["wall_beyond_handover_ms"] = double(clock.nsecsElapsed()) / 1e6 - 500.0;
        state.counters["handover_ms"] = 500;
        state.counters["rss_MB"] = residentMegabytes();
        state.counters["reached_main"] = main ? 1 : 0;
        app.terminate();
    }
}
BENCHMARK(BM_LaunchToMainScreen)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir storage;
    programbench::isolate(storage, true);
    QApplication app(argc, argv);
    BrevantRegistration::registerWithPlatform();
    programbench::shareSilentConductor();
    writeSongs();
    // The catalogue the run before left, rebuilt from the songs (the
    // launch reads it and finds the songs unchanged), and the map pictures of
    // the default colour theme it decoded. With LAUNCH_BENCH_NO_CATALOGUE set
    // there are none, as at the first start after songs were copied in by
    // hand: the launch rebuilds the catalogue from the 1,000 songs and
    // decodes its pictures.
    if (qEnvironmentVariableIsEmpty("LAUNCH_BENCH_NO_CATALOGUE")) {
        QRVProgressionsCatalogue previousRun;
        previousRun.rebuildCatalogue(false);
        const auto [major, minor] = backgroundImageNames(1);
        for (const QString& name : major + minor)
            QRVMapImages::pictureFromFile(name);
    }
    // A version seen before and the preloaded book imported already: the
    // launch checks the book and the catalogue and opens the main screen.
    plat::UserDefaults::standard().setString(QStringLiteral("lastInstalledVersion"),
                                             plat::Bundle::applicationVersion());
    plat::UserDefaults::standard().setInteger(QStringLiteral("preloadedBookVersion"), 1000000);
    return programbench::runBenchmarks(argc, argv);
}
