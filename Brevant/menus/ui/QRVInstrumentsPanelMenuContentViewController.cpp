/*
 * Lists the lead sheet's instrument panels. Row 0 is the top-or-bottom cell, made by name; rows 1
 * to 4 are keyboard cells, each hosting a panel screen taken from the controller manager.
 * kPanelRows maps each controller ID to its row, icon and title. curOpenControllerOnTop names the
 * panel loaded on top, and that panel's row is left unconfigured. When another panel is loaded,
 * the previous panel's row is configured again so it hosts its panel. Load requests are passed on
 * to the delegate, and the destructor releases the panels before the rows go.
 */
#include "Brevant/menus/ui/QRVInstrumentsPanelMenuContentViewController.h"

#include "Brevant/controls/ui/QRVCellFiles.h"
#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/menus/ui/QRVKeyboardTableViewCell.h"
#include "Chordwell/ui/UIButton.h"
#include "Platform/graphics/SystemSymbols.h"
#include "Platform/ui/Screen.h"

#include <QLabel>
#include <QPixmap>

namespace {

// The lead sheet has no row here, so panelWasLoaded does not reload anything for it.
constexpr int kLeadSheetID = 6;

struct PanelRow {
    int controllerID;
    int row;
    const char* icon;
    bool symbol; // a platform symbol, else an image of the resources
    const char* title;
};

// Controller IDs 3, 4, 7 and 8 sit in rows 1 to 4. The symbol flag chooses a platform symbol over
// a resource image.
constexpr PanelRow kPanelRows[] = {
    {3, 1, "pianokeys", false, "Voicings Keyboard"},
    {4, 2, "pianokeys", false, "Scales Keyboard"},
    {7, 3, "guitars", true, "Guitar"},
    {8, 4, "music.note.list", true, "History Staff"},
};

// A linear search: IDs not in the table, the lead sheet's among them, give null.
const PanelRow* panelRow(int controllerID)
{
    for (const PanelRow& p : kPanelRows)
        if (p.controllerID == controllerID)
            return &p;
    return nullptr;
}

QPixmap iconOf(const PanelRow& p)
{
    const QString name = QString::fromLatin1(p.icon);
    // A missing image gives an empty pixmap. Otherwise the image is tinted white and scaled to 24
    // pixels, keeping its aspect ratio.
    const std::optional<QImage> image = p.symbol ? plat::SystemSymbols::image(name, 24.0) : UIButton::imageNamed(name);
    if (!image)
        return QPixmap();
    return QPixmap::fromImage(plat::SystemSymbols::tinted(*image, Qt::white))
        .scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QRVInstrumentsPanelMenuContentViewController::QRVInstrumentsPanelMenuContentViewController(QWidget* parent)
    : QRVToolMenuViewController(parent)
{
    setObjectName(QStringLiteral("QRVInstrumentsPanelMenuContentViewController"));
}

QRVInstrumentsPanelMenuContentViewController::~QRVInstrumentsPanelMenuContentViewController()
{
    // The rows go with the menu; the panels they host stay with the
    // controller manager.
    for (int row = 1; row < numberOfCells(); ++row)
        if (auto* cell = qobject_cast<QRVKeyboardTableViewCell*>(tabla->cellForRow(row)))
            cell->releasePanel();
}

void QRVInstrumentsPanelMenuContentViewController::viewDidLoad()
{
    QRVToolMenuViewController::viewDidLoad();
    registerCells();
}

void QRVInstrumentsPanelMenuContentViewController::registerCells()
{
    registerCell(QStringLiteral("QRVKeyboardTableViewCell"), [] { return new QRVKeyboardTableViewCell; });
}

QRVExpandableTableViewCell* QRVInstrumentsPanelMenuContentViewController::makeCell(plat::TableView&,
                                                                                   const QRVIndexPath& indexPath)
{
    // Row 0 is the lead sheet's top-or-bottom row, which the shell builds.
    if (indexPath.row == 0)
        return QRVCellFiles::instantiate(QStringLiteral("QRVTopBottomPanelTableViewCell"), {.panels = this});
    // Rows 1 to 4 all dequeue the keyboard cell type, relying on the registration that viewDidLoad
    // makes.
    auto* cell = static_cast<QRVKeyboardTableViewCell*>(dequeueCell(QStringLiteral("QRVKeyboardTableViewCell")));
    // In each case the row whose panel is on top is not configured, so that cell does not host the
    // top panel.
    switch (indexPath.row) {
    case 1:
        if (curOpenControllerOnTop != 3)
            configureChordKeyboardCell(cell);
        cell->panelDelegate = this;
        break;
    case 2:
        // The scale keyboard's row left unconfigured while it is on top has
        // no panel delegate either.
        if (curOpenControllerOnTop == 4)
            return cell;
        configureScaleKeyboardCell(cell);
        cell->panelDelegate = this;
        break;
    case 3:
        if (curOpenControllerOnTop != 7)
            configureGuitarCell(cell);
        cell->panelDelegate = this;
        break;
    // The default case covers row 4 and any higher row.
    default:
        if (curOpenControllerOnTop != 8)
            configureHistoryCell(cell);
        cell->panelDelegate = this;
        break;
    }
    return cell;
}

void QRVInstrumentsPanelMenuContentViewController::configurePanelCell(QRVKeyboardTableViewCell* cell, int controllerID)
{
    const PanelRow* p = panelRow(controllerID);
    // An unknown ID or a null cell leaves the cell unchanged.
    if (!cell || !p)
        return;
    cell->controllerID = controllerID;
    cell->iconImageView->setPixmap(iconOf(*p));
    cell->titleLabel->setText(QString::fromLatin1(p->title));
    cell->loadedOnTopLabel->hide();
    QRVControllerManagerAccess* manager = QRVControllerManagerAccess::shared();
    // Without a controller manager, the cell is handed a null panel.
    plat::Screen* panel = manager ? manager->panelController(controllerID) : nullptr;
    cell->hostPanel(panel, this);
}

void QRVInstrumentsPanelMenuContentViewController::configureChordKeyboardCell(QRVKeyboardTableViewCell* cell)
{
    configurePanelCell(cell, 3);
}

void QRVInstrumentsPanelMenuContentViewController::configureScaleKeyboardCell(QRVKeyboardTableViewCell* cell)
{
    configurePanelCell(cell, 4);
}

void QRVInstrumentsPanelMenuContentViewController::configureGuitarCell(QRVKeyboardTableViewCell* cell)
{
    configurePanelCell(cell, 7);
}

void QRVInstrumentsPanelMenuContentViewController::configureHistoryCell(QRVKeyboardTableViewCell* cell)
{
    configurePanelCell(cell, 8);
}

int QRVInstrumentsPanelMenuContentViewController::rowOfPanel(int controllerID)
{
    const PanelRow* p = panelRow(controllerID);
    return p ? p->row : -1;
}

void QRVInstrumentsPanelMenuContentViewController::reloadPanelCell(int controllerID)
{
    // The row is −1 for IDs without a row, so nothing is reloaded.
    const int row = rowOfPanel(controllerID);
    if (row < 0)
        return;
    // Only a cell the table currently holds for that row, and only if it is a keyboard cell, is
    // reconfigured.
    if (auto* cell = qobject_cast<QRVKeyboardTableViewCell*>(tabla->cellForRow(row)))
        configurePanelCell(cell, controllerID);
}

void QRVInstrumentsPanelMenuContentViewController::loadPanelOnTop(int controllerID)
{
    // Without a delegate the request is dropped.
    if (delegate)
        delegate->loadPanelOnTop(controllerID);
}

void QRVInstrumentsPanelMenuContentViewController::loadPanelOnBottom(int controllerID)
{
    if (delegate)
        delegate->loadPanelOnBottom(controllerID);
}

void QRVInstrumentsPanelMenuContentViewController::panelWasLoaded(int controllerID)
{
    // Example: with the guitar (7) on top and the scales keyboard (4) then loaded, row 3 is
    // configured again to host the guitar, and 4 becomes the top panel. Loading the same panel
    // again, or loading any panel while the lead sheet (6) is on top, reloads nothing.
    const int previous = curOpenControllerOnTop;
    if (previous != kLeadSheetID && previous != controllerID)
        reloadPanelCell(previous);
    curOpenControllerOnTop = controllerID;
}
