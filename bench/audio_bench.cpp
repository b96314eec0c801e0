// Real-time delivery of sequenced events and offline render speed of the
// audio layer, and book songs rendered offline as the program plays them:
// per-track loudness, peak, the bass's lowest fundamental and the render's
// processor time against the fluidsynth command's offline render of each
// song's MIDI export.
// Run by hand: build/bin/audio_bench
#include "ProgramBench.h"
#include "brevant/playback/SongRender.h"
#include "common/AudioMeasures.h"

#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/playback/QRVExportLoudness.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/audio/InProcessMidiBackEnd.h"
#include "Platform/audio/MidiIO.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/audio/MixerNode.h"
#include "Platform/audio/PeakLimiter.h"
#include "Platform/audio/ReverbNode.h"
#include "Platform/audio/SamplerInstrument.h"
#include "Platform/audio/SoundEngine.h"
#include "Platform/audio/StandardMidiFile.h"
#include "Platform/audio/WetDryBlend.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

class ArrivalListener : public plat::MidiListener {
public:
    void receivedMIDINoteOn(quint8, quint8 velocity, quint8, quint32, double) override
    {
        if (velocity == 0)
            return;
        std::lock_guard lock(mutex);
        arrivals.push_back(Clock::now());
    }
    void receivedMIDINoteOff(quint8, quint8, quint8, quint32, double) override { }
    std::mutex mutex;
    std::vector<Clock::time_point> arrivals;
};

// 500 notes at 120 bpm (sixteenth notes: 62.5 s) through the paced silent
// output to the virtual input's listener. Jitter: each arrival's distance
// from its ideal time on a grid anchored at the mean latency.
void sequencedEventJitter(benchmark::State& state)
{
    qputenv("BREVANT_AUDIO_DRIVER", "none");
    constexpr int noteCount = 500;
    constexpr double spacingBeats = 0.25;
    for (auto _ : state) {
        plat::SoundEngine engine;
        plat::MidiIO io(std::make_unique<plat::InProcessMidiBackEnd>());
        io.createVirtualInputPort();
        auto listener = std::make_shared<ArrivalListener>();
        io.addListener(listener);
        plat::MidiSequencer sequencer(&engine);
        auto track = sequencer.newTrack("Piano");
        track->setMidiOutput(plat::MidiEndpoint::virtualInput(&io));
        for (int i = 0; i < noteCount; ++i)
            track->add(60, 100, plat::MusicDuration(i * spacingBeats), plat::MusicDuration(0.1), 1);
        sequencer.setTempo(120);
        engine.start();
        const auto start = Clock::now();
        sequencer.play();
        const double total = noteCount * spacingBeats * 0.5;
        std::this_thread::sleep_for(std::chrono::duration<double>(total + 0.5));
        sequencer.stop();
        engine.stop();
        std::vector<double> offsets;
        {
            std::lock_guard lock(listener->mutex);
            for (std::size_t i = 0; i < listener->arrivals.size(); ++i) {
                const double actual = std::chrono::duration<double, std::milli>(listener->arrivals[i] - start).count();
                offsets.push_back(actual - double(i) * spacingBeats * 500.0);
            }
        }
        double mean = 0.0;
        for (double o : offsets)
            mean += o;
        mean /= std::max<std::size_t>(1, offsets.size());
        double meanDeviation = 0.0, maxDeviation = 0.0;
        for (double o : offsets) {
            meanDeviation += std::abs(o - mean);
            maxDeviation = std::max(maxDeviation, std::abs(o - mean));
        }
        meanDeviation /= std::max<std::size_t>(1, offsets.size());
        state.counters["notes"] = double(offsets.size());
        state.counters["latency_ms"] = mean;
        state.counters["jitter_mean_ms"] = meanDeviation;
        state.counters["jitter_max_ms"] = maxDeviation;
    }
}
BENCHMARK(sequencedEventJitter)->Iterations(1)->Unit(benchmark::kSecond);

