#include "Brevant/songs/QRVShareMenuPlaceholderCell.h"

#include "Platform/graphics/SystemColors.h"

#include <QFontMetrics>
#include <algorithm>

QRVShareMenuPlaceholderCell::QRVShareMenuPlaceholderCell(const QString& title, QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , titleLabel(new QLabel(title, headerView))
{
    QFont f = titleLabel->font();
    f.setPointSizeF(14.0);
    f.setBold(true);
    titleLabel->setFont(f);
    QPalette palette = titleLabel->palette();
    palette.setColor(QPalette::WindowText, plat::SystemColors::white(0.5));
    titleLabel->setPalette(palette);
    titleLabel->setWordWrap(true);
    titleLabel->setGeometry(36, 0, 260, 50);
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Nothing to open yet: no chevron.
    openCloseImageView->hide();
}

void QRVShareMenuPlaceholderCell::resizeEvent(QResizeEvent* event)
{
    QRVExpandableTableViewCell::resizeEvent(event);
    // The title takes the row's width (and a second line when it must), so
    // that no word of it is cut at the menu's edge.
    titleLabel->setGeometry(36, 0, std::max(0, width() - 44), 50);
    QFont f = titleLabel->font();
    f.setPointSizeF(14.0);
    while (f.pointSizeF() > 10.0 && QFontMetrics(f).horizontalAdvance(titleLabel->text()) > titleLabel->width())
        f.setPointSizeF(f.pointSizeF() - 0.5);
    titleLabel->setFont(f);
}
