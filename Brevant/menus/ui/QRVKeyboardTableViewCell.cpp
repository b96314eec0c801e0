/*
 * Builds a menu row that shows one panel's view inside its content area, with a header button that
 * asks the panel delegate to move that panel into the top half. hostPanel makes the host screen
 * the panel's parent screen and puts the view into the container's layout. hostedPanel reports the
 * panel only while its view still sits in the container. releasePanel, also run by the destructor,
 * detaches the view so deleting the row leaves the panel alive. The panel is held through a
 * QPointer, so a panel destroyed elsewhere reads as null.
 */
#include "Brevant/menus/ui/QRVKeyboardTableViewCell.h"

#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/shell/QRVInstrumentsPanelDelegate.h"
#include "Platform/graphics/SystemSymbols.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Screen.h"

#include <QLabel>
#include <QResizeEvent>
#include <QTransform>
#include <QVBoxLayout>

QRVKeyboardTableViewCell::QRVKeyboardTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
{
    setObjectName(QStringLiteral("QRVKeyboardTableViewCell"));
    iconImageView = new QLabel(headerView);
    iconImageView->setObjectName(QStringLiteral("iconImageView"));
    iconImageView->setGeometry(36, 13, 24, 24);
    // Icon and labels let clicks through to the header beneath them.
    iconImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel = new QLabel(headerView);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setStyleSheet(QStringLiteral("color: #dddddd; font-weight: 600;"));
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel->setGeometry(66, 0, 200, 50);
    loadedOnTopLabel = new QLabel(QStringLiteral("On top"), headerView);
    loadedOnTopLabel->setObjectName(QStringLiteral("loadedOnTopLabel"));
    loadedOnTopLabel->setStyleSheet(QStringLiteral("color: #9ad; font-style: italic;"));
    loadedOnTopLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    loadedOnTopLabel->hide();
    loadOnMainTopButton = new plat::Button(headerView);
    loadOnMainTopButton->setObjectName(QStringLiteral("loadOnMainTopButton"));
    loadOnMainTopButton->setToolTip(QStringLiteral("Show this panel in the top half"));
    // The arrow points up: a quarter turn of the "move right" arrow.
    if (auto arrow = plat::SystemSymbols::image(QStringLiteral("chevron.right.circle"), 20.0))
        loadOnMainTopButton->setNormalImage(arrow->transformed(QTransform().rotate(-90)));
    loadOnMainTopButton->setTintColor(Qt::white);
    loadOnMainTopButton->setImageScaledToFit(true);
    connect(loadOnMainTopButton, &QAbstractButton::clicked, this, [this] { moveToMainTop(); });
    keyboarContainerView = QRVMenuCellParts::addContentArea(this);
    keyboarContainerView->setObjectName(QStringLiteral("keyboarContainerView"));
    // The hosted panel follows the container's size.
    auto* fill = new QVBoxLayout(keyboarContainerView);
    fill->setContentsMargins(0, 0, 0, 0);
}

QRVKeyboardTableViewCell::~QRVKeyboardTableViewCell()
{
    // This must run before Qt deletes the row's children, because the hosted view is a child of
    // the container and would be deleted with it.
    releasePanel();
}

void QRVKeyboardTableViewCell::resizeEvent(QResizeEvent* event)
{
    QRVExpandableTableViewCell::resizeEvent(event);
    const int w = event->size().width();
    // Both are pinned to the right edge: at width 320 the button spans x 276 to 306 and the label
    // spans 210 to 270, just left of it.
    loadOnMainTopButton->setGeometry(w - 44, 10, 30, 30);
    loadedOnTopLabel->setGeometry(w - 110, 0, 60, 50);
}

void QRVKeyboardTableViewCell::moveToMainTop()
{
    // The label is shown even when no delegate is set.
    loadedOnTopLabel->show();
    if (panelDelegate)
        panelDelegate->loadPanelOnTop(controllerID);
}

void QRVKeyboardTableViewCell::hostPanel(plat::Screen* screen, plat::Screen* host)
{
    if (!screen || !host)
        return;
    // Hosting a different panel releases the old one first; hosting the same screen again skips
    // the release.
    if (panel && panel != screen)
        releasePanel();
    panel = screen;
    // The screen leaves its previous parent screen before it joins the host.
    if (screen->parentScreen())
        screen->removeFromParentScreen();
    host->addChildScreen(screen);
    keyboarContainerView->layout()->addWidget(screen);
    // Fills the container at once rather than waiting for the next layout pass.
    screen->setGeometry(keyboarContainerView->rect());
    screen->show();
    screen->didMoveToParentScreen(host);
}

plat::Screen* QRVKeyboardTableViewCell::hostedPanel() const
{
    // A view that has been reparented elsewhere no longer counts as hosted, even though the
    // pointer still refers to it.
    return panel && panel->parentWidget() == keyboarContainerView ? panel.data() : nullptr;
}

void QRVKeyboardTableViewCell::releasePanel()
{
    plat::Screen* screen = hostedPanel();
    // Cleared before the check, so the pointer is null afterwards whether or not a view was
    // hosted.
    panel = nullptr;
    if (!screen)
        return;
    screen->hide();
    screen->removeFromParentScreen();
    // Without a parent widget, the view no longer dies with the row.
    screen->setParent(nullptr);
}
