#include "Platform/ui/PresentationOverlay.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace plat {

namespace {
// A page sheet keeps this margin to the window and is at most this wide, as
// long as the window is large enough for a margin at all.
constexpr int kSheetMargin = 40;
constexpr int kSheetMaxWidth = 704;
constexpr int kSheetMinWindow = 400;
} // namespace

PresentationOverlay::PresentationOverlay(QWidget* host, Screen::PresentationStyle style, Screen* screen)
    : QWidget(host)
    , presented(screen)
    , style(style)
{
    setObjectName("PresentationOverlay");
    if (style == Screen::PresentationStyle::FullScreen)
        setAutoFillBackground(true);
    screen->setParent(this);
    screen->show(); // becomes visible together with the overlay
    setGeometry(host->rect());
    screen->setGeometry(screenRect());
    host->installEventFilter(this);
    // Escape closes the presentation wherever the focus lies in the window.
    QCoreApplication::instance()->installEventFilter(this);
    raise();
    connect(screen, &QObject::destroyed, this, &QObject::deleteLater);
}

QRect PresentationOverlay::screenRect() const
{
    if (style != Screen::PresentationStyle::PageSheet)
        return rect();
    if (width() < kSheetMinWindow || height() < kSheetMinWindow)
        return rect();
    QRect area = rect().adjusted(kSheetMargin, kSheetMargin, -kSheetMargin, -kSheetMargin);
    const int w = std::min(area.width(), kSheetMaxWidth);
    return QRect(area.left() + (area.width() - w) / 2, area.top(), w, area.height());
}

bool PresentationOverlay::isTopmost() const
{
    if (!presented || !isVisible() || presented->presentedScreen())
        return false;
    // A later overlay in the same window lies above this one.
    const auto widgets = window()->findChildren<QWidget*>();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if (*it == this)
            return true;
        const auto* other = dynamic_cast<const PresentationOverlay*>(*it);
        if (other && other->isVisible() && other->presented && !other->presented->presentedScreen())
            return false;
    }
    return true;
}

bool PresentationOverlay::showsOver(const QWidget* widget)
{
    if (!widget)
        return false;
    // No meta-object of its own: found by type among the window's widgets.
    for (const QWidget* child : widget->window()->findChildren<QWidget*>())
        if (dynamic_cast<const PresentationOverlay*>(child) && child->isVisible())
            return true;
    return false;
}

void PresentationOverlay::closeByUser()
{
    if (!presented)
        return;
    // The screen's own close button knows what closing means for it.
    for (const char* name : {"closeButton", "doneButton"}) {
        auto* button = presented->findChild<QAbstractButton*>(QString::fromLatin1(name));
        if (button && button->isVisibleTo(presented) && button->isEnabled()) {
            button->click();
            return;
        }
    }
    presented->dismiss(true);
}

bool PresentationOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window() && isTopmost()) {
        // Closed after the key event, which may still be on its way through
        // the widgets that closing takes away.
        QPointer<PresentationOverlay> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self)
                    self->closeByUser();
            },
            Qt::QueuedConnection);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool PresentationOverlay::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        // Modal: nothing beneath the presentation takes input.
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

void PresentationOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (presented && presented->parentWidget() == this)
        presented->setGeometry(screenRect());
}

void PresentationOverlay::paintEvent(QPaintEvent* event)
{
    if (style != Screen::PresentationStyle::PageSheet)
        return QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
    // The sheet itself is opaque even when its screen paints no background.
    painter.fillRect(screenRect(), palette().color(QPalette::Window));
}

} // namespace plat
