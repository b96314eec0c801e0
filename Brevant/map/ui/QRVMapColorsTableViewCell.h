#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"
#include "Brevant/controls/ui/QRVOnOffNoBorderButton.h"
#include "Brevant/controls/ui/QRVSlider.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Switch.h"

#include <QLabel>
#include <QPointer>
#include <vector>

class QRVBRVColorMaster;
class QRVMapChangesDelegate;

// The map menu's colours cell: the three map themes, the separate two-five
// colours switch, and six colours of the current theme edited with hue,
// saturation and brightness sliders, or reset to the delivered colours.
class QRVMapColorsTableViewCell : public QRVExpandableTableViewCell {
public:
    QRVBRVColorMaster* brvColorMaster;
    QRVMapChangesDelegate* delegate = nullptr;
    double realMaxAltura = 518;
    bool isAdvancedViewOpen = false;
    double sliderToSwitchDistanceConstraint = 20;
    QPointer<QLabel> customizeImage;
    QPointer<QWidget> advancedView;
    std::vector<plat::Button*> buttonsArray;
    qint64 curModifyingColorButtonTag = 0;
    std::vector<QLabel*> labelsArray;
    std::vector<QLabel*> namesLabelsArray;
    std::vector<plat::Button*> themeButtonsArray;
    const std::vector<qint64> buttonTagToColorIDArray{0, 1, 2, 3, 4, 5};
    QPointer<QWidget> tapaView;
    QPointer<QRVOnOffRoundSquareButton> resetButton;
    QPointer<QRVSlider> hueSlider, saturationSlider, brightnessSlider;
    QPointer<QLabel> playingLabel;
    QPointer<plat::Button> playingButton;
    QPointer<QLabel> playerOutsideImage, playerInsideImage, playertwoFiveOutsideImage, playertwoFiveInsideImage,
        playerSubsImage;
    QPointer<QLabel> darkLabel, lightLabel, quillonLabel;
    QPointer<plat::Button> quillonButton, darkButton, lightButton;
    QPointer<plat::Button> twofiveOutsideButton, outisdeButton, insideButton, twofiveInsideButton, subtwosubfiveButton;
    QPointer<QLabel> twofiveOutsideLabel, outsideLabel, insideLabel, twofiveLabel, subtwofiveLabel;
    QPointer<plat::Switch> colorsEnableSwitch;

    explicit QRVMapColorsTableViewCell(QWidget* parent = nullptr);

    double openHeight() const override { return realMaxAltura; }
    int helpTipID() const override { return 45; }

    virtual void layoutCustomizeView();
    virtual void setupControls();
    virtual void setCircleImages(const std::vector<plat::Button*>& buttons);
    virtual void refreshColorButtons();
    virtual void tintPlayerImages(const QColor& colour);
    virtual void showColorOnSliders(const QColor& colour);
    virtual void resetColorTheme();
    virtual void setupSliders();
    virtual void valueChanged(QRVSlider* sender);
    virtual void setPlayingMode(bool playing);
    virtual void changeTheme(plat::Button* sender);
    virtual void switchTwoFivesColorsAction();
    virtual void changeFunctionChoice(plat::Button* sender);
    virtual void deselectThemes();

    // The highlight of the customise image follows the customise view.
    void setSelected(bool selected, bool animated) override;

    void openCustomizeViewAction();
    // The sender slider back to its snap value; the colour is not changed.
    void resetAction(QRVSlider* sender);
    // The sender slider's value label and title turn white while it is
    // touched and light grey after the touch.
    void touchDownAction(QRVSlider* sender);
    void touchUpInsideAction(QRVSlider* sender);
    void touchUpOutsideAction(QRVSlider* sender);
    bool customizeImageHighlighted() const
    {
        return customizeImage && customizeImage->property("highlighted").toBool();
    }
    // The colour shown by a player image (its tint).
    static QColor tintOf(const QLabel& image);

private:
    std::vector<QLabel*> playerImages() const;
    void buildWidgets();
    QColor editedColour() const;
};
