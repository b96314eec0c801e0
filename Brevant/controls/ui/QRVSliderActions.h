#pragma once
#include <QColor>
#include <functional>

class QObject;
class QRVSlider;

// Connects the actions a screen gives a slider: a moved value, the snap back
// to its reset value (a double click on the slider), touch down and touch up.
// The touch feedback every owner uses (value label and title white while
// held, light grey after) is touchColour().
struct QRVSliderActions {
    std::function<void()> valueChanged;
    std::function<void()> resetAction;
    std::function<void()> touchDownAction;
    std::function<void()> touchUpAction;

    void connectTo(QRVSlider* slider, QObject* context) const;
    // The value label and title in the colour of the touch state.
    static void touchColour(QRVSlider* slider, bool down);
};