// Ten seconds of a four-voice chord a beat with bass and drums, through the
// engine's graph with its reverb, rendered offline.
void offlineRenderSpeed(benchmark::State& state)
{
    constexpr double seconds = 10.0;
    double renderSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        plat::SoundEngine engine;
        auto piano = std::make_shared<plat::SamplerInstrument>(engine.sampleRate());
        auto bass = std::make_shared<plat::SamplerInstrument>(engine.sampleRate());
        auto drums = std::make_shared<plat::SamplerInstrument>(engine.sampleRate());
        drums->setPercussionChannel(9, true);
        piano->loadSoundFont(BREVANT_GM_BANK, 0, 0);
        bass->loadSoundFont(BREVANT_GM_BANK, 33, 0);
        drums->loadSoundFont(BREVANT_GM_BANK, 0, 128);
        auto mixer = std::make_shared<plat::MixerNode>(std::vector<std::shared_ptr<plat::AudioNode>>{piano, drums});
        auto reverb = std::make_shared<plat::ReverbNode>(mixer, 0.5);
        auto blend = std::make_shared<plat::WetDryBlend>(mixer, reverb, 0.3);
        engine.setOutput(std::make_shared<plat::MixerNode>(std::vector<std::shared_ptr<plat::AudioNode>>{blend, bass}));
        plat::MidiSequencer sequencer(&engine);
        auto chords = sequencer.newTrack("Piano");
        auto low = sequencer.newTrack("Bass");
        auto kit = sequencer.newTrack("Drums");
        chords->setMidiOutput(plat::MidiEndpoint::sampler(piano, "Chords"));
        low->setMidiOutput(plat::MidiEndpoint::sampler(bass, "Bass"));
        kit->setMidiOutput(plat::MidiEndpoint::sampler(drums, "Drums"));
        for (int beat = 0; beat < 20; ++beat) {
            for (int n : {60, 64, 67, 71})
                chords->add(quint8(n), 80, plat::MusicDuration(beat), plat::MusicDuration(0.9), 1);
            low->add(36, 90, plat::MusicDuration(beat), plat::MusicDuration(0.9), 2);
            kit->add(beat % 2 ? 38 : 36, 100, plat::MusicDuration(beat), plat::MusicDuration(0.2), 9);
        }
        sequencer.setTempo(120);
        sequencer.play();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(engine.renderOffline(int(seconds * engine.sampleRate())));
        renderSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    state.counters["x_real_time"] = seconds * double(state.iterations()) / renderSeconds;
}
BENCHMARK(offlineRenderSpeed)->Unit(benchmark::kMillisecond);

// Seconds of stereo 16-bit audio in a WAV file at that rate.
double wavSeconds(const QString& path, double rate)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0.0;
    const QByteArray bytes = file.readAll();
    const int data = bytes.indexOf("data");
    return data < 0 ? 0.0 : double(bytes.size() - data - 8) / 4.0 / rate;
}

double tempoOf()
{
    return QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().tempoInQuarters();
}

// The groove the current song plays and the tempo variant its tempo takes:
// "Name" or "Name, brushes".
QString playedGroove()
{
    const auto groove = QRVGroovesMaster::sharedGroovesMaster().curDrumsGroove();
    if (!groove)
        return QStringLiteral("no groove");
    const qint64 tempo = qint64(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().tempoInQuarters());
    for (const auto& variant : groove->parts)
        if (variant.tempoRange.minTempo <= tempo && tempo <= variant.tempoRange.maxTempo)
            return groove->name + (variant.usesBrushes ? QStringLiteral(", brushes") : QString());
    return groove->name;
}

// Processor seconds this process (or, for children, its finished child
// processes) has used so far.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Processor seconds the fluidsynth command takes to render the MIDI file with
// the bank into the WAV file at that rate (reverb on, chorus off); -1 when it
// fails.
double fluidsynthCpu(const QString& bank, const QString& midi, const QString& wav, double rate)
{
    QProcess fluidsynth;
    const double before = cpuSeconds(RUSAGE_CHILDREN);
    fluidsynth.start("fluidsynth", {"-ni", "-q", "-R", "1", "-C", "0", "-r", QString::number(rate), "-O", "s16", "-T",
                                    "wav", "-F", wav, bank, midi});
    if (!fluidsynth.waitForFinished(300000) || fluidsynth.exitCode() != 0)
        return -1.0;
    return cpuSeconds(RUSAGE_CHILDREN) - before;
}

