/*
 * A two-state button whose off image is the normal image and whose on image is the selected one,
 * tinted with one of two colours according to its state. Both setup forms load their images and
 * share applySetup; toggleOnOff flips the state and retints.
 */
#include "Brevant/shell/QRVOnOffButtonTwoImages.h"

#include "Chordwell/ui/UIButton.h"
#include "Platform/graphics/SystemSymbols.h"

QRVOnOffButtonTwoImages::QRVOnOffButtonTwoImages(QWidget* parent)
    : plat::Button(parent)
{
    setImageScaledToFit(true);
}

void QRVOnOffButtonTwoImages::setup(const QString& onImageName, const QString& offImageName, bool faded, bool isOn,
                                    bool reverse, const QColor& onTint, const QColor& offTint)
{
    applySetup(UIButton::imageNamed(onImageName), UIButton::imageNamed(offImageName), faded, isOn, reverse, onTint,
               offTint);
}

void QRVOnOffButtonTwoImages::setupOnSymbol(const QString& onSymbol, const QString& offSymbol, bool faded, bool isOn,
                                            bool reverse, const QColor& onTint, const QColor& offTint)
{
    using plat::SystemSymbols;
    // Both symbols are drawn at size 16 and semibold weight.
    applySetup(SystemSymbols::image(onSymbol, 16.0, SystemSymbols::Weight::semibold),
               SystemSymbols::image(offSymbol, 16.0, SystemSymbols::Weight::semibold), faded, isOn, reverse, onTint,
               offTint);
}

void QRVOnOffButtonTwoImages::applySetup(const std::optional<QImage>& on, const std::optional<QImage>& off, bool faded,
                                         bool isOn, bool reverse, const QColor& onTint, const QColor& offTint)
{
    onColor = onTint;
    offColor = offTint;
    setNormalImage(off);
    onImage = on;
    setSelectedImage(onImage);
    fadedWhenOff = faded;
    reverseColor = reverse;
    setSelected(isOn);
    // updateTint must follow setSelected, because it reads the state just set.
    updateTint();
}

void QRVOnOffButtonTwoImages::updateTint()
{
    // With reverse false, on shows onTint, and off shows offTint when faded or onTint otherwise;
    // reverse swaps the two colours in both cases.
    const QColor first = reverseColor ? offColor : onColor;
    const QColor second = reverseColor ? onColor : offColor;
    if (isSelected())
        setTintColor(first);
    else
        setTintColor(fadedWhenOff ? second : first);
}

bool QRVOnOffButtonTwoImages::toggleOnOff()
{
    setSelected(!isSelected());
    updateTint();
    return isSelected();
}
