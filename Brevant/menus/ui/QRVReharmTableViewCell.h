#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QPointer>
#include <vector>

class QRVReharmMaster;
class SegmentedControl;
namespace plat {
class Button;
class Switch;
} // namespace plat

// The tools menu's reharmonisation: one level control per group of
// techniques (Never, Rare, Sometimes, Often, Always), a switch that shuffles
// the order of the techniques, reharmonise (the loaded song's chords replaced
// by the engine's result, in memory, marked unsaved; presses stack) and back
// to original (the song read again from its file: every unsaved change
// dropped).
class QRVReharmTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVReharmTableViewCell(QWidget* parent = nullptr);

    QRVReharmMaster* reharmM;
    QPointer<plat::Switch> randomizeOrderButton;
    QPointer<SegmentedControl> iiMinorInterpolationSlider;
    QPointer<SegmentedControl> secondaryVSlider;
    QPointer<SegmentedControl> subVSubstitutionSlider;
    QPointer<SegmentedControl> modalInterchangeSlider;
    QPointer<SegmentedControl> secondaryVIIdimSlider;
    QPointer<SegmentedControl> lineClicheesSlider;
    QPointer<SegmentedControl> bassLineClicheesSlider;
    QPointer<SegmentedControl> domLineClicheesSlider;
    std::vector<int> biasArray{-1, 0, 1, 2, 3};
    QPointer<plat::Button> reharmonizeButton;
    QPointer<plat::Button> backToOriginalButton;

    double openHeight() const override { return 780.0; }
    int helpTipID() const override { return 71; }

    // The level of a control's selected segment; a segment outside 0-4 (or
    // none selected) means never.
    int level(const SegmentedControl* control) const;

    void reharmonize();
    void backToOriginal();
};