// A fresh engine whose MIDI goes nowhere, made the shared one, with the
// engine settings of a first start (a kit an earlier song switched to, the
// brushes, is stored in them and would be loaded again).
std::shared_ptr<QRVConductor> freshConductor()
{
    QRVCondutorGlobalSettings::resetShared();
    auto conductor = std::make_shared<QRVConductor>(std::make_unique<plat::InProcessMidiBackEnd>(QStringList{}));
    QRVConductor::setShared(conductor);
    conductor->soundEngine().stop();
    return conductor;
}

// The book song opened as the program plays it and rendered on the engine;
// false (the benchmark told why) when it cannot be.
bool openAndRender(benchmark::State& state, QRVConductor& conductor, QRVProgression& song, const QByteArray& text,
                   songrender::SongAudio& audio)
{
    if (!songrender::openAsTheProgramPlaysIt(song, text)) {
        state.SkipWithError("a book song cannot be opened");
        return false;
    }
    if (!songrender::renderSong(conductor, song, audio, true)) {
        state.SkipWithError("a song builds no sequence");
        return false;
    }
    return true;
}

// Book songs, each opened as the program opens and plays it (its own map,
// that map's voicing player, its groove and performance settings) and
// rendered offline at the default mixer settings: the trio and each track
// alone. Then the render speed, in processor seconds per second of audio,
// of ours and of the fluidsynth command on the song's export, in one run.
void bookSongOfflineRender(benchmark::State& state)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVMapaDataMaster::sharedMapaDataMaster();
    const QStringList ids{QStringLiteral("BluesInFBrevant00001"), QStringLiteral("WaltzForTeaBrevant01"),
                          QStringLiteral("ChoraleOldHundredth1"), QStringLiteral("ABACOriginalBrevant1"),
                          QStringLiteral("BossaBrevantOriginal")};
    for (auto _ : state) {
        double ourCpu = 0.0, ourAudio = 0.0, theirCpu = 0.0, theirAudio = 0.0;
        for (const QString& id : ids) {
            auto conductor = freshConductor();
            QRVProgression song;
            songrender::SongAudio audio;
            if (!openAndRender(state, *conductor, song, songrender::bookSong(id), audio))
                return;
            const auto bassNotes = conductor->bassTrack->getMIDINoteData();
            // The render alone, timed: the sequence as built, played from its
            // start, a period of 4,096 frames at a time, as a device pulls it
            // and as the command writes its file: neither figure holds the
            // cost of keeping the whole song in memory.
            auto& engine = conductor->soundEngine();
            const double rate = engine.sampleRate();
            const double seconds = double(audio.mix.size()) / 2.0 / rate;
            auto master = std::make_shared<QRVPlayAlongMaster>();
            master->play(false);
            const double c0 = cpuSeconds(RUSAGE_SELF);
            constexpr int period = 4096;
            for (int done = 0, frames = int(audio.mix.size() / 2); done < frames; done += period)
                benchmark::DoNotOptimize(engine.renderOffline(std::min(period, frames - done)));
            const double ours = cpuSeconds(RUSAGE_SELF) - c0;
            conductor->stop();

            // The bass's lowest held note, as it sounds, read within half an
            // octave of its own pitch (a louder second harmonic is not it).
            const double tempo = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().tempoInQuarters();
            int lowestNote = 128;
            double lowestAt = 0.0;
            for (const auto& n : bassNotes)
                if (n.noteNumber < lowestNote && n.duration.beats * 60.0 / tempo > 0.35) {
                    lowestNote = n.noteNumber;
                    lowestAt = n.position.beats * 60.0 / tempo;
                }
            double lowestHz = 0.0;
            const double expectedHz = 440.0 * std::pow(2.0, (lowestNote - 12 - 69) / 12.0);
            if (lowestNote < 128)
                lowestHz = audiomeasure::fundamentalHz(audio.bass, rate, std::size_t((lowestAt + 0.08) * rate),
                                                       std::size_t((lowestAt + 0.35) * rate), expectedHz / 1.41,
                                                       expectedHz * 1.41);

            // The fluidsynth command's own offline render of the export, timed
            // like ours: its start-up (reading the bank, making the synth),
            // measured on a file without notes, is taken off, and it renders
            // at our rate with its reverb on and its chorus off, as ours.
            double theirs = 0.0, fluidSeconds = 0.0;
            QTemporaryDir folder;
            const auto bank = QRVData::sharedQRVData().bundleURL("pianos", "sf2", false);
            if (bank && conductor->exportMidiFile(song.progHeader->timeSignature == 2, "bench-" + id)) {
                const QString wav = folder.filePath("fluidsynth.wav");
                const QString empty = folder.filePath("empty.mid");
                plat::StandardMidiFile::Contents none;
                none.tempo = tempoOf();
                none.tracks.push_back({QStringLiteral("empty"), {}, {}});
                QFile emptyFile(empty);
                if (emptyFile.open(QIODevice::WriteOnly))
                    emptyFile.write(plat::StandardMidiFile::write(none));
                emptyFile.close();
                const double startUp = fluidsynthCpu(*bank, empty, folder.filePath("empty.wav"), rate);
                const double whole = fluidsynthCpu(*bank, conductor->lastExportPath, wav, rate);
                if (whole >= 0.0 && startUp >= 0.0) {
                    theirs = std::max(0.0, whole - startUp);
                    fluidSeconds = wavSeconds(wav, rate);
                }
            }
            std::printf("%s (%s), %.1f s of audio\n"
                        "  RMS: piano %.1f, bass %.1f, drums %.1f, trio %.1f dBFS; peak %.2f dBFS\n"
                        "  bass lowest note %d (sounding, %.1f Hz), fundamental %.1f Hz\n"
                        "  CPU s per s of audio: ours %.3f, fluidsynth -F %.3f\n",
                        qPrintable(song.progHeader->songName), qPrintable(song.progHeader->mapXMLName), seconds,
                        audiomeasure::wholeRmsDb(audio.piano), audiomeasure::wholeRmsDb(audio.bass),
                        audiomeasure::wholeRmsDb(audio.drums), audiomeasure::wholeRmsDb(audio.mix),
                        audiomeasure::peakDb(audio.mix), lowestNote - 12, expectedHz, lowestHz,
                        seconds > 0.0 ? ours / seconds : 0.0, fluidSeconds > 0.0 ? theirs / fluidSeconds : 0.0);
            ourCpu += ours;
            ourAudio += seconds;
            theirCpu += theirs;
            theirAudio += fluidSeconds;
            QRVConductor::setShared(nullptr);
        }
        const double ours = ourAudio > 0.0 ? ourCpu / ourAudio : 0.0;
        const double theirs = theirAudio > 0.0 ? theirCpu / theirAudio : 0.0;
        std::printf("All songs: CPU s per s of audio: ours %.3f, fluidsynth -F %.3f (ours / theirs %.2f)\n", ours,
                    theirs, theirs > 0.0 ? ours / theirs : 0.0);
        state.counters["cpu_per_audio_s"] = ours;
        state.counters["fluidsynth_cpu_per_audio_s"] = theirs;
        state.counters["cpu_ratio"] = theirs > 0.0 ? ours / theirs : 0.0;
    }
}
BENCHMARK(bookSongOfflineRender)->Iterations(1)->Unit(benchmark::kSecond);

