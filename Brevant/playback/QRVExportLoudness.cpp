/*
 * Measures how loud a song's offline render is and turns that into one expression value written
 * onto every channel in use, so exports land near targetDb. musicSpan trims silence at both ends
 * and musicRmsDb averages power over what remains. applyTarget chains measuredDb and expressionFor
 * before editing the contents.
 */
#include "Brevant/playback/QRVExportLoudness.h"

#include "Platform/audio/OfflineMidiRender.h"

#include <algorithm>
#include <cmath>
#include <set>

std::pair<std::size_t, std::size_t> QRVExportLoudness::musicSpan(const std::vector<float>& interleaved)
{
    // An amplitude of 0.001 is -60 dBFS; samples at or under it count as silence.
    constexpr float audible = 0.001f;
    std::size_t first = interleaved.size(), last = 0;
    for (std::size_t i = 0; i < interleaved.size(); ++i)
        if (std::abs(interleaved[i]) > audible) {
            first = std::min(first, i);
            last = i + 1;
        }
    return {first, last};
}

double QRVExportLoudness::musicRmsDb(const std::vector<float>& interleaved)
{
    const auto [first, last] = musicSpan(interleaved);
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i)
        sum += double(interleaved[i]) * interleaved[i];
    // The mean square passed through 10 log10 gives the RMS in dB: samples all at ±0.1 average
    // 0.01, giving -20 dBFS.
    return last > first && sum > 0.0 ? 10.0 * std::log10(sum / double(last - first)) : -200.0;
}

double QRVExportLoudness::measuredDb(const plat::StandardMidiFile::Contents& contents, const QString& bankPath)
{
    return musicRmsDb(plat::OfflineMidiRender::render(contents, bankPath, measuringRate, measuredSeconds));
}

quint8 QRVExportLoudness::expressionFor(double measured)
{
    if (measured <= targetDb)
        return 127;
    // Expression scales the amplitude by (value / 127) squared, as channel
    // volume does (General MIDI's 40 log10 curve).
    const double value = 127.0 * std::pow(10.0, (targetDb - measured) / 40.0);
    // For a song measured at -36, 127 × 10^(-6/40) ≈ 89.9 rounds to 90, whose squared ratio cuts
    // about 6 dB. The lower clamp keeps a very loud song from reaching 0.
    return quint8(std::clamp(std::lround(value), 1L, 127L));
}

quint8 QRVExportLoudness::applyTarget(plat::StandardMidiFile::Contents& contents, const QString& bankPath)
{
    const quint8 value = expressionFor(measuredDb(contents, bankPath));
    for (auto& track : contents.tracks) {
        std::set<quint8> channels;
        for (const auto& note : track.notes)
            channels.insert(quint8(note.channel & 0x0F));
        for (const auto& message : track.messages)
            channels.insert(quint8(message.status & 0x0F));
        for (const quint8 channel : channels)
            track.messages.push_back({0.0, quint8(0xB0 | channel), 11, value});
    }
    return value;
}
