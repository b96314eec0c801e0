#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"

#include "Chordwell/ui/UIButton.h"
#include "Platform/graphics/SystemSymbols.h"

#include <QEvent>

#include <cmath>

namespace {

// The colour the button is drawn on: that of the nearest enclosing widget
// that fills its background with its palette; none when no enclosing widget
// does (a bar may paint itself, and its colour is then unknown here).
std::optional<QColor> backdrop(const QWidget& button)
{
    for (const QWidget* w = button.parentWidget(); w; w = w->parentWidget())
        if (w->autoFillBackground())
            return w->palette().color(w->backgroundRole());
    return std::nullopt;
}

double luminance(const QColor& c)
{
    return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

bool isGrey(const QColor& c)
{
    return c.hslSaturationF() < 0.05;
}

QColor mirrored(const QColor& c)
{
    return QColor::fromRgbF(float(1.0 - c.redF()), float(1.0 - c.greenF()), float(1.0 - c.blueF()), c.alphaF());
}

} // namespace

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
    updateTint();
}

void QRVOnOffButtonTwoImages::updateTint()
{
    QColor first = reverseColor ? offColor : onColor;
    QColor second = reverseColor ? onColor : offColor;
    // Grey pairs are chosen for a dark bar, where the lighter grey stands out.
    // On a light bar that grey is the fainter one, and an "on" button would
    // read as off: the greys are mirrored, which keeps each one's contrast
    // with the bar as it was on the dark one.
    const std::optional<QColor> behind = backdrop(*this);
    const double bar = behind ? luminance(*behind) : 0.0;
    if (fadedWhenOff && bar > 0.5 && std::abs(luminance(first) - bar) < std::abs(luminance(second) - bar)) {
        if (isGrey(first))
            first = mirrored(first);
        if (isGrey(second))
            second = mirrored(second);
    }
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

void QRVOnOffButtonTwoImages::changeEvent(QEvent* event)
{
    plat::Button::changeEvent(event);
    // A new theme reaches the button as a new palette of the bar it sits on.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        updateTint();
}
