/*
 * Drives a four-state button. changeState stores statusInt, and showState redraws it from the
 * image and colour kept for that state, which loadImage and setColor fill in beforehand. The trash
 * gesture is a small state machine over statusInt, trashIsShowing and previousToTrashState. It is
 * fed by the drag-exit and release-outside signals that addTrashFunctionallity connects. When
 * drawn, any status other than on, off or trash counts as new, but setColor ignores such values.
 */
#include "Chordwell/ui/UIOnOffAddTrashButton.h"

#include "Chordwell/core/K.h"
#include "Chordwell/settings/QRVColor.h"

UIOnOffAddTrashButton::UIOnOffAddTrashButton(QWidget* parent)
    : UIButton(parent)
    , mColor(&QRVColor::sharedQRVColor())
{
}

UIOnOffAddTrashButton::UIOnOffAddTrashButton(const QRectF& frame, QWidget* parent)
    : UIButton(frame, parent)
    , mColor(&QRVColor::sharedQRVColor())
{
}

std::optional<QImage> UIOnOffAddTrashButton::curStateImage() const
{
    switch (statusInt) {
    case K::statusIsOn:
        return onImage;
    case K::statusIsOff:
        return offImage;
    case K::statusIsTrash:
        return trashImage;
    default:
        return newImage;
    }
}

std::optional<QColor> UIOnOffAddTrashButton::curStateColor() const
{
    switch (statusInt) {
    case K::statusIsOn:
        return onColor;
    case K::statusIsOff:
        return offColor;
    case K::statusIsTrash:
        return trashColor;
    default:
        return newColor;
    }
}

void UIOnOffAddTrashButton::showState()
{
    // A state whose image or colour was never loaded shows no image and keeps
    // the current tint.
    setImage(curStateImage(), true);
    if (const auto color = curStateColor())
        setTintColor(*color);
}

void UIOnOffAddTrashButton::addTrashFunctionallity()
{
    connect(this, &UIButton::touchDragExit, this, &UIOnOffAddTrashButton::trashIt, Qt::UniqueConnection);
    connect(this, &UIButton::touchUpOutside, this, &UIOnOffAddTrashButton::trashReady, Qt::UniqueConnection);
}

void UIOnOffAddTrashButton::trashReady()
{
    // Toggled rather than set, so each release outside flips the flag; two releases outside in a
    // row cancel each other.
    trashIsShowing = !trashIsShowing;
}

void UIOnOffAddTrashButton::trashIt()
{
    // A new button has nothing to throw away, so the gesture does nothing.
    if (isNew())
        return;
    // A drag-out after the trash was marked showing restores the saved state but leaves
    // trashIsShowing true. Example: on, drag out (trash, saved 1), release outside (showing true),
    // drag out (back to on); a further drag out then does nothing until another release outside
    // flips the flag back.
    if (isTrash() && trashIsShowing) {
        changeState(previousToTrashState);
        return;
    }
    // Already trash but not yet marked showing, or marked showing while on or off: nothing
    // changes.
    if (trashIsShowing || isTrash())
        return;
    // Saved so the later restore returns to on or off; it is 1 (on) until a first trashing sets
    // it.
    previousToTrashState = statusInt;
    changeState(K::statusIsTrash);
}

void UIOnOffAddTrashButton::new_()
{
    changeState(K::statusIsNew);
}

void UIOnOffAddTrashButton::on()
{
    changeState(K::statusIsOn);
}

void UIOnOffAddTrashButton::off()
{
    changeState(K::statusIsOff);
}

void UIOnOffAddTrashButton::trash()
{
    changeState(K::statusIsTrash);
}

void UIOnOffAddTrashButton::toggleOnOff()
{
    if (isOn())
        off();
    else if (isOff())
        on();
}

bool UIOnOffAddTrashButton::isOn() const
{
    return statusInt == K::statusIsOn;
}

bool UIOnOffAddTrashButton::isOff() const
{
    return statusInt == K::statusIsOff;
}

bool UIOnOffAddTrashButton::isNew() const
{
    return statusInt == K::statusIsNew;
}

bool UIOnOffAddTrashButton::isTrash() const
{
    return statusInt == K::statusIsTrash;
}

void UIOnOffAddTrashButton::changeState(qint64 to)
{
    // Every state change comes through here, so the drawn image and tint follow statusInt.
    statusInt = to;
    showState();
}

void UIOnOffAddTrashButton::setColor(const QColor& color, qint64 stateInt, const QColor& bkgColor, bool fades,
                                     double intensity)
{
    // Both variants are worked out up front; the state and fades decide which one is kept.
    const QColor plain = mColor->CGColorToUIColor(color);
    const QColor faded = mColor->offUIColor(color, bkgColor, intensity);
    switch (stateInt) {
    case K::statusIsNew:
        newColor = fades ? faded : plain;
        break;
    case K::statusIsOff:
        offColor = fades ? faded : plain;
        break;
    case K::statusIsOn:
        // On and trash ignore fades and bkgColor.
        onColor = plain;
        break;
    case K::statusIsTrash:
        trashColor = plain;
        break;
    default:
        break;
    }
}

void UIOnOffAddTrashButton::loadImage(const QString& named, qint64 stateInt, bool setAsInitialState)
{
    // An empty result is stored as it is, replacing any earlier image of that state.
    const std::optional<QImage> image = imageNamed(named);
    switch (stateInt) {
    case K::statusIsOn:
        onImage = image;
        break;
    case K::statusIsOff:
        offImage = image;
        break;
    case K::statusIsTrash:
        trashImage = image;
        break;
    default:
        newImage = image;
        break;
    }
    // Without setAsInitialState the image waits until its state is next entered.
    if (setAsInitialState)
        changeState(stateInt);
}
