#pragma once
#include "Brevant/playback/QRVMIDINoteData.h"
#include "Brevant/songs/QRVEnhanceVoicingInfo.h"

#include <memory>
#include <vector>

class QRVPairVoicingsMaster;
class QRVStoredFunction;

// The chord of one song function at one moment: a chord hit of the piano
// groove that asks the voicing players for the notes of its voicing.
class QRVChordNote : public QRVMIDINoteData {
public:
    // Takes the shared voicing master and copies the hit's note number,
    // velocity, position, channel and duration.
    QRVChordNote(std::shared_ptr<QRVStoredFunction> fwi, const QRVMIDINoteData& midiNoteData);

    std::shared_ptr<QRVStoredFunction> fwi;
    std::shared_ptr<QRVPairVoicingsMaster> voicingMaster;

    // The voicing chosen now for the function (every call chooses again),
    // near the previous voicing once there is one; no notes without a function.
    virtual QRVEnhanceVoicingInfo voicingInfo() const;
    // One note per note of the voicing, on the channel given, with this
    // note's velocity. A chord longer than a beat may be rolled (19 times in
    // 100 when allowed): it starts 3/16 of a beat early and every note ends
    // where the chord ends.
    virtual std::vector<std::shared_ptr<QRVMIDINoteData>> voicingNotes(quint8 channel, bool allowRoll) const;
};
