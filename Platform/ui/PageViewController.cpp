/*
 * A screen that shows one page screen at a time, filling its area, and turns pages through its
 * data source on the Right and Left keys and on horizontal swipes. setPage puts the new page in
 * place, deletes the old one later and watches the new page and its children, so that swipes on
 * them are seen. goToNextPage and goToPreviousPage ask the data source for a neighbour of the
 * current page and return false when there is none.
 */
#include "Platform/ui/PageViewController.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace plat {

PageViewController::PageViewController(QWidget* parent)
    : Screen(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    watch(this);
}

void PageViewController::watch(QWidget* widget)
{
    // The filter goes on the widget and on the children it has at this moment.
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void PageViewController::setPage(Screen* newPage, Direction, bool)
{
    // A null page, or the page already shown, is ignored.
    if (!newPage || newPage == page)
        return;
    Screen* old = page;
    page = newPage;
    if (old) {
        old->hide();
        old->removeFromParentScreen();
        old->deleteLater();
    }
    embedChildScreen(newPage, this);
    newPage->setGeometry(rect());
    newPage->show();
    watch(newPage);
}

bool PageViewController::goToNextPage()
{
    // With no data source or no current page there is no neighbour.
    Screen* next = dataSource && page ? dataSource->pageAfter(*this, page) : nullptr;
    if (!next)
        return false;
    setPage(next, Direction::forward, true);
    return true;
}

bool PageViewController::goToPreviousPage()
{
    Screen* previous = dataSource && page ? dataSource->pageBefore(*this, page) : nullptr;
    if (!previous)
        return false;
    setPage(previous, Direction::reverse, true);
    return true;
}

void PageViewController::resizeEvent(QResizeEvent* event)
{
    Screen::resizeEvent(event);
    if (page)
        page->setGeometry(rect());
}

void PageViewController::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Right)
        goToNextPage();
    else if (event->key() == Qt::Key_Left)
        goToPreviousPage();
    else
        Screen::keyPressEvent(event);
}

bool PageViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Swipes on the pages: a press, then a release far enough to the side.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // Global positions are used because the press and the release may arrive through
            // different watched widgets, whose local coordinates differ.
            pressPoint = mouse->globalPosition();
            pressed = true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (pressed && mouse->button() == Qt::LeftButton) {
            pressed = false;
            const QPointF delta = mouse->globalPosition() - pressPoint;
            // The move must pass kSwipeDistance and be more horizontal than vertical; a leftward
            // swipe, with negative x, goes forward.
            if (std::abs(delta.x()) > kSwipeDistance && std::abs(delta.x()) > std::abs(delta.y())) {
                if (delta.x() < 0)
                    goToNextPage();
                else
                    goToPreviousPage();
                // The release is consumed even when there is no neighbour page, so the swipe never
                // reaches the watched widget as a click.
                return true;
            }
        }
        break;
    }
    default:
        break;
    }
    return Screen::eventFilter(watched, event);
}

} // namespace plat
