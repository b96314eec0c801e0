/*
 * Runs a paged screen: a picture on top, each page's text in an embedded page view controller,
 * then dots, an action button and a close button, placed by layoutParts. Pages come from
 * pageList(pagesListID); the pager asks pageBefore and pageAfter for neighbours, and currentIndex
 * changes only in goToPage, which updates the dots, button and picture. Swipes, dots, keys, wheel
 * and picture clicks all end in turnToPage, and pictures cross-fade through the dissolve animation
 * driving paintPicture.
 */
#include "Brevant/shell/ui/QRVPageControlManagerViewController.h"

#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/shell/ui/pageData.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Console.h"
#include "Platform/graphics/SystemColors.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/PageControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>

using plat::SystemColors;

QRVPageControlManagerViewController::QRVPageControlManagerViewController(QWidget* parent)
    : plat::Screen(parent)
    , dissolve(new QVariantAnimation(this))
{
    imagen = new QLabel(this);
    imagen->setAlignment(Qt::AlignCenter);
    pageControllerContainerView = new QWidget(this);
    dotsPageControl = new plat::PageControl(this);

    closeButton = new plat::Button(this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setText(QStringLiteral("Close"));
    closeButton->setTitleColor(SystemColors::white(0.3));
    closeButton->setContentInsets(QMarginsF(10, 6, 10, 6));
    connect(closeButton, &QAbstractButton::clicked, this, [this] { closeAction(); });

    boton = new plat::Button(this);
    boton->setObjectName(QStringLiteral("boton"));
    boton->setBackgroundColor(QColor::fromRgbF(0.0f, 0.45f, 0.9f));
    boton->setTitleColor(Qt::white);
    QFont buttonFont = boton->font();
    buttonFont.setPointSizeF(15.0);
    buttonFont.setBold(true);
    boton->setFont(buttonFont);
    connect(boton, &QAbstractButton::clicked, this, [this] { clicked(); });
    closeButton->setFocusPolicy(Qt::NoFocus);
    boton->setFocusPolicy(Qt::NoFocus);
    closeButton->setToolTip(QStringLiteral("Close (Escape)"));

    // Besides a swipe, the dots, the arrow keys, a click on the picture and
    // the mouse wheel turn the pages.
    setFocusPolicy(Qt::StrongFocus);
    connect(dotsPageControl, &plat::PageControl::pageTapped, this, [this](int page) { turnToPage(page); });
    imagen->installEventFilter(this);
    imagen->setCursor(Qt::PointingHandCursor);

    // Over 500 ms the value climbs from 0 to 1; each step repaints the cross-fade at that
    // progress, so 0 shows only the old picture and 1 only the new.
    dissolve->setStartValue(0.0);
    dissolve->setEndValue(1.0);
    dissolve->setDuration(500);
    connect(dissolve, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { paintPicture(value.toDouble()); });
}

const std::vector<pageData>& QRVPageControlManagerViewController::whatsNewPages()
{
    return pageList(0);
}

int QRVPageControlManagerViewController::numberOfPages() const
{
    return int(pageList(pagesListID).size());
}

void QRVPageControlManagerViewController::viewDidLoad()
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    QRVMasterControllerManager::sharedManager().setControllerOpen(pagesListID, true);
    const auto& pages = pageList(pagesListID);
    boton->setText(pages.empty() ? QString() : pages.front().buttonText);
    layoutParts();
    boton->setClipsToBounds(true);
}

void QRVPageControlManagerViewController::viewWillAppear(bool)
{
    setupPager();
}

void QRVPageControlManagerViewController::setupPager()
{
    // Each appearance starts over at page 0 with a fresh page view controller; the old one is
    // detached first and deleted on a later event-loop pass rather than at once.
    dotsPageControl->setNumberOfPages(numberOfPages());
    dotsPageControl->setCurrentPage(0);
    if (pageController) {
        pageController->removeFromParentScreen();
        pageController->deleteLater();
    }
    pageController = new plat::PageViewController;
    pageController->setDataSource(this);
    pageController->setAttribute(Qt::WA_TranslucentBackground);
    embedChildScreen(pageController, pageControllerContainerView);
    pageController->setGeometry(pageControllerContainerView->rect());
    pageController->show();
    QRVTitlePageViewController* first = makePage(0);
    pageController->setPage(first, plat::PageViewController::Direction::forward, true);
    // Dots, action and close buttons are raised to stay above the embedded pager, and focus
    // returns to this screen so the arrow keys turn pages.
    dotsPageControl->raise();
    boton->raise();
    closeButton->raise();
    setFocus();
}

