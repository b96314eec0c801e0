#include "Brevant/songs/QRVShareMenuPlaceholderCell.h"

#include "Platform/graphics/SystemColors.h"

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
    titleLabel->setGeometry(36, 0, 260, 50);
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Nothing to open yet: no chevron.
    openCloseImageView->hide();
}
