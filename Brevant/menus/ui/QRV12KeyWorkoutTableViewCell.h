#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QLabel>
#include <QPointer>
#include <vector>

class SegmentedControl;
namespace plat {
class Button;
class Switch;
} // namespace plat

// The tools menu's twelve-key workout: the first 1 to 8 bars of the loaded
// song played in all twelve keys, in the chosen order of keys, with a drum
// hit at each key change when asked. The song changes in memory (marked
// unsaved); the lead sheet rebuilds from it.
class QRV12KeyWorkoutTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRV12KeyWorkoutTableViewCell(QWidget* parent = nullptr);

    QPointer<SegmentedControl> modulationSegmentedButton;
    std::vector<qint64> modulationArray{0, 1, 2, 3, 4};
    QPointer<SegmentedControl> barCountSegmented;
    QPointer<plat::Switch> drumsHitsSwitch;
    QPointer<QLabel> convertedLabel;
    QPointer<plat::Button> convertButton;

    double openHeight() const override { return 360.0; }
    int helpTipID() const override { return 70; }

    void applyPattern();
    void convertToWorkout();

private:
    qint64 selectedPattern() const;
};