QRVTitlePageViewController* QRVPageControlManagerViewController::makePage(int index)
{
    auto* page = new QRVTitlePageViewController(index, pagesListID);
    page->delegate = this;
    return page;
}

plat::Screen* QRVPageControlManagerViewController::pageBefore(plat::PageViewController&, plat::Screen* page)
{
    auto* title = qobject_cast<QRVTitlePageViewController*>(page);
    if (!title)
        return nullptr;
    title->delegate = this;
    // Page 0 has no predecessor: returning null stops a swipe back. The delegate is set again on
    // the page handed in as well as on each new page.
    if (title->pageNum <= 0)
        return nullptr;
    return makePage(title->pageNum - 1);
}

plat::Screen* QRVPageControlManagerViewController::pageAfter(plat::PageViewController&, plat::Screen* page)
{
    auto* title = qobject_cast<QRVTitlePageViewController*>(page);
    if (!title)
        return nullptr;
    title->delegate = this;
    // With 3 pages, page 2 gives 2 + 1 >= 3 and returns null, so the last page cannot be swiped
    // past.
    if (title->pageNum + 1 >= numberOfPages())
        return nullptr;
    return makePage(title->pageNum + 1);
}

void QRVPageControlManagerViewController::turnToPage(int index)
{
    // Out-of-range and current indexes are ignored; currentIndex itself is not changed here, so
    // the comparison uses whatever goToPage last set.
    if (!pageController || index < 0 || index >= numberOfPages() || index == currentIndex)
        return;
    const auto direction = index > currentIndex ? plat::PageViewController::Direction::forward
                                                : plat::PageViewController::Direction::reverse;
    pageController->setPage(makePage(index), direction, true);
}

void QRVPageControlManagerViewController::turnPage(int by)
{
    // The target is clamped to the page range: on page 0, turnPage(-1) gives 0, which equals
    // currentIndex and does nothing; with no pages the bound is 0, which turnToPage rejects.
    turnToPage(std::clamp(currentIndex + by, 0, std::max(0, numberOfPages() - 1)));
}

void QRVPageControlManagerViewController::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        turnPage(1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        turnPage(-1);
        break;
    default:
        plat::Screen::keyPressEvent(event);
    }
}

void QRVPageControlManagerViewController::wheelEvent(QWheelEvent* event)
{
    // One notch (120) turns one page; a touchpad's small steps add up.
    const QPoint delta = event->angleDelta();
    // The axis with the larger movement counts; scrolling down gives negative values and turns
    // forward. Touchpad steps of -40 turn one page on the third step, leaving 0; anything under
    // 120 carries over to the next event.
    wheelRest += std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : delta.x();
    while (wheelRest <= -120) {
        wheelRest += 120;
        turnPage(1);
    }
    while (wheelRest >= 120) {
        wheelRest -= 120;
        turnPage(-1);
    }
    event->accept();
}

bool QRVPageControlManagerViewController::eventFilter(QObject* watched, QEvent* event)
{
    // A left-button release on the picture turns forward and is consumed; other events pass on.
    if (watched == imagen && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        turnPage(1);
        return true;
    }
    return plat::Screen::eventFilter(watched, event);
}

void QRVPageControlManagerViewController::goToPage(int index)
{
    currentIndex = index;
    plat::Console::log(QStringLiteral("%1").arg(index));
    showPageContent();
    dotsPageControl->setCurrentPage(index);
    const auto& pages = pageList(pagesListID);
    // The action button shows only for a page with non-empty button text; an index outside the
    // list hides it.
    const bool hasButton = index >= 0 && index < int(pages.size()) && !pages[size_t(index)].buttonText.isEmpty();
    boton->setVisible(hasButton);
}

void QRVPageControlManagerViewController::showPageContent()
{
    loadPagePicture();
    const auto& pages = pageList(pagesListID);
    if (currentIndex >= 0 && currentIndex < int(pages.size()))
        boton->setText(pages[size_t(currentIndex)].buttonText);
    layoutParts();
}

