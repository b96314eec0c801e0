/*
 * Lets the user pick one of three map colour themes and, in a customise panel that opens and
 * closes, edit six colours of the current theme with hue, saturation and brightness sliders.
 * curModifyingColorButtonTag is the index of the colour being edited in buttonsArray, labelsArray
 * and buttonTagToColorIDArray. The master's curBRVColorTheme is the index into themeButtonsArray,
 * namesLabelsArray and colorThemesArray. Edits go straight into the master's theme and are
 * reported through delegate, and each height change of the cell goes through statusDelegate.
 */
#include "Brevant/map/ui/QRVMapColorsTableViewCell.h"

#include "Brevant/map/QRVBRVColorMaster.h"
#include "Brevant/map/QRVMapChangesDelegate.h"
#include "Brevant/map/ui/QRVSliderTouchColours.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/graphics/SystemColors.h"
#include "Platform/graphics/SystemSymbols.h"

namespace {
// The text colour of labels that are not chosen.
const QColor kDarkGrey = plat::SystemColors::darkGray();
// The two-fives colours switch stands in the customise row, right of
// "Customize", whether the customise view is open or not.
const QRect kSwitchPlace(160, 90, 170, 28);

void setTextColour(QLabel* label, const QColor& colour)
{
    // The colour is also kept as the "textColour" property, so code can read it back without
    // parsing the style sheet.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    label->setProperty("textColour", colour);
}
} // namespace

QRVMapColorsTableViewCell::QRVMapColorsTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , brvColorMaster(&QRVBRVColorMaster::sharedColorMaster())
{
    setObjectName(QStringLiteral("QRVMapColorsTableViewCell"));
    // buildWidgets must run first, because setupControls uses every widget it creates.
    buildWidgets();
    setupControls();
}

