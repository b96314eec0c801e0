#pragma once
#include "Chordwell/ui/UIButton.h"

// A button with one title that shows its state by the title's colour.
class UIOnOffTextButton : public UIButton {
public:
    explicit UIOnOffTextButton(QWidget* parent = nullptr);
    explicit UIOnOffTextButton(const QRectF& frame, QWidget* parent = nullptr);

    bool isOn = false;
    QColor onColor = QColor::fromRgbF(1, 1, 1, 1);
    QColor offColor = QColor::fromRgbF(0, 0, 0, 1);

    bool isOff() const { return !isOn; }
    // One title for both states; its colour is onColor when on, else offColor.
    void setTexts(const QString& onText, const QColor& onColor, const QColor& offColor, bool intialStateIsOn);
    void on();
    void off();
};
