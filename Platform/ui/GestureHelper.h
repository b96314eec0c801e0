#pragma once
#include <QObject>
#include <QPointF>
#include <QTimer>
#include <functional>

class QWidget;

namespace plat {

// Turns the mouse (left button) and touch presses on a widget into taps, long
// presses and pans, reported through callbacks with points in the widget's
// coordinates:
// - tap: released before the long-press delay without moving further than
//   the movement tolerance;
// - long press: held for the delay (0.5 s) without moving further; it begins
//   then, reports changes while the finger moves and ends on release;
// - pan: moved further than the tolerance before the long press began; it
//   reports the translation from the press point at begin, at every move and
//   at the end.
class GestureHelper : public QObject {
public:
    enum class State { began, changed, ended, cancelled };

    // Told when a press goes down, before whatever it turns into: a widget
    // whose content may move while the press is held notes there what lies
    // under it.
    std::function<void(const QPointF& location)> onPress;

    std::function<void(const QPointF& location)> onTap;
    std::function<void(State state, const QPointF& location)> onLongPress;
    std::function<void(State state, const QPointF& translation, const QPointF& location)> onPan;

    // Watches the widget (and lives as its child).
    explicit GestureHelper(QWidget* widget);

    int longPressDelay() const { return holdTimer.interval(); }
    void setLongPressDelay(int milliseconds) { holdTimer.setInterval(milliseconds); }
    double movementTolerance() const { return tolerance; }
    void setMovementTolerance(double pixels) { tolerance = pixels; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Phase { idle, pressed, longPressing, panning };

    void press(const QPointF& point);
    void move(const QPointF& point);
    void release(const QPointF& point);
    void cancel();

    QWidget* target;
    QTimer holdTimer;
    double tolerance = 10.0;
    Phase phase = Phase::idle;
    QPointF start;
    QPointF last;
};

} // namespace plat
