/*
 * Opens the print screen from the share menu. The button's click calls presentPrintScreen, which
 * announces the press and asks the shell for the printable staff screen by name. It then presents
 * that screen as a page sheet on the controller manager's main screen.
 */
#include "Brevant/menus/ui/QRVPrintTableViewCell.h"

#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/controls/ui/QRVInterfaceFiles.h"
#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Platform/ui/Screen.h"

#include <QVBoxLayout>

QRVPrintTableViewCell::QRVPrintTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
{
    setObjectName(QStringLiteral("QRVPrintTableViewCell"));
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Print"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 8);
    printButton = new QRVAnnounceButton(area);
    printButton->setObjectName(QStringLiteral("printButton"));
    printButton->setText(QStringLiteral("Print Lead Sheet"));
    printButton->setMinimumHeight(40);
    printButton->setToolTip(QStringLiteral("Show the lead sheet as pages to print or save as PDF"));
    column->addWidget(printButton);
    column->addStretch(1);
    connect(printButton, &QAbstractButton::clicked, this, [this] { printAction(); });
}

void QRVPrintTableViewCell::presentPrintScreen()
{
    // The announce comes first, whether or not a main screen is found.
    printButton->announce();
    // The slash staff's print screen, asked of the shell by name.
    plat::Screen* screen = QRVInterfaceFiles::instantiate(QStringLiteral("QRVPrintableMultiStaffViewController"));
    screen->setModalPresentationStyle(plat::Screen::PresentationStyle::PageSheet);
    QRVControllerManagerAccess* manager = QRVControllerManagerAccess::shared();
    // With no manager or no main screen the new screen is never shown, so it is deleted here
    // instead of being left without an owner.
    if (plat::Screen* main = manager ? manager->masterVC() : nullptr)
        main->present(screen, true);
    else
        delete screen;
}