// RMS in dBFS of a stereo 16-bit WAV file over its music: from the first to
// the last sample louder than -60 dBFS; -200 when the file cannot be read.
double wavMusicRmsDb(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -200.0;
    const QByteArray bytes = file.readAll();
    const int data = bytes.indexOf("data");
    if (data < 0)
        return -200.0;
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData() + data + 8);
    const std::size_t count = std::size_t(bytes.size() - data - 8) / 2;
    const double audible = 32768.0 * 0.001;
    std::size_t first = count, last = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (std::abs(double(samples[i])) > audible) {
            first = std::min(first, i);
            last = i + 1;
        }
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i)
        sum += double(samples[i]) * double(samples[i]);
    return last > first && sum > 0.0 ? 10.0 * std::log10(sum / double(last - first) / (32768.0 * 32768.0)) : -200.0;
}

// Every book song's export rendered by the fluidsynth command with the bank:
// its loudness over the music and the spread from the softest to the loudest.
void exportedSongLoudness(benchmark::State& state)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVMapaDataMaster::sharedMapaDataMaster();
    for (auto _ : state) {
        double softest = 0.0, loudest = -200.0;
        QTemporaryDir folder;
        const auto bank = QRVData::sharedQRVData().bundleURL("pianos", "sf2", false);
        for (const QByteArray& text : songrender::bookSongs()) {
            auto conductor = freshConductor();
            QRVProgression song;
            if (!songrender::openAsTheProgramPlaysIt(song, text) ||
                !QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(song, false, false) || !bank ||
                !conductor->exportMidiFile(song.progHeader->timeSignature == 2, QStringLiteral("loudness"))) {
                state.SkipWithError("a book song cannot be exported");
                return;
            }
            const QString wav = folder.filePath(QStringLiteral("export.wav"));
            if (fluidsynthCpu(*bank, conductor->lastExportPath, wav, conductor->soundEngine().sampleRate()) < 0.0) {
                state.SkipWithError("the fluidsynth command failed");
                return;
            }
            const double level = wavMusicRmsDb(wav);
            // The program's own measure of the file without the expression
            // its level target added: the loudness it would have had.
            double natural = -200.0;
            int expression = 127;
            if (auto contents = plat::StandardMidiFile::readFile(conductor->lastExportPath)) {
                for (auto& track : contents->tracks)
                    std::erase_if(track.messages, [&](const auto& m) {
                        if ((m.status & 0xF0) == 0xB0 && m.data1 == 11) {
                            expression = m.data2;
                            return true;
                        }
                        return false;
                    });
                natural = QRVExportLoudness::measuredDb(*contents, *bank);
            }
            std::printf("%-28s %6.1f dBFS (fluidsynth -F, as exported); without its level: %6.1f dBFS measured, "
                        "expression %3d; %3.0f bpm, %s\n",
                        qPrintable(song.progHeader->songName.left(28)), level, natural, expression, tempoOf(),
                        qPrintable(playedGroove()));
            softest = std::min(softest, level);
            loudest = std::max(loudest, level);
            QRVConductor::setShared(nullptr);
        }
        std::printf("Exports' loudness spread: %.1f dB\n", loudest - softest);
        state.counters["export_spread_db"] = loudest - softest;
    }
}
BENCHMARK(exportedSongLoudness)->Iterations(1)->Unit(benchmark::kSecond);