void QRVMapColorsTableViewCell::buildWidgets()
{
    auto* header = new QLabel(QStringLiteral("Map colours"), headerView);
    header->setGeometry(36, 0, 300, 50);
    header->setStyleSheet(QStringLiteral("color: white;"));
    header->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto makeLabel = [this](const QString& text, QWidget* parent, QRect where) {
        // A null parent means the cell itself.
        auto* label = new QLabel(text, parent ? parent : this);
        label->setGeometry(where);
        return label;
    };
    auto makeButton = [this](QWidget* parent, QRect where) {
        auto* button = new plat::Button(parent ? parent : this);
        button->setGeometry(where);
        return button;
    };
    // Themes, always shown when the cell is open.
    quillonButton = makeButton(nullptr, QRect(20, 58, 26, 26));
    darkButton = makeButton(nullptr, QRect(120, 58, 26, 26));
    lightButton = makeButton(nullptr, QRect(220, 58, 26, 26));
    quillonLabel = makeLabel(QStringLiteral("Quillon"), nullptr, QRect(50, 58, 66, 26));
    darkLabel = makeLabel(QStringLiteral("Dark"), nullptr, QRect(150, 58, 66, 26));
    lightLabel = makeLabel(QStringLiteral("Light"), nullptr, QRect(250, 58, 66, 26));
    // The customise row: "Customize" at the left, the two-fives colours switch
    // at the right, side by side, so that neither lies over the other.
    customizeImage = makeLabel(QStringLiteral("Customize"), nullptr, QRect(20, 90, 130, 28));
    setTextColour(customizeImage, plat::SystemColors::white(0.9));
    // A button with the label's own rectangle takes the clicks on "Customize" and opens or closes
    // the panel.
    auto* customize = makeButton(nullptr, QRect(20, 90, 130, 28));
    QObject::connect(customize, &QAbstractButton::clicked, this, [this] { openCustomizeViewAction(); });

    // The panel starts at y = 124, the cell's height when the panel is closed. Its bottom at 124 +
    // 394 = 518 is the open height with the two-fives switch on.
    advancedView = new QWidget(this);
    advancedView->setGeometry(0, 124, 340, 394);
    outisdeButton = makeButton(advancedView, QRect(20, 10, 24, 24));
    insideButton = makeButton(advancedView, QRect(20, 40, 24, 24));
    twofiveOutsideButton = makeButton(advancedView, QRect(20, 70, 24, 24));
    subtwosubfiveButton = makeButton(advancedView, QRect(20, 100, 24, 24));
    twofiveInsideButton = makeButton(advancedView, QRect(20, 130, 24, 24));
    playingButton = makeButton(advancedView, QRect(20, 160, 24, 24));
    outsideLabel = makeLabel(QStringLiteral("Chords"), advancedView, QRect(50, 10, 150, 24));
    insideLabel = makeLabel(QStringLiteral("Chords inside"), advancedView, QRect(50, 40, 150, 24));
    twofiveLabel = makeLabel(QStringLiteral("Two-five"), advancedView, QRect(50, 70, 150, 24));
    subtwofiveLabel = makeLabel(QStringLiteral("Substitute two-five"), advancedView, QRect(50, 100, 150, 24));
    twofiveOutsideLabel = makeLabel(QStringLiteral("Two-five inside"), advancedView, QRect(50, 130, 150, 24));
    playingLabel = makeLabel(QStringLiteral("Playing"), advancedView, QRect(50, 160, 150, 24));
    playerOutsideImage = makeLabel(QString(), advancedView, QRect(210, 10, 24, 24));
    playerInsideImage = makeLabel(QString(), advancedView, QRect(210, 40, 24, 24));
    playertwoFiveOutsideImage = makeLabel(QString(), advancedView, QRect(210, 70, 24, 24));
    playerSubsImage = makeLabel(QString(), advancedView, QRect(210, 100, 24, 24));
    playertwoFiveInsideImage = makeLabel(QString(), advancedView, QRect(210, 130, 24, 24));
    hueSlider = new QRVSlider(advancedView);
    saturationSlider = new QRVSlider(advancedView);
    brightnessSlider = new QRVSlider(advancedView);
    hueSlider->setGeometry(20, 220, 280, 30);
    saturationSlider->setGeometry(20, 270, 280, 30);
    brightnessSlider->setGeometry(20, 320, 280, 30);
    tapaView = new QWidget(advancedView);
    // It is made after the colour rows, so it stacks above those at y 70, 100 and 130 (the three
    // two-five rows) whenever it is visible.
    tapaView->setGeometry(0, 64, 340, 100);
    // The switch's parent is the cell, not the panel, so hiding the panel does not hide it.
    colorsEnableSwitch = new plat::Switch(QStringLiteral("Two-fives colours"), this);
    colorsEnableSwitch->setGeometry(kSwitchPlace);
    // Light text on the cell's dark background.
    QPalette switchText = colorsEnableSwitch->palette();
    switchText.setColor(QPalette::WindowText, plat::SystemColors::white(0.9));
    switchText.setColor(QPalette::ButtonText, plat::SystemColors::white(0.9));
    colorsEnableSwitch->setPalette(switchText);
    resetButton = new QRVOnOffRoundSquareButton(advancedView);
    resetButton->setText(QStringLiteral("Reset"));
    resetButton->setGeometry(230, 160, 80, 28);

    for (plat::Button* button : {quillonButton.data(), darkButton.data(), lightButton.data()})
        QObject::connect(button, &QAbstractButton::clicked, this, [this, button] { changeTheme(button); });
    for (plat::Button* button : {outisdeButton.data(), insideButton.data(), twofiveOutsideButton.data(),
                                 subtwosubfiveButton.data(), twofiveInsideButton.data(), playingButton.data()})
        QObject::connect(button, &QAbstractButton::clicked, this, [this, button] { changeFunctionChoice(button); });
    for (QRVSlider* slider : {hueSlider.data(), saturationSlider.data(), brightnessSlider.data()}) {
        QObject::connect(slider, &QRVSlider::floatValueChanged, this, [this, slider] { valueChanged(slider); });
        QObject::connect(slider, &QSlider::sliderPressed, this, [this, slider] { touchDownAction(slider); });
        QObject::connect(slider, &QSlider::sliderReleased, this, [this, slider] { touchUpInsideAction(slider); });
    }
    QObject::connect(colorsEnableSwitch, &QAbstractButton::clicked, this, [this] { switchTwoFivesColorsAction(); });
    QObject::connect(resetButton, &QAbstractButton::clicked, this, [this] { resetColorTheme(); });
}

