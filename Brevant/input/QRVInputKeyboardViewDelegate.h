#pragma once
#include <QString>

// Receives the keys of the chord-typing keyboard.
class QRVInputKeyboardViewDelegate {
public:
    virtual ~QRVInputKeyboardViewDelegate() = default;
    // The text of the key that was touched.
    virtual void keyPressed(const QString& key) = 0;
    // The keyboard's hide button was touched.
    virtual void hideKeyboard() = 0;
};
