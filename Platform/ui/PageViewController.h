#pragma once
#include "Platform/ui/Screen.h"

#include <QPointer>

namespace plat {

class GestureHelper;
class PageViewController;

// Gives the pages around a page; null where there is none.
class PageViewControllerDataSource {
public:
    virtual ~PageViewControllerDataSource() = default;
    virtual Screen* pageBefore(PageViewController& pager, Screen* page) = 0;
    virtual Screen* pageAfter(PageViewController& pager, Screen* page) = 0;
};

// Shows one page screen at a time, scrolling horizontally: a swipe to the
// left (or the Right key) shows the page after, a swipe to the right (or the
// Left key) the page before. A page that is scrolled away is released.
class PageViewController : public Screen {
    Q_OBJECT
public:
    enum class Direction { forward, reverse };

    explicit PageViewController(QWidget* parent = nullptr);

    void setDataSource(PageViewControllerDataSource* source) { dataSource = source; }
    Screen* currentPage() const { return page; }
    // Shows the page (taking it over) in place of the current one.
    void setPage(Screen* newPage, Direction direction, bool animated);

    bool goToNextPage();
    bool goToPreviousPage();

    // A horizontal pan longer than this many points turns the page.
    static constexpr double kSwipeDistance = 40.0;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* widget);

    PageViewControllerDataSource* dataSource = nullptr;
    QPointer<Screen> page;
    QPointF pressPoint;
    bool pressed = false;
};

} // namespace plat
