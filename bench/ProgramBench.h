// The start of the program's benchmark executables: a storage root of their
// own (a run reads and writes no one's settings), no audio device, the
// registrations, then the benchmarks named on the command line.
#pragma once

#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Chordwell/core/QRVFontGlyphs.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/audio/InProcessMidiBackEnd.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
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

// A song file of 16 systems of 4 bars, two chords a bar: ii V I vi over and
// over; `betweenRepeats` puts the whole song between repeat signs.
inline QByteArray sixtyFourBarSong(const QString& id, bool betweenRepeats)
{
    QString text = QStringLiteral("<p>\n<h>") + id +
        QStringLiteral(",1,mapa1,Bench,Sixty-Four Bars,0,0,120,0,0,0,0,0,,,0,0,d,d,0,0,</h>\n<f>\n");
    for (int bar = 0; bar < 64; ++bar)
        text += QStringLiteral("<b>0,%1,%2,0,0,0,0,0,0,%3,%4,-1,0</b>\n")
                    .arg(betweenRepeats && bar == 0 ? 1 : 0)
                    .arg(betweenRepeats && bar == 63 ? 1 : 0)
                    .arg(bar == 63 ? 1 : 0)
                    .arg(bar % 4 == 3 ? 1 : 0);
    text += QStringLiteral("</f>\n<c>\n");
    const char* chords[] = {"1,2,69", "3,1,77", "0,0,65", "13,3,69"};
    for (int i = 0; i < 128; ++i)
        text += QStringLiteral("<w>%1,-1,,,2,0,0,1920,0,%2,0</w>\n").arg(QLatin1String(chords[i % 4])).arg(i * 2);
    text += QStringLiteral("</c>\n<pf>0,1,1,0,-1,-1,,0,-1,3,-1.00,-1.00,-1.00,-1.00,-1.00,-1,-1,-1,-1,</pf>\n</p>\n");
    return text.toUtf8();
}

// Runs the benchmarks named on the command line.
inline int runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// What the song screens read before their first song: the notation glyphs,
// the notes catalogue, map 1's pairs and four beats a bar.
inline void loadSongScreenResources()
{
    QRVFontGlyphs::install();
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVCustomMapPairMaster::shared().loadMap("mapa1");
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
}

// The whole start of a benchmark: a storage root of its own, no sound
// (offscreen windows when `windowed`), the application, the framework's and
// the program's registrations, then `prepare` and the benchmarks.
template <typename Application>
int runProgramBenchmarks(int argc, char** argv, bool windowed, const std::function<void()>& prepare = {})
{
    QTemporaryDir storage;
    isolate(storage, windowed);
    Application app(argc, argv);
    ChordwellRegistration::registerWithPlatform();
    BrevantRegistration::registerWithPlatform();
    if (prepare)
        prepare();
    return runBenchmarks(argc, argv);
}

// The start of a benchmark of the model: no windows.
inline int runModelBenchmarks(int argc, char** argv, const std::function<void()>& prepare = {})
{
    return runProgramBenchmarks<QCoreApplication>(argc, argv, false, prepare);
}

// The start of a benchmark of the screens: offscreen windows and a silent
// conductor before `prepare`.
template <typename Application>
int runScreenBenchmarks(int argc, char** argv, const std::function<void()>& prepare = {})
{
    return runProgramBenchmarks<Application>(argc, argv, true, [&prepare] {
        shareSilentConductor();
        if (prepare)
            prepare();
    });
}

} // namespace programbench
