/*
 * Keeps one chosen pitch class and shows it by marking the first key in keysArray with that pitch
 * class. A tap maps the touched key to its pitch class and stores it at once. Then, on the main
 * queue, it re-marks the keys and tells the delegate.
 */
#include "Brevant/instruments/ui/QRVMapKeyKeyboard.h"

#include "Brevant/instruments/QRVKeyboardViewProtocol.h"
#include "Chordwell/core/PitchClass.h"
#include "Platform/foundation/Dispatch.h"

#include <QPointer>

QRVKeyLayer* QRVMapKeyKeyboard::keyOfPitchClass(qint64 pitchClass)
{
    // Keys are searched in array order, which is ascending by note, so the lowest matching key is
    // returned.
    for (QRVKeyLayer& key : keysArray)
        if (key.midi() >= realMinMidi && midiPitchClass(key.midi()) == midiPitchClass(pitchClass))
            return &key;
    return nullptr;
}

void QRVMapKeyKeyboard::showKey(qint64 rootMod12)
{
    for (QRVKeyLayer& key : keysArray)
        key.setMarks(false, false, false, false);
    if (QRVKeyLayer* key = keyOfPitchClass(rootMod12))
        key->setMarks(false, true, false, true);
    myCurRootMod12 = rootMod12;
}

void QRVMapKeyKeyboard::touchEnded(const QPointF& at)
{
    const qint64 midi = midiOfKey(at);
    if (QRVKeyLayer* key = keyOfPitchClass(midi))
        keyTouched(*key);
}

void QRVMapKeyKeyboard::keyTouched(QRVKeyLayer& key)
{
    // The touched note is reduced to 0–11, e.g. 64 gives 4, which is what the delegate and
    // chosenRootMod12 receive.
    const qint64 pitchClass = key.midi() % 12;
    // The choice is stored at once, so chosenRootMod12 reports it before the queued block has run.
    myCurRootMod12 = pitchClass;
    // The QPointer lets the queued block do nothing if the view is destroyed before it runs.
    QPointer<QRVMapKeyKeyboard> self(this);
    plat::Dispatch::mainAsync([self, pitchClass] {
        if (!self)
            return;
        for (QRVKeyLayer& each : self->keysArray)
            each.setMarks(false, false, false, false);
        if (QRVKeyLayer* chosen = self->keyOfPitchClass(pitchClass))
            chosen->setMarks(false, true, false, true);
        if (self->delegate)
            self->delegate->keyboardKeyTouched(pitchClass);
    });
}
