#pragma once
#include <QtGlobal>

class QRVKeyboardViewProtocol;

// The key chooser as the cells that hold one use it: a one-octave keyboard
// that shows the key's tonic, where a touch chooses a new tonic and is
// reported to the delegate as a pitch class. The program's chooser is the
// instruments' map-key keyboard, which the shell registers as the view
// "QRVMapKeyKeyboard" of QRVCellFiles.
class QRVKeyChooser {
public:
    virtual ~QRVKeyChooser() = default;
    // Who hears the touched keys.
    virtual void setChooserDelegate(QRVKeyboardViewProtocol* delegate) = 0;
    // The keys from the C at or below minMidi up to maxMidi.
    virtual void configureKeys(qint64 minMidi, qint64 maxMidi, bool complete8ve) = 0;
    // Marks the tonic (a pitch class) as the key's.
    virtual void showKey(qint64 rootMod12) = 0;
    // The tonic shown or touched last, as a pitch class.
    virtual qint64 chosenRootMod12() const = 0;
};
