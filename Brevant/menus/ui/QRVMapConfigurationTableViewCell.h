#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <vector>

class QRVMapChangesDelegate;
class QRVOnOffButtonTwoImages;
class QRVSlider;
namespace plat {
class Switch;
}

// The map menu's configuration cell: five two-state buttons (functional
// labels, secondary functions with their targets, simplified accidentals,
// all chords or the song's, cadence arrows), the cadence transparency and
// the animated playing chord. Each control writes one music setting, says in
// a sentence what its new state means and tells the delegate what to redraw.
class QRVMapConfigurationTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVMapConfigurationTableViewCell(QWidget* parent = nullptr);

    QRVMapChangesDelegate* delegate = nullptr;
    QPointer<QLabel> infoLabel;
    QPointer<QRVSlider> cadencesTransparencySlider;
    QPointer<QRVOnOffButtonTwoImages> functionalButton;
    QPointer<QRVOnOffButtonTwoImages> secondaryButton;
    QPointer<QRVOnOffButtonTwoImages> simpleAccBtton;
    QPointer<QRVOnOffButtonTwoImages> showAllButton;
    QPointer<QRVOnOffButtonTwoImages> cadenceButton;
    QStringList onMessages;
    QStringList offMessages;
    std::vector<QRVOnOffButtonTwoImages*> buttonsArray;
    QPointer<plat::Switch> movingSpriteSwitch;

    double openHeight() const override { return 280.0; }
    int helpTipID() const override { return 43; }
    void setOpen(bool open) override;

    virtual void setupControls();
    virtual void setupMessages();
    virtual void flipButtonAndShowMessage(QRVOnOffButtonTwoImages* sender);

    void toggleFunctional(QRVOnOffButtonTwoImages* sender);
    void toggleSecondary(QRVOnOffButtonTwoImages* sender);
    void toggleAcc(QRVOnOffButtonTwoImages* sender);
    void toggleShowAll(QRVOnOffButtonTwoImages* sender);
    void toggleCadences(QRVOnOffButtonTwoImages* sender);
    void toggleMovingSprite(plat::Switch* sender);
    void changeTransparency(QRVSlider* sender);
    void resetAction(QRVSlider* sender);
};
