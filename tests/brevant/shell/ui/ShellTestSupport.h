#pragma once
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>

#include "Platform/foundation/Dispatch.h"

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

// Runs the event loop and the background queues until the condition holds
// (the launch's 0.5 s hand-over included), or gives up after a long while.
inline bool pumpUntil(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(
        [&] {
            plat::Dispatch::waitForBackgroundWork();
            QCoreApplication::sendPostedEvents();
            return condition();
        },
        20000);
}

} // namespace shelltest
