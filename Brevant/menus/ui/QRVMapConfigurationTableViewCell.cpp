/*
 * Builds the map configuration cell and keeps the shared music settings in step with its controls.
 * Each handler follows the same path: flipButtonAndShowMessage flips the clicked button and shows
 * the sentence for its new state. The handler then writes the setting and asks the delegate to
 * redraw the part of the map it affects. setupControls reads the initial states from the settings.
 * setupMessages fills the sentence lists and tags each control with its index. The tags tie a
 * control to its sentence, so the two tables and the tag order must stay aligned.
 */
#include "Brevant/menus/ui/QRVMapConfigurationTableViewCell.h"

#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/controls/ui/QRVSliderActions.h"
#include "Brevant/map/QRVMapChangesDelegate.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/graphics/SystemColors.h"
#include "Platform/ui/Switch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using plat::SystemColors;

namespace {

// The explanation of each control's state, by tag (the texts as the
// program has always shown them).
const char* const kOnMessages[] = {
    "Functional view is on. The map is showing functions.",
    "Secondary functions are on. All secondary functions are shown with their target function. i.e.V7/VI",
    "Odd accidentals are off. Double sharps, double flats and enhramonics of natural notes are show "
    "enharmonically. i.e. E# shown as F. Gx shown as A.",
    "Show all chords available is on. The map includes all chords in the current level regardless of the current "
    "progression.",
    "Show cadences is on. The map is showing standard cadences.",
    "Animated playing chord is on. Playing a chord in the map shows a moving circle from the last chord.",
};
// Indexed by the same tags as the on texts: 0 to 4 for the buttons in row order and 5 for the
// animated chord switch.
const char* const kOffMessages[] = {
    "Functional view is off. The map is showing chords.",
    "Secondary functions are off. All secondary functions are shown without their target.",
    "Odd accidentals are on. The map is showing theoretically correct spelling of notes.",
    "Show all chords is off. The map is only showing the chords in the current progression.",
    "Show cadences is off. The map is not showing cadences.",
    "Animated playing chord is off. Playing a chord in the map instantly shows the current chord being played.",
};

} // namespace

