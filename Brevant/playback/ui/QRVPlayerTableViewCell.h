#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>

class QRVMapChangesDelegate;
class QRVSlider;

// The menu cell that shows and tunes the current voicing player: its name,
// description and instrument, the note range of its voicings (shown after
// the playback transposition, stored before it) and the switches that steer
// how chords are voiced and played. Every value lives in the status master
// or the voicing players master and is re-read by updateUI().
class QRVPlayerTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVPlayerTableViewCell(QWidget* parent = nullptr);

    QPointer<QLabel> playerDescripcionLabel;
    QPointer<QLabel> playerTitle;
    QPointer<QLabel> playerNameLabel;
    QPointer<QLabel> forcePlayersLabel;
    QPointer<QRVSlider> minRangeSlider;
    QPointer<QLabel> imagenInstrument;
    QPointer<QRVSlider> rangeSlider;
    QPointer<QCheckBox> addMissingSwitch;
    QPointer<QCheckBox> pianoChromaticSwitch;
    QPointer<QCheckBox> bassChromaticSwitch;
    QPointer<QCheckBox> sameVoicingsPrioritySwitch;
    QRVMapChangesDelegate* delegate = nullptr;

    double openHeight() const override { return 500.0; }
    int helpTipID() const override { return 90; }
    void setOpen(bool open) override;

    virtual void updateUI();
    // The name of the instrument image on show.
    QString instrumentImageName() const { return instrumentImage; }

    void prioritizeSameVoicingAction(QCheckBox* sender);
    void addMissingChordsAction(QCheckBox* sender);
    void toogleBassChromatic(QCheckBox* sender);
    void togglePianoChromatic(QCheckBox* sender);
    void loadPlayersListAction(QWidget* sender);
    void changeRangeAction(QRVSlider* sender);
    void resetAction(QRVSlider* sender);
    void touchDownAction(QRVSlider* sender);
    void touchUpInsideAction(QRVSlider* sender);
    void touchUpOutsideAction(QRVSlider* sender);

private:
    void buildView();
    void showRange(QRVSlider* slider, qint64 value);
    QString instrumentImage;
};
