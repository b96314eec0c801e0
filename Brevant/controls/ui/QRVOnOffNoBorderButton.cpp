/*
 * Gives a text button two looks, dim when off and white when on, switched by its own isOn flag.
 * The variants construct the base with DeferSetup and run their own setupTitle() from their
 * constructors, because a virtual call inside the base constructor would reach only the base's
 * version.
 */
#include "Brevant/controls/ui/QRVOnOffNoBorderButton.h"

#include "Platform/graphics/SystemColors.h"

using plat::SystemColors;

QRVOnOffNoBorderButton::QRVOnOffNoBorderButton(QWidget* parent)
    : plat::Button(parent)
{
    QRVOnOffNoBorderButton::setupTitle();
}

QRVOnOffNoBorderButton::QRVOnOffNoBorderButton(QWidget* parent, DeferSetup)
    : plat::Button(parent)
{
}

void QRVOnOffNoBorderButton::setupTitle()
{
    // A title "A" gives insets of 12 on every side, and no title gives 4.
    const double inset = text().isEmpty() ? 4.0 : 12.0;
    setContentInsets(QMarginsF(inset, inset, inset, inset));
    QFont f = font();
    f.setPointSizeF(12.0);
    f.setWeight(QFont::DemiBold);
    setFont(f);
    setBackgroundColor(SystemColors::white(0.1));
    setTitleColor(SystemColors::white(0.4));
    // Each set-up returns the button to off, so calling it again resets isOn.
    isOn = false;
}

void QRVOnOffNoBorderButton::toggle()
{
    if (isOn) {
        setBackgroundColor(SystemColors::white(0.1));
        setTitleColor(SystemColors::white(0.4));
        isOn = false;
    } else {
        setBackgroundColor(SystemColors::white(1.0));
        setTitleColor(Qt::black);
        isOn = true;
    }
}

QRVOnOffNoBorderLeftAlignedButton::QRVOnOffNoBorderLeftAlignedButton(QWidget* parent)
    : QRVOnOffNoBorderButton(parent, DeferSetup{})
{
    QRVOnOffNoBorderLeftAlignedButton::setupTitle();
}

void QRVOnOffNoBorderLeftAlignedButton::setupTitle()
{
    QRVOnOffNoBorderButton::setupTitle();
    setHorizontalAlignment(Alignment::left);
}

QRVOnOffRoundSquareButton::QRVOnOffRoundSquareButton(QWidget* parent)
    : QRVOnOffNoBorderButton(parent, DeferSetup{})
{
    QRVOnOffRoundSquareButton::setupTitle();
}

void QRVOnOffRoundSquareButton::setupTitle()
{
    // The border comes first and the base look after it, because the base sets neither border nor
    // corners.
    setBorderWidth(0.5);
    setBorderColor(SystemColors::lightGray());
    setCornerRadius(3.0);
    setClipsToBounds(true);
    QRVOnOffNoBorderButton::setupTitle();
}