void QRVPageControlManagerViewController::loadPagePicture()
{
    const auto& pages = pageList(pagesListID);
    QImage picture;
    if (currentIndex >= 0 && currentIndex < int(pages.size())) {
        if (const auto path =
                plat::Bundle::main().pathForResource(pages[size_t(currentIndex)].pic, QStringLiteral("png")))
            picture.load(*path);
    }
    // A missing picture fades to an empty frame.
    dissolve->stop();
    // The picture being faded to becomes the one faded from, so a page turned mid-fade starts from
    // the unfinished target; painting at 0 shows it at once instead of waiting for the first
    // animation step.
    pictureFrom = pictureTo;
    pictureTo = picture;
    dissolve->start();
    paintPicture(0.0);
}

void QRVPageControlManagerViewController::finishPictureTransition()
{
    if (dissolve->state() == QAbstractAnimation::Running) {
        dissolve->stop();
        paintPicture(1.0);
    }
}

void QRVPageControlManagerViewController::paintPicture(double progress)
{
    const QSize box = imagen->size();
    // Before layout the label has no size and nothing is drawn.
    if (box.isEmpty())
        return;
    QImage frame(box, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    auto draw = [&](const QImage& image, double opacity) {
        if (image.isNull() || opacity <= 0.0)
            return;
        // Each picture is scaled to fit the box, keeping its shape, and centred: an 800×400 image
        // in a 400×300 box becomes 400×200 placed 50 pixels down.
        const QSize fitted = image.size().scaled(box, Qt::KeepAspectRatio);
        const QRect target(QPoint((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2), fitted);
        painter.setOpacity(opacity);
        painter.drawImage(target, image);
    };
    // The two opacities add up to 1, so at progress 0.3 the old picture shows at 0.7 and the new
    // at 0.3; a null image is skipped.
    draw(pictureFrom, 1.0 - progress);
    draw(pictureTo, progress);
    painter.end();
    imagen->setPixmap(QPixmap::fromImage(frame));
}

void QRVPageControlManagerViewController::actionButtonTapped()
{
    // The action button closes the pager only on the last page; on earlier pages tapping it does
    // nothing.
    if (currentIndex + 1 == numberOfPages())
        closePager();
}

void QRVPageControlManagerViewController::clicked()
{
    actionButtonTapped();
}

void QRVPageControlManagerViewController::closeAction()
{
    closePager();
}

void QRVPageControlManagerViewController::closePager()
{
    // A presented pager is dismissed; one shown directly is only hidden.
    if (presentingScreen())
        dismiss(false);
    else
        hide();
}

void QRVPageControlManagerViewController::viewDidDisappear(bool)
{
    QRVMasterControllerManager::sharedManager().showRootAfterDelay(1);
}

void QRVPageControlManagerViewController::resizeEvent(QResizeEvent* event)
{
    plat::Screen::resizeEvent(event);
    layoutParts();
}

void QRVPageControlManagerViewController::layoutParts()
{
    const int w = width();
    const int h = height();
    // Picture in the upper part, page texts below it, then dots and button.
    const int pictureHeight = int(h * 0.56);
    imagen->setGeometry(40, 56, std::max(0, w - 80), std::max(0, pictureHeight - 56));
    const int textTop = pictureHeight + 16;
    const int textHeight = std::max(0, int(h * 0.26));
    pageControllerContainerView->setGeometry(0, textTop, w, textHeight);
    if (pageController)
        pageController->setGeometry(pageControllerContainerView->rect());
    dotsPageControl->setGeometry(0, textTop + textHeight, w, 26);
    // The button is at least 160 wide and 48 wider than its text; a corner radius of half its
    // height rounds its ends.
    const QSize buttonSize(std::max(160, boton->sizeHint().width() + 48), 44);
    boton->setGeometry((w - buttonSize.width()) / 2, h - buttonSize.height() - 24, buttonSize.width(),
                       buttonSize.height());
    boton->setCornerRadius(buttonSize.height() / 2.0);
    const QSize closeSize = closeButton->sizeHint();
    closeButton->setGeometry(w - closeSize.width() - 16, 16, closeSize.width(), closeSize.height());
    // The picture is repainted for the new size at the fade's current progress, or fully shown
    // when no fade runs.
    paintPicture(dissolve->state() == QAbstractAnimation::Running ? dissolve->currentValue().toDouble() : 1.0);
}
