#include "Brevant/menus/ui/QRVGlobalSettingsMenuViewController.h"

#include "Brevant/playback/ui/QRVMIDIOutSettingsTableViewCell.h"

QRVGlobalSettingsMenuViewController::QRVGlobalSettingsMenuViewController(QWidget* parent)
    : QRVToolMenuViewController(parent)
{
    setObjectName(QStringLiteral("QRVGlobalSettingsMenuViewController"));
}

void QRVGlobalSettingsMenuViewController::registerCells()
{
    registerCell(QStringLiteral("QRVMIDIOutSettingsTableViewCell"), [] { return new QRVMIDIOutSettingsTableViewCell; });
}

QRVExpandableTableViewCell* QRVGlobalSettingsMenuViewController::makeCell(plat::TableView&, const QRVIndexPath&)
{
    return dequeueCell(QStringLiteral("QRVMIDIOutSettingsTableViewCell"));
}
