/*
 * A tool menu of a single cell, the MIDI-out settings cell, made by name through QRVCellFiles. Its
 * header height is whatever headerHeightValue holds.
 */
#include "Brevant/menus/ui/QRVGlobalSettingsMenuViewController.h"

#include "Brevant/controls/ui/QRVCellFiles.h"

QRVGlobalSettingsMenuViewController::QRVGlobalSettingsMenuViewController(QWidget* parent)
    : QRVToolMenuViewController(parent)
{
    setObjectName(QStringLiteral("QRVGlobalSettingsMenuViewController"));
}

QRVExpandableTableViewCell* QRVGlobalSettingsMenuViewController::makeCell(plat::TableView&, const QRVIndexPath&)
{
    // The playback's MIDI-out cell, which the shell builds.
    return QRVCellFiles::instantiate(QStringLiteral("QRVMIDIOutSettingsTableViewCell"));
}
