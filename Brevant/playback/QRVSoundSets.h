#pragma once
#include <QString>
#include <map>
#include <vector>

// The sound sets the playback engine loads by name and program, resolved to
// presets of the General MIDI bank the application installs under those
// names: "pianos" 1-4 are the acoustic grand, the bright piano and electric
// pianos 1 and 2; "basses2" 0 and 2 the acoustic and the fingered bass;
// "drumssampler" 2, 1 and 4 the standard, jazz and brush kits.
//
// Each preset carries the level it is sounded at (the sampler's sound gain):
// the bank's presets are recorded at unequal levels, and these gains make
// piano, bass and drums a balanced trio at the mixer's default settings.
class QRVSoundSets {
public:
    struct Preset {
        int bank;
        int program;
        double gain = 0.5;
    };

    // The presets to try, best first (a kit the bank lacks falls back to the
    // standard kit); empty for a set or program the table does not have.
    static std::vector<Preset> presets(const QString& soundSet, qint64 program);
    static bool isPercussion(const QString& soundSet);
    // On the metronome channel the clicks 58 and 61 sound as the low and the
    // high wood block.
    static std::map<int, int> metronomeNoteMap();
    static constexpr int metronomeChannel = 13;

    // Bass parts are written an octave above their sound: the bass sampler
    // sounds every written note this many semitones lower (an exported bass
    // track holds the sounding notes).
    static constexpr int bassSoundingShift = -12;
    static std::map<int, int> bassNoteMap();

    // "basses2" programs: the acoustic bass for swing, waltzes, ballads,
    // bossa, Latin and blues styles, the electric bass for rock, pop, funk,
    // soul and gospel.
    static constexpr qint64 acousticBass = 0;
    static constexpr qint64 electricBass = 2;
    static qint64 bassProgram(qint64 forStyleID);
};
