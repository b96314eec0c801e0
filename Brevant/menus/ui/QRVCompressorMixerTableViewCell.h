#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QPointer>

class QRVMenuPlaybackDelegate;
class QRVSlider;

// The play-along menu's compressor cell: for piano, bass and drums the
// target MIDI velocity and the amount of the velocity compressor that shapes
// the next playback. Opening it stops a playing song.
class QRVCompressorMixerTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVCompressorMixerTableViewCell(QWidget* parent = nullptr);

    QPointer<QRVSlider> pianoTargetSlider;
    QPointer<QRVSlider> pianoCSlider;
    QPointer<QRVSlider> bassTargetSlider;
    QPointer<QRVSlider> bassCSlider;
    QPointer<QRVSlider> drumsTargetSlider;
    QPointer<QRVSlider> drumsCSlider;
    // Who stops the playback (the main screen when none is given).
    QRVMenuPlaybackDelegate* playbackDelegate = nullptr;

    double openHeight() const override { return 580.0; }
    int helpTipID() const override { return 32; }
    void setOpen(bool open) override;

    virtual void setupSliders();
    virtual void storeAll();

    void valueChanged(QRVSlider* sender);
    void resetAction(QRVSlider* sender);

    // A target slider's value as a velocity: truncated, within 1 to 127.
    static quint8 targetVelocity(double sliderValue);
};
