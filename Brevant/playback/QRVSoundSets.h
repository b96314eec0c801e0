#pragma once
#include <QString>
#include <map>
#include <vector>

// The sound sets the playback engine loads by name and program, resolved to
// presets of the General MIDI bank the application installs under those
// names: "pianos" 1-4 are the acoustic grand, the bright piano and electric
// pianos 1 and 2; "basses2" 0 and 2 the acoustic and the fingered bass;
// "drumssampler" 2, 1 and 4 the standard, jazz and brush kits.
class QRVSoundSets {
public:
    struct Preset {
        int bank;
        int program;
    };

    // The presets to try, best first (a kit the bank lacks falls back to the
    // standard kit); empty for a set or program the table does not have.
    static std::vector<Preset> presets(const QString& soundSet, qint64 program);
    static bool isPercussion(const QString& soundSet);
    // On the metronome channel the clicks 58 and 61 sound as the low and the
    // high wood block.
    static std::map<int, int> metronomeNoteMap();
    static constexpr int metronomeChannel = 13;
};
