#pragma once
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace shelltest {

// Runs the work queued on the main queue (and what it queues in turn).
inline void drainMainQueue()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A mouse event sent straight to a widget, with the left button held for
// presses and moves (positions in the widget's coordinates).
inline void sendMouse(QWidget* widget, QEvent::Type type, const QPointF& local)
{
    const QPointF global = widget->mapToGlobal(local);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, local, global, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace shelltest
