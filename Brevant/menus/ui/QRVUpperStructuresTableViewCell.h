#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QPointer>
#include <QString>

class QRVOnOffButtonTwoImages;
class QRVUSTGlobalPreferences;
class SegmentedControl;
namespace plat {
class Button;
class Switch;
} // namespace plat

// The tools menu's upper structures: show them above every chord or not,
// which kinds are allowed (major, minor, augmented triads, perfect, maj7/4 and
// maj7/#4 quartal structures), how many tensions they should add and whether
// minor-seventh chords avoid the tritone. Switching them on selects the
// layout template reserved for them and turns target notes off; switching
// them off brings the layout in use before back.
class QRVUpperStructuresTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVUpperStructuresTableViewCell(QWidget* parent = nullptr);

    QRVUSTGlobalPreferences* gusts;
    QPointer<QRVOnOffButtonTwoImages> ustsOnButton;
    QPointer<QRVOnOffButtonTwoImages> majorTriadsButton;
    QPointer<QRVOnOffButtonTwoImages> minorTriadsButton;
    QPointer<QRVOnOffButtonTwoImages> augmentedTriadsButton;
    QPointer<QRVOnOffButtonTwoImages> perfectQuartalsButton;
    QPointer<QRVOnOffButtonTwoImages> altQmaj74Button;
    QPointer<QRVOnOffButtonTwoImages> altQmajts4Button;
    QPointer<plat::Switch> avoidTritonesSwitch;
    QPointer<SegmentedControl> amountTensionSegmented;
    QPointer<QWidget> ustChoiceStackView;
    QPointer<QWidget> parametersStackView;
    QPointer<plat::Button> createVariationButton;
    bool wasAlreadyUSTSOn = false;

    // The built-in layout template of the upper structures (the desktop
    // takes the tablet's).
    static const QString& upperStructuresTemplateID();

    double openHeight() const override { return 416.0; }
    int helpTipID() const override { return 75; }
    void setOpen(bool open) override;

    void setupControls();
    void refreshControls();
    void applyChoices();
    void saveAndRedraw();

    void showUSTAction();
    void toggleButton(QRVOnOffButtonTwoImages* sender);
};
