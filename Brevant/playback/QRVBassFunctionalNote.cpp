#include "Brevant/playback/QRVBassFunctionalNote.h"

#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/core/PitchClass.h"

#include <vector>

namespace {

// The scale note after the scale note with that catalogue id; the first scale
// note when it is the last one or is not in the scale. Null for an empty scale.
const QRVStoredDegreeNote* scaleNoteAfter(const std::vector<QRVStoredDegreeNote>& scale,
                                          const QRVStoredDegreeNote& tone)
{
    if (scale.empty())
        return nullptr;
    for (std::size_t i = 0; i < scale.size(); ++i)
        if (scale[i].catMID == tone.catMID)
            return i + 1 < scale.size() ? &scale[i + 1] : &scale[0];
    return &scale[0];
}

// The degree note a template role stands for in the pair; null where the pair
// has too few chord tones or scale notes (the root is then taken).
const QRVStoredDegreeNote* roleDegree(quint8 noteClassID, const std::vector<QRVStoredDegreeNote>& tones,
                                      const std::vector<QRVStoredDegreeNote>& scale)
{
    if (tones.empty())
        return nullptr;
    const QRVStoredDegreeNote& fifthOrRoot = tones.size() > 2 ? tones[2] : tones[0];
    switch (noteClassID) {
    case 2:
        return scale.size() > 1 ? &scale[1] : nullptr;
    case 4:
        return tones.size() > 1 ? &tones[1] : nullptr;
    case 5:
        return tones.size() > 1 ? scaleNoteAfter(scale, tones[1]) : nullptr;
    case 7:
        return &fifthOrRoot;
    case 9:
        return scaleNoteAfter(scale, fifthOrRoot);
    case 11:
        return tones.size() > 3 ? &tones[3] : &tones[0];
    default:
        return &tones[0];
    }
}

} // namespace

QRVBassFunctionalNote::QRVBassFunctionalNote(const QRVMIDINoteData& midiNoteData)
{
    noteNumber = midiNoteData.noteNumber;
    while (noteNumber < 36)
        noteNumber = quint8(noteNumber + 12);
    velocity = midiNoteData.velocity;
    channel = midiNoteData.channel;
    duration = midiNoteData.duration;
    position = midiNoteData.position;
    noteClassID = quint8(noteNumber % 12);
    octaveAbove36 = quint8(noteNumber / 12 - 3);
}

std::shared_ptr<QRVMIDINoteData> QRVBassFunctionalNote::bassNote(const QRVStoredFunction& f, bool isFirstNoteForFwi)
{
    this->isFirstNoteForFwi = isFirstNoteForFwi;
    auto result = copy();
    qint64 pitchClass = f.myRoot;
    if (isFirstNoteForFwi || f.soundingInversionID() == 4) {
        pitchClass = f.bassMidiMod12();
    } else {
        const QRVStoredStructureChordPair& pair = f.realPivotF && f.realPivotPair ? *f.realPivotPair : f.realPair;
        const std::vector<QRVStoredDegreeNote> scale = pair.notasInScale();
        if (const QRVStoredDegreeNote* degree = roleDegree(noteClassID, pair.chordTones, scale))
            pitchClass = degree->midiMod12(int(f.myRoot));
    }
    result->noteNumber = bassMidiNote(quint8(midiPitchClass(pitchClass)), octaveAbove36);
    result->channel = bassChannel;
    return result;
}

quint8 QRVBassFunctionalNote::bassMidiNote(quint8 noteClass, quint8 octaveAbove36)
{
    int n = noteClass < 7 ? noteClass + 12 : noteClass;
    n = n + 36 + 12 * int(octaveAbove36);
    if (n > 55)
        n -= 12;
    else if (n < 40)
        n += 12;
    return quint8(std::min(n, 127));
}
