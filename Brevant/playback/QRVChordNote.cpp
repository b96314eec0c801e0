/*
 * Turns one chord hit of a song function into the notes of a voicing. The constructor copies the
 * hit's timing and level from a plain note record. voicingInfo asks the shared voicing master for
 * a voicing of the function's active pair. voicingNotes spreads that voicing into one note record
 * per pitch, sometimes rolled.
 */
#include "Brevant/playback/QRVChordNote.h"

#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/core/QRVRandomBool.h"

QRVChordNote::QRVChordNote(std::shared_ptr<QRVStoredFunction> function, const QRVMIDINoteData& midiNoteData)
    : fwi(std::move(function))
    , voicingMaster(QRVPairVoicingsMaster::sharedPairVoicingsMaster())
{
    noteNumber = midiNoteData.noteNumber;
    velocity = midiNoteData.velocity;
    position = midiNoteData.position;
    channel = midiNoteData.channel;
    duration = midiNoteData.duration;
}

QRVEnhanceVoicingInfo QRVChordNote::voicingInfo() const
{
    // Without a function there is nothing to voice, so an empty voicing comes back and
    // voicingNotes then returns no notes.
    if (!fwi)
        return {};
    // The pivot's pair when the chord is a pivot, else its own.
    const QRVStoredStructureChordPair& pair = fwi->activePair();
    const auto& status = QRVStatusMaster::sharedStatusMaster();
    const qint64 maxMidi = status.transposedVoicingsMaxMidi();
    const qint64 minMidi = status.transposedVoicingsMinMidi();
    const qint64 bass = fwi->bassMidiMod12();
    const qint64 inversion = fwi->soundingInversionID();
    QRVEnhanceVoicingInfo info;
    // Once the voicing master holds the last voicing played (without its bass), the choice leads
    // on from it; on the first chord there is none, so a voicing is picked with no previous one to
    // follow.
    if (!voicingMaster->lastMidiStringNoBassPlayed.isEmpty()) {
        const QString previous = voicingMaster->lastMidiStringNoBassPlayed;
        info = voicingMaster->pickVoicingNear(fwi->myRoot, bass, pair.catMID, inversion, previous, pair.name,
                                              pair.chordSymbol, maxMidi, minMidi, false);
    } else {
        info = voicingMaster->pickVoicing(fwi->myRoot, bass, pair.catMID, inversion, pair.name, pair.chordSymbol,
                                          maxMidi, minMidi, false);
    }
    if (inversion != 0)
        info.keepAboveBass(bass, false);
    return info;
}

std::vector<std::shared_ptr<QRVMIDINoteData>> QRVChordNote::voicingNotes(quint8 noteChannel, bool allowRoll) const
{
    std::vector<std::shared_ptr<QRVMIDINoteData>> notes;
    const QRVEnhanceVoicingInfo voicing = voicingInfo();
    const std::size_t n = voicing.midis.size();
    if (n == 0)
        return notes;
    double step = 0;
    double lead = 0;
    if (duration.beats > 1.0 && allowRoll && QRVRandomBool().falseBiased()) {
        // Worked example with 4 notes: step is 0.0625 and lead 0.1875 beats, so the notes shift by
        // 0.1875, 0.125, 0.0625 and 0; without the roll both stay 0 and every note starts and
        // lasts with the chord.
        step = 0.25 / double(n);
        lead = 0.75 * double(n) * step;
    }
    for (std::size_t k = 0; k < n; ++k) {
        const double shift = lead - double(k) * step;
        auto note = std::make_shared<QRVMIDINoteData>();
        note->noteNumber = voicing.midis[k];
        note->channel = noteChannel;
        note->velocity = velocity;
        // Each note starts earlier by its shift and lasts longer by the same amount, so its end
        // stays on the chord's end.
        note->position = plat::MusicDuration(position.beats - shift, position.tempo, position.sampleRate);
        note->duration = plat::MusicDuration(duration.beats + shift, duration.tempo, duration.sampleRate);
        notes.push_back(std::move(note));
    }
    return notes;
}
