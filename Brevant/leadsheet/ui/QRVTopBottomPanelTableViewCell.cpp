/*
 * Builds the panels-menu row whose two buttons place the lead sheet in the top or the bottom half
 * of the main screen. Both buttons come from one styling helper, and each click goes through an
 * action method that hands the lead sheet's panel id to the panel delegate, which is set from
 * outside after construction and does the actual move.
 */
#include "Brevant/leadsheet/ui/QRVTopBottomPanelTableViewCell.h"

#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/shell/QRVInstrumentsPanelDelegate.h"
#include "Platform/graphics/SystemColors.h"
#include "Platform/ui/Button.h"

#include <QVBoxLayout>

namespace {

// Makes one outlined button with its text repeated as tooltip; the object name tells the two
// apart, and the caller's layout places it.
plat::Button* halfButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* button = new plat::Button(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(text);
    button->setTitleColor(plat::SystemColors::white(0.9));
    button->setBorderWidth(1.0);
    button->setBorderColor(plat::SystemColors::white(0.5));
    button->setCornerRadius(6.0);
    button->setContentInsets(QMarginsF(16, 8, 16, 8));
    return button;
}

} // namespace

QRVTopBottomPanelTableViewCell::QRVTopBottomPanelTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
{
    setObjectName(QStringLiteral("QRVTopBottomPanelTableViewCell"));
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Lead Sheet: Top or Bottom"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(14);
    topButton = halfButton(area, QStringLiteral("topButton"), QStringLiteral("Lead sheet in the top half"));
    bottomButton = halfButton(area, QStringLiteral("bottomButton"), QStringLiteral("Lead sheet in the bottom half"));
    column->addWidget(topButton);
    column->addWidget(bottomButton);
    // The stretch takes the spare height of the open cell, so the two buttons stay packed at the
    // top.
    column->addStretch(1);
    connect(topButton, &QAbstractButton::clicked, this, [this] { loadStaffOnTopPanelAction(); });
    connect(bottomButton, &QAbstractButton::clicked, this, [this] { loadStaffOnBottomPanelAction(); });
}

void QRVTopBottomPanelTableViewCell::loadStaffOnTopPanelAction()
{
    // With no delegate assigned a click does nothing.
    if (panelDelegate)
        panelDelegate->loadPanelOnTop(kLeadSheetID);
}

void QRVTopBottomPanelTableViewCell::loadStaffOnBottomPanelAction()
{
    if (panelDelegate)
        panelDelegate->loadPanelOnBottom(kLeadSheetID);
}
