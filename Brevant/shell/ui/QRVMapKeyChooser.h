#pragma once
#include <QtGlobal>

class QRVKeyboardViewProtocol;
class QWidget;

// The one-octave key chooser that screens outside the instruments show (the
// chord-chart tool panel's modulation row): a keyboard that shows the key's
// tonic and reports the tonic touched to its delegate as a pitch class.
// Made by shell, which knows the keyboard screens.
class QRVMapKeyChooser {
public:
    virtual ~QRVMapKeyChooser() = default;
    // The keyboard's widget (owned by the parent it was made in).
    virtual QWidget* view() = 0;
    virtual void setDelegate(QRVKeyboardViewProtocol* delegate) = 0;
    // The keys from minMidi to maxMidi.
    virtual void configure(qint64 minMidi, qint64 maxMidi, bool complete8ve) = 0;
    // Marks the key's tonic (a pitch class) as chosen.
    virtual void showKey(qint64 rootMod12) = 0;
    // The tonic shown or touched last.
    virtual qint64 chosenRootMod12() const = 0;

    // A new key chooser inside parent.
    static QRVMapKeyChooser* make(QWidget* parent);
};