// Leading and trailing silence of a render, in seconds: before the first and
// after the last sample louder than -60 dBFS.
std::pair<double, double> silenceAtEnds(const std::vector<float>& audio, double rate)
{
    const auto [first, last] = QRVExportLoudness::musicSpan(audio);
    if (first >= last)
        return {double(audio.size()) / 2.0 / rate, 0.0};
    return {double(first / 2) / rate, double((audio.size() - last) / 2) / rate};
}

// The RMS of a - b against the RMS of a, in dB (-200 when they are equal);
// the shorter length of the two.
double differenceDb(const std::vector<float>& a, const std::vector<float>& b)
{
    double signal = 0.0, difference = 0.0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        signal += double(a[i]) * a[i];
        difference += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    }
    return signal > 0.0 && difference > 0.0 ? 10.0 * std::log10(difference / signal) : -200.0;
}

bool saveFloats(const QString& path, const std::vector<float>& audio)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
        file.write(reinterpret_cast<const char*>(audio.data()), qint64(audio.size() * sizeof(float))) ==
        qint64(audio.size() * sizeof(float));
}

std::vector<float> loadFloats(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<float> audio(std::size_t(bytes.size()) / sizeof(float));
    std::memcpy(audio.data(), bytes.constData(), audio.size() * sizeof(float));
    return audio;
}