std::vector<QLabel*> QRVMapColorsTableViewCell::playerImages() const
{
    return {playerOutsideImage, playerInsideImage, playertwoFiveOutsideImage, playertwoFiveInsideImage,
            playerSubsImage};
}

void QRVMapColorsTableViewCell::setupControls()
{
    customizeImage->setProperty("highlighted", false);
    themeButtonsArray = {quillonButton, darkButton, lightButton};
    namesLabelsArray = {quillonLabel, darkLabel, lightLabel};
    buttonsArray = {outisdeButton,       insideButton,        twofiveOutsideButton,
                    subtwosubfiveButton, twofiveInsideButton, playingButton};
    labelsArray = {outsideLabel, insideLabel, twofiveLabel, subtwofiveLabel, twofiveOutsideLabel, playingLabel};
    // Each tag equals the button's position, which lets a tag index the parallel arrays.
    for (size_t i = 0; i < themeButtonsArray.size(); ++i)
        themeButtonsArray[i]->tag = int(i);
    for (size_t i = 0; i < buttonsArray.size(); ++i) {
        buttonsArray[i]->tag = int(i);
        buttonsArray[i]->setSelected(false);
    }
    // Editing starts on the first colour ("Chords"), whose label is made white just below.
    curModifyingColorButtonTag = 0;
    for (QLabel* label : labelsArray)
        setTextColour(label, kDarkGrey);
    setTextColour(labelsArray[0], Qt::white);
    colorsEnableSwitch->setScale(0.75);
    setupSliders();
    // When the panel is closed, layoutCustomizeView does not touch tapaView, so this state stands
    // until the panel opens.
    tapaView->setVisible(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isPairColorsOn);
    setCircleImages(themeButtonsArray);
    setCircleImages(buttonsArray);
    playingButton->setSelected(false);
    // setPlayingMode deselects every colour button, so the first one is selected again just after.
    setPlayingMode(false);
    deselectThemes();
    outisdeButton->setSelected(true);
    refreshColorButtons();
    showColorOnSliders(editedColour());
    // The switch is set before layoutCustomizeView, which reads it to choose the open height.
    colorsEnableSwitch->setChecked(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isPairColorsOn);
    layoutCustomizeView();
}

void QRVMapColorsTableViewCell::setCircleImages(const std::vector<plat::Button*>& buttons)
{
    const auto filled = plat::SystemSymbols::image(QStringLiteral("smallcircle.circle.fill"), 24);
    const auto ring = plat::SystemSymbols::image(QStringLiteral("circle.fill"), 24);
    for (plat::Button* button : buttons) {
        // Unselected buttons show a plain filled circle and the selected one shows the circle with
        // a dot.
        button->setNormalImage(ring);
        button->setSelectedImage(filled);
    }
}

void QRVMapColorsTableViewCell::setupSliders()
{
    const char* titles[] = {"Hue", "Saturation", "Brihtness"};
    QRVSlider* all[] = {hueSlider, saturationSlider, brightnessSlider};
    for (int i = 0; i < 3; ++i) {
        // Blocked so that setting the start value does not write a colour into the theme.
        const QSignalBlocker block(all[i]);
        all[i]->showIntValues = false;
        all[i]->threeDecimals = false;
        all[i]->titulo->setText(QString::fromLatin1(titles[i]));
        // Hue, saturation and brightness are each a fraction from 0 to 1, as QColor::fromHsvF
        // expects in valueChanged.
        all[i]->setMinimumValue(0);
        all[i]->setMaximumValue(1);
        if (0.5f >= all[i]->minimumValue() && 0.5f <= all[i]->maximumValue()) {
            all[i]->setFloatValue(0.5f);
            all[i]->snapTo = 0.5f;
        }
        all[i]->updateValueLabel();
    }
}

