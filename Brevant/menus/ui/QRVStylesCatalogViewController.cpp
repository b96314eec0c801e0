/*
 * Lists the drums grooves of the current meter, one style cell per groove. Each cell it makes gets
 * its row as its groove index and the controller's style delegate. Both the row count and the list
 * come from the shared grooves master, chosen by the rhythm settings' meter.
 */
#include "Brevant/menus/ui/QRVStylesCatalogViewController.h"

#include "Brevant/menus/ui/QRVStyleTableViewCell.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"

QRVStylesCatalogViewController::QRVStylesCatalogViewController(QWidget* parent)
    : QRVToolMenuViewController(parent)
{
    setObjectName(QStringLiteral("QRVStylesCatalogViewController"));
}

const std::vector<std::shared_ptr<QRVGroove>>& QRVStylesCatalogViewController::groovesOfCurrentMeter()
{
    // The returned reference is to the shared master's own vector, not a copy; a meter value of 2
    // selects grooves34 and any other value grooves44.
    const QRVGrooves& drums = *QRVGroovesMaster::sharedGroovesMaster().drumsGrooves;
    return QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().timeSignatureInt() == 2 ? drums.grooves34
                                                                                         : drums.grooves44;
}

int QRVStylesCatalogViewController::numberOfCells() const
{
    return int(groovesOfCurrentMeter().size());
}

void QRVStylesCatalogViewController::registerCells()
{
    registerCell(QStringLiteral("QRVStyleTableViewCell"), [] { return new QRVStyleTableViewCell; });
}

void QRVStylesCatalogViewController::viewDidLoad()
{
    QRVToolMenuViewController::viewDidLoad();
    registerCells();
}

QRVExpandableTableViewCell* QRVStylesCatalogViewController::makeCell(plat::TableView&, const QRVIndexPath& indexPath)
{
    auto* cell = static_cast<QRVStyleTableViewCell*>(dequeueCell(QStringLiteral("QRVStyleTableViewCell")));
    // setStyle runs before the delegate is set, and a reused cell has both replaced.
    cell->setStyle(indexPath.row);
    cell->styleDelegate = styleDelegate;
    return cell;
}
