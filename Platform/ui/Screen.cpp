/*
 * Screen keeps its own appearance state and calls the will/did appear and disappear hooks once per
 * transition. Qt show and hide events drive the transitions, or a container or presentation that
 * begins them first. A list of child screens with back pointers forms a hierarchy apart from
 * widget parenting, and transitions pass down it. present() puts another screen in a
 * PresentationOverlay over the window or over this screen and links presenter and presented. For
 * the full-screen style it also records the covered top screen and may hide it. dismiss() climbs
 * to the presenter and removes the whole chain above it. loadViewIfNeeded(), reached from polish,
 * show and resize, calls viewDidLoad() once.
 */
#include "Platform/ui/Screen.h"

#include "Platform/foundation/Console.h"
#include "Platform/ui/PresentationOverlay.h"

#include <QEvent>
#include <QLayout>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace plat {

namespace {
QString nameOf(const QObject* object)
{
    // The meta-object's class name is used only in warning texts.
    return object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("nothing");
}

// Walks up the widget parents from `widget`; true when candidate is that widget or any of its
// ancestors.
bool isAncestorOrSelf(const QWidget* candidate, const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == candidate)
            return true;
    }
    return false;
}
} // namespace

Screen::Screen(QWidget* parent)
    : QWidget(parent)
{
}

Screen::~Screen()
{
    // No hooks run from here: the subclass part is gone. Take away what this
    // screen presents, and give back what it covered, unless that is this
    // screen or lies inside it.
    if (coveredScreen == this) {
        // A record of this screen as its own covered screen is dropped, so nothing later shows a
        // widget that is being destroyed.
        coveredScreen = nullptr;
        coveredHidden = false;
    }
    // Any child screen that recorded this screen as covered drops the record, since it would
    // otherwise show it when restoring.
    forgetCoveredScreen(this);
    if (presentedRef) {
        Screen* presented = presentedRef;
        presented->presentingRef = nullptr;
        // A presented screen with a former parent is handed back and hidden before the overlay
        // goes, so the overlay's deletion of its child widgets does not take it along.
        if (!presented->ownedByPresentation && presented->formerParent) {
            presented->setParent(presented->formerParent);
            presented->hide();
        }
        delete overlay.data(); // deletes the presented screen when the presentation owns it
        restoreCoveredScreen();
    }
    if (presentingRef) {
        Screen* presenter = presentingRef;
        presenter->presentedRef = nullptr;
        presenter->restoreCoveredScreen();
        // The overlay deletes itself once this screen is destroyed.
    }
    if (parentScreenRef) {
        // Leaves the parent's child list; the children below only lose their back pointer and stay
        // as widgets.
        auto& siblings = parentScreenRef->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (const QPointer<Screen>& child : children) {
        if (child)
            child->parentScreenRef = nullptr;
    }
}

void Screen::loadViewIfNeeded()
{
    if (viewLoaded)
        return;
    // The flag is set before viewDidLoad(), so a nested call from a polish or resize inside the
    // hook does not load again.
    viewLoaded = true;
    viewDidLoad();
}

// MARK: appearance

void Screen::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        // Beginning again in the same direction is ignored, which makes repeated show paths
        // harmless.
        if (state == AppearanceState::Appearing || state == AppearanceState::Appeared)
            return;
        loadViewIfNeeded();
        state = AppearanceState::Appearing;
        transitionAnimated = animated;
        viewWillAppear(animated);
        for (Screen* child : childScreens()) {
            // The state is checked on each pass because a hook may start the opposite transition,
            // which stops this one from spreading. Only children visible relative to this screen
            // appear.
            if (child->isVisibleTo(this) && state == AppearanceState::Appearing)
                child->beginAppearanceTransition(true, animated);
        }
    } else {
        if (state == AppearanceState::Disappearing || state == AppearanceState::Disappeared)
            return;
        state = AppearanceState::Disappearing;
        transitionAnimated = animated;
        viewWillDisappear(animated);
        for (Screen* child : childScreens()) {
            // Every child is told to disappear, visible or not; ones already gone return at their
            // own state check.
            if (state == AppearanceState::Disappearing)
                child->beginAppearanceTransition(false, animated);
        }
    }
}