// One book song (BREVANT_SONG, else the blues in F) rendered whole as the
// program plays it, and measured: its peak, its RMS second by second, the
// silence at its start and end, each track's level over the music. With
// BREVANT_RENDER_SAVE the trio and each track are written there as raw
// 32-bit floats; with BREVANT_RENDER_REFERENCE they are compared with the
// files an earlier run saved there: the RMS of the difference against the
// signal and the change of each track's level.
void oneBookSongMeasured(benchmark::State& state)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVMapaDataMaster::sharedMapaDataMaster();
    const QString id = qEnvironmentVariable("BREVANT_SONG", QStringLiteral("BluesInFBrevant00001"));
    for (auto _ : state) {
        auto conductor = freshConductor();
        // BREVANT_RENDER_DRY: the reverb out of the mix, so that renders can
        // be compared sample by sample without its modulated delays.
        if (qEnvironmentVariableIsSet("BREVANT_RENDER_DRY"))
            QRVCondutorGlobalSettings::shared().reverbValue = 0.0;
        QRVProgression song;
        songrender::SongAudio audio;
        if (!openAndRender(state, *conductor, song, songrender::bookSong(id), audio))
            return;
        const double rate = conductor->soundEngine().sampleRate();
        const auto levels = songrender::trioLevels(audio);
        const auto [lead, tail] = silenceAtEnds(audio.mix, rate);
        std::printf("%s (%s, %s, %.0f bpm): %.1f s rendered\n", qPrintable(song.progHeader->songName),
                    qPrintable(song.progHeader->mapXMLName), qPrintable(playedGroove()), tempoOf(),
                    double(audio.mix.size()) / 2.0 / rate);
        std::printf("  peak %.2f dBFS, RMS %.1f dBFS (whole), silence %.3f s at the start, %.2f s at the end\n",
                    audiomeasure::peakDb(audio.mix), audiomeasure::wholeRmsDb(audio.mix), lead, tail);
        std::printf("  over the music: piano %.1f, bass %.1f, drums %.1f dBFS (spread %.1f dB)\n", levels.piano,
                    levels.bass, levels.drums, levels.spread());
        std::printf("  RMS per second (dBFS):");
        const std::size_t second = std::size_t(rate);
        for (std::size_t at = 0; 2 * at < audio.mix.size(); at += second)
            std::printf("%s%.0f", at % (10 * second) == 0 ? "\n   " : " ",
                        std::max(-99.0, audiomeasure::rmsDb(audio.mix, at, at + second)));
        std::printf("\n");
        const std::pair<const char*, const std::vector<float>*> tracks[] = {
            {"trio", &audio.mix}, {"piano", &audio.piano}, {"bass", &audio.bass}, {"drums", &audio.drums}};
        if (const QString save = qEnvironmentVariable("BREVANT_RENDER_SAVE"); !save.isEmpty())
            for (const auto& [name, track] : tracks)
                saveFloats(save + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".f32"), *track);
        if (const QString reference = qEnvironmentVariable("BREVANT_RENDER_REFERENCE"); !reference.isEmpty())
            for (const auto& [name, track] : tracks) {
                const auto before =
                    loadFloats(reference + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".f32"));
                std::printf("  %-5s against the reference: difference %.1f dB under the signal, level %+.2f dB, "
                            "length %+lld frames\n",
                            name, differenceDb(before, *track),
                            audiomeasure::wholeRmsDb(*track) - audiomeasure::wholeRmsDb(before),
                            (long long)(track->size() / 2) - (long long)(before.size() / 2));
            }
        QRVConductor::setShared(nullptr);
    }
}
BENCHMARK(oneBookSongMeasured)->Iterations(1)->Unit(benchmark::kSecond);

void printLevels(const QString& title, const QString& groove, double tempo, double seconds,
                 const songrender::TrioLevels& levels)
{
    std::printf("%-26s %-30s %4.0f %6.1f | %6.1f %6.1f %6.1f | %5.1f | %6.2f%s\n", qPrintable(title.left(26)),
                qPrintable(groove.left(30)), tempo, seconds, levels.piano, levels.bass, levels.drums, levels.spread(),
                levels.peak, levels.spread() > 4.0 || levels.peak < -4.0 || levels.peak > -1.0 ? "  <-" : "");
}

void printLevelsHeading(const char* first)
{
    std::printf("%-26s %-30s %4s %6s | %6s %6s %6s | %5s | %6s\n", first, "groove", "bpm", "s", "piano", "bass",
                "drums", "sprd", "peak");
}

// The share of 10 ms blocks of a render whose peak passes the ceiling: how
// often the output limiter has to hold the trio down.
double shareOverCeiling(const std::vector<float>& audio, double rate, double ceiling)
{
    const std::size_t block = std::size_t(rate / 100.0) * 2;
    std::size_t blocks = 0, over = 0;
    for (std::size_t at = 0; at + block <= audio.size(); at += block, ++blocks) {
        float loudest = 0.0f;
        for (std::size_t i = at; i < at + block; ++i)
            loudest = std::max(loudest, std::abs(audio[i]));
        over += loudest > ceiling ? 1 : 0;
    }
    return blocks ? double(over) / double(blocks) : 0.0;
}

