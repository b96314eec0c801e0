#pragma once

namespace plat {

// A length or a position in beats, with the tempo (beats per minute) and the
// sample rate that turn it into seconds and samples. Sums and comparisons use
// the beats alone.
struct MusicDuration {
    static constexpr double defaultSampleRate = 44100.0;

    double beats = 0.0;
    double tempo = 60.0;
    double sampleRate = defaultSampleRate;

    MusicDuration() = default;
    explicit MusicDuration(double beatCount, double tempoBPM = 60.0, double rate = defaultSampleRate)
        : beats(beatCount)
        , tempo(tempoBPM)
        , sampleRate(rate)
    {
    }

    // A non-positive tempo counts as 60.
    double seconds() const { return beats * 60.0 / (tempo > 0.0 ? tempo : 60.0); }
    double samples() const { return seconds() * sampleRate; }

    // The left operand's tempo and sample rate are kept.
    MusicDuration operator+(const MusicDuration& other) const
    {
        return MusicDuration(beats + other.beats, tempo, sampleRate);
    }
    MusicDuration& operator+=(const MusicDuration& other)
    {
        beats += other.beats;
        return *this;
    }
    bool operator<(const MusicDuration& o) const { return beats < o.beats; }
    bool operator>(const MusicDuration& o) const { return beats > o.beats; }
    bool operator<=(const MusicDuration& o) const { return beats <= o.beats; }
    bool operator>=(const MusicDuration& o) const { return beats >= o.beats; }
    bool operator==(const MusicDuration& o) const { return beats == o.beats; }
};

} // namespace plat
