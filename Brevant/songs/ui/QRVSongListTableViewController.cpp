/*
 * Builds and runs the song-list side menu. It lays out a fixed header with a search field and
 * filter buttons, and keeps one card per row for the catalogue songs that pass the current
 * filters. Every filter change ends in applyFilters(), which records which songs' cards are open,
 * refilters, gives each open card back to its song's new row and reloads the table. The catalogue
 * is read once when the view loads, and the rows are rebuilt each time the menu appears.
 */
#include "Brevant/songs/ui/QRVSongListTableViewController.h"

#include "Brevant/controls/ui/QRVOnOffNoBorderButton.h"
#include "Brevant/shell/QRVRunOnMainQueue.h"
#include "Brevant/songs/QRVCatalogueRebuilder.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Brevant/songs/QRVSongCategories.h"
#include "Brevant/songs/QRVSongListFilter.h"
#include "Brevant/songs/ui/QRVProgressionsHeaderTableViewCell.h"
#include "Platform/graphics/SystemColors.h"

#include <QPointer>
#include <map>

using plat::SystemColors;

namespace {

const QString kCardIdentifier = QStringLiteral("QRVProgressionsHeaderTableViewCell");

QLabel* makeHeaderLabel(QWidget* parent, const QColor& color)
{
    // Returns a label with 12-point text in the given colour; the palette's WindowText is the role
    // a QLabel draws its text with.
    auto* label = new QLabel(parent);
    QFont f = label->font();
    f.setPointSizeF(12.0);
    label->setFont(f);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QRVOnOffRoundSquareButton* makeButton(QWidget* parent, const QString& title)
{
    // The caller's parent owns the new button.
    auto* button = new QRVOnOffRoundSquareButton(parent);
    button->setText(title);
    button->setupTitle();
    // Narrow buttons in a row of four: smaller insets and type than a menu's.
    button->setContentInsets(QMarginsF(4.0, 2.0, 4.0, 2.0));
    QFont f = button->font();
    f.setPointSizeF(10.0);
    button->setFont(f);
    return button;
}

} // namespace

QRVSongListTableViewController::QRVSongListTableViewController(QWidget* parent)
    : QRVToolMenuViewController(parent)
    , catalogueMaster(&QRVProgressionsCatalogue::sharedProgressionsCatalogue())
    , header(new QWidget(this))
{
    // updateHeaderHeight() runs after buildHeader() so that the header widgets already exist when
    // the height is applied.
    setObjectName(QStringLiteral("QRVSongListTableViewController"));
    buildHeader();
    updateHeaderHeight();
}

void QRVSongListTableViewController::buildHeader()
{
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, SystemColors::white(0.1));
    header->setPalette(palette);
    // Without auto-fill the Window colour set above would not be painted behind the header.
    header->setAutoFillBackground(true);
    searchTextField = new QLineEdit(header);
    searchBackgroundLabel = makeHeaderLabel(header, SystemColors::white(0.5));
    searchBackgroundLabel->setText(QStringLiteral("Search title or composer"));
    // The label only stands in as placeholder text over the search field; letting mouse events
    // through keeps clicks reaching the field underneath.
    searchBackgroundLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    songsFilterButton = makeButton(header, QStringLiteral("Songs"));
    practiceFilterButton = makeButton(header, QStringLiteral("Practice"));
    tradHarmonyFilterButton = makeButton(header, QStringLiteral("Harmony"));
    jazzTheoryButton = makeButton(header, QStringLiteral("Theory"));
    userButton = makeButton(header, QStringLiteral("My Songs"));
    rebuildButton = makeButton(header, QStringLiteral("Rebuild List"));
    filterLabel = makeHeaderLabel(header, SystemColors::white(0.9));
    foundLabel = makeHeaderLabel(header, SystemColors::white(0.7));