void QRVMapColorsTableViewCell::layoutCustomizeView()
{
    customizeImage->setProperty("highlighted", isAdvancedViewOpen);
    advancedView->setVisible(isAdvancedViewOpen);
    // Heights: 124 closed, 518 open with the switch on and 428 open with it off. The height is
    // sent to statusDelegate so the table can resize the row.
    if (isAdvancedViewOpen) {
        if (colorsEnableSwitch->isChecked()) {
            realMaxAltura = 518;
            sliderToSwitchDistanceConstraint = 120;
            tapaView->setVisible(true);
        } else {
            realMaxAltura = 428;
            tapaView->setVisible(false);
            sliderToSwitchDistanceConstraint = 20;
        }
    } else {
        realMaxAltura = 124;
    }
    update();
    if (statusDelegate)
        statusDelegate->cellStatusChanged(myIndexPath, realMaxAltura);
}

void QRVMapColorsTableViewCell::setSelected(bool selected, bool animated)
{
    QRVExpandableTableViewCell::setSelected(selected, animated);
    customizeImage->setProperty("highlighted", isAdvancedViewOpen);
}

void QRVMapColorsTableViewCell::openCustomizeViewAction()
{
    isAdvancedViewOpen = !isAdvancedViewOpen;
    layoutCustomizeView();
}

QColor QRVMapColorsTableViewCell::editedColour() const
{
    // The edited button's tag is mapped through buttonTagToColorIDArray to a colour ID of the
    // current theme. The tag must lie inside that array.
    return brvColorMaster->currentTheme().color(buttonTagToColorIDArray[size_t(curModifyingColorButtonTag)]);
}

QColor QRVMapColorsTableViewCell::tintOf(const QLabel& image)
{
    // This reads the property set by tintPlayerImages. For a label never tinted it gives an
    // invalid QColor.
    return image.property("tint").value<QColor>();
}

void QRVMapColorsTableViewCell::tintPlayerImages(const QColor& colour)
{
    for (QLabel* image : playerImages()) {
        image->setProperty("tint", colour);
        image->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;").arg(colour.name()));
    }
}

void QRVMapColorsTableViewCell::refreshColorButtons()
{
    const QRVBRVColorTheme& theme = brvColorMaster->currentTheme();
    // Each button's tint comes from the colour ID its position maps to, and the swatches take the
    // theme's sprite colour.
    for (size_t i = 0; i < buttonsArray.size(); ++i)
        buttonsArray[i]->setTintColor(theme.color(buttonTagToColorIDArray[i]));
    tintPlayerImages(theme.spriteColor);
    if (delegate)
        delegate->mapColorThemeChanged();
    // The sliders are set again so they match the edited colour of what may now be a different
    // theme.
    showColorOnSliders(editedColour());
}

void QRVMapColorsTableViewCell::showColorOnSliders(const QColor& colour)
{
    const auto [hue, saturation, brightness] = hueSaturationBrightness(colour);
    const double values[] = {hue, saturation, brightness};
    QRVSlider* all[] = {hueSlider, saturationSlider, brightnessSlider};
    for (int i = 0; i < 3; ++i) {
        // Blocked so that moving the sliders here does not run valueChanged, which would write the
        // shown colour back into the theme. A value outside 0 to 1 leaves the slider where it is,
        // but its label is still refreshed.
        const QSignalBlocker block(all[i]);
        if (values[i] >= all[i]->minimumValue() && values[i] <= all[i]->maximumValue()) {
            all[i]->setFloatValue(float(values[i]));
            all[i]->snapTo = float(values[i]);
        }
        all[i]->updateValueLabel();
    }
}

void QRVMapColorsTableViewCell::changeTheme(plat::Button* sender)
{
    // The button's tag is the theme index, because setupControls numbered the theme buttons 0 to 2
    // in the master's order.
    brvColorMaster->curBRVColorTheme = sender->tag;
    // deselectThemes already highlights the new current theme, since the index was changed just
    // above.
    deselectThemes();
    setTextColour(namesLabelsArray[size_t(sender->tag)], Qt::white);
    sender->setSelected(true);
    refreshColorButtons();
    showColorOnSliders(editedColour());
    if (delegate)
        delegate->mapColorThemeChanged();
}

