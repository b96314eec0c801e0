/*
 * Maps MIDI notes onto the inherited key layers and marks them. keyOfNote uses the music master to
 * fold notes outside the range into it. showMidiString and showScaleNotes first clear every mark
 * and then mark the keys found, so each call replaces the previous display.
 */
#include "Brevant/instruments/ui/QRVMIDIKeyKeyboard.h"

#include "Chordwell/pitch/QRVMusicMaster.h"

#include <QStringList>

QRVKeyLayer* QRVMIDIKeyKeyboard::keyOfNote(qint64 midi)
{
    if (keysArray.empty())
        return nullptr;
    const auto mm = QRVMusicMaster::sharedMusicMaster();
    qint64 folded = midi;
    if (midi < realMinMidi)
        folded = mm->lowestMidiKeyAboveNote(int(realMinMidi), int(midi));
    else if (midi > realMaxMidi)
        folded = mm->highestMidiKeyBelowNote(int(realMaxMidi), int(midi));
    const qint64 index = folded - realMinMidi;
    // The folded note is checked again, so a note that still has no key gives null and is skipped
    // by both callers.
    if (index < 0 || index >= qint64(keysArray.size()))
        return nullptr;
    return &keysArray[size_t(index)];
}

void QRVMIDIKeyKeyboard::showMidiString(const QString& midiString)
{
    std::vector<qint64> notes;
    for (const QString& part : midiString.split(QLatin1Char('-'))) {
        bool ok = false;
        // Negative numbers are dropped along with unparsable parts.
        const qint64 note = part.trimmed().toLongLong(&ok);
        if (ok && note >= 0) // an empty or non-numeric part names no note
            notes.push_back(note);
    }
    // Clearing the marks recolours every key.
    for (QRVKeyLayer& key : keysArray)
        key.setMarks(false, false, false, false);
    // Only notes[0] gets the second flag; if that first note has no key, no key gets it.
    for (size_t i = 0; i < notes.size(); ++i)
        if (QRVKeyLayer* key = keyOfNote(notes[i]))
            key->setMarks(false, i == 0, false, true);
}

void QRVMIDIKeyKeyboard::showScaleNotes(const std::vector<QRVKeyboardMidiNote>& notes)
{
    for (QRVKeyLayer& key : keysArray)
        key.setMarks(false, false, false, false);
    // When two notes fold onto the same key, the later note's flags win.
    for (const QRVKeyboardMidiNote& note : notes)
        if (QRVKeyLayer* key = keyOfNote(note.midi()))
            key->setMarks(note.isTension(), note.isChordtone(), note.isAvoid(), true);
}
