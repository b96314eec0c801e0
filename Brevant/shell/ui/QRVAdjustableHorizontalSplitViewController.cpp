/*
 * Lays out two panel screens one above the other, sized by the upper half's share kept in the
 * global settings extension, so that it persists and share() reads it back at once. A thin line
 * button over the boundary reveals the drag bar and its Done button. Dragging the bar either
 * changes the share or, past the edge margin, collapses a half: its panel is taken out and a
 * re-split button goes into the navigation bar through navDelegate on a later main-loop turn.
 * Panels come from the controller manager by ID and are embedded into a half on layout.
 * splitDelegate hears whether the upper half and the map (ID 5) are visible.
 */
#include "Brevant/shell/ui/QRVAdjustableHorizontalSplitViewController.h"

#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/controls/ui/QRVPopOverTipViewController.h"
#include "Brevant/shell/QRVGmsExtension.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/graphics/SystemColors.h"
#include "Platform/graphics/SystemSymbols.h"
#include "Platform/ui/Button.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <functional>

using plat::SystemColors;

namespace {

// Height of the drag bar, which straddles the boundary between the halves.
constexpr double kBarHeight = 30.0;
// Height of the clickable strip of the split line, centred on the boundary.
constexpr double kLineHitHeight = 16.0;

// The split line: a transparent strip with a thin line through its middle.
class SplitLineButton : public plat::Button {
public:
    using plat::Button::Button;

protected:
    // The base paint is skipped, so the strip itself stays transparent and only a 2-point line at
    // 35% white shows across its middle.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const double y = height() / 2.0;
        painter.fillRect(QRectF(0, y - 1.0, width(), 2.0), SystemColors::white(0.35));
    }
};

// The split bar: a dark strip with a grip in its middle. A press on it
// follows the mouse for as long as the button is held, also when the pointer
// runs ahead of the bar or leaves it.
class SplitBarButton : public plat::Button {
public:
    using plat::Button::Button;
    // The global vertical position of the pointer, on every move of a press.
    std::function<void(double globalY)> onPress;
    std::function<void(double globalY)> onDrag;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The base runs first so that the button still tracks its own press and can emit clicked;
        // only the left button starts following the pointer.
        plat::Button::mousePressEvent(event);
        if (event->button() == Qt::LeftButton) {
            held = true;
            if (onPress)
                onPress(event->globalPosition().y());
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // A move counts only while the press that set held is on and the left button is still
        // down; moves with other buttons are ignored.
        plat::Button::mouseMoveEvent(event);
        if (held && (event->buttons() & Qt::LeftButton) && onDrag)
            onDrag(event->globalPosition().y());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // held is cleared before the base release, which may emit clicked when the pointer is
        // still over the bar; that click runs touchUpInsideAction and ends the resizing.
        if (event->button() == Qt::LeftButton)
            held = false;
        plat::Button::mouseReleaseEvent(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        // Three grip lines, each 36 wide and 5 apart, centred on the bar.
        plat::Button::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        painter.setPen(QPen(SystemColors::lightGray(), 2.0, Qt::SolidLine, Qt::RoundCap));
        for (int i = -1; i <= 1; ++i)
            painter.drawLine(QPointF(c.x() - 18, c.y() + i * 5), QPointF(c.x() + 18, c.y() + i * 5));
    }

private:
    bool held = false;
};

// Takes every widget out of a half. Panels stay with the controller manager;
// what it does not hold any more goes.
void clearHalf(QWidget* half)
{
    // A null half is ignored.
    if (!half)
        return;
    // The manager may be absent; then nothing counts as held and every child is deleted.
    auto* manager = QRVMasterControllerManager::shared().get();
    // findChildren returns a list by value, so reparenting children inside the loop does not
    // disturb it.
    for (QWidget* child : half->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        auto* screen = qobject_cast<plat::Screen*>(child);
        if (screen)
            screen->removeFromParentScreen();
        child->hide();
        child->setParent(nullptr);
        // Only a screen the manager holds is merely detached and hidden, so that it can be
        // embedded again later; anything else is deleted after the current event.
        if (!screen || !manager || !manager->holdsScreen(screen))
            child->deleteLater();
    }
}

} // namespace

