/*
 * Wires the non-empty actions of a QRVSliderActions to a slider. The value, press and release
 * actions are connected with `context` as receiver, so Qt drops those connections when `context`
 * is destroyed. The reset action runs from an event filter owned by the slider.
 */
#include "Brevant/controls/ui/QRVSliderActions.h"

#include "Brevant/controls/ui/QRVSlider.h"
#include "Platform/graphics/SystemColors.h"

#include <QEvent>
#include <QObject>

namespace {

// Turns a double click on the slider into its snap-back action.
class DoubleClickReset : public QObject {
public:
    DoubleClickReset(QObject* parent, std::function<void()> reset)
        : QObject(parent)
        , reset(std::move(reset))
    {
    }

protected:
    // A double click that has a reset action is consumed here, so the slider never handles it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick && reset) {
            reset();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> reset;
};

} // namespace

void QRVSliderActions::connectTo(QRVSlider* slider, QObject* context) const
{
    // The float is dropped because the action takes no arguments; the lambda keeps its own copy of
    // the function.
    if (valueChanged)
        QObject::connect(slider, &QRVSlider::floatValueChanged, context, [f = valueChanged](float) { f(); });
    if (resetAction)
        slider->installEventFilter(new DoubleClickReset(slider, resetAction));
    if (touchDownAction)
        QObject::connect(slider, &QAbstractSlider::sliderPressed, context, touchDownAction);
    if (touchUpAction)
        QObject::connect(slider, &QAbstractSlider::sliderReleased, context, touchUpAction);
}

void QRVSliderActions::touchColour(QRVSlider* slider, bool down)
{
    const QColor colour = down ? plat::SystemColors::white(1.0) : plat::SystemColors::lightGray();
    // A style sheet colour on each label overrides its palette's text colour.
    const QString sheet = QStringLiteral("color: %1;").arg(colour.name());
    if (slider->valueView)
        slider->valueView->setStyleSheet(sheet);
    if (slider->titulo)
        slider->titulo->setStyleSheet(sheet);
}
