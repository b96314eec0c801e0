#include "Brevant/playback/QRVSoundSets.h"

namespace {
constexpr int percussionBank = 128;
constexpr int standardKit = 0;
} // namespace

std::vector<QRVSoundSets::Preset> QRVSoundSets::presets(const QString& soundSet, qint64 program)
{
    if (soundSet == QLatin1String("pianos")) {
        switch (program) {
        case 1:
            return {{0, 0}}; // acoustic grand piano
        case 2:
            return {{0, 1}}; // bright acoustic piano
        case 3:
            return {{0, 4}}; // electric piano 1
        case 4:
            return {{0, 5}}; // electric piano 2
        default:
            return {};
        }
    }
    if (soundSet == QLatin1String("basses2")) {
        switch (program) {
        case 0:
            return {{0, 32}}; // acoustic bass
        case 2:
            return {{0, 33}}; // electric bass, finger
        default:
            return {};
        }
    }
    if (soundSet == QLatin1String("drumssampler")) {
        switch (program) {
        case 2:
            return {{percussionBank, standardKit}};
        case 1:
            return {{percussionBank, 32}, {percussionBank, standardKit}}; // jazz kit
        case 4:
            return {{percussionBank, 40}, {percussionBank, standardKit}}; // brush kit
        default:
            return {};
        }
    }
    return {};
}

bool QRVSoundSets::isPercussion(const QString& soundSet)
{
    return soundSet == QLatin1String("drumssampler");
}

std::map<int, int> QRVSoundSets::metronomeNoteMap()
{
    return {{58, 77}, {61, 76}}; // low wood block, high wood block
}