void Screen::endAppearanceTransition()
{
    if (state == AppearanceState::Appearing) {
        state = AppearanceState::Appeared;
        viewDidAppear(transitionAnimated);
        for (Screen* child : childScreens()) {
            // Only children that began appearing in this transition are ended here.
            if (child->state == AppearanceState::Appearing)
                child->endAppearanceTransition();
        }
    } else if (state == AppearanceState::Disappearing) {
        state = AppearanceState::Disappeared;
        viewDidDisappear(transitionAnimated);
        for (Screen* child : childScreens()) {
            if (child->state == AppearanceState::Disappearing)
                child->endAppearanceTransition();
        }
    }
}

bool Screen::event(QEvent* event)
{
    // QWidget's handling runs first, and the view is loaded once polishing has been done.
    const bool result = QWidget::event(event);
    // Polishing comes before the first showing of a widget and its children,
    // so widgets built while loading are shown with the screen.
    if (event->type() == QEvent::Polish)
        loadViewIfNeeded();
    return result;
}

void Screen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system.
    if (event->spontaneous())
        return; // the window came back from being minimised or covered
    loadViewIfNeeded();
    // Any state other than Disappeared means a container or presentation has already begun the
    // transition.
    if (state != AppearanceState::Disappeared)
        return; // a container drives this showing
    Screen* parent = parentScreenRef;
    // The parent is checked only in its Disappeared and Disappearing states; an Appearing parent
    // falls through to the begin below.
    if (parent && (parent->state == AppearanceState::Disappeared || parent->state == AppearanceState::Disappearing))
        return; // the parent screen passes its appearance on when it comes
    // Example: a screen with no parent screen begins and ends at once, while a child shown during
    // its parent's Appearing state stays Appearing until the parent's endAppearanceTransition()
    // reaches it.
    beginAppearanceTransition(true, false);
    // While the parent screen is appearing its end of the transition ends ours.
    if (!parent || parent->state == AppearanceState::Appeared)
        endAppearanceTransition();
}

void Screen::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    if (state != AppearanceState::Appeared && state != AppearanceState::Appearing)
        return;
    // Children are hidden before their parents: when the parent screen is
    // going out of sight too, it disappears first and passes it on to us.
    Screen* top = this;
    // Climbs while the parent screen still counts as Appeared but is no longer visible, so the
    // highest screen going away runs the transition. Example: when a parent P with child C is
    // hidden, C's hide event comes first, P is already invisible but Appeared, so P disappears and
    // C follows through propagation.
    while (top->parentScreenRef && top->parentScreenRef->state == AppearanceState::Appeared &&
           !top->parentScreenRef->isVisible())
        top = top->parentScreenRef;
    top->beginAppearanceTransition(false, false);
    top->endAppearanceTransition();
}

// MARK: layout

void Screen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    loadViewIfNeeded();
    const QSize size = event->size();
    // The first resize only records the size; each later change calls viewWillTransitionToSize()
    // before the layout hook.
    if (lastLayoutSize.isValid() && size != lastLayoutSize)
        viewWillTransitionToSize(QSizeF(size));
    lastLayoutSize = size;
    // A resize counts as a layout, so a queued layoutIfNeeded() that follows does nothing.
    layoutPending = false;
    viewDidLayoutSubviews();
}

void Screen::setNeedsLayout()
{
    // Calls made before the event loop runs again merge into one queued layout. With `this` as
    // context, Qt drops the call if the screen is deleted first.
    if (layoutPending)
        return;
    layoutPending = true;
    QMetaObject::invokeMethod(
        this, [this] { layoutIfNeeded(); }, Qt::QueuedConnection);
}

void Screen::layoutIfNeeded()
{
    if (!layoutPending)
        return;
    layoutPending = false;
    if (layout())
        layout()->activate();
    viewDidLayoutSubviews();
}

// MARK: child screens

std::vector<Screen*> Screen::childScreens() const
{
    // Destroyed children leave null QPointers in the list; they are skipped, not erased.
    std::vector<Screen*> result;
    for (const QPointer<Screen>& child : children) {
        if (child)
            result.push_back(child);
    }
    return result;
}

void Screen::addChildScreen(Screen* child)
{
    // Null, self and an existing child are ignored without a warning.
    if (!child || child == this || child->parentScreenRef == this)
        return;
    if (child->presentingRef) {
        Console::warning(QString("A presented %1 cannot become a child of %2").arg(nameOf(child), nameOf(this)));
        return;
    }
    // Climbs from this screen through the parent screens; meeting the child there would make a
    // cycle.
    for (Screen* s = this; s; s = s->parentScreenRef) {
        if (s == child) {
            Console::warning(QString("%1 cannot become a child of its own descendant").arg(nameOf(child)));
            return;
        }
    }
    // Removal from the old parent sends didMoveToParentScreen(nullptr) before
    // willMoveToParentScreen(this).
    if (child->parentScreenRef)
        child->removeFromParentScreen();
    child->willMoveToParentScreen(this);
    children.push_back(child);
    child->parentScreenRef = this;
}

