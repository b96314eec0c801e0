#pragma once
#include "Platform/ui/Screen.h"

#include <QLabel>
#include <QPointer>
#include <vector>

// The small popover that shows one help tip, a child of the screen that
// presents it and kept inside that screen (so inside the window). A click
// anywhere closes it; a click outside it still reaches what was clicked.
// Escape closes it too.
class QRVPopOverTipViewController : public plat::Screen {
    Q_OBJECT
public:
    explicit QRVPopOverTipViewController(QWidget* parent = nullptr);

    QString mensaje;
    QPointer<QLabel> textLabel;
    // Its frame in global coordinates.
    QRect globalFrame() const { return QRect(mapToGlobal(QPoint(0, 0)), size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void paintEvent(QPaintEvent* event) override;
};

// Presents a tip popover from the presenting screen, anchored at the
// horizontal centre of the source view and at its vertical centre (or its
// bottom edge when atBottom), 200 by 100 points, below the anchor (above it
// when there is no room below) and moved inside the presenting screen.
// Nothing is shown (null) while the presenting screen is not on screen.
// One tip shows at a time: the tips already shown in the window close. The
// tip keeps clear of the widgets of `keepClear` that show (the controls a
// user is about to work), moved to their left where it would lie on them.
QRVPopOverTipViewController* presentPopOverTip(plat::Screen* presenter, const QString& text, QWidget* from,
                                               bool atBottom, const std::vector<QWidget*>& keepClear = {});
// Closes the tip popovers that the screen presents (when it disappears).
void dismissPopOverTips(plat::Screen* presenter);
