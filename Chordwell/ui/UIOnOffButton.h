#pragma once
#include "Chordwell/ui/UIButton.h"

// A button that shows one of two states by its image and tint: the on image
// in the on colour, the off image in the off colour (often the on colour
// faded toward the background).
class UIOnOffButton : public UIButton {
public:
    explicit UIOnOffButton(QWidget* parent = nullptr);
    explicit UIOnOffButton(const QRectF& frame, QWidget* parent = nullptr);

    bool isOn = false;
    std::optional<QColor> onUIColor;
    std::optional<QColor> offUIColor;
    std::optional<QImage> onImage;
    std::optional<QImage> offImage;

    // The template image named imageNamed in onCGColor when on. When
    // offImageNamed is empty the off state shows the same image in onCGColor
    // blended toward bkgColor by intensity; otherwise it shows the image
    // offImageNamed, in that blend when fadeWithBackgroundWhenOff, else in
    // onCGColor. Removes the background image and shows initialStateIsOn.
    void setImagenColor(const QString& imageNamed, const QColor& onCGColor, const QColor& bkgColor,
                        const QString& offImageNamed, bool initialStateIsOn, bool fadeWithBackgroundWhenOff,
                        double intensity);
    void toggleOnOff();
    // Shows the state's image and tint, each only when it was set.
    void on(bool value);
    void off();
};
