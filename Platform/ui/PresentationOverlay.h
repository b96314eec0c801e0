#pragma once
#include "Platform/ui/Screen.h"

#include <QWidget>

namespace plat {

// The widget that holds a presented screen over its host: the whole window
// for full-screen and page-sheet presentations, the presenting screen for
// presentations over the current context. It follows the host's size and
// keeps mouse and wheel input from reaching what lies beneath. Escape pressed
// anywhere in its window closes the topmost presentation: through the
// screen's visible "closeButton" or "doneButton" when it has one, else by
// dismissing it. It deletes itself when its screen is destroyed.
class PresentationOverlay : public QWidget {
public:
    PresentationOverlay(QWidget* host, Screen::PresentationStyle style, Screen* screen);

    Screen* screen() const { return presented; }
    // Where the screen lies inside the overlay.
    QRect screenRect() const;
    // The innermost visible presentation of its window.
    bool isTopmost() const;
    // Whether a presentation shows over the widget's window.
    static bool showsOver(const QWidget* widget);
    // What Escape does.
    void closeByUser();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<Screen> presented;
    Screen::PresentationStyle style;
};

} // namespace plat
