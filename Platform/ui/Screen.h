#pragma once
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <vector>

namespace plat {

class PresentationOverlay;

// A screen: a widget with the life cycle of a view controller.
//
// Loading: viewDidLoad() runs once, before the screen is first shown (or
// earlier, when loadViewIfNeeded() is called); a subclass builds its widgets
// there or in its constructor.
//
// Appearance: viewWillAppear/viewDidAppear and viewWillDisappear/
// viewDidDisappear come in pairs. The containers of this layer (the main
// window's root, presentation, child screens) drive them explicitly; a screen
// that is shown or hidden by plain widget operations gets them from its show
// and hide events. A child screen follows its parent screen: it appears with
// it when its widget would be visible, and disappears with it.
//
// Layout: viewDidLayoutSubviews() runs after every resize and after a layout
// asked for with setNeedsLayout(); viewWillTransitionToSize() runs before it
// whenever the size differs from the size of the previous layout.
//
// Presentation: present() shows another screen modally as an overlay widget
// inside the window, dismiss() takes it away; completions run once the
// appearance hooks have run. Only one screen can be presented by a screen at
// a time; a presented screen can present in turn.
class Screen : public QWidget {
    Q_OBJECT
public:
    enum class PresentationStyle {
        FullScreen,         // covers the window; what it covers disappears
        PageSheet,          // a centred sheet over a dimmed window; the presenter stays
        OverCurrentContext, // covers the presenting screen only; the presenter stays
    };
    enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

    explicit Screen(QWidget* parent = nullptr);
    ~Screen() override;

    bool isViewLoaded() const { return viewLoaded; }
    void loadViewIfNeeded();

    AppearanceState appearanceState() const { return state; }

    // For containers that show and hide screens themselves. Each begin is
    // matched by one end; repeated calls in the same direction do nothing.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Child screens. addChildScreen() calls willMoveToParentScreen(this) on the
    // child; the code that then places the child's widget calls
    // didMoveToParentScreen(this). embedChildScreen() does all of it and lays
    // the child over the whole container. removeFromParentScreen() calls
    // didMoveToParentScreen(nullptr) and leaves the widget where it is.
    Screen* parentScreen() const { return parentScreenRef; }
    std::vector<Screen*> childScreens() const;
    void addChildScreen(Screen* child);
    void embedChildScreen(Screen* child, QWidget* container);
    void removeFromParentScreen();
    virtual void willMoveToParentScreen(Screen* parent) { }
    virtual void didMoveToParentScreen(Screen* parent) { }

    // Modal presentation. The style of the presented screen decides how it is
    // shown (page sheet unless set). A screen given to present() without a
    // widget parent belongs to the presentation and is deleted (later) after
    // its dismissal; one with a widget parent goes back to it, hidden.
    PresentationStyle modalPresentationStyle() const { return presentationStyle; }
    void setModalPresentationStyle(PresentationStyle style) { presentationStyle = style; }
    void present(Screen* screen, bool animated, std::function<void()> completion = {});
    // Dismisses what this screen presents (with everything presented above
    // it); on a presented screen or a child of one, dismisses that screen.
    // With nothing to dismiss the completion runs at once.
    void dismiss(bool animated, std::function<void()> completion = {});
    Screen* presentedScreen() const { return presentedRef; }
    // The screen that presented this one or its nearest presented ancestor.
    Screen* presentingScreen() const;

    // Asks for viewDidLayoutSubviews() on the next turn of the event loop;
    // layoutIfNeeded() runs a pending layout now.
    void setNeedsLayout();
    void layoutIfNeeded();

protected:
    virtual void viewDidLoad() { }
    virtual void viewWillAppear(bool animated) { }
    virtual void viewDidAppear(bool animated) { }
    virtual void viewWillDisappear(bool animated) { }
    virtual void viewDidDisappear(bool animated) { }
    virtual void viewDidLayoutSubviews() { }
    virtual void viewWillTransitionToSize(const QSizeF& size) { }

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Screen* topScreen();
    Screen* presentedInHierarchy() const;
    void dismissPresentedChain(bool animated);
    void releaseAfterDismissal();
    void restoreCoveredScreen();
    void forgetCoveredScreen(const Screen* covered);

    bool viewLoaded = false;
    AppearanceState state = AppearanceState::Disappeared;
    bool transitionAnimated = false;
    bool layoutPending = false;
    QSize lastLayoutSize;

    QPointer<Screen> parentScreenRef;
    std::vector<QPointer<Screen>> children;

    PresentationStyle presentationStyle = PresentationStyle::PageSheet;
    // Set on the presenter while it presents.
    QPointer<Screen> presentedRef;
    QPointer<PresentationOverlay> overlay;
    QPointer<Screen> coveredScreen; // what a full-screen presentation covers
    bool coveredHidden = false;     // ... and whether it was hidden for it
    // Set on the presented screen while it is presented.
    QPointer<Screen> presentingRef;
    QPointer<QWidget> formerParent;
    bool ownedByPresentation = false;
};

} // namespace plat
