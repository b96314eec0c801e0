/*
 * Two-state text button: setTexts sets one title and both colours, and on and off record the state
 * and recolour that title.
 */
#include "Chordwell/ui/UIOnOffTextButton.h"

UIOnOffTextButton::UIOnOffTextButton(QWidget* parent)
    : UIButton(parent)
{
}

UIOnOffTextButton::UIOnOffTextButton(const QRectF& frame, QWidget* parent)
    : UIButton(frame, parent)
{
}

void UIOnOffTextButton::setTexts(const QString& onText, const QColor& onColor, const QColor& offColor,
                                 bool intialStateIsOn)
{
    setText(onText);
    this->onColor = onColor;
    this->offColor = offColor;
    // Always goes through on or off, so the title colour matches isOn from the first call.
    if (intialStateIsOn)
        on();
    else
        off();
}

void UIOnOffTextButton::on()
{
    isOn = true;
    setTitleColor(onColor);
}

void UIOnOffTextButton::off()
{
    isOn = false;
    setTitleColor(offColor);
}
