/*
 * Keeps one process-wide table of cell factories by name; registering under a name again replaces
 * the earlier factory, and instantiate falls back to an empty cell carrying the name.
 */
#include "Brevant/shell/ui/QRVCellFiles.h"

#include "Brevant/shell/ui/QRVExpandableTableViewCell.h"

#include <QHash>

namespace {

QHash<QString, QRVCellFiles::Factory>& factories()
{
    static QHash<QString, QRVCellFiles::Factory> table;
    return table;
}

} // namespace

void QRVCellFiles::registerCell(const QString& name, Factory factory)
{
    factories().insert(name, std::move(factory));
}

bool QRVCellFiles::isRegistered(const QString& name)
{
    return factories().contains(name);
}

QRVExpandableTableViewCell* QRVCellFiles::instantiate(const QString& name)
{
    const auto found = factories().constFind(name);
    // A name registered with an empty function also falls back to the empty cell, although
    // isRegistered reports it.
    if (found != factories().constEnd() && *found)
        return (*found)();
    auto* cell = new QRVExpandableTableViewCell;
    cell->setObjectName(name);
    return cell;
}