    // Each category button passes itself to changeFilter(), which reads its tag and on/off state.
    for (auto* button : {songsFilterButton, practiceFilterButton, tradHarmonyFilterButton, jazzTheoryButton})
        connect(button, &QAbstractButton::clicked, this, [this, button] { changeFilter(button); });
    connect(userButton, &QAbstractButton::clicked, this, [this] { addUserFilter(userButton); });
    connect(rebuildButton, &QAbstractButton::clicked, this, [this] { rebuildCatalogue(rebuildButton); });
    // Every edit refilters at once, so typing narrows the list as you go.
    connect(searchTextField, &QLineEdit::textChanged, this, [this] { editSearchAction(searchTextField); });
    connect(searchTextField, &QLineEdit::returnPressed, this, [this] { textFieldShouldReturn(searchTextField); });
    placeHeader();
}

void QRVSongListTableViewController::placeHeader()
{
    // The header is never laid out narrower than 280, however small the view is.
    const int w = std::max(width(), 280);
    header->setGeometry(0, 0, w, int(headerHeight()));
    searchTextField->setGeometry(8, 8, w - 16, 32);
    searchBackgroundLabel->setGeometry(16, 8, w - 32, 32);
    const int gap = 6;
    // Four equal buttons with three gaps fill the width minus the 8-pixel margins. For w = 280:
    // (280 - 16 - 18) / 4 = 61, so the buttons start at x = 8, 75, 142 and 209. Integer division
    // leaves the spare pixels at the right.
    const int buttonWidth = (w - 16 - 3 * gap) / 4;
    int x = 8;
    for (auto* button : {songsFilterButton, practiceFilterButton, tradHarmonyFilterButton, jazzTheoryButton}) {
        button->setGeometry(x, 48, buttonWidth, 30);
        x += buttonWidth + gap;
    }
    // Two half-width buttons share the second row. For w = 280 each is (280 - 22) / 2 = 129 wide,
    // and the rebuild button starts at 8 + 129 + 6 = 143.
    userButton->setGeometry(8, 86, (w - 16 - gap) / 2, 30);
    rebuildButton->setGeometry(8 + (w - 16 - gap) / 2 + gap, 86, (w - 16 - gap) / 2, 30);
    filterLabel->setGeometry(8, 124, w - 16, 22);
    // The last label ends at 172, inside the 180-high header.
    foundLabel->setGeometry(8, 150, w - 16, 22);
}

void QRVSongListTableViewController::resizeEvent(QResizeEvent* event)
{
    QRVToolMenuViewController::resizeEvent(event);
    placeHeader();
}

void QRVSongListTableViewController::viewDidLoad()
{
    // The list shows what the catalogue file holds now.
    catalogueMaster->readCatalogue();
    QRVToolMenuViewController::viewDidLoad();
    // The controls are reset only after the base class has loaded the view.
    setUpControls();
}

void QRVSongListTableViewController::viewWillAppear(bool animated)
{
    QRVToolMenuViewController::viewWillAppear(animated);
    updateHeaderHeight();
    // Runs on every appearance, so the rows follow any catalogue change since the menu was last
    // shown.
    applyFilters();
}

void QRVSongListTableViewController::setUpControls()
{
    // A tag is the category number that changeFilter() copies into curCatFilter and that
    // QRVSongCategories::name() is asked for.
    songsFilterButton->tag = 0;
    practiceFilterButton->tag = 1;
    jazzTheoryButton->tag = 3;
    tradHarmonyFilterButton->tag = 2;
    // The short titles' full category names as tips.
    for (auto* button : {songsFilterButton, practiceFilterButton, jazzTheoryButton, tradHarmonyFilterButton})
        button->setToolTip(QRVSongCategories::name(button->tag).value_or(QString()));
    {
        // The blocker keeps textChanged from firing editSearchAction() and its applyFilters()
        // while the field is cleared.
        const QSignalBlocker quiet(searchTextField);
        searchTextField->setText(QString());
    }
    // The field was cleared with its signal blocked, so the placeholder has to be shown here by
    // hand.
    searchBackgroundLabel->show();
    userButton->show();
}

void QRVSongListTableViewController::registerCells()
{
    registerCell(kCardIdentifier, [] { return new QRVProgressionsHeaderTableViewCell; });
}

