#pragma once
#include "Brevant/instruments/QRVKeyChooser.h"
#include "Brevant/instruments/ui/QRVKeyboardView.h"

// The key chooser: a one-octave keyboard that shows the key's tonic in the
// root colour; a touch chooses a new tonic, reported as a pitch class.
class QRVMapKeyKeyboard : public QRVKeyboardView, public QRVKeyChooser {
public:
    qint64 myCurRootMod12 = 0;

    explicit QRVMapKeyKeyboard(QWidget* parent = nullptr)
        : QRVKeyboardView(parent)
    {
    }

    void showKey(qint64 rootMod12) override;
    virtual void keyTouched(QRVKeyLayer& key);
    void touchEnded(const QPointF& at) override;

    // The key of the lowest note of that pitch class on the keyboard.
    QRVKeyLayer* keyOfPitchClass(qint64 pitchClass);

    // QRVKeyChooser
    void setChooserDelegate(QRVKeyboardViewProtocol* keyDelegate) override { delegate = keyDelegate; }
    void configureKeys(qint64 minMidi, qint64 maxMidi, bool complete) override
    {
        configure(minMidi, maxMidi, complete);
    }
    qint64 chosenRootMod12() const override { return myCurRootMod12; }
};
