#pragma once
#include "Brevant/instruments/ui/QRVKeyboardView.h"

// The key chooser: a one-octave keyboard that shows the key's tonic in the
// root colour; a touch chooses a new tonic, reported as a pitch class.
class QRVMapKeyKeyboard : public QRVKeyboardView {
public:
    qint64 myCurRootMod12 = 0;

    explicit QRVMapKeyKeyboard(QWidget* parent = nullptr)
        : QRVKeyboardView(parent)
    {
    }

    virtual void showKey(qint64 rootMod12);
    virtual void keyTouched(QRVKeyLayer& key);
    void touchEnded(const QPointF& at) override;

    // The key of the lowest note of that pitch class on the keyboard.
    QRVKeyLayer* keyOfPitchClass(qint64 pitchClass);
};