void QRVMapColorsTableViewCell::changeFunctionChoice(plat::Button* sender)
{
    // setPlayingMode runs first because it deselects every button, and the sender is selected at
    // the end.
    setPlayingMode(sender->tag == playingButton->tag);
    curModifyingColorButtonTag = sender->tag;
    for (QLabel* label : labelsArray)
        setTextColour(label, kDarkGrey);
    for (plat::Button* button : buttonsArray)
        button->setSelected(false);
    setTextColour(labelsArray[size_t(sender->tag)], Qt::white);
    showColorOnSliders(editedColour());
    sender->setSelected(true);
}

void QRVMapColorsTableViewCell::setPlayingMode(bool playing)
{
    playingButton->setSelected(playing);
    // In playing mode these five labels give way to the colour swatches, and the "Playing" label
    // stays.
    for (QLabel* label : {insideLabel.data(), outsideLabel.data(), twofiveLabel.data(), twofiveOutsideLabel.data(),
                          subtwofiveLabel.data()})
        label->setVisible(!playing);
    for (QLabel* image : playerImages())
        image->setVisible(playing);
    for (plat::Button* button : buttonsArray)
        button->setSelected(false);
}

void QRVMapColorsTableViewCell::valueChanged(QRVSlider* sender)
{
    sender->updateValueLabel();
    // Alpha is always 1. Example: hue 0, saturation 1 and brightness 1 give pure red.
    const QColor colour = QColor::fromHsvF(float(hueSlider->floatValue()), float(saturationSlider->floatValue()),
                                           float(brightnessSlider->floatValue()), 1.0f);
    buttonsArray[size_t(curModifyingColorButtonTag)]->setTintColor(colour);
    if (curModifyingColorButtonTag == playingButton->tag)
        tintPlayerImages(colour);
    // The colour is written into the current theme itself, so the map and every later read of the
    // theme get it.
    const auto& theme = brvColorMaster->colorThemesArray[size_t(brvColorMaster->curBRVColorTheme)];
    theme->setColor(buttonTagToColorIDArray[size_t(curModifyingColorButtonTag)], colour);
    if (delegate)
        delegate->mapChordColorsChanged();
}

void QRVMapColorsTableViewCell::resetAction(QRVSlider* sender)
{
    resetSliderToSnap(sender);
}

void QRVMapColorsTableViewCell::touchDownAction(QRVSlider* sender)
{
    setSliderLabelColours(sender, Qt::white);
}

void QRVMapColorsTableViewCell::touchUpInsideAction(QRVSlider* sender)
{
    setSliderLabelColours(sender, plat::SystemColors::lightGray());
}

void QRVMapColorsTableViewCell::touchUpOutsideAction(QRVSlider* sender)
{
    touchUpInsideAction(sender);
}

void QRVMapColorsTableViewCell::switchTwoFivesColorsAction()
{
    // The setting is stored globally before the relayout, which picks the open height (518 or 428)
    // from the switch.
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isPairColorsOn = colorsEnableSwitch->isChecked();
    layoutCustomizeView();
    if (delegate)
        delegate->mapChordColorsChanged();
}

void QRVMapColorsTableViewCell::resetColorTheme()
{
    // Only the current theme is reset, and then the buttons, swatches and sliders are refreshed
    // from it.
    brvColorMaster->resetTheme(brvColorMaster->curBRVColorTheme);
    refreshColorButtons();
    showColorOnSliders(editedColour());
    if (delegate)
        delegate->mapColorThemeChanged();
}

void QRVMapColorsTableViewCell::deselectThemes()
{
    // Everything is greyed and deselected first, and then the current theme's label and button are
    // highlighted again. After this call exactly one theme shows as chosen.
    for (QLabel* label : namesLabelsArray)
        setTextColour(label, kDarkGrey);
    for (plat::Button* button : themeButtonsArray)
        button->setSelected(false);
    const size_t current = size_t(brvColorMaster->curBRVColorTheme);
    setTextColour(namesLabelsArray[current], Qt::white);
    themeButtonsArray[current]->setSelected(true);
}