// Every book song opened and rendered whole as the program plays it: each
// track's RMS alone, their spread and the trio's peak (dBFS); "<-" marks a
// song whose tracks spread more than 4 dB or whose peak is outside -4 to -1.
void bookSongBalance(benchmark::State& state)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVMapaDataMaster::sharedMapaDataMaster();
    for (auto _ : state) {
        printLevelsHeading("song");
        double worstSpread = 0.0, lowestPeak = 0.0, highestPeak = -200.0;
        for (const QByteArray& text : songrender::bookSongs()) {
            auto conductor = freshConductor();
            QRVProgression song;
            songrender::SongAudio audio;
            if (!openAndRender(state, *conductor, song, text, audio))
                return;
            const auto levels = songrender::trioLevels(audio);
            // The trio again without the output limiter: how far it holds the peaks down.
            const double ceiling = conductor->outputLimiter->getCeiling();
            conductor->outputLimiter->setCeiling(1000.0);
            const auto open = songrender::renderSequence(*conductor, std::make_shared<QRVPlayAlongMaster>());
            conductor->outputLimiter->setCeiling(ceiling);
            printLevels(song.progHeader->songName, playedGroove(),
                        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().tempoInQuarters(),
                        double(audio.mix.size()) / 2.0 / conductor->soundEngine().sampleRate(), levels);
            std::printf(
                "%40s trio RMS %6.1f; without the limiter: peak %6.2f, %4.1f%% of 10 ms blocks over its ceiling\n", "",
                audiomeasure::wholeRmsDb(audio.mix), audiomeasure::peakDb(open),
                100.0 * shareOverCeiling(open, conductor->soundEngine().sampleRate(), ceiling));
            worstSpread = std::max(worstSpread, levels.spread());
            lowestPeak = std::min(lowestPeak, levels.peak);
            highestPeak = std::max(highestPeak, levels.peak);
            QRVConductor::setShared(nullptr);
        }
        state.counters["worst_spread_db"] = worstSpread;
        state.counters["lowest_peak_dbfs"] = lowestPeak;
        state.counters["highest_peak_dbfs"] = highestPeak;
    }
}
BENCHMARK(bookSongBalance)->Iterations(1)->Unit(benchmark::kSecond);

// Every groove of the catalogue, each tempo variant at a tempo inside its
// range, played under one chart of its meter (a 4/4 AABA tune, a jazz waltz):
// the balance of grooves no book song plays.
void grooveBalance(benchmark::State& state)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVMapaDataMaster::sharedMapaDataMaster();
    for (auto _ : state) {
        printLevelsHeading("chart");
        auto& grooves = QRVGroovesMaster::sharedGroovesMaster();
        for (const bool threeFour : {false, true}) {
            const QString id =
                threeFour ? QStringLiteral("WaltzForTeaBrevant01") : QStringLiteral("AABAOriginalBrevant1");
            QRVProgression probe;
            songrender::openSong(probe, songrender::bookSong(id));
            const auto list = grooves.drumsGrooves->meterList();
            for (std::size_t g = 0; g < list.size(); ++g)
                for (std::size_t v = 0; v < std::max<std::size_t>(1, list[g]->parts.size()); ++v) {
                    auto conductor = freshConductor();
                    QRVProgression song;
                    if (!songrender::openAsTheProgramPlaysIt(song, songrender::bookSong(id))) {
                        state.SkipWithError("the chart cannot be opened");
                        return;
                    }
                    grooves.curGrooveIndex = qint64(g);
                    double tempo = 120.0;
                    if (v < list[g]->parts.size()) {
                        const auto range = list[g]->parts[v].tempoRange;
                        tempo = std::clamp(140.0, double(range.minTempo), double(range.maxTempo));
                        if (range.maxTempo < 100)
                            tempo = std::max(60.0, double(range.minTempo + range.maxTempo) / 2.0);
                    }
                    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTempo(tempo);
                    songrender::SongAudio audio;
                    if (!songrender::renderSong(*conductor, song, audio, true, 40.0)) {
                        state.SkipWithError("a groove builds no sequence");
                        return;
                    }
                    printLevels(song.progHeader->songName, playedGroove(),
                                QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().tempoInQuarters(),
                                double(audio.mix.size()) / 2.0 / conductor->soundEngine().sampleRate(),
                                songrender::trioLevels(audio));
                    QRVConductor::setShared(nullptr);
                }
        }
    }
}
BENCHMARK(grooveBalance)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return programbench::runModelBenchmarks(argc, argv);
}