QRVExpandableTableViewCell* QRVSongListTableViewController::makeCell(plat::TableView&, const QRVIndexPath& indexPath)
{
    // Only one cell kind is registered, so a dequeued cell is taken to be a card. If none is
    // dequeued, there is no cell for the row.
    auto* cell = static_cast<QRVProgressionsHeaderTableViewCell*>(dequeueCell(kCardIdentifier));
    if (!cell)
        return nullptr;
    cell->progressionsDelegate = progressionsDelegate;
    if (indexPath.row >= 0 && size_t(indexPath.row) < activePHs.size())
        cell->configure(activePHs[size_t(indexPath.row)]);
    return cell;
}

QRVProgressionsHeaderTableViewCell* QRVSongListTableViewController::card(int row) const
{
    // qobject_cast gives null both when the row has no cell and when its cell is not a card.
    return qobject_cast<QRVProgressionsHeaderTableViewCell*>(tabla->cellForRow(row));
}

std::vector<std::shared_ptr<QRVProgressionHeader>> QRVSongListTableViewController::uniqueSortedHeaders()
{
    return QRVSongListFilter::uniqueSortedHeaders(*catalogueMaster);
}

void QRVSongListTableViewController::applyFilters()
{
    filterLabel->setText(QRVSongListFilter::filterLine(curCatFilter, userFilter));
    // An open card belongs to its song: it stays open where its song goes,
    // and the row that now shows another song is closed.
    // A song the filters hide keeps its state for when it shows again.
    for (size_t row = 0; row < activePHs.size() && row < cellHeights.size(); ++row) {
        if (!activePHs[row])
            continue;
        if (cellHeights[row] != kClosedHeight)
            openSongs[activePHs[row]->progID] = cellHeights[row];
        else
            openSongs.erase(activePHs[row]->progID);
    }
    activePHs = QRVSongListFilter::filtered(uniqueSortedHeaders(), curCatFilter, userFilter, searchTextField->text());
    // Every row starts closed and gets back the height stored for its song. For example, if song A
    // was open at 300 in row 0 and the search moves it to row 3, row 3 becomes 300 and row 0 stays
    // closed.
    cellHeights.assign(activePHs.size(), kClosedHeight);
    for (size_t row = 0; row < activePHs.size(); ++row)
        if (const auto found = openSongs.find(activePHs[row]->progID); found != openSongs.end())
            cellHeights[row] = found->second;
    foundLabel->setText(QString::number(activePHs.size()) + QStringLiteral(" found"));
    // Reloads after the heights are set, so the table draws the new rows at their restored
    // heights.
    tabla->reloadData();
}

void QRVSongListTableViewController::deselectCategoryButtons()
{
    // Turns off any category button that is on, so at most one stays on afterwards.
    for (auto* button : {songsFilterButton, practiceFilterButton, jazzTheoryButton, tradHarmonyFilterButton})
        if (button->isOn)
            button->toggle();
}

void QRVSongListTableViewController::changeFilter(QRVOnOffNoBorderButton* sender)
{
    // Tapping the active category turns it off and clears the category filter (-1). Tapping
    // another turns all off first, then this one on. For example, with Practice on (1), tapping
    // Theory sets the filter to 3.
    if (sender->isOn) {
        sender->toggle();
        curCatFilter = -1;
    } else {
        deselectCategoryButtons();
        sender->toggle();
        curCatFilter = sender->tag;
    }
    applyFilters();
}

void QRVSongListTableViewController::addUserFilter(QRVOnOffNoBorderButton* sender)
{
    sender->toggle();
    // The filter follows the button's state after the toggle, so each tap flips it.
    userFilter = sender->isOn;
    applyFilters();
}

void QRVSongListTableViewController::editSearchAction(QLineEdit* sender)
{
    // The placeholder is shown only while the field is empty.
    searchBackgroundLabel->setHidden(!sender->text().isEmpty());
    applyFilters();
}

void QRVSongListTableViewController::rebuildCatalogue(QRVOnOffNoBorderButton*)
{
    // The rows follow the new catalogue at the next applyFilters().
    QPointer<QRVSongListTableViewController> self(this);
    runOnMainQueue(0.0, [self] {
        if (self && self->catalogueRebuilder)
            self->catalogueRebuilder->loadProgressionsCatalogue();
    });
}

bool QRVSongListTableViewController::textFieldShouldReturn(QLineEdit* textField)
{
    // Return only ends editing, because filtering already ran on each text change.
    textField->clearFocus();
    return true;
}
