#pragma once
#include "Brevant/shell/ui/QRVTitlePageViewController.h"
#include "Brevant/shell/ui/pageData.h"
#include "Platform/ui/PageViewController.h"

#include <QImage>
#include <QLabel>
#include <QPointer>

class QVariantAnimation;
namespace plat {
class Button;
class PageControl;
} // namespace plat

// The what's-new pager: one page at a time with its picture, page dots, a
// close button and an action button shown on pages that name one. Closing
// it (close, or the action button on the last page) hands the window over to
// the main screen.
class QRVPageControlManagerViewController : public plat::Screen,
                                            public plat::PageViewControllerDataSource,
                                            public pageBrowserDelegate {
    Q_OBJECT
public:
    explicit QRVPageControlManagerViewController(QWidget* parent = nullptr);

    // Page list 0: the what's-new pages, in order.
    static const std::vector<pageData>& whatsNewPages();

    int pagesListID = 0;
    QPointer<plat::Button> closeButton;
    QPointer<plat::PageControl> dotsPageControl;
    QPointer<QLabel> imagen;
    QPointer<plat::PageViewController> pageController;
    int currentIndex = 0;
    QPointer<plat::Button> boton;
    QPointer<QWidget> pageControllerContainerView;

    void goToPage(int index) override;
    // Shows page `index` (a dot, a key, the wheel, a click on the picture).
    void turnToPage(int index);
    // The page `by` pages on, kept within the pages.
    void turnPage(int by);
    virtual void actionButtonTapped();
    virtual void setupPager();
    void showPageContent();
    void loadPagePicture();
    void closeAction();
    void clicked();

    int numberOfPages() const;
    // The picture shown now (the target of a running cross-dissolve).
    QImage currentPicture() const { return pictureTo; }
    // Ends a running cross-dissolve (tests, pictures).
    void finishPictureTransition();

    plat::Screen* pageBefore(plat::PageViewController& pager, plat::Screen* page) override;
    plat::Screen* pageAfter(plat::PageViewController& pager, plat::Screen* page) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int wheelRest = 0;
    QRVTitlePageViewController* makePage(int index);
    void layoutParts();
    void closePager();
    void paintPicture(double progress);

    QVariantAnimation* dissolve;
    QImage pictureFrom;
    QImage pictureTo;
    bool closing = false;
};
