#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QLabel>
#include <QPointer>
#include <vector>

class QRVSlider;
class QRVTargetNotesMaster;
class SegmentedControl;
namespace plat {
class Button;
class Switch;
} // namespace plat

// The tools menu's target notes: off, SINGLE, COMBINED or LINES, the kind
// within the group, stemless notes, bass clef and high range, and the volume
// and sound of the pattern instrument that plays them. Switching them on
// selects the layout template reserved for them and hides the upper
// structures; switching them off brings the layout in use before back.
class QRVTargetNotesTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVTargetNotesTableViewCell(QWidget* parent = nullptr);

    QRVTargetNotesMaster* tm;
    QPointer<QRVSlider> volumeSlider;
    QPointer<SegmentedControl> mainSegmented;
    QPointer<SegmentedControl> singleSegmented;
    QPointer<SegmentedControl> combinedSegmented;
    QPointer<SegmentedControl> linesSegmented;
    QPointer<QLabel> messageLabel;
    std::vector<qint64> mainClassTargetIDS{0, 1, 2, 3};
    std::vector<qint64> singleTargetsIDS{1, 2, 3, 4, 5, 6, 7};
    std::vector<qint64> combinedTargetIDS{11, 12, 13};
    std::vector<qint64> lineTargetIDS{8, 9, 10};
    QPointer<QWidget> switchesStackView;
    QPointer<QWidget> volAndVarStackView;
    bool wasAlreadyTargetsOn = false;
    QPointer<SegmentedControl> patternsSoundSegmented;
    QPointer<plat::Switch> stemlessSwitch;
    QPointer<plat::Switch> favorHighRangeSwitch;
    QPointer<plat::Switch> bassClefSwitch;
    QPointer<plat::Button> variationButton;

    // The built-in layout template of the target notes.
    static const QString& targetNotesTemplateID();
    // The explanation of a main segment (0 off, 1 SINGLE, 2 COMBINED, 3 LINES).
    static QString message(int mainIndex);
    // The slider value of a stored patterns volume: 10^(4v) / 10000.
    static float displayedVolume(double patternsVolume);

    double openHeight() const override { return 560.0; }
    int helpTipID() const override { return 76; }
    void setOpen(bool open) override;

    void setupControls();
    void refreshControls();
    void updateVisibility();
    void applySettings();
    void applyTemplateAndRedraw();
    void applyPatternSound();
    void mainSelectionAction();
    void volumeChanged();
    void resetVolume();

private:
    int mainGroup() const;
};
