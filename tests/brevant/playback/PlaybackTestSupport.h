#pragma once
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/audio/InProcessMidiBackEnd.h"
#include "Platform/audio/SamplerInstrument.h"
#include "Platform/audio/SoundEngine.h"
#include "Platform/foundation/RandomSource.h"
#include "Platform/foundation/UserDefaults.h"
#include "common/AudioMeasures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <vector>

namespace playbacktest {

// One note a sampler was asked to play or stop, with the sample clock then.
struct SamplerCall {
    QString sampler;
    bool on;
    int note, velocity, channel;
    quint64 frame;
};

// A fresh engine with an in-process MIDI back end offering two destinations,
// never a real device, and a record of every sampler call.
class PlaybackFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("BREVANT_AUDIO_DRIVER", "none");
        startFromDefaults();
        auto backEnd = std::make_unique<plat::InProcessMidiBackEnd>(QStringList{"Synth A", "Synth B"});
        midiOut = backEnd.get();
        conductor = std::make_shared<QRVConductor>(std::move(backEnd));
        QRVConductor::setShared(conductor);
        // The play-along master keeps the conductor of its first use; a test
        // that made it earlier in this process (a menu cell's, say) left it
        // one with a real MIDI and audio back end.
        QRVPlayAlongMaster::shared()->conductor = conductor;
        watch(conductor->pianoSampler, "piano");
        watch(conductor->bassSampler, "bass");
        watch(conductor->drumsSampler, "drums");
        watch(conductor->patternsSampler, "patterns");
    }
    void TearDown() override { QRVConductor::setShared(nullptr); }

    // What every test starts from: the random draws, the stored settings,
    // the voicing memory and the groove of a first start.
    static void startFromDefaults()
    {
        plat::RandomSource::seed(7);
        // Settings an earlier test stored (a transposition, say) are read
        // back by the shared settings: every test starts from the defaults.
        plat::UserDefaults::standard().removePersistentDomain();
        QRVGlobalMusicSettings::resetShared();
        QRVCondutorGlobalSettings::resetShared();
        // The meter, tempo and metronome too (a count-off of four bars left
        // by a test doubled the next export's clicks).
        QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
        // The voicing memory too: a song's first chord is voiced near the
        // last chord played, which an earlier test chose, and that changed
        // the random draws (and so the comping) of the whole song after it.
        const auto voicings = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
        voicings->lastMidiStringNoBassPlayed.clear();
        voicings->resetAccumulatedHighNotes();
        // And the groove of a first start: a song opened by an earlier test
        // (a chorale, say) left its groove current, and an export "with
        // accompaniment" of the next song then had no drums.
        QRVGroovesMaster::sharedGroovesMaster().curGrooveIndex = 0;
    }

    void watch(const std::shared_ptr<plat::SamplerInstrument>& sampler, const QString& name)
    {
        auto* engine = &conductor->soundEngine();
        sampler->setNoteObserver([this, name, engine](bool on, int note, int velocity, int channel) {
            std::lock_guard lock(callMutex);
            calls.push_back({name, on, note, velocity, channel, engine->renderedFrames()});
        });
    }
    std::vector<SamplerCall> ons(const QString& sampler = {}) const
    {
        std::lock_guard lock(callMutex);
        std::vector<SamplerCall> result;
        for (const auto& c : calls)
            if (c.on && (sampler.isEmpty() || c.sampler == sampler))
                result.push_back(c);
        return result;
    }
    std::vector<SamplerCall> offs(const QString& sampler) const
    {
        std::lock_guard lock(callMutex);
        std::vector<SamplerCall> result;
        for (const auto& c : calls)
            if (!c.on && c.sampler == sampler)
                result.push_back(c);
        return result;
    }
    void clearCalls()
    {
        std::lock_guard lock(callMutex);
        calls.clear();
    }
    std::vector<float> render(double seconds)
    {
        return conductor->soundEngine().renderOffline(int(seconds * conductor->soundEngine().sampleRate()));
    }
    double rate() { return conductor->soundEngine().sampleRate(); }

    std::shared_ptr<QRVConductor> conductor;
    plat::InProcessMidiBackEnd* midiOut = nullptr;
    mutable std::mutex callMutex;
    std::vector<SamplerCall> calls;
};

// RMS of the left channel over [from, to) seconds, in dBFS.
inline double rmsDb(const std::vector<float>& stereo, double rate, double from, double to)
{
    return audiomeasure::rmsDb(stereo, std::size_t(from * rate), std::size_t(to * rate));
}

// Copies a file the test made into $BREVANT_ARTIFACTS (when set).
inline void keepArtifact(const QString& path)
{
    const QString folder = qEnvironmentVariable("BREVANT_ARTIFACTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(QFileInfo(path).fileName());
    QFile::remove(target);
    QFile::copy(path, target);
}

// Writes interleaved stereo floats as a 16-bit WAV file.
inline bool writeWav(const QString& path, const std::vector<float>& stereo, int rate)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    auto u32 = [&](quint32 v) {
        v = qToLittleEndian(v);
        file.write(reinterpret_cast<const char*>(&v), 4);
    };
    auto u16 = [&](quint16 v) {
        v = qToLittleEndian(v);
        file.write(reinterpret_cast<const char*>(&v), 2);
    };
    const quint32 dataBytes = quint32(stereo.size() * 2);
    file.write("RIFF");
    u32(36 + dataBytes);
    file.write("WAVEfmt ");
    u32(16);
    u16(1);
    u16(2);
    u32(quint32(rate));
    u32(quint32(rate * 4));
    u16(4);
    u16(16);
    file.write("data");
    u32(dataBytes);
    for (float s : stereo)
        u16(quint16(qint16(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    return true;
}

} // namespace playbacktest
