#pragma once
#include "Brevant/playback/QRVGrooveBeatsFwisFormMap.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class QRVBassFunctionalNote;
class QRVChordNote;
class QRVForm;
class QRVFunctionsList;
class QRVGroove;
class QRVMIDINoteData;
namespace plat {
class SequenceTrack;
}

// The groove side of a song's tracks, laid over a form whose played order has
// been computed: the groove beat map (one entry per played chord), the groove
// parts planned over the played order, the bass line, the piano hits with
// their voicings and the target-note line. The form keeps the played order
// and the groove plan; this object works on it and holds the beat map.
class QRVFormGrooveTracks {
public:
    explicit QRVFormGrooveTracks(QRVForm& form);
    virtual ~QRVFormGrooveTracks() = default;

    QRVForm& form;
    // One entry per played chord: its function, the beat where it starts and
    // the groove notes laid over it.
    QRVGrooveBeatsFwisFormMap beatFwisInForm;

    // The groove beat map built anew from the form's played order: one entry
    // per played chord.
    virtual void buildGrooveBeatMap(qint64 timeSignatureInt, const QRVFunctionsList& functionsList);
    // Fills the groove's form with one section per planned part (planning
    // them first when build is true) from the tempo variant that holds the
    // current tempo; with build, brushes grooves load the brush kit. A null
    // groove (an empty meter list) gets nothing.
    virtual void assembleGrooveParts(QRVGroove* groove, bool build, bool isPractice, bool isLoop);
    // The bass track of the song from the current bass groove.
    virtual std::shared_ptr<plat::SequenceTrack> makeBassTrack(bool isPractice, bool isLoop);
    // Attaches the bass groove notes to their chords and returns the bass
    // line (with chromatic approaches when asked).
    virtual std::vector<std::shared_ptr<QRVMIDINoteData>>
    bassNoteData(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes, bool chromaticApproaches);
    // One bass note per note of the groove's form.
    virtual std::vector<std::shared_ptr<QRVBassFunctionalNote>> bassFunctionalNotes(const QRVGroove& of) const;
    // The piano track of the song from the current piano groove: a voicing
    // for every hit, every chord given a hit first when modalize is set.
    virtual std::shared_ptr<plat::SequenceTrack> makeChordTrack(bool isPractice, bool modalize, bool isLoop);
    // The voiced piano notes of the chord notes in order; now and then a chord
    // is first heard a semitone lower in the slot of the chord before it (a
    // chromatic approach) when that chord has the same function and root.
    virtual std::vector<std::shared_ptr<QRVMIDINoteData>>
    pianoVoicingNotes(const std::vector<std::shared_ptr<QRVChordNote>>& chordNotes, bool slowTempo) const;
    // The approach chord: the notes a semitone lower, in the time slot and
    // with the velocity of the chord note before.
    virtual std::vector<std::shared_ptr<QRVMIDINoteData>>
    approachChordNotes(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes, const QRVChordNote& before) const;

    // One target note per played chord, from the end of the lead-in (read
    // from the form's beat-to-chord map).
    virtual std::vector<std::shared_ptr<QRVMIDINoteData>> makeMidiNoteData(const QRVFunctionsList& functionsList,
                                                                           qint64 timeSignatureInt) const;
};
