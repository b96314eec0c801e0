#include "Brevant/controls/ui/QRVPopOverTipViewController.h"

#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Platform/graphics/SystemColors.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

QRVPopOverTipViewController::QRVPopOverTipViewController(QWidget* parent)
    : plat::Screen(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(200, 100);
    // Watches every click and key of the program while it shows.
    QCoreApplication::instance()->installEventFilter(this);
}

bool QRVPopOverTipViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (!isVisible())
        return plat::Screen::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin: {
        auto* target = qobject_cast<QWidget*>(watched);
        if (!target)
            break;
        const bool onTip = target == this || isAncestorOf(target);
        // Closing waits for the end of this event: the click goes on to its
        // target (a button, an alert's "OK") as if no tip had been there.
        QPointer<QRVPopOverTipViewController> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self)
                    self->close();
            },
            Qt::QueuedConnection);
        hide();
        QRVHelpTipsMaster::sharedHelpTipsMaster().helpTipIsShowing = false;
        return onTip;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            hide();
            QRVHelpTipsMaster::sharedHelpTipsMaster().helpTipIsShowing = false;
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return true;
        }
        break;
    default:
        break;
    }
    return plat::Screen::eventFilter(watched, event);
}

void QRVPopOverTipViewController::viewDidLoad()
{
    textLabel = new QLabel(this);
    textLabel->setWordWrap(true);
    textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The popover is 200 x 100: a long tip first takes a smaller font (down
    // to 9 points), and a tip still too long for it makes the popover taller,
    // so that the whole text always shows.
    QFont f = textLabel->font();
    f.setPointSizeF(12.0);
    const QRect textArea(0, 0, 200 - 2 * 12, 10000);
    const auto textHeight = [&] {
        return QFontMetrics(f).boundingRect(textArea, Qt::TextWordWrap | Qt::AlignLeft, mensaje).height();
    };
    while (f.pointSizeF() > 9.0 && textHeight() > 100 - 2 * 8)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    textLabel->setFont(f);
    resize(200, std::max(100, textHeight() + 2 * 8));
    QPalette p = textLabel->palette();
    p.setColor(QPalette::WindowText, plat::SystemColors::white(0.9));
    textLabel->setPalette(p);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(textLabel);
    textLabel->setText(mensaje);
}

void QRVPopOverTipViewController::viewDidAppear(bool)
{
    if (textLabel)
        textLabel->updateGeometry();
}

void QRVPopOverTipViewController::viewWillDisappear(bool)
{
    QRVHelpTipsMaster::sharedHelpTipsMaster().helpTipIsShowing = false;
}

void QRVPopOverTipViewController::viewDidDisappear(bool)
{
    if (plat::Screen* presented = presentedScreen())
        presented->dismiss(false);
}

void QRVPopOverTipViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // Opaque: the text under a tip never shows through its words.
    painter.fillPath(shape, QColor(52, 52, 56));
    painter.setPen(QPen(plat::SystemColors::white(0.45), 1.0));
    painter.drawPath(shape);
}

QRVPopOverTipViewController* presentPopOverTip(plat::Screen* presenter, const QString& text, QWidget* from,
                                               bool atBottom, const std::vector<QWidget*>& keepClear)
{
    // A screen that is not on screen has nowhere to show a popover.
    if (!presenter || !presenter->isVisible())
        return nullptr;
    // Tips never pile up on each other: the one shown before goes.
    for (auto* shown : presenter->window()->findChildren<QRVPopOverTipViewController*>())
        if (shown->isVisible()) {
            shown->hide();
            QMetaObject::invokeMethod(shown, &QWidget::close, Qt::QueuedConnection);
        }
    QWidget* source = from ? from : presenter;
    auto* tip = new QRVPopOverTipViewController(presenter);
    tip->mensaje = text;
    tip->loadViewIfNeeded();
    const QRect bounds = source->rect();
    const QPoint anchor =
        source->mapToGlobal(QPoint(bounds.center().x(), atBottom ? bounds.bottom() : bounds.center().y()));
    // Below the anchor, centred on it, kept on the screen.
    QRect frame(anchor.x() - 100, anchor.y() + 6, 200, tip->height());
    // Inside the presenting screen, so that no edge of the window cuts it.
    const QRect area(presenter->mapToGlobal(QPoint(0, 0)), presenter->size());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(anchor.y() - 6);
    for (QWidget* kept : keepClear)
        if (kept && kept->isVisible()) {
            const QRect keptFrame(kept->mapToGlobal(QPoint(0, 0)), kept->size());
            if (frame.intersects(keptFrame))
                frame.moveRight(keptFrame.left() - 6);
        }
    frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
    frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    tip->setGeometry(QRect(presenter->mapFromGlobal(frame.topLeft()), frame.size()));
    tip->show();
    tip->raise();
    return tip;
}

void dismissPopOverTips(plat::Screen* presenter)
{
    if (!presenter)
        return;
    for (auto* tip : presenter->findChildren<QRVPopOverTipViewController*>(Qt::FindDirectChildrenOnly))
        tip->close();
}
