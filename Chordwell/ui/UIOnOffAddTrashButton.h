#pragma once
#include "Chordwell/ui/UIButton.h"

class QRVColor;

// A button with four states (K::statusIsNew, statusIsOn, statusIsOff,
// statusIsTrash), each shown by its own template image and tint. With
// addTrashFunctionallity() a press dragged out of an on or off button turns it
// into the trash state; releasing outside marks the trash as showing; the next
// press dragged out brings back the earlier state.
class UIOnOffAddTrashButton : public UIButton {
public:
    explicit UIOnOffAddTrashButton(QWidget* parent = nullptr);
    explicit UIOnOffAddTrashButton(const QRectF& frame, QWidget* parent = nullptr);

    QRVColor* mColor;
    qint64 statusInt = 0;
    std::optional<QImage> onImage;
    std::optional<QImage> offImage;
    std::optional<QImage> newImage;
    std::optional<QImage> trashImage;
    std::optional<QColor> newColor;
    std::optional<QColor> onColor;
    std::optional<QColor> offColor;
    std::optional<QColor> trashColor;
    bool trashIsShowing = false;
    qint64 previousToTrashState = 1;

    // Image and colour of statusInt: on (1), off (2), trash (3), and new for
    // any other value.
    std::optional<QImage> curStateImage() const;
    std::optional<QColor> curStateColor() const;

    // Registers trashIt for a press dragged out of the button and trashReady
    // for a press released outside it (once, however often it is called).
    void addTrashFunctionallity();
    void trashIt();
    void trashReady();

    void new_();
    void on();
    void off();
    void trash();
    // On becomes off and off becomes on; new and trash stay as they are.
    void toggleOnOff();
    bool isOn() const;
    bool isOff() const;
    bool isNew() const;
    bool isTrash() const;
    void changeState(qint64 to);

    // The colour of a state, not shown until the state is next shown: new (0)
    // and off (2) take the colour blended toward bkgColor by intensity when
    // fades, on (1) and trash (3) always the plain colour; other states are
    // ignored.
    void setColor(const QColor& color, qint64 stateInt, const QColor& bkgColor, bool fades, double intensity);
    // The template image named n becomes the image of the state (1 on, 2 off,
    // 3 trash, any other value new); setAsInitialState shows that state.
    void loadImage(const QString& named, qint64 stateInt, bool setAsInitialState);

private:
    void showState();
};
