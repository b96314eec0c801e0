#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QPointer>

class QRVSlider;

// The menu cell that sets the play-along mix: main volume, piano, bass,
// drums and reverb. It shows the playback settings when it opens and sends
// every change to the playback engine.
class QRVMixerTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVMixerTableViewCell(QWidget* parent = nullptr);

    QPointer<QRVSlider> reverbSlider;
    QPointer<QRVSlider> drumsSlider;
    QPointer<QRVSlider> bassSlider;
    QPointer<QRVSlider> mySlider;
    QPointer<QRVSlider> pianoSlider;

    double openHeight() const override { return 320.0; }
    int helpTipID() const override { return 31; }
    void setOpen(bool open) override;

    void valueChanged(QRVSlider* sender);
    void resetAction(QRVSlider* sender);
    void touchDownAction(QRVSlider* sender);
    void touchUpInsideAction(QRVSlider* sender);
    void touchUpOutsideAction(QRVSlider* sender);

    // The value a slider shows for the stored setting of its tag.
    static double shownValue(int tag);

private:
    void sendValue(QRVSlider* slider);
    std::vector<QRVSlider*> slidersInTableOrder() const;
};
