#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>

// The menu cell that sends the play-along sequence to an external MIDI
// destination and chooses which.
class QRVMIDIOutSettingsTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVMIDIOutSettingsTableViewCell(QWidget* parent = nullptr);

    QPointer<QCheckBox> midiOutSwitch;
    QPointer<QLabel> midiportlabel;
    QPointer<QSpinBox> portStepper;

    double openHeight() const override { return 300.0; }
    int helpTipID() const override { return 301; }
    void setOpen(bool open) override;

    void refresh();
    void toggleMIDIOut(QCheckBox* sender);
    void changePort(QSpinBox* sender);
};
