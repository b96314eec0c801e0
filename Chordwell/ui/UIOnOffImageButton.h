#pragma once
#include "Chordwell/ui/UIButton.h"

// A button that shows its state by one of two images, drawn as they are.
class UIOnOffImageButton : public UIButton {
public:
    explicit UIOnOffImageButton(QWidget* parent = nullptr);
    explicit UIOnOffImageButton(const QRectF& frame, QWidget* parent = nullptr);

    bool isOn = false;
    std::optional<QImage> onImage;
    std::optional<QImage> offImage;

    // The images named imageNamed (on) and offImageNamed (off); removes the
    // background image and shows initialStateIsOn.
    void setImages(const QString& imageNamed, const QString& offImageNamed, bool initialStateIsOn);
    void toggleOnOff();
    void on(bool value);
    void off();
};
