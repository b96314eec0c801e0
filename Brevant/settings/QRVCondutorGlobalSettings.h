#pragma once
#include "Brevant/settings/QRVMidiCompressor.h"

#include <QString>
#include <QtGlobal>
#include <vector>

class QRVData;

// Everything the playback engine remembers between runs: mixer levels of the
// map and play-along modes, sound-set programs, note velocities, compressors,
// MIDI out, the pending transposition and the metronome tables of each meter.
// One shared instance; loaded when the engine is first created, saved at
// termination.
class QRVCondutorGlobalSettings {
public:
    QRVCondutorGlobalSettings();
    static QRVCondutorGlobalSettings& shared();
    // Back to a fresh instance's defaults (tests).
    static void resetShared();

    QRVData* datix;
    double playAlongMixerVolume = 1.0;
    double pianoVolume = 0.94;
    double bassVolume = 0.97;
    double drumsVolume = 0.95;
    double patternsVolume = 0.95;
    double metronomeVolume = 0.9;
    bool midiOutIsOn = false;
    qint64 pianoPreset = 1;
    qint64 bassPreset = 2;
    qint64 drumsPreset = 2;
    qint64 patternsPreset = 3;
    quint8 pianoOriginalNoteVolume = 70;
    quint8 pianoNoteVolume = 70;
    quint8 bassOriginalNoteVolume = 80;
    quint8 bassNoteVolume = 80;
    bool rollChordsEnabled = true;
    double mapOriginalPianoVol = 0.94;
    double mapOriginalBassVol = 0.94;
    double mapOriginalMixerVol = 1.0;
    double mapOriginalReverbVol = 0.3;
    double mapMixerVolume = 1.0;
    double mapPianoVolume = 0.9;
    double mapBassVolume = 0.9;
    double mapReverbAmount = 0.2;
    QRVMidiCompressor pianoCompressor;
    QRVMidiCompressor bassCompressor;
    QRVMidiCompressor drumsCompressor;
    QRVMidiCompressor patternCompressor;
    qint64 inputIndex = 0;
    qint64 transposition = 0;
    double boostAmount = 12.0;
    double masterAmount = 1.0;
    std::vector<qint64> splitPoints44, splitPoints34, splitPoints68, splitPoints58, splitPoints54, splitPoints78,
        splitPoints74, splitPoints128, splitPoints98, splitPoints24;
    std::vector<double> vols44, vols34, vols68, vols58, vols54, vols78, vols74, vols128, vols98, vols24;
    double reverbValue = 0.5;

    // Reads the stored keys that are present. A compressor target outside 0 to
    // 255 is refused (the default stays); within it, it is narrowed to 8 bits.
    void load();
    // Writes all 29 keys.
    void save() const;

    std::vector<qint64> splitPoints(qint64 meter) const;
    std::vector<double> volumes(qint64 meter) const;
};
