// The start of the program's benchmark executables: a storage root of their
// own (a run reads and writes no one's settings), no audio device, the
// registrations, then the benchmarks named on the command line.
#pragma once

#include "Brevant/playback/QRVConductor.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Platform/audio/InProcessMidiBackEnd.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace programbench {

// Points the program's storage at `storage` and turns sound output off;
// windowed runs draw offscreen unless a platform is named. `storage` lives as
// long as the run.
inline void isolate(const QTemporaryDir& storage, bool windowed)
{
    qputenv("BREVANT_HOME", storage.path().toUtf8());
    if (windowed && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("BREVANT_AUDIO_DRIVER", "none");
}

// A shared conductor whose MIDI goes nowhere, for the song screens.
inline void shareSilentConductor()
{
    QRVConductor::setShared(
        std::make_shared<QRVConductor>(std::make_unique<plat::InProcessMidiBackEnd>(QStringList{})));
}

// Runs the benchmarks named on the command line.
inline int runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The whole start of a benchmark of the model: no windows, the framework's
// and the program's registrations.
inline int runModelBenchmarks(int argc, char** argv)
{
    QTemporaryDir storage;
    isolate(storage, false);
    QCoreApplication app(argc, argv);
    ChordwellRegistration::registerWithPlatform();
    BrevantRegistration::registerWithPlatform();
    return runBenchmarks(argc, argv);
}

// The whole start of a benchmark of the screens: a storage root of its own,
// offscreen windows, the registrations and a silent conductor.
template <typename Application>
int runScreenBenchmarks(int argc, char** argv)
{
    QTemporaryDir storage;
    isolate(storage, true);
    Application app(argc, argv);
    ChordwellRegistration::registerWithPlatform();
    BrevantRegistration::registerWithPlatform();
    shareSilentConductor();
    return runBenchmarks(argc, argv);
}

} // namespace programbench
