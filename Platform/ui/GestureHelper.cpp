/*
 * Filters the target widget's left-button mouse events and touch events into press, move, release
 * and cancel, which drive a phase machine of idle, pressed, longPressing and panning. Each press
 * starts the hold timer, and its timeout turns a press that is still held into a long press.
 * Moving past the tolerance first stops the timer and starts a pan instead. A release reports a
 * tap, the pan's end or the long press's end, by phase; start and last are shared, so pans report
 * their translation from the press point.
 */
#include "Platform/ui/GestureHelper.h"

#include <QEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWidget>

namespace plat {

GestureHelper::GestureHelper(QWidget* widget)
    : QObject(widget)
    , target(widget)
{
    holdTimer.setSingleShot(true);
    holdTimer.setInterval(500);
    // A precise timer: a coarse one may fire up to 5 % before the hold delay.
    holdTimer.setTimerType(Qt::PreciseTimer);
    // Only a press still in the pressed phase becomes a long press, located at the last point
    // seen.
    connect(&holdTimer, &QTimer::timeout, this, [this]() {
        if (phase != Phase::pressed)
            return;
        phase = Phase::longPressing;
        if (onLongPress)
            onLongPress(State::began, last);
    });
    if (target) {
        target->setAttribute(Qt::WA_AcceptTouchEvents);
        target->installEventFilter(this);
    }
}

bool GestureHelper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != target)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // A double click counts as a fresh press, so press() cancels any running gesture first.
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            return false;
        press(e->position());
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Moves with no gesture running, or without the left button held, pass through to the
        // widget.
        if (phase == Phase::idle || !(e->buttons() & Qt::LeftButton))
            return false;
        move(e->position());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton || phase == Phase::idle)
            return false;
        release(e->position());
        return true;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* e = static_cast<QTouchEvent*>(event);
        // Only the first touch point is followed.
        if (e->points().isEmpty())
            return false;
        QPointF p = e->points().first().position();
        if (event->type() == QEvent::TouchBegin)
            press(p);
        else if (event->type() == QEvent::TouchUpdate)
            move(p);
        else
            release(p);
        // Accepting TouchBegin is what keeps this touch's later updates and its end coming to the
        // widget.
        event->accept();
        return true;
    }
    case QEvent::TouchCancel:
        cancel();
        event->accept();
        return true;
    default:
        return false;
    }
}

void GestureHelper::press(const QPointF& point)
{
    // A second press while a gesture runs (double click) starts afresh.
    if (phase != Phase::idle)
        cancel();
    phase = Phase::pressed;
    start = last = point;
    holdTimer.start();
    if (onPress)
        onPress(point);
}

void GestureHelper::move(const QPointF& point)
{
    last = point;
    switch (phase) {
    case Phase::pressed:
        // Example: with the 10 px default, a press at (0,0) moved to (6,8) is exactly 10 away and
        // stays a press; (6,9) is about 10.8 away and starts a pan.
        if (QLineF(start, point).length() > tolerance) {
            holdTimer.stop();
            phase = Phase::panning;
            if (onPan)
                onPan(State::began, point - start, point);
        }
        break;
    case Phase::panning:
        if (onPan)
            onPan(State::changed, point - start, point);
        break;
    case Phase::longPressing:
        if (onLongPress)
            onLongPress(State::changed, point);
        break;
    case Phase::idle:
        break;
    }
}

void GestureHelper::release(const QPointF& point)
{
    holdTimer.stop();
    Phase was = phase;
    // The phase is idle before any callback runs, so a callback may start a new press.
    phase = Phase::idle;
    last = point;
    switch (was) {
    case Phase::pressed:
        if (onTap)
            onTap(point);
        break;
    case Phase::panning:
        if (onPan)
            onPan(State::ended, point - start, point);
        break;
    case Phase::longPressing:
        if (onLongPress)
            onLongPress(State::ended, point);
        break;
    case Phase::idle:
        break;
    }
}

void GestureHelper::cancel()
{
    holdTimer.stop();
    Phase was = phase;
    phase = Phase::idle;
    // A cancelled plain press reports nothing.
    if (was == Phase::panning && onPan)
        onPan(State::cancelled, last - start, last);
    else if (was == Phase::longPressing && onLongPress)
        onLongPress(State::cancelled, last);
}

} // namespace plat
