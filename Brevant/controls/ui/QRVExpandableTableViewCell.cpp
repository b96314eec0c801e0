/*
 * Builds the cell's 50-point header from a full-size button under a chevron label and toggles
 * between open and closed on each tap. A tap flips the state, redraws border and chevron, shows
 * the cell's help tip when it has one, and then, on a later main-queue turn, reports the height:
 * openHeight() when open, 50 when closed. The header's geometry is set at setup and again on every
 * resize, so the button always spans the full width.
 */
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/graphics/SystemColors.h"
#include "Platform/graphics/SystemSymbols.h"
#include "Platform/ui/Button.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>

using plat::SystemColors;
using plat::SystemSymbols;

namespace {

std::optional<QImage> chevron(const QString& name)
{
    // Light grey, always in its own colour.
    const auto image = SystemSymbols::image(name, 16.0, SystemSymbols::Weight::bold);
    // A symbol that cannot be loaded leaves the image empty; setup and setOpen then leave the
    // label's current pixmap as it is.
    if (!image)
        return std::nullopt;
    return SystemSymbols::tinted(*image, SystemColors::lightGray());
}

} // namespace

QRVExpandableTableViewCell::QRVExpandableTableViewCell(QWidget* parent)
    : QWidget(parent)
    , openButton(new plat::Button)
    , headerView(new QWidget)
    , openImage(chevron(QStringLiteral("chevron.down.circle")))
    , closeImage(chevron(QStringLiteral("chevron.right.circle")))
    , openCloseImageView(new QLabel)
{
    setupCellAppearance();
}

void QRVExpandableTableViewCell::setupCellAppearance()
{
    border = SystemColors::white(0.15);
    headerView->setParent(this);
    headerView->setGeometry(0, 0, width(), 50);
    openButton->setParent(headerView);
    openButton->setGeometry(headerView->rect());
    // Lowered beneath the chevron label, which lets mouse events through, so a tap anywhere in the
    // header reaches the button.
    openButton->lower();
    connect(openButton, &QAbstractButton::clicked, this, [this] { openCell(); });
    openCloseImageView->setParent(headerView);
    openCloseImageView->setScaledContents(true);
    if (closeImage)
        openCloseImageView->setPixmap(QPixmap::fromImage(*closeImage));
    openCloseImageView->setGeometry(8, 15, 20, 20);
    openCloseImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QRVExpandableTableViewCell::setOpen(bool open)
{
    isOpen = open;
    border = SystemColors::white(open ? 0.3 : 0.15);
    const auto& image = open ? openImage : closeImage;
    if (image)
        openCloseImageView->setPixmap(QPixmap::fromImage(*image));
    update();
    if (open && helpTipID() != -1)
        QRVHelpTipsMaster::sharedHelpTipsMaster().showTipAtHelpButton(helpTipID());
}

void QRVExpandableTableViewCell::openCell()
{
    setOpen(!isOpen);
    QPointer<QRVExpandableTableViewCell> self(this);
    // The QPointer skips the report when the cell is deleted before the queued call runs.
    plat::Dispatch::mainAsync([self] {
        if (self)
            self->reportStatus();
    });
}

void QRVExpandableTableViewCell::setSelected(bool, bool) { }

void QRVExpandableTableViewCell::reportStatus()
{
    if (statusDelegate)
        statusDelegate->cellStatusChanged(myIndexPath, isOpen ? openHeight() : 50.0);
}

void QRVExpandableTableViewCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(border, 0.5));
    // Inset by half of the 0.5 pen width so the whole stroke falls inside the widget.
    painter.drawRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
}

void QRVExpandableTableViewCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The header follows the cell's width.
    headerView->setGeometry(0, 0, width(), 50);
    openButton->setGeometry(headerView->rect());
}