QRVMapConfigurationTableViewCell::QRVMapConfigurationTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
{
    setObjectName(QStringLiteral("QRVMapConfigurationTableViewCell"));
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Map Configuration"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 4, 16, 8);
    auto* buttons = new QHBoxLayout;
    // The loop order sets the buttons' left-to-right order and fills each QPointer field in place.
    for (QPointer<QRVOnOffButtonTwoImages>* field :
         {&functionalButton, &secondaryButton, &simpleAccBtton, &showAllButton, &cadenceButton}) {
        auto* button = new QRVOnOffButtonTwoImages(area);
        button->setFixedSize(44, 44);
        button->setImageScaledToFit(true);
        *field = button;
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    infoLabel = new QLabel(area);
    infoLabel->setWordWrap(true);
    infoLabel->setMinimumHeight(70);
    infoLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    column->addWidget(infoLabel);
    column->addSpacing(24);
    cadencesTransparencySlider = new QRVSlider(area);
    cadencesTransparencySlider->setMinimumValue(0.0f);
    cadencesTransparencySlider->setMaximumValue(1.0f);
    column->addWidget(cadencesTransparencySlider);
    auto* spriteRow = new QHBoxLayout;
    auto* spriteTitle = new QLabel(QStringLiteral("Animated playing chord"), area);
    spriteRow->addWidget(spriteTitle);
    movingSpriteSwitch = new plat::Switch(area);
    spriteRow->addWidget(movingSpriteSwitch);
    spriteRow->addStretch(1);
    column->addLayout(spriteRow);
    column->addStretch(1);

    // Each lambda passes its own button, so a shared handler such as flipButtonAndShowMessage
    // knows which control changed.
    connect(functionalButton, &QAbstractButton::clicked, this, [this] { toggleFunctional(functionalButton); });
    connect(secondaryButton, &QAbstractButton::clicked, this, [this] { toggleSecondary(secondaryButton); });
    connect(simpleAccBtton, &QAbstractButton::clicked, this, [this] { toggleAcc(simpleAccBtton); });
    connect(showAllButton, &QAbstractButton::clicked, this, [this] { toggleShowAll(showAllButton); });
    connect(cadenceButton, &QAbstractButton::clicked, this, [this] { toggleCadences(cadenceButton); });
    connect(movingSpriteSwitch, &QAbstractButton::clicked, this, [this] { toggleMovingSprite(movingSpriteSwitch); });
    QRVSlider* slider = cadencesTransparencySlider;
    // The first callback runs on value changes and the second on reset; the last two call
    // touchColour with true and false.
    QRVSliderActions{[this, slider] { changeTransparency(slider); }, [this, slider] { resetAction(slider); },
                     [slider] { QRVSliderActions::touchColour(slider, true); },
                     [slider] { QRVSliderActions::touchColour(slider, false); }}
        .connectTo(slider, this);
    // Runs last, because it configures controls that must already exist and be connected.
    setupControls();
}

void QRVMapConfigurationTableViewCell::setupControls()
{
    // The buttons' initial selected states come from the shared settings; the selection, not the
    // image, is what the handlers read later.
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    const QColor on = SystemColors::lightGray();
    const QColor off = SystemColors::darkGray();
    functionalButton->setupOnSymbol(QStringLiteral("florinsign.circle.fill"), QStringLiteral("florinsign.circle"), true,
                                    gms->isFuntionalOn(), false, on, off);
    secondaryButton->setup(QStringLiteral("secondary.fill"), QStringLiteral("secondary"), true,
                           gms->showOfWhatInFunctions, false, on, off);
    simpleAccBtton->setup(QStringLiteral("simpleacc"), QStringLiteral("simpleacc.fill"), true, gms->simpleAccidentals(),
                          true, on, off);
    // Selected means showing all chords, so the stored hide flag is inverted here and again in
    // toggleShowAll.
    showAllButton->setupOnSymbol(QStringLiteral("eye.fill"), QStringLiteral("eye"), true,
                                 !gms->hideFunctionsNotInProgression, false, on, off);
    cadenceButton->setup(QStringLiteral("cadbutton.fill"), QStringLiteral("cadbutton"), true, gms->showCadencesIsOn,
                         false, on, off);
    functionalButton->setToolTip(QStringLiteral("Functions or chords"));
    secondaryButton->setToolTip(QStringLiteral("Secondary functions with their target"));
    simpleAccBtton->setToolTip(QStringLiteral("Simplified accidentals"));
    showAllButton->setToolTip(QStringLiteral("All chords of the level or only the song's"));
    cadenceButton->setToolTip(QStringLiteral("Cadence arrows"));

    QRVSlider* slider = cadencesTransparencySlider;
    slider->showIntValues = false;
    slider->threeDecimals = false;
    slider->titulo->setText(QStringLiteral("Cad. Transparency"));
    // The reset target and starting value of 1.0 apply only if 1.0 lies in the slider's range,
    // which the constructor sets to 0 to 1. The shown value is 1.0 here, whatever
    // mainCadencesAlpha holds.
    if (slider->minimumValue() <= 1.0f && slider->maximumValue() >= 1.0f) {
        slider->snapTo = 1.0f;
        slider->setFloatValue(1.0f);
        slider->updateValueLabel();
    }
    movingSpriteSwitch->setScale(0.75);
    movingSpriteSwitch->setChecked(gms->isMovingSprite);
    setupMessages();
}

void QRVMapConfigurationTableViewCell::setupMessages()
{
    // Appends six texts to each list, for tags 0 to 5. A second call would append another six, but
    // lookups by tag would still find the first copies.
    for (int tag = 0; tag < 6; ++tag) {
        onMessages << QString::fromUtf8(kOnMessages[tag]);
        offMessages << QString::fromUtf8(kOffMessages[tag]);
    }
    // The order here gives the buttons tags 0 to 4, matching the message tables; the switch takes
    // tag 5 separately.
    buttonsArray = {functionalButton, secondaryButton, simpleAccBtton, showAllButton, cadenceButton};
    for (size_t tag = 0; tag < buttonsArray.size(); ++tag)
        buttonsArray[tag]->setProperty("tag", int(tag));
    movingSpriteSwitch->setProperty("tag", 5);
}

void QRVMapConfigurationTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    // Re-reads the setting each time the cell opens or closes, so the eye button matches it even
    // after a change made elsewhere.
    showAllButton->setSelected(!QRVGlobalMusicSettings::sharedGlobalMusicSettings()->hideFunctionsNotInProgression);
    showAllButton->updateTint();
}

