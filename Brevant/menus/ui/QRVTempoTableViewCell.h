#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QLabel>
#include <QPointer>
#include <QSpinBox>

class QRVAnnounceButton;
class QRVMenuPlaybackDelegate;
class QRVOnOffRoundSquareButton;
class QRVSliderWithZones;

// The play-along menu's tempo cell: the tempo on a slider shaded by the
// current groove's tempo ranges, the number of repeats, the metronome and a
// button that starts or stops the song.
class QRVTempoTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    static constexpr int minimumTempo = 40;
    static constexpr int maximumTempo = 300;
    static constexpr int maximumRepeats = 20;

    explicit QRVTempoTableViewCell(QWidget* parent = nullptr);

    QPointer<QLabel> repeatLabel;
    QPointer<QSpinBox> repeatStepper;
    QPointer<QRVOnOffRoundSquareButton> metronomeButton;
    QPointer<QRVSliderWithZones> tempoSlider;
    QPointer<QRVAnnounceButton> playButton;
    // Who plays and stops the song (the main screen when none is given).
    QRVMenuPlaybackDelegate* playbackDelegate = nullptr;

    double openHeight() const override { return 320.0; }
    int helpTipID() const override { return 34; }
    void setOpen(bool open) override;
    void setSelected(bool selected, bool animated) override;

    virtual void refreshTempoZones();
    virtual void applyTempo();

    void valueChanged();
    void resetAction();
    void changeRepeatTimes();
    void toggleMetronomeOnOff();
    void playVoicings();

private:
    void showTempoFromSettings();
    void showMetronomeAndRepeats();
};
