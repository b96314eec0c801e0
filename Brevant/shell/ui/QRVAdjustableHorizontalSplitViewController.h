#pragma once
#include "Platform/ui/Screen.h"

#include <QPointer>
#include <limits>

class QRVGmsExtension;
namespace plat {
class Button;
}

// Receives the re-split button for the navigation bar (the main screen).
class QRVNavigationDelegate {
public:
    virtual ~QRVNavigationDelegate() = default;
    virtual void addLeftNavItem(QWidget* item, int id) = 0;
    virtual void removeLeftNavItem(int id) = 0;
};

// Told when the split layout changed: whether the upper half is visible and
// whether the map (ID 5) is visible in either half.
class QRVSplitNotificationDelegate {
public:
    virtual ~QRVSplitNotificationDelegate() = default;
    virtual void splitLayoutChanged(bool topVisible, bool showInversions) = 0;
};

// Two panel screens one above the other (normally the lead sheet over the
// map). The user taps the split line to show the split bar, drags the bar to
// change the share of the upper half, and collapses a half by dragging the
// bar within 60 points of an edge; a navigation-bar button splits the screen
// back in half. The panels come from the controller manager by ID.
class QRVAdjustableHorizontalSplitViewController : public plat::Screen {
    Q_OBJECT
public:
    static constexpr double kEdgeMargin = 60.0;

    explicit QRVAdjustableHorizontalSplitViewController(QWidget* parent = nullptr);

    QRVGmsExtension& gmsExtension;
    QRVNavigationDelegate* navDelegate = nullptr;
    QRVSplitNotificationDelegate* splitDelegate = nullptr;
    // Heights of the halves as shares of the view's height (plus 1 point).
    double topProportionConstraint = 0.5;
    double bottomProportionConstraint = 0.5;
    QPointer<plat::Button> dismissSplitButton;
    QPointer<plat::Button> splitEnablerButton;
    QPointer<plat::Button> splitButton;
    QPointer<QWidget> bottomView;
    QPointer<QWidget> topView;
    QPointer<plat::Button> splitNavButton;
    bool isSplitingInHalf = false;
    bool navigationButtonWasAdded = false;
    int whoisOnTopID = -1;
    int whoisOnBottomID = -1;
    bool topViewIsVisible = false;
    bool bottomViewIsVisible = false;

    virtual void setupSplitControls();
    virtual void dismissSplitAction();
    virtual void touchUpInsideAction();
    virtual void enableSplitModification();
    virtual void setSplitProportion(double share);
    // A drag of the split bar between two global positions.
    virtual void wasDragged(plat::Button* button, const QPointF& previous, const QPointF& current);
    virtual void collapseBottomPanel();
    virtual void layoutSplitButton();
    virtual void makeSplitNavButton();
    virtual void updateSplitNavButton();
    virtual void reSplitInHalf();
    plat::Screen* topPanelController() const;
    plat::Screen* bottomPanelController() const;
    virtual void showPanel(int id, bool onTop);
    virtual void embedPanel(bool onTop);
    virtual void removePanel(bool onTop);
    void notifySplitLayout();

    double share() const;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(const QSizeF& size) override;
    void viewDidDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The press on the split bar that the drag follows (NaN: none).
    double dragStartGlobalY = std::numeric_limits<double>::quiet_NaN();
    double dragStartTop = 0.0;
    double dragLastGlobalY = 0.0;
    void applyConstraints();
    void placeSplitLine();
    void collapse(bool upper);
};