// The halves and the three controls get no geometry here; applyConstraints and layoutSplitButton
// place them once the screen has a size.
QRVAdjustableHorizontalSplitViewController::QRVAdjustableHorizontalSplitViewController(QWidget* parent)
    : plat::Screen(parent)
    , gmsExtension(QRVGmsExtension::shared())
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, SystemColors::white(0.1));
    setPalette(palette);

    topView = new QWidget(this);
    topView->setObjectName(QStringLiteral("topView"));
    bottomView = new QWidget(this);
    bottomView->setObjectName(QStringLiteral("bottomView"));

    splitEnablerButton = new SplitLineButton(this);
    splitEnablerButton->setObjectName(QStringLiteral("splitEnablerButton"));
    splitEnablerButton->setToolTip(QStringLiteral("Click to resize the panels"));
    // A click on the line switches to resize mode.
    connect(splitEnablerButton, &QAbstractButton::clicked, this, [this] { enableSplitModification(); });

    // A typed pointer is kept so that the press and drag callbacks, which plain buttons lack, can
    // be set.
    auto* bar = new SplitBarButton(this);
    splitButton = bar;
    splitButton->setObjectName(QStringLiteral("splitButton"));
    splitButton->setToolTip(QStringLiteral("Drag to resize the panels"));
    splitButton->setBackgroundColor(SystemColors::white(0.18, 0.92));
    connect(splitButton, &QAbstractButton::clicked, this, [this] { touchUpInsideAction(); });
    // The bar keeps the distance between its top and the pointer that the
    // press found, so that it follows the pointer exactly: a slow drag moves
    // it pixel by pixel, a fast one that leaves the bar still carries it.
    bar->onPress = [this](double globalY) {
        // Records the pointer and the bar's top at the press; wasDragged measures the whole way
        // from these.
        dragStartGlobalY = globalY;
        dragStartTop = splitButton->geometry().top();
        dragLastGlobalY = globalY;
    };
    bar->onDrag = [this](double globalY) {
        // previous is only used when no press start is recorded (dragStartGlobalY is NaN).
        const QPointF previous(0.0, dragLastGlobalY);
        dragLastGlobalY = globalY;
        wasDragged(splitButton, previous, QPointF(0.0, globalY));
    };

    dismissSplitButton = new plat::Button(this);
    dismissSplitButton->setObjectName(QStringLiteral("dismissSplitButton"));
    dismissSplitButton->setToolTip(QStringLiteral("Done resizing"));
    dismissSplitButton->setText(QStringLiteral("Done"));
    dismissSplitButton->setTitleColor(Qt::black);
    dismissSplitButton->setBackgroundColor(SystemColors::white(0.85));
    dismissSplitButton->setCornerRadius(6.0);
    dismissSplitButton->setContentInsets(QMarginsF(10, 4, 10, 4));
    connect(dismissSplitButton, &QAbstractButton::clicked, this, [this] { dismissSplitAction(); });
}

double QRVAdjustableHorizontalSplitViewController::share() const
{
    // 0 means the upper half is collapsed, 1 the lower one.
    return gmsExtension.splitTopPercentageHeight;
}

void QRVAdjustableHorizontalSplitViewController::viewDidLoad()
{
    // The stored share is restored; with a half collapsed there is no boundary to click, so the
    // split line is hidden.
    setSplitProportion(share());
    splitButton->hide();
    dismissSplitButton->hide();
    splitEnablerButton->setVisible(share() != 0.0 && share() != 1.0);
}

void QRVAdjustableHorizontalSplitViewController::viewDidAppear(bool)
{
    setupSplitControls();
}

void QRVAdjustableHorizontalSplitViewController::setupSplitControls()
{
    // Cleared here, then set again by updateSplitNavButton, so that the next viewDidLayoutSubviews
    // notifies the split delegate once.
    isSplitingInHalf = false;
    dismissSplitButton->hide();
    splitButton->setBorderWidth(1.0);
    splitButton->setBorderColor(SystemColors::darkGray());
    makeSplitNavButton();
    updateSplitNavButton();
    setNeedsLayout();
}