void Screen::embedChildScreen(Screen* child, QWidget* container)
{
    if (!child || !container)
        return;
    addChildScreen(child);
    // addChildScreen() may refuse a presented screen or a cycle; then nothing is embedded.
    if (child->parentScreenRef != this)
        return;
    child->loadViewIfNeeded();
    QLayout* layout = container->layout();
    if (!layout) {
        // A container without a layout gets a margin-free box layout, so the child fills it.
        auto* box = new QVBoxLayout(container);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        layout = box;
    }
    layout->addWidget(child);
    child->show();
    // didMoveToParentScreen() comes after the child sits in the layout and is shown, closing the
    // pair begun in addChildScreen().
    child->didMoveToParentScreen(this);
}

void Screen::removeFromParentScreen()
{
    Screen* parent = parentScreenRef;
    if (!parent)
        return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parentScreenRef = nullptr;
    didMoveToParentScreen(nullptr);
}

// MARK: presentation

Screen* Screen::topScreen()
{
    Screen* top = this;
    while (top->parentScreenRef)
        top = top->parentScreenRef;
    return top;
}

Screen* Screen::presentingScreen() const
{
    // Takes the presenter of the nearest presented screen among this screen and its ancestors, so
    // a child inside a presented screen finds it too.
    for (const Screen* s = this; s; s = s->parentScreenRef) {
        if (s->presentingRef)
            return s->presentingRef;
    }
    return nullptr;
}

void Screen::present(Screen* screen, bool animated, std::function<void()> completion)
{
    if (!screen || screen == this) {
        Console::warning(QString("%1 was asked to present %2").arg(nameOf(this), screen ? "itself" : "nothing"));
        return;
    }
    if (presentedRef) {
        Console::warning(QString("Attempt to present %1 on %2 which is already presenting %3")
                             .arg(nameOf(screen), nameOf(this), nameOf(presentedRef)));
        return;
    }
    // Rejects a screen that is already presented or already a child, and any widget ancestor of
    // this screen, which would have to move inside its own descendant.
    if (screen->presentingRef || screen->parentScreenRef || isAncestorOrSelf(screen, this)) {
        Console::warning(
            QString("Attempt to present %1 on %2: it is already shown elsewhere").arg(nameOf(screen), nameOf(this)));
        return;
    }

    const PresentationStyle style = screen->presentationStyle;
    // OverCurrentContext covers only this screen; the other styles cover the whole window.
    QWidget* host = style == PresentationStyle::OverCurrentContext ? static_cast<QWidget*>(this) : window();
    const bool onScreen = isVisible();

    // A full-screen presentation covers the whole hierarchy of the presenter.
    Screen* covered = style == PresentationStyle::FullScreen ? topScreen() : nullptr;
    const bool coveredShown = covered && covered->isVisible();
    // The covered top screen is hidden only if it does not hold the host, since hiding it would
    // hide the overlay too. When the top screen is the window itself, it stays shown beneath the
    // full-screen overlay.
    const bool hideCovered = covered && !isAncestorOrSelf(covered, host);

    screen->loadViewIfNeeded();
    screen->formerParent = screen->parentWidget();
    // A screen without a widget parent is owned by the presentation and deleted after dismissal;
    // one with a parent goes back to it.
    screen->ownedByPresentation = !screen->parentWidget();
    screen->presentingRef = this;
    presentedRef = screen;
    coveredScreen = covered;
    coveredHidden = hideCovered;

    if (coveredShown)
        covered->beginAppearanceTransition(false, animated);
    if (onScreen)
        screen->beginAppearanceTransition(true, animated);
    // Both begin transitions run before the overlay shows and the covered screen hides, so the
    // resulting show and hide events find their states set and start nothing themselves; the ends
    // follow afterwards.
    auto* holder = new PresentationOverlay(host, style, screen);
    overlay = holder;
    holder->show();
    if (hideCovered)
        covered->hide();
    if (onScreen)
        screen->setFocus(Qt::OtherFocusReason);
    if (coveredShown)
        covered->endAppearanceTransition();
    if (onScreen)
        screen->endAppearanceTransition();
    if (completion)
        completion();
}