void QRVMapConfigurationTableViewCell::flipButtonAndShowMessage(QRVOnOffButtonTwoImages* sender)
{
    // The button is flipped by hand, then the sentence is chosen by its new state. For example,
    // tag 1 turned on shows onMessages[1]. QStringList::value gives an empty string for a tag
    // outside 0 to 5.
    sender->setSelected(!sender->isSelected());
    sender->updateTint();
    const int tag = sender->property("tag").toInt();
    infoLabel->setText(sender->isSelected() ? onMessages.value(tag) : offMessages.value(tag));
}

void QRVMapConfigurationTableViewCell::toggleFunctional(QRVOnOffButtonTwoImages* sender)
{
    flipButtonAndShowMessage(sender);
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // The functional flag is written through both the setter and the map's own field, so both
    // agree with the button.
    gms->setIsFuntionalOn(sender->isSelected());
    gms->isMapFunctional = sender->isSelected();
    // With no delegate the setting still changes, but nothing asks the map to redraw.
    if (delegate)
        delegate->mapChordSymbolsChanged();
}

void QRVMapConfigurationTableViewCell::toggleSecondary(QRVOnOffButtonTwoImages* sender)
{
    flipButtonAndShowMessage(sender);
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->showOfWhatInFunctions = sender->isSelected();
    if (delegate)
        delegate->mapChordSymbolsChanged();
}

void QRVMapConfigurationTableViewCell::toggleAcc(QRVOnOffButtonTwoImages* sender)
{
    flipButtonAndShowMessage(sender);
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->setSimpleAccidentals(sender->isSelected());
    if (delegate)
        delegate->mapChordSymbolsChanged();
}

void QRVMapConfigurationTableViewCell::toggleShowAll(QRVOnOffButtonTwoImages* sender)
{
    flipButtonAndShowMessage(sender);
    // The button means "show all", so the stored flag is its inverse.
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->hideFunctionsNotInProgression = !sender->isSelected();
    if (delegate)
        delegate->progressionFunctionsVisibilityChanged();
}

void QRVMapConfigurationTableViewCell::toggleCadences(QRVOnOffButtonTwoImages* sender)
{
    flipButtonAndShowMessage(sender);
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->showCadencesIsOn = sender->isSelected();
    if (delegate)
        delegate->cadencesVisibilityChanged();
}

void QRVMapConfigurationTableViewCell::toggleMovingSprite(plat::Switch* sender)
{
    // The switch toggles itself on click, so its checked state is read directly instead of being
    // flipped here.
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isMovingSprite = sender->isChecked();
    infoLabel->setText(sender->isChecked() ? onMessages.value(5) : offMessages.value(5));
}

void QRVMapConfigurationTableViewCell::changeTransparency(QRVSlider* sender)
{
    sender->updateValueLabel();
    // The slider's float, in the 0 to 1 range, becomes the cadence alpha, and the cadences are
    // redrawn with it.
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->mainCadencesAlpha = double(sender->floatValue());
    if (delegate)
        delegate->cadencesVisibilityChanged();
}

void QRVMapConfigurationTableViewCell::resetAction(QRVSlider* sender)
{
    // Jumps to the snap value and then takes the same path as a drag, so the setting and the
    // redraw follow.
    sender->setFloatValue(sender->snapTo);
    changeTransparency(sender);
}
