#include "Brevant/playback/QRVSoundSets.h"

namespace {
constexpr int percussionBank = 128;
constexpr int standardKit = 0;

// Sound gains of the bank's presets (FluidSynth's own default is 0.5).
constexpr double pianoGain = 2.9;
constexpr double bassGain = 1.0;
// The fingered electric bass is recorded softer than the acoustic one.
constexpr double electricBassGain = 1.3;
constexpr double drumsGain = 2.5;
constexpr double brushesGain = 3.8;
} // namespace

std::vector<QRVSoundSets::Preset> QRVSoundSets::presets(const QString& soundSet, qint64 program)
{
    if (soundSet == QLatin1String("pianos")) {
        switch (program) {
        case 1:
            return {{0, 0, pianoGain}}; // acoustic grand piano
        case 2:
            return {{0, 1, pianoGain}}; // bright acoustic piano
        case 3:
            return {{0, 4, pianoGain}}; // electric piano 1
        case 4:
            return {{0, 5, pianoGain}}; // electric piano 2
        default:
            return {};
        }
    }
    if (soundSet == QLatin1String("basses2")) {
        switch (program) {
        case 0:
            return {{0, 32, bassGain}}; // acoustic bass
        case 2:
            return {{0, 33, electricBassGain}}; // electric bass, finger
        default:
            return {};
        }
    }
    if (soundSet == QLatin1String("drumssampler")) {
        switch (program) {
        case 2:
            return {{percussionBank, standardKit, drumsGain}};
        case 1:
            return {{percussionBank, 32, drumsGain}, {percussionBank, standardKit, drumsGain}}; // jazz kit
        case 4:
            return {{percussionBank, 40, brushesGain}, {percussionBank, standardKit, drumsGain}}; // brush kit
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

std::map<int, int> QRVSoundSets::bassNoteMap()
{
    std::map<int, int> map;
    for (int note = -bassSoundingShift; note < 128; ++note)
        map[note] = note + bassSoundingShift;
    return map;
}

qint64 QRVSoundSets::bassProgram(qint64 forStyleID)
{
    // Ids of the song styles: 7 rock, 8 pop, 9 funk, 11 gospel, 17 soul,
    // 19 pop ballad take the electric bass; the jazz, Latin and blues styles
    // the acoustic one.
    switch (forStyleID) {
    case 7:
    case 8:
    case 9:
    case 11:
    case 17:
    case 19:
        return electricBass;
    default:
        return acousticBass;
    }
}