void Screen::dismiss(bool animated, std::function<void()> completion)
{
    if (presentedRef) {
        dismissPresentedChain(animated);
        if (completion)
            completion();
        return;
    }
    // Without its own presentation, the call goes to the nearest presenter up the hierarchy, which
    // removes this screen and everything above it.
    for (Screen* s = this; s; s = s->parentScreenRef) {
        if (s->presentingRef) {
            s->presentingRef->dismiss(animated, std::move(completion));
            return;
        }
    }
    if (completion)
        completion();
}

void Screen::dismissPresentedChain(bool animated)
{
    // Everything presented above this screen goes at once, the topmost first;
    // screens in between do not appear again on the way.
    std::vector<QPointer<Screen>> chain;
    // presentedInHierarchy() also finds presentations made by child screens, so each step may
    // climb through a child.
    for (Screen* s = presentedRef; s; s = s->presentedInHierarchy())
        chain.push_back(s);
    std::reverse(chain.begin(), chain.end());

    QPointer<Screen> uncovered = coveredScreen;
    const bool uncoverShows = coveredHidden;
    coveredScreen = nullptr;
    coveredHidden = false;
    bool uncoveredWillShow = false;
    if (uncovered) {
        QWidget* parent = uncovered->parentWidget();
        // A hidden covered screen appears only if its parent is visible; one left shown appears
        // only if it is still visible.
        uncoveredWillShow = uncoverShows ? (parent && parent->isVisible()) : uncovered->isVisible();
    }

    // Everything in the chain begins disappearing before the uncovered screen begins appearing and
    // is shown.
    for (const QPointer<Screen>& s : chain) {
        if (s)
            s->beginAppearanceTransition(false, animated);
    }
    if (uncovered && uncoveredWillShow)
        uncovered->beginAppearanceTransition(true, animated);
    if (uncovered && uncoverShows)
        uncovered->show();

    for (const QPointer<Screen>& s : chain) {
        if (!s)
            continue;
        Screen* presenter = s->presentingRef;
        QPointer<PresentationOverlay> holder = presenter ? presenter->overlay : nullptr;
        // The screen is handed back to its former parent, or detached, before its overlay is
        // deleted, so the deletion does not destroy it.
        s->setParent(s->ownedByPresentation ? nullptr : s->formerParent.data());
        s->hide();
        if (presenter) {
            presenter->presentedRef = nullptr;
            presenter->overlay = nullptr;
            presenter->coveredScreen = nullptr;
            presenter->coveredHidden = false;
        }
        s->presentingRef = nullptr;
        delete holder.data();
    }

    for (const QPointer<Screen>& s : chain) {
        if (s)
            s->endAppearanceTransition();
    }
    if (uncovered && uncoveredWillShow)
        uncovered->endAppearanceTransition();
    // Release comes last, after every end hook, and an owned screen is then deleted later through
    // the event loop.
    for (const QPointer<Screen>& s : chain) {
        if (s)
            s->releaseAfterDismissal();
    }
}

void Screen::releaseAfterDismissal()
{
    formerParent = nullptr;
    if (ownedByPresentation) {
        ownedByPresentation = false;
        deleteLater();
    }
}

void Screen::restoreCoveredScreen()
{
    // Only a screen that present() hid is shown again; the record is cleared either way.
    if (coveredScreen && coveredHidden)
        coveredScreen->show();
    coveredScreen = nullptr;
    coveredHidden = false;
}

void Screen::forgetCoveredScreen(const Screen* covered)
{
    // Recurses through the whole child hierarchy, not only direct children.
    for (const QPointer<Screen>& child : children) {
        if (!child)
            continue;
        if (child->coveredScreen == covered) {
            child->coveredScreen = nullptr;
            child->coveredHidden = false;
        }
        child->forgetCoveredScreen(covered);
    }
}

Screen* Screen::presentedInHierarchy() const
{
    // Depth-first: this screen's own presentation first, then the first child subtree that holds
    // one.
    if (presentedRef)
        return presentedRef;
    for (const QPointer<Screen>& child : children) {
        if (Screen* found = child ? child->presentedInHierarchy() : nullptr)
            return found;
    }
    return nullptr;
}

} // namespace plat
