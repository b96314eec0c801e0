/*
 * Two-state button that swaps between two untinted images: setImages loads them, and on(bool)
 * records the state and sets the matching image.
 */
#include "Chordwell/ui/UIOnOffImageButton.h"

UIOnOffImageButton::UIOnOffImageButton(QWidget* parent)
    : UIButton(parent)
{
}

UIOnOffImageButton::UIOnOffImageButton(const QRectF& frame, QWidget* parent)
    : UIButton(frame, parent)
{
}

void UIOnOffImageButton::setImages(const QString& imageNamed, const QString& offImageNamed, bool initialStateIsOn)
{
    onImage = UIButton::imageNamed(imageNamed);
    offImage = UIButton::imageNamed(offImageNamed);
    setBackgroundImage(std::nullopt);
    on(initialStateIsOn);
}

void UIOnOffImageButton::toggleOnOff()
{
    on(!isOn);
}

void UIOnOffImageButton::on(bool value)
{
    isOn = value;
    // The image is passed even when empty, so a state whose image was not found hands UIButton no
    // image.
    setImage(value ? onImage : offImage, false);
}

void UIOnOffImageButton::off()
{
    on(false);
}
