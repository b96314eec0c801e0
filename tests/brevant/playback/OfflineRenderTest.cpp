// Measurements of what the engine sounds like, rendered offline on the sample
// clock: loudness, onset timing, pitch and the reverb tail.
#include "PlaybackTestSupport.h"

#include "Brevant/playback/QRVAudioPlayer.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/playback/QRVPureChordMidi.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/audio/MidiIO.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/audio/WetDryBlend.h"

#include <QTemporaryDir>

using namespace playbacktest;

namespace {

class OfflineRender : public PlaybackFixture {
protected:
    // Writes the rendered audio at the engine's rate into the temporary folder, then keeps it as a
    // test artifact.
    void keepWav(const QString& name, const std::vector<float>& audio)
    {
        const QString path = folder.filePath(name);
        ASSERT_TRUE(writeWav(path, audio, int(rate())));
        keepArtifact(path);
    }
    // Energy of the left channel's changes (attacks stand out, sustained low
    // notes do not) in frames of about 1 ms (a whole number of samples).
    static std::vector<double> attackEnvelope(const std::vector<float>& stereo, double rate)
    {
        // The frame length is truncated. For example, 44100 Hz gives 44-sample frames, which is
        // slightly under 1 ms.
        const auto frame = std::size_t(rate / 1000.0);
        std::vector<double> env;
        // Starts at 1 so that f - 1 is always valid. Left samples sit at even indices, and the
        // last frame that does not fit completely is dropped.
        for (std::size_t start = 1; 2 * (start + frame) <= stereo.size(); start += frame) {
            double sum = 0.0;
            for (std::size_t f = start; f < start + frame; ++f) {
                const double d = double(stereo[2 * f]) - stereo[2 * (f - 1)];
                sum += d * d;
            }
            // The mean squared difference between consecutive samples over the frame.
            env.push_back(sum / double(frame));
        }
        return env;
    }
    // Averages over the half-open range [from, to). The caller must make sure that to > from.
    static double mean(const std::vector<double>& v, std::size_t from, std::size_t to)
    {
        double sum = 0.0;
        for (std::size_t k = from; k < to; ++k)
            sum += v[k];
        return sum / double(to - from);
    }
    // A temporary folder is removed when it is destroyed, so files are saved through keepArtifact.
    QTemporaryDir folder;
};

TEST_F(OfflineRender, StruckChordIsAudibleAndSilentAfterTheOffTimer)
{
    QRVAudioPlayer player;
    // With the engine stopped, render() moves time forward. Turning chord rolling off makes all
    // notes start together.
    conductor->soundEngine().stop();
    QRVCondutorGlobalSettings::shared().rollChordsEnabled = false;
    player.playMidiString("48-60-64-67");
    auto audio = render(3.5);
    EXPECT_GT(rmsDb(audio, rate(), 0.0, 1.0), -40.0);
    // The test calls allNotesOffByTimer itself, in place of the timer firing, so the "after" audio
    // starts right at the note-off.
    ASSERT_TRUE(player.offTimerIsArmed());
    player.allNotesOffByTimer(); // the timer's firing, 3.5 s in
    const auto after = render(2.0);
    audio.insert(audio.end(), after.begin(), after.end());
    // The last half second of the "after" audio must have decayed below -70 dB.
    EXPECT_LT(rmsDb(after, rate(), 1.5, 2.0), -70.0);
    keepWav("chord-48-60-64-67.wav", audio);
}

TEST_F(OfflineRender, EightBarsAtOneHundredTwentyStartEveryNoteWithinFiveMilliseconds)
{
    auto& r = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    r.setTimeSignatureInt(0);
    r.setTempo(120);
    r.metronomeIsInHalfTime = false;
    r.metronomeCountOffIsOn = true;
    r.metronomeBarsCountOff = 2;
    r.metronomeIsOn = true;
    QRVPureChordMidiList chords;
    const char* texts[] = {"48-64-67-72", "53-65-69-72", "55-65-71-74", "48-64-67-72"};
    std::vector<qint64> indexValues;
    for (int i = 0; i < 16; ++i) {
        // Sixteen chords of 1920 ticks each, cycling through the four voicings.
        auto chord = std::make_shared<QRVPureChordMidi>(texts[i % 4], 1920, i);
        chord->startInTicks = 1920 * i;
        chords.list.push_back(chord);
        indexValues.push_back(i);
    }
    conductor->loadChordTracks(QRVConductor::piano, chords, indexValues, 0, 2);
    auto master = std::make_shared<QRVPlayAlongMaster>();
    master->play(false);
    const auto audio = render(28.0);
    conductor->stop();
    keepWav("eight-bars-120.wav", audio);

    // Every written note against when it reached its sampler.
    std::vector<double> expected;
    // At 120 bpm a beat lasts 0.5 s. For example, beat 12 is expected at 6.0 s.
    for (const auto& t : {conductor->pianoTrack, conductor->bassTrack, conductor->metronomeTrack})
        for (const auto& n : t->getMIDINoteData())
            if (n.velocity > 0)
                expected.push_back(n.position.beats * 0.5);
    std::sort(expected.begin(), expected.end());
    std::vector<double> heard;
    for (const auto& c : ons())
        heard.push_back(double(c.frame) / rate());
    std::sort(heard.begin(), heard.end());
    ASSERT_EQ(heard.size(), expected.size());
    // Chords, the two count-off bars and clicks on every beat to the end marker.
    ASSERT_EQ(expected.size(), 16u * 4 + 8 + 41);
    double worst = 0.0;
    // Both lists are sorted, so the i-th sound heard is compared with the i-th note written.
    for (std::size_t i = 0; i < heard.size(); ++i)
        worst = std::max(worst, std::abs(heard[i] - expected[i]));
    EXPECT_LT(worst, 0.005);

    // In the sound: each chord's attack rises within 5 ms of its time.
    const auto env = attackEnvelope(audio, rate());
    for (int i = 0; i < 16; ++i) {
        const double seconds = 2.0 + 4.0 + i * 1.0; // lead-in, count-off, then a chord a second
        // Converts seconds to an envelope index using the same truncated frame length as
        // attackEnvelope. For example, 6 s at 44100 Hz is 264600 / 44, which rounds to frame 6014.
        const auto at = std::size_t(std::lround(seconds * rate() / std::floor(rate() / 1000.0)));
        // The "before" window runs from about 15 ms to 5 ms before the onset. The attack window
        // covers the first 5 ms after it.
        const double before = mean(env, at - 15, at - 5);
        const double attack = mean(env, at, at + 5);
        EXPECT_GT(attack, 2.0 * before) << "chord " << i;
    }
}

TEST_F(OfflineRender, LonePianoAFourSoundsAtFourHundredForty)
{
    // Balance 0 is fully dry (see the reverb test), so reverb does not blur the period.
    conductor->pianoDrumsDryWetMixer->setBalance(0.0);
    conductor->pianoSampler->play(69, 100, 1);
    const auto audio = render(1.0);
    keepWav("piano-69.wav", audio);
    // Autocorrelation over lags of 300 to 600 Hz on the steady part.
    const auto from = std::size_t(0.2 * rate()), to = std::size_t(0.7 * rate());
    auto correlation = [&](int lag) {
        double sum = 0.0;
        for (std::size_t f = from; f < to; ++f)
            sum += double(audio[2 * f]) * audio[2 * (f + std::size_t(lag))];
        return sum;
    };
    // For example, at 44100 Hz the lags run from 73 to 147 samples.
    const int minLag = int(rate() / 600.0), maxLag = int(rate() / 300.0);
    int best = minLag;
    double bestValue = -1e300;
    for (int lag = minLag; lag <= maxLag; ++lag)
        if (double v = correlation(lag); v > bestValue) {
            bestValue = v;
            best = lag;
        }
    const double l = correlation(best - 1), c = bestValue, r = correlation(best + 1);
    // Fits a parabola through the peak and its two neighbours, which gives a fractional lag
    // between whole samples.
    const double refined = best + 0.5 * (l - r) / (l - 2 * c + r);
    const double frequency = rate() / refined;
    // The tolerance is 1% of 440 Hz.
    EXPECT_NEAR(frequency, 440.0, 4.4);
}

TEST_F(OfflineRender, AtFullReverbAPianoNoteLeavesATailAndABassNoteNone)
{
    // Lets earlier sound die away, plays the note for 0.5 s, releases it, then measures 0.5 to 0.8
    // s into the tail.
    auto tailAfter = [&](plat::SamplerInstrument& sampler, int note, int channel, double balance) {
        conductor->pianoDrumsDryWetMixer->setBalance(balance);
        render(3.0); // whatever rang before dies away
        sampler.play(note, 110, channel);
        render(0.5);
        sampler.stop(note, channel);
        const auto tail = render(2.0);
        return rmsDb(tail, rate(), 0.5, 0.8);
    };
    const double pianoWet = tailAfter(*conductor->pianoSampler, 60, 1, 1.0);
    const double pianoDry = tailAfter(*conductor->pianoSampler, 60, 1, 0.0);
    const double bassWet = tailAfter(*conductor->bassSampler, 40, 2, 1.0);
    EXPECT_GT(pianoWet, -80.0);
    // The piano's wet tail must exceed its dry tail by 15 dB, and the bass tail must stay 30 dB
    // below the piano's even at full wet.
    EXPECT_GT(pianoWet, pianoDry + 15.0);
    EXPECT_LT(bassWet, pianoWet - 30.0);
}

} // namespace
