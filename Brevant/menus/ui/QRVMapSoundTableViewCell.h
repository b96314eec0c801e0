#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QPointer>
#include <memory>
#include <optional>

class QRVAudioPlayer;
class QRVSlider;
namespace plat {
class Switch;
}

// The map menu's sound cell: the levels with which chords touched on the
// map sound (main, chords, bass, reverb), the MIDI velocities of their chord
// and bass notes, and chord rolling. Every value lives in the playback
// settings; the levels reach the engine at once, the rest at the next chord.
class QRVMapSoundTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVMapSoundTableViewCell(QWidget* parent = nullptr);

    std::shared_ptr<QRVAudioPlayer> mapSoundPlayer;
    QPointer<QRVSlider> bassNotesVolumeSlider;
    QPointer<QRVSlider> pianoNotesVolumeSlider;
    QPointer<QRVSlider> mainLevelSlider;
    QPointer<QRVSlider> pianoLevelSlier;
    QPointer<QRVSlider> bassLevelSlier;
    QPointer<QRVSlider> reverbLevelSlier;
    QPointer<plat::Switch> rollSwitch;

    double openHeight() const override { return 520.0; }
    int helpTipID() const override { return 44; }
    void setOpen(bool open) override;

    virtual void setupSliders();
    virtual void refreshFromSettings();
    virtual void applySlider(int tag);

    void valueChanged(QRVSlider* sender);
    void resetAction(QRVSlider* sender);
    void changeRollOnOffAction(plat::Switch* sender);

    // The value a slider of that tag shows for the stored settings.
    static double shownValue(int tag);
    // The velocity a velocity slider stores: its value truncated, within
    // 1 to 127; none (the stored one stays) below 1.
    static std::optional<quint8> velocityToStore(double sliderValue);
};
