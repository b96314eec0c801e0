/*
 * Draws one row of the pair selector as a filled widget holding a label. setSelected recolours the
 * widget and its label together. A left press is passed on to onSelect, and the owner decides what
 * selecting means.
 */
#include "Brevant/map/ui/QRVPairTableViewCell.h"

#include "Platform/graphics/SystemColors.h"

#include <QHBoxLayout>
#include <QMouseEvent>

QRVPairTableViewCell::QRVPairTableViewCell(QWidget* parent)
    : QWidget(parent)
    , pairTextLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("QRVPairTableViewCell"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->addWidget(pairTextLabel);
    setAutoFillBackground(true);
    // This call paints the unselected colours at construction; the member default on its own sets
    // no palette.
    setSelected(false);
}

void QRVPairTableViewCell::setSelected(bool value)
{
    selected = value;
    QPalette look = palette();
    look.setColor(QPalette::Window, selected ? QColor(70, 110, 170) : QColor(40, 40, 44));
    // The pair's text is white while its row is chosen, light grey otherwise.
    look.setColor(QPalette::WindowText, selected ? QColor(Qt::white) : plat::SystemColors::lightGray());
    setPalette(look);
    // The label gets the same palette so that its text colour follows the selection.
    pairTextLabel->setPalette(look);
}

void QRVPairTableViewCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onSelect)
        onSelect();
    // The press is accepted even when ignored, so it does not reach the parent.
    event->accept();
}
