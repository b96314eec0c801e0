/*
 * Two-state button: setImagenColor resolves images and tints for both states through the shared
 * colour service. on(bool) records the state and applies whichever of that state's image and tint
 * exist; toggleOnOff and off both go through it.
 */
#include "Chordwell/ui/UIOnOffButton.h"

#include "Chordwell/settings/QRVColor.h"

UIOnOffButton::UIOnOffButton(QWidget* parent)
    : UIButton(parent)
{
}

UIOnOffButton::UIOnOffButton(const QRectF& frame, QWidget* parent)
    : UIButton(frame, parent)
{
}

void UIOnOffButton::setImagenColor(const QString& imageNamed, const QColor& onCGColor, const QColor& bkgColor,
                                   const QString& offImageNamed, bool initialStateIsOn, bool fadeWithBackgroundWhenOff,
                                   double intensity)
{
    const QRVColor& service = QRVColor::sharedQRVColor();
    onImage = UIButton::imageNamed(imageNamed);
    onUIColor = service.CGColorToUIColor(onCGColor);
    // Worked out once; it is the off tint when no off image is named, or when
    // fadeWithBackgroundWhenOff is set.
    const QColor faded = service.offUIColor(onCGColor, bkgColor, intensity);
    if (offImageNamed.isEmpty()) {
        // Both states share one image, so only the faded tint tells them apart;
        // fadeWithBackgroundWhenOff is not consulted on this path.
        offImage = onImage;
        offUIColor = faded;
    } else {
        offImage = UIButton::imageNamed(offImageNamed);
        offUIColor = fadeWithBackgroundWhenOff ? faded : service.CGColorToUIColor(onCGColor);
    }
    setBackgroundImage(std::nullopt);
    on(initialStateIsOn);
}

void UIOnOffButton::toggleOnOff()
{
    on(!isOn);
}

void UIOnOffButton::on(bool value)
{
    isOn = value;
    const std::optional<QImage>& image = value ? onImage : offImage;
    // An unset image or colour leaves the current one on screen, so calling on before
    // setImagenColor changes only isOn.
    if (image)
        setImage(image, true);
    const std::optional<QColor>& color = value ? onUIColor : offUIColor;
    if (color)
        setTintColor(*color);
}

void UIOnOffButton::off()
{
    on(false);
}