void QRVAdjustableHorizontalSplitViewController::enableSplitModification()
{
    splitEnablerButton->hide();
    splitButton->show();
    splitButton->raise();
    dismissSplitButton->show();
    dismissSplitButton->raise();
}

void QRVAdjustableHorizontalSplitViewController::dismissSplitAction()
{
    splitEnablerButton->show();
    splitButton->hide();
    dismissSplitButton->hide();
}

void QRVAdjustableHorizontalSplitViewController::touchUpInsideAction()
{
    dismissSplitAction();
}

void QRVAdjustableHorizontalSplitViewController::setSplitProportion(double value)
{
    // Writing the share into the settings first makes share() report the new value to everything
    // that runs after.
    gmsExtension.splitTopPercentageHeight = value;
    topProportionConstraint = value;
    bottomProportionConstraint = 1.0 - value;
    applyConstraints();
    setNeedsLayout();
}

void QRVAdjustableHorizontalSplitViewController::applyConstraints()
{
    const double h = height();
    // Each half gets one point more than its share. Example: h 600, share 0.3 gives a top of 181
    // and a bottom of 421 placed at y 179, so the halves overlap by two rows.
    const double topHeight = h * topProportionConstraint + 1.0;
    const double bottomHeight = h * bottomProportionConstraint + 1.0;
    topView->setGeometry(0, 0, width(), int(std::lround(topHeight)));
    bottomView->setGeometry(0, int(std::lround(h - bottomHeight)), width(), int(std::lround(bottomHeight)));
    for (QWidget* half : {topView.data(), bottomView.data()}) {
        for (QWidget* child : half->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setGeometry(half->rect());
    }
    placeSplitLine();
}

void QRVAdjustableHorizontalSplitViewController::placeSplitLine()
{
    // QRect::bottom() is top plus height minus one, so adding one gives the first row under the
    // upper half: a top height of 181 gives 181, and the line strip lies from 173 to 189.
    const double boundary = topView->geometry().bottom() + 1;
    splitEnablerButton->setGeometry(0, int(std::lround(boundary - kLineHitHeight / 2.0)), width(), int(kLineHitHeight));
    splitEnablerButton->raise();
}

void QRVAdjustableHorizontalSplitViewController::resizeEvent(QResizeEvent* event)
{
    plat::Screen::resizeEvent(event);
    applyConstraints();
    layoutSplitButton();
}

void QRVAdjustableHorizontalSplitViewController::viewDidLayoutSubviews()
{
    applyConstraints();
    // A collapsed half becomes visible again as soon as the share leaves its edge (after
    // reSplitInHalf, say), and its panel, if one is assigned, is embedded anew.
    if (!topViewIsVisible && share() > 0.0) {
        topViewIsVisible = true;
        if (whoisOnTopID != -1)
            embedPanel(true);
    }
    if (!bottomViewIsVisible && share() < 1.0) {
        bottomViewIsVisible = true;
        if (whoisOnBottomID != -1)
            embedPanel(false);
    }
    // One notification after updateSplitNavButton flagged the change.
    if (isSplitingInHalf) {
        isSplitingInHalf = false;
        notifySplitLayout();
    }
    layoutSplitButton();
    // Help tip 100 is anchored to the split line, and only while this screen is visible.
    if (isVisible())
        QRVHelpTipsMaster::sharedHelpTipsMaster().showTip(100, splitEnablerButton, this);
}

void QRVAdjustableHorizontalSplitViewController::notifySplitLayout()
{
    if (!splitDelegate)
        return;
    // The map counts only when it sits in a half that is currently visible.
    const bool mapVisible = (whoisOnTopID == 5 && topViewIsVisible) || (whoisOnBottomID == 5 && bottomViewIsVisible);
    splitDelegate->splitLayoutChanged(topViewIsVisible, mapVisible);
}

void QRVAdjustableHorizontalSplitViewController::layoutSplitButton()
{
    // Across the whole width, 30 high, its top 16 above the upper half's
    // lower edge.
    const double lowerEdge = topView->geometry().bottom() + 1;
    // With the boundary at 181 the bar spans 165 to 194, so it is centred close to the boundary.
    splitButton->setGeometry(0, int(std::lround(lowerEdge - 16.0)), width(), int(kBarHeight));
    const QSize done = dismissSplitButton->sizeHint();
    // Done sits 12 points in from the right edge, vertically centred on the bar.
    dismissSplitButton->setGeometry(width() - done.width() - 12,
                                    splitButton->geometry().center().y() - done.height() / 2, done.width(),
                                    done.height());
    splitButton->raise();
    dismissSplitButton->raise();
}

void QRVAdjustableHorizontalSplitViewController::wasDragged(plat::Button* button, const QPointF& previous,
                                                            const QPointF& current)
{
    // Nothing moves while either half is collapsed.
    if (!button || !topViewIsVisible || !bottomViewIsVisible)
        return;
    // The bar's top: where the press found it plus the whole way the pointer
    // went since (a drag that does not start with a press moves by the step).
    QRectF frame = button->geometry();
    if (std::isnan(dragStartGlobalY))
        frame.moveTop(frame.top() + (current.y() - previous.y()));
    else
        frame.moveTop(dragStartTop + (current.y() - dragStartGlobalY));
    button->move(int(frame.left()), int(std::lround(frame.top())));
    const double top = frame.top();
    const double h = height();
    // Inside the margins the share follows the bar's centre: h 600 and a top of 200 give a centre
    // of 215 and a share of about 0.358.
    if (top >= kEdgeMargin && top <= h - kEdgeMargin) {
        setSplitProportion(frame.center().y() / h);
    } else if (top < kEdgeMargin) {
        // The press start is cleared so that any further drag moves by the step only.
        dragStartGlobalY = std::nan("");
        collapse(true);
    } else {
        dragStartGlobalY = std::nan("");
        collapse(false);
    }
    setNeedsLayout();
}

void QRVAdjustableHorizontalSplitViewController::collapse(bool upper)
{
    // The visibility flag goes first, so that a notification sent from updateSplitNavButton
    // already reports the collapsed half.
    if (upper)
        topViewIsVisible = false;
    else
        bottomViewIsVisible = false;
    setSplitProportion(upper ? 0.0 : 1.0);
    removePanel(upper);
    splitEnablerButton->hide();
    splitButton->hide();
    dismissSplitButton->hide();
    updateSplitNavButton();
}

void QRVAdjustableHorizontalSplitViewController::collapseBottomPanel()
{
    // Collapses the lower half exactly as a drag to the bottom edge would.
    collapse(false);
}

void QRVAdjustableHorizontalSplitViewController::makeSplitNavButton()
{
    // A button made at an earlier appearance that never went into the
    // navigation bar is still this screen's own: it is replaced.
    if (splitNavButton && splitNavButton->parentWidget() == this)
        delete splitNavButton.data();
    // The screen holds the button, hidden, until the navigation bar takes it.
    auto* button = new plat::Button(this);
    // Hidden until the navigation bar takes it.
    button->hide();
    button->setObjectName(QStringLiteral("splitNavButton"));
    button->setToolTip(QStringLiteral("Split the screen back in half"));
    using plat::SystemSymbols;
    // With no such symbol the button stays without an image.
    if (const auto image = SystemSymbols::image(QStringLiteral("square.split.1x2"), 20.0))
        button->setNormalImage(*image);
    button->setTintColor(SystemColors::lightGray());
    button->setImageScaledToFit(true);
    button->resize(10, 10);
    connect(button, &QAbstractButton::clicked, this, [this] { reSplitInHalf(); });
    // The previous button may still stand in the navigation bar; it goes with
    // its bar item there.
    splitNavButton = button;
}

void QRVAdjustableHorizontalSplitViewController::updateSplitNavButton()
{
    // Makes the next layout notify the split delegate.
    isSplitingInHalf = true;
    const bool collapsed = share() == 0.0 || share() == 1.0;
    QPointer<QRVAdjustableHorizontalSplitViewController> self(this);
    // After the button was added, any call removes it again and clears the flag; otherwise it is
    // added only while a half is collapsed.
    if (collapsed && !navigationButtonWasAdded) {
        navigationButtonWasAdded = true;
        QPointer<plat::Button> item = splitNavButton;
        // The navigation bar is changed on a later main-loop turn; the guarded pointers skip it if
        // this screen or the button is gone by then.
        plat::Dispatch::mainAsync([self, item] {
            if (self && self->navDelegate && item)
                self->navDelegate->addLeftNavItem(item, 0);
        });
        notifySplitLayout();
    } else if (navigationButtonWasAdded) {
        navigationButtonWasAdded = false;
        plat::Dispatch::mainAsync([self] {
            if (self && self->navDelegate)
                self->navDelegate->removeLeftNavItem(0);
        });
    }
}

void QRVAdjustableHorizontalSplitViewController::reSplitInHalf()
{
    // updateSplitNavButton runs while the share is still at an edge; since the button was added,
    // that call removes it. The 0.5 share then lets the next layout make both halves visible and
    // re-embed their panels.
    splitEnablerButton->show();
    splitButton->hide();
    dismissSplitButton->hide();
    updateSplitNavButton();
    setSplitProportion(0.5);
    setNeedsLayout();
}

plat::Screen* QRVAdjustableHorizontalSplitViewController::topPanelController() const
{
    // ID -1 marks an empty half.
    return whoisOnTopID == -1 ? nullptr : QRVMasterControllerManager::sharedManager().panelController(whoisOnTopID);
}

plat::Screen* QRVAdjustableHorizontalSplitViewController::bottomPanelController() const
{
    return whoisOnBottomID == -1 ? nullptr
                                 : QRVMasterControllerManager::sharedManager().panelController(whoisOnBottomID);
}

void QRVAdjustableHorizontalSplitViewController::showPanel(int id, bool onTop)
{
    if (onTop)
        whoisOnTopID = id;
    else
        whoisOnBottomID = id;
    // The user's share stays: opening a song or a panel does not move the
    // divider back to the middle.
    if (id == 6 && whoisOnBottomID == 6) {
        // Putting 6 on top while the lower half holds 6 moves 5 into the lower half; putting 6 in
        // the lower half always moves 3 into the upper one. The other half is rebuilt first, then
        // the target half.
        if (onTop) {
            removePanel(false);
            whoisOnBottomID = 5;
            embedPanel(false);
            removePanel(true);
            embedPanel(true);
        } else {
            removePanel(true);
            whoisOnTopID = 3;
            embedPanel(true);
            removePanel(false);
            embedPanel(false);
        }
    } else {
        removePanel(onTop);
        embedPanel(onTop);
    }
    setNeedsLayout();
}

void QRVAdjustableHorizontalSplitViewController::embedPanel(bool onTop)
{
    // Nothing happens for an empty half or an ID the manager has no panel for.
    const int id = onTop ? whoisOnTopID : whoisOnBottomID;
    if (id == -1)
        return;
    QWidget* half = onTop ? topView : bottomView;
    plat::Screen* panel = QRVMasterControllerManager::sharedManager().panelController(id);
    if (!panel)
        return;
    // The half is emptied and the panel detached from wherever it stood, possibly the other half,
    // before it is embedded here.
    clearHalf(half);
    if (panel->parentScreen())
        panel->removeFromParentScreen();
    embedChildScreen(panel, half);
    panel->setGeometry(half->rect());
    panel->show();
    // The panel lays out at once at the half's size.
    panel->layoutIfNeeded();
}

void QRVAdjustableHorizontalSplitViewController::removePanel(bool onTop)
{
    // An empty half (ID -1) has no open flag to clear.
    QRVMasterControllerManager::sharedManager().setControllerOpen(onTop ? whoisOnTopID : whoisOnBottomID, false);
    // The panel stays with the manager; clearHalf only detaches it.
    clearHalf(onTop ? topView : bottomView);
}

void QRVAdjustableHorizontalSplitViewController::viewWillTransitionToSize(const QSizeF&)
{
    QPointer<QRVAdjustableHorizontalSplitViewController> self(this);
    // The notification waits for a later main-loop turn and is skipped if the screen is gone.
    plat::Dispatch::mainAsync([self] {
        if (self)
            self->notifySplitLayout();
    });
}

void QRVAdjustableHorizontalSplitViewController::viewDidDisappear(bool)
{
    // Pop-over tips and any screen presented from here close when the screen disappears.
    dismissPopOverTips(this);
    if (plat::Screen* presented = presentedScreen())
        presented->dismiss(false);
}
