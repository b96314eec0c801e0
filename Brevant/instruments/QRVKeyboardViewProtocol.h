#pragma once
#include <QString>

// What a keyboard tells its host.
class QRVKeyboardViewProtocol {
public:
    virtual ~QRVKeyboardViewProtocol() = default;
    // A key was touched: its MIDI note (the key chooser: its pitch class).
    virtual void keyboardKeyTouched(qint64 key) = 0;
    virtual void keyboardStepPatternChanged(const QString& pattern, qint64 rootMod12) { }
};
