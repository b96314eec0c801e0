/*
 * Builds the sheet that lists the chord-scale pairs of the function last right-clicked on the map
 * and reports the chosen one. viewDidLoad lays out a framed table and a Done button, then
 * loadPairs fills pairsList with one row per included pair; each row keeps its index in
 * mfAvailablePairs. A touch on a row goes through selectRow, which sets selectedPair and shownRow
 * and repaints the cells. When the sheet goes away, viewWillDisappear hands that pair index and
 * the status service's function index to functionChangeDelegate on a later main-queue turn.
 */
#include "Brevant/map/ui/QRVPairSelectorViewController.h"

#include "Brevant/map/QRVMapChordPlayedDelegate.h"
#include "Brevant/map/ui/QRVPairTableViewCell.h"
#include "Brevant/map/QRVSimpleFunction.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/graphics/SystemColors.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QRVPairSelectorViewController::QRVPairSelectorViewController(QWidget* parent)
    : plat::Screen(parent)
{
    setObjectName(QStringLiteral("QRVPairSelectorViewController"));
    setModalPresentationStyle(PresentationStyle::PageSheet);
}

void QRVPairSelectorViewController::viewDidLoad()
{
    auto* outer = new QVBoxLayout(this);
    containerView = new QFrame(this);
    containerView->setObjectName(QStringLiteral("containerView"));
    // A light grey frame of width 0.8 around the list.
    containerView->setStyleSheet(
        QStringLiteral("#containerView { border: 0.8px solid %1; }").arg(plat::SystemColors::lightGray().name()));
    auto* inner = new QVBoxLayout(containerView);
    tabla = new plat::TableView(containerView);
    inner->addWidget(tabla);
    outer->addWidget(containerView);
    auto* done = new QPushButton(tr("Done"), this);
    done->setObjectName(QStringLiteral("doneButton"));
    // Done only dismisses; the choice is applied in viewWillDisappear, so any way of closing the
    // sheet applies the marked row.
    QObject::connect(done, &QPushButton::clicked, this, [this] { dismiss(true); });
    outer->addWidget(done);
    resize(420, 480);

    // The table is wired before loadPairs, because loadPairs reloads and scrolls the table only
    // when it exists.
    tabla->setDataSource(this);
    tabla->setDelegate(this);
    // With no right-clicked function the list stays empty and selectedPair stays -1, so closing
    // applies nothing.
    if (const auto f = QRVStatusMaster::sharedStatusMaster().lastSimpleFunctionRightClickedOnMap())
        loadPairs(*f);
}

QString QRVPairSelectorViewController::rowText(const QRVStoredStructureChordPairOnMap& p, const QRVSimpleFunction& f)
{
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // A default pair's row starts "• ", any other row starts with a single space, then the root
    // name, the chord symbol, "  - " and the pair name.
    QString text = p.isDefault ? QStringLiteral("•") : QString();
    text += QLatin1Char(' ');
    text += f.rootName(gms->rootMod12(), gms->rootAccID(), gms->simpleAccidentals());
    // With jazz off, a function whose original ID is 74 takes its symbol from
    // chordSymbolForAugemntedSixth; every other case uses the pair's normal symbol text.
    text += !gms->isJazzOn && f.storedFunction->sMFunction.originalID == 74 ? p.chordSymbolForAugemntedSixth()
                                                                            : p.pair().chordSymbolNormalText;
    text += QStringLiteral("  - ");
    text += p.pair().name;
    return text;
}

void QRVPairSelectorViewController::loadPairs(const QRVSimpleFunction& f)
{
    pairsList.clear();
    mfAvailablePairs = f.storedFunction->pairs;
    int rowToSelect = 0;
    int row = 0;
    // Rows skip excluded pairs but keep each pair's own index. Example: pairs A (included), B
    // (excluded), C (included) with curPairIndex 2 give rows A→0 and C→2, with selectedPair and
    // shownRow both 1.
    for (size_t j = 0; j < mfAvailablePairs.size(); ++j) {
        const QRVStoredStructureChordPairOnMap& p = mfAvailablePairs[j];
        if (!p.include)
            continue;
        pairsList.emplace_back(rowText(p, f), qint64(j));
        if (qint64(j) == f.curPairIndex) {
            selectedPair = row;
            rowToSelect = row;
        }
        ++row;
    }
    // A function with no included pair offers nothing to choose: no row is
    // shown selected and closing changes nothing.
    shownRow = pairsList.empty() ? -1 : rowToSelect;
    // Before viewDidLoad there is no table, so only the lists are filled.
    if (tabla) {
        tabla->reloadData();
        showSelection();
        if (shownRow >= 0)
            tabla->scrollToRow(shownRow, plat::TableView::ScrollPosition::middle, true);
    }
}

void QRVPairSelectorViewController::showSelection()
{
    if (!tabla)
        return;
    // Each cell the table hands back is repainted so that only shownRow looks selected; cells of
    // any other type are skipped.
    for (int i = 0; i < tabla->numberOfRows(); ++i)
        if (auto* cell = dynamic_cast<QRVPairTableViewCell*>(tabla->cellForRow(i)))
            cell->setSelected(i == shownRow);
}

void QRVPairSelectorViewController::selectRow(int row)
{
    // Out-of-range rows, such as -1 or a row past a shorter reloaded list, are ignored.
    if (row < 0 || row >= int(pairsList.size()))
        return;
    selectedPair = row;
    shownRow = row;
    showSelection();
}

QWidget* QRVPairSelectorViewController::pairCell(plat::TableView&, int at)
{
    auto* cell = new QRVPairTableViewCell;
    cell->pairTextLabel->setText(pairsList[size_t(at)].first);
    cell->setSelected(at == shownRow);
    // The lambda keeps the row index from when the cell was made, so a touch marks that row.
    cell->onSelect = [this, at] { selectRow(at); };
    return cell;
}

int QRVPairSelectorViewController::numberOfRows(plat::TableView&)
{
    return int(pairsList.size());
}

QWidget* QRVPairSelectorViewController::cellForRow(plat::TableView& table, int row)
{
    return pairCell(table, row);
}

double QRVPairSelectorViewController::heightForRow(plat::TableView&, int)
{
    return 50;
}

void QRVPairSelectorViewController::viewWillDisappear(bool animated)
{
    plat::Screen::viewWillDisappear(animated);
    // With no valid marked row the pair stays as it was.
    if (selectedPair < 0 || selectedPair >= qint64(pairsList.size()))
        return;
    // The function index is read from the status service at closing time, not when the pairs were
    // loaded.
    const qint64 functionIndex = QRVStatusMaster::sharedStatusMaster().lastSimpleFunctionIndexRightClickedOnMap;
    const qint64 pairIndex = pairsList[size_t(selectedPair)].second;
    QRVMapChordPlayedDelegate* target = functionChangeDelegate;
    // The report runs one main-queue turn later; the sheet may be gone by then.
    plat::Dispatch::mainAsync([target, functionIndex, pairIndex] {
        // With no delegate set, the queued call does nothing.
        if (target)
            target->applyPairSelection(functionIndex, pairIndex);
    });
}
