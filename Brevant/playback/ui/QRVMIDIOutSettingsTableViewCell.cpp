/*
 * Builds an expandable menu cell with a MIDI-out checkbox, a port label and a port stepper, all
 * tied to the shared conductor settings and the conductor. refresh copies the stored on/off flag
 * and the current output port into the controls with their signals blocked, so showing values
 * never fires the actions. It runs at construction and each time the cell opens. Toggling the
 * checkbox routes the conductor's output either to the MIDI destination on the current port or
 * back to the samplers. Changing the port connects to that port and then refreshes.
 */
#include "Brevant/playback/ui/QRVMIDIOutSettingsTableViewCell.h"

#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"

#include <QVBoxLayout>

QRVMIDIOutSettingsTableViewCell::QRVMIDIOutSettingsTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
{
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("MIDI Out"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 8);
    midiOutSwitch = new QCheckBox(QStringLiteral("Send to MIDI destination"), area);
    midiOutSwitch->setStyleSheet(QStringLiteral("color: #aaaaaa;"));
    midiportlabel = new QLabel(area);
    portStepper = new QSpinBox(area);
    // Ports 0 to 16 are offered.
    portStepper->setRange(0, 16);
    column->addWidget(midiOutSwitch);
    column->addWidget(midiportlabel);
    column->addWidget(portStepper);
    column->addStretch(1);
    refresh();
    connect(midiOutSwitch, &QCheckBox::toggled, this, [this] { toggleMIDIOut(midiOutSwitch); });
    connect(portStepper, &QSpinBox::valueChanged, this, [this] { changePort(portStepper); });
}

void QRVMIDIOutSettingsTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    if (isOpen)
        refresh();
}

void QRVMIDIOutSettingsTableViewCell::refresh()
{
    // Both blockers last until refresh returns, so setting the controls does not call
    // toggleMIDIOut or changePort.
    const QSignalBlocker quietSwitch(midiOutSwitch);
    const QSignalBlocker quietStepper(portStepper);
    midiOutSwitch->setChecked(QRVCondutorGlobalSettings::shared().midiOutIsOn);
    portStepper->setValue(int(QRVConductor::shared()->curOutputPortIndex));
    midiportlabel->setText(QStringLiteral("MIDI Port:") + QString::number(portStepper->value()));
}

void QRVMIDIOutSettingsTableViewCell::toggleMIDIOut(QCheckBox* sender)
{
    QRVCondutorGlobalSettings& settings = QRVCondutorGlobalSettings::shared();
    const bool on = sender->isChecked();
    // An unchanged state returns early, so the output is not reconnected.
    if (on == settings.midiOutIsOn)
        return;
    const auto conductor = QRVConductor::shared();
    settings.midiOutIsOn = on;
    if (on)
        conductor->connectOutputToMidiDestination(conductor->curOutputPortIndex);
    else
        conductor->connectOutputToSamplers();
}

void QRVMIDIOutSettingsTableViewCell::changePort(QSpinBox* sender)
{
    const auto conductor = QRVConductor::shared();
    conductor->connectOutputToMidiDestination(sender->value());
    // refresh reads curOutputPortIndex back, so the stepper and label show the port the conductor
    // now holds.
    refresh();
}
