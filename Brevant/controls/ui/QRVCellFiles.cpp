/*
 * Keeps two name-keyed tables of builder functions, one for cells and one for views, held in
 * function-local statics so they exist before any registration runs. Registering a name again
 * replaces its earlier builder. Instantiation falls back to an empty widget carrying the requested
 * name when no builder is stored, when the stored builder is empty, or when it returns null.
 */
#include "Brevant/controls/ui/QRVCellFiles.h"

#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QHash>

namespace {

QHash<QString, QRVCellFiles::DelegatedFactory>& cellFactories()
{
    static QHash<QString, QRVCellFiles::DelegatedFactory> table;
    return table;
}

QHash<QString, QRVCellFiles::ViewFactory>& viewFactories()
{
    static QHash<QString, QRVCellFiles::ViewFactory> table;
    return table;
}

} // namespace

void QRVCellFiles::registerCell(const QString& name, Factory factory)
{
    // An empty plain factory is stored as an empty entry, so the name still counts as registered
    // but instantiate builds the placeholder for it.
    if (!factory) {
        cellFactories().insert(name, nullptr);
        return;
    }
    // Wraps the plain factory so both kinds of cell builder share one table; the delegates are
    // dropped.
    cellFactories().insert(name, [factory = std::move(factory)](const QRVCellDelegates&) { return factory(); });
}

void QRVCellFiles::registerCell(const QString& name, DelegatedFactory factory)
{
    cellFactories().insert(name, std::move(factory));
}

void QRVCellFiles::registerView(const QString& name, ViewFactory factory)
{
    viewFactories().insert(name, std::move(factory));
}

bool QRVCellFiles::isRegistered(const QString& name)
{
    return cellFactories().contains(name) || viewFactories().contains(name);
}

QRVExpandableTableViewCell* QRVCellFiles::instantiate(const QString& name, const QRVCellDelegates& delegates)
{
    const auto found = cellFactories().constFind(name);
    if (found != cellFactories().constEnd() && *found)
        if (QRVExpandableTableViewCell* cell = (*found)(delegates))
            return cell;
    // The placeholder is made with no parent.
    auto* cell = new QRVExpandableTableViewCell;
    cell->setObjectName(name);
    return cell;
}

QWidget* QRVCellFiles::instantiateView(const QString& name, QWidget* parent)
{
    const auto found = viewFactories().constFind(name);
    if (found != viewFactories().constEnd() && *found)
        if (QWidget* view = (*found)(parent))
            return view;
    auto* view = new QWidget(parent);
    view->setObjectName(name);
    return view;
}
