#pragma once
#include "Brevant/instruments/ui/QRVKeyboardView.h"
#include "Chordwell/pitch/QRVKeyboardMidiNote.h"

#include <QString>
#include <vector>

// The played-notes keyboard: shows a voicing given as a MIDI note string
// (its first note in the root colour) or the notes of a scale with its chord
// tones, tensions and avoid notes. Notes outside the range are folded in by
// octaves. It takes no touches.
class QRVMIDIKeyKeyboard : public QRVKeyboardView {
public:
    bool realShowTensions = false;

    explicit QRVMIDIKeyKeyboard(QWidget* parent = nullptr)
        : QRVKeyboardView(parent)
    {
    }

    // "48-55-64-70"; an empty or non-numeric part is skipped.
    virtual void showMidiString(const QString& midiString);
    virtual void showScaleNotes(const std::vector<QRVKeyboardMidiNote>& notes);
    void touchEnded(const QPointF&) override { }

    // The key that shows a note, folded into the range by octaves.
    QRVKeyLayer* keyOfNote(qint64 midi);
};
