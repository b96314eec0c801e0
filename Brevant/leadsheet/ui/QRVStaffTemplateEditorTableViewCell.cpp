/*
 * A collapsible cell that edits the staff layout settings held in one shared settings object and
 * manages the user templates kept in the shared template store. The constructor builds six element
 * toggles, a name area and a slider per entry of the spec table, and wires each control to a
 * member handler; setupControls then sets the slider ranges and calls refreshFromSettings, which
 * loads the settings into the controls and ends with refreshNameArea. Every slider move writes all
 * sliders back in kWriteOrder and requests a redraw. curTemplateID and curTemplateIndex, set by
 * setOpen and the save, new and delete actions, decide whether the name area offers save, rename
 * and delete or only a new preset.
 */
#include "Brevant/leadsheet/ui/QRVStaffTemplateEditorTableViewCell.h"

#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/controls/ui/QRVSliderActions.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/shell/QRVRunOnMainQueue.h"
#include "Brevant/slashstaff/QRVLeadSheetRefresh.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Platform/graphics/SystemColors.h"
#include "Platform/ui/Button.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Every slider field and toggle in this cell reads and writes this one shared instance.
QRVSlashStaffViewSettigs& sss()
{
    return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
}

const QColor kSystemBlue(0, 122, 255);

// One function per settings member, taking no arguments, so it fits a plain function pointer in
// the spec table; it looks up the shared object on each call, so the table stores no address of
// the object itself.
template <double QRVSlashStaffViewSettigs::*Member>
double* fieldOf()
{
    return &(sss().*Member);
}

using Spec = QRVStaffTemplateEditorTableViewCell::SliderSpec;
using S = QRVSlashStaffViewSettigs;

// The sliders by tag; limits are single-precision values.
const Spec kSliders[QRVStaffTemplateEditorTableViewCell::kSliderCount] = {
    {"Chord Size", 0.01f, 1.0f, &fieldOf<&S::chordInkPenFactor>},
    {"Chord Y", -0.9f, 3.0f, &fieldOf<&S::chordsYFactor>},
    {"Scale Size", 0.01f, 1.0f, &fieldOf<&S::scaleTimesPenFactor>},
    {"Scale Y", -0.9f, 5.0f, &fieldOf<&S::scalesYFactor>},
    {"Function Size", 0.01f, 1.0f, &fieldOf<&S::functionInkPenFactor>},
    {"Function Y", -0.9f, 5.0f, &fieldOf<&S::functionsYFactor>},
    {"Staff Size", 0.01f, 1.25f, &fieldOf<&S::staffHeightFactor>},
    {"Staff Y", -0.9f, 5.0f, &fieldOf<&S::staffYFactor>},
    {"Systems Spacing", -3.0f, 0.7f, &fieldOf<&S::verticalSpacingBetweenStavesFactor>},
    {"Section Size", 0.01f, 1.0f, &fieldOf<&S::sectionFontFactor>},
    {"Section Y", -1.0f, 3.0f, &fieldOf<&S::sectionYFactor>},
    {"Form Size", 0.01f, 1.0f, &fieldOf<&S::formFontFactor>},
    {"Form Y", -1.0f, 3.0f, &fieldOf<&S::formYFactor>},
    {"Guitar Size", 0.01f, 1.0f, &fieldOf<&S::guitarChordsFactor>},
    {"Guitar Y", -1.0f, 3.0f, &fieldOf<&S::guitarChordsYFactor>},
};

// The order in which a slider move writes the settings: chord Y, chord
// size, scale Y, scale size, function Y, function size, guitar Y, guitar
// size, form Y, form size, section Y, section size, staff Y, staff size,
// systems spacing.
constexpr int kWriteOrder[] = {1, 0, 3, 2, 5, 4, 14, 13, 12, 11, 10, 9, 7, 6, 8};

// Builds the outlined blue text button used for rename, new preset, save, save as and delete; the
// parent widget owns it.
plat::Button* textButton(const QString& title, QWidget* parent)
{
    auto* button = new plat::Button(parent);
    button->setText(title);
    button->setTitleColor(kSystemBlue);
    button->setBorderColor(kSystemBlue);
    button->setBorderWidth(1.0);
    button->setCornerRadius(6.0);
    button->setFixedHeight(30);
    button->setMinimumWidth(72);
    return button;
}

} // namespace

// The tag is clamped rather than checked: -3 yields the "Chord Size" spec and any tag past the end
// yields the last one.
const QRVStaffTemplateEditorTableViewCell::SliderSpec& QRVStaffTemplateEditorTableViewCell::sliderSpec(int tag)
{
    return kSliders[std::clamp(tag, 0, kSliderCount - 1)];
}

QRVStaffTemplateEditorTableViewCell::QRVStaffTemplateEditorTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , templates(QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates())
{
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Staff template"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 6, 16, 6);
    column->setSpacing(6);

    // The six element toggles in one row.
    auto* toggles = new QHBoxLayout;
    toggles->setSpacing(10);
    // One row per toggle: where to store the button, its tooltip and the member handler its click
    // calls.
    struct Toggle {
        QPointer<QRVOnOffButtonTwoImages>* field;
        const char* tip;
        void (QRVStaffTemplateEditorTableViewCell::*action)();
    };
    const Toggle toggleRows[] = {
        {&chordsButton, "Chords", &QRVStaffTemplateEditorTableViewCell::toggleChords},
        {&arrowsButton, "Arrows and brackets", &QRVStaffTemplateEditorTableViewCell::toggleArrows},
        {&scalesButton, "Scales", &QRVStaffTemplateEditorTableViewCell::toggleScales},
        {&functionsButton, "Functions", &QRVStaffTemplateEditorTableViewCell::toggleFunctions},
        {&slashesButton, "Slashes and notes", &QRVStaffTemplateEditorTableViewCell::toggleSlashes},
        {&guitarButton, "Guitar chords", &QRVStaffTemplateEditorTableViewCell::toggleGuitar},
    };
    for (const Toggle& t : toggleRows) {
        auto* button = new QRVOnOffButtonTwoImages(area);
        button->setFixedSize(34, 34);
        button->setToolTip(QString::fromUtf8(t.tip));
        *t.field = button;
        toggles->addWidget(button);
        // Copied into a local so the lambda holds the member pointer itself; toggleRows is gone
        // once the constructor returns.
        const auto action = t.action;
        connect(button, &QAbstractButton::clicked, this, [this, action] { (this->*action)(); });
    }
    toggles->addStretch(1);
    column->addLayout(toggles);

    // The name area: the name with rename, save, save-as and delete for a
    // user template; the new-preset button for a built-in one.
    auto* nameRow = new QHBoxLayout;
    templateNameLabel = new QLabel(area);
    templateNameLabel->setStyleSheet(QStringLiteral("color: #eeeeee; font-weight: 600;"));
    nameTextField = new QLineEdit(area);
    nameTextField->setObjectName(QStringLiteral("nameTextField"));
    auto* edit = textButton(QStringLiteral("Rename"), area);
    editNameButton = edit;
    auto* newPreset = textButton(QStringLiteral("New preset"), area);
    newPreset->setToolTip(QStringLiteral("Keep the current layout as a new preset"));
    newPresetButton = newPreset;
    nameRow->addWidget(templateNameLabel, 1);
    nameRow->addWidget(nameTextField, 1);
    nameRow->addWidget(edit);
    nameRow->addWidget(newPreset);
    column->addLayout(nameRow);
    auto* saves = new QWidget(area);
    saveStackView = saves;
    auto* saveRow = new QHBoxLayout(saves);
    saveRow->setContentsMargins(0, 0, 0, 0);
    auto* save = textButton(QStringLiteral("Save"), saves);
    auto* saveAs = textButton(QStringLiteral("Save as"), saves);
    auto* remove = textButton(QStringLiteral("Delete"), saves);
    saveButton = save;
    saveAsButton = saveAs;
    deleteButton = remove;
    saveRow->addWidget(save);
    saveRow->addWidget(saveAs);
    saveRow->addWidget(remove);
    saveRow->addStretch(1);
    column->addWidget(saves);
    connect(edit, &QAbstractButton::clicked, this, [this] { editNameAction(); });
    // Hiding the field in endEditingAction can take focus from it and emit editingFinished again;
    // acting only while the field is visible keeps that from saving a second time.
    connect(nameTextField, &QLineEdit::editingFinished, this, [this] {
        if (nameTextField && nameTextField->isVisible())
            endEditingAction();
    });
    connect(newPreset, &QAbstractButton::clicked, this, [this] { newPresetAction(); });
    // The button is passed as sender so flash can highlight the one that was pressed.
    connect(save, &QAbstractButton::clicked, this, [this, save] { saveAction(save); });
    connect(saveAs, &QAbstractButton::clicked, this, [this, saveAs] { saveAsAction(saveAs); });
    connect(remove, &QAbstractButton::clicked, this, [this, remove] { deleteAction(remove); });

    // The sliders; the stack of an element holds its size and position.
    const auto stack = [&](QPointer<QWidget>& field) {
        auto* w = new QWidget(area);
        auto* layout = new QVBoxLayout(w);
        // A slider's title sits in the row above it: the first slider of a
        // stack needs that row inside the stack too, or its title is cut.
        layout->setContentsMargins(0, 26, 0, 0);
        layout->setSpacing(26);
        field = w;
        return w;
    };
    // Zero-initialised, so every tag without an element stack (staff, systems spacing, section,
    // form) falls to the general container below.
    QWidget* stacks[kSliderCount] = {};
    stacks[0] = stacks[1] = stack(chordsStackView);
    stacks[2] = stacks[3] = stack(scalesStackView);
    stacks[4] = stacks[5] = stack(functionsStackView);
    stacks[13] = stacks[14] = stack(guitarStackView);
    auto* general = new QWidget(area);
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->setContentsMargins(0, 26, 0, 0);
    generalLayout->setSpacing(26);
    for (int tag = 0; tag < kSliderCount; ++tag) {
        QWidget* holder = stacks[tag] ? stacks[tag] : general;
        auto* slider = new QRVSlider(holder);
        // The tag property is the slider's index into kSliders and sliders.
        slider->setProperty("tag", tag);
        holder->layout()->addWidget(slider);
        // sliders is indexed by the same tag as kSliders and kWriteOrder, which
        // applySlidersToSettings relies on.
        sliders[size_t(tag)] = slider;
        QRVSliderActions{[this, slider] { valueChanged(slider); }, [this, slider] { resetAction(slider); },
                         [this, slider] { touchDownAction(slider); }, [this, slider] { touchUpAction(slider); }}
            .connectTo(slider, this);
    }
    for (QWidget* w :
         {chordsStackView.data(), scalesStackView.data(), functionsStackView.data(), guitarStackView.data(), general})
        column->addWidget(w); // each stack's top margin parts it from the one above
    column->addStretch(1);
    // Must come last: setupControls and the refresh it calls use every widget pointer set above.
    setupControls();
}

// All six toggles share the same flags and colours, blue when on and dark gray when off; chords,
// scales, slashes and guitar take symbol images through setupOnSymbol, while arrows and functions
// use setup.
void QRVStaffTemplateEditorTableViewCell::setupToggleButtons()
{
    const QColor off = plat::SystemColors::darkGray();
    chordsButton->setupOnSymbol(QStringLiteral("c.circle.fill"), QStringLiteral("c.circle"), true, false, false,
                                kSystemBlue, off);
    arrowsButton->setup(QStringLiteral("cadbutton.fill"), QStringLiteral("cadbutton"), true, false, false, kSystemBlue,
                        off);
    scalesButton->setupOnSymbol(QStringLiteral("s.circle.fill"), QStringLiteral("s.circle"), true, false, false,
                                kSystemBlue, off);
    functionsButton->setup(QStringLiteral("secondary.fill"), QStringLiteral("secondary"), true, false, false,
                           kSystemBlue, off);
    slashesButton->setupOnSymbol(QStringLiteral("n.circle.fill"), QStringLiteral("n.circle"), true, false, false,
                                 kSystemBlue, off);
    guitarButton->setupOnSymbol(QStringLiteral("g.square.fill"), QStringLiteral("g.square"), true, false, false,
                                kSystemBlue, off);
}

// The name field starts hidden so the label shows; each slider gets its range and title from the
// spec with the same tag and shows three decimals instead of integers.
void QRVStaffTemplateEditorTableViewCell::setupControls()
{
    nameTextField->setHidden(true);
    setupToggleButtons();
    for (int tag = 0; tag < kSliderCount; ++tag) {
        QRVSlider* slider = sliders[size_t(tag)];
        const SliderSpec& spec = kSliders[tag];
        slider->setMaximumValue(spec.maximum);
        slider->setMinimumValue(spec.minimum);
        slider->showIntValues = false;
        slider->threeDecimals = true;
        slider->titulo->setText(QString::fromUtf8(spec.title));
    }
    refreshFromSettings();
}

void QRVStaffTemplateEditorTableViewCell::refreshFromSettings()
{
    for (int tag = 0; tag < kSliderCount; ++tag) {
        QRVSlider* slider = sliders[size_t(tag)];
        const auto value = float(*kSliders[tag].field());
        if (value >= slider->minimumValue() && value <= slider->maximumValue()) {
            slider->snapTo = value;
            slider->setFloatValue(value);
            slider->updateValueLabel();
        }
        // Out of range the slider shows its nearest end; the setting keeps
        // its value until a slider moves.
        slider->setFloatValue(value);
        slider->updateValueLabel();
    }
    const auto& s = sss();
    // The slashes button is on when hideSlashes is false, the reverse of the other five.
    const std::pair<QRVOnOffButtonTwoImages*, bool> states[] = {
        {chordsButton, s.showChords},       {arrowsButton, s.showArrowsAndBrackets}, {scalesButton, s.showScales},
        {functionsButton, s.showFunctions}, {slashesButton, !s.hideSlashes},         {guitarButton, s.showGuitarChords},
    };
    for (const auto& [button, on] : states) {
        button->setSelected(on);
        button->updateTint();
    }
    // Only elements with a slider stack are hidden here; arrows and slashes have no sliders.
    chordsStackView->setHidden(!s.showChords);
    scalesStackView->setHidden(!s.showScales);
    functionsStackView->setHidden(!s.showFunctions);
    guitarStackView->setHidden(!s.showGuitarChords);
    refreshNameArea();
}

// The stored ID is resolved to its position in the list, and that position replaces
// curTemplateIndex. If curTemplateIndex is -1 or the ID is not found, the area falls back to the
// new-preset button alone with an empty label.
void QRVStaffTemplateEditorTableViewCell::refreshNameArea()
{
    const qint64 index = curTemplateID.isEmpty() ? -1 : templates.indexOfTemplate(curTemplateID);
    if (curTemplateIndex == -1 || index < 0) {
        editNameButton->setHidden(true);
        saveStackView->setHidden(true);
        templateNameLabel->setText(QString());
        newPresetButton->setHidden(false);
        return;
    }
    curTemplateIndex = index;
    editNameButton->setHidden(false);
    saveStackView->setHidden(false);
    newPresetButton->setHidden(true);
    const QString name = templates.list[size_t(index)]->name;
    templateNameLabel->setText(name);
    // The field holds the name shown, so that a save without renaming keeps it.
    nameTextField->setText(name);
}

// Only a template loaded from a user file gets the name area; for any other, the index is -1 and
// the ID empty, so refreshNameArea shows only the new-preset button.
void QRVStaffTemplateEditorTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    const auto current = templates.currentTemplate();
    if (current && current->isUserFile) {
        curTemplateIndex = templates.realCurTemplateIndex;
        curTemplateID = current->id;
    } else {
        curTemplateIndex = -1;
        curTemplateID.clear();
    }
    refreshFromSettings();
}

// Asks only for a redraw; toggleGuitar adds the guitar chord layout step when it turns guitar
// chords on.
void QRVStaffTemplateEditorTableViewCell::redrawLeadSheet()
{
    QRVLeadSheetRefresh::request({QRVLeadSheetRefresh::Step::redrawScore});
}

// toggleOnOff returns the button's new state, which is written straight into the referenced
// setting; controls may be null for an element without sliders.
void QRVStaffTemplateEditorTableViewCell::toggleElement(QRVOnOffButtonTwoImages* button, bool& setting,
                                                        QWidget* controls)
{
    setting = button->toggleOnOff();
    if (controls)
        controls->setHidden(!setting);
    redrawLeadSheet();
}

void QRVStaffTemplateEditorTableViewCell::toggleChords()
{
    toggleElement(chordsButton, sss().showChords, chordsStackView);
}

void QRVStaffTemplateEditorTableViewCell::toggleArrows()
{
    toggleElement(arrowsButton, sss().showArrowsAndBrackets, nullptr);
}

void QRVStaffTemplateEditorTableViewCell::toggleScales()
{
    toggleElement(scalesButton, sss().showScales, scalesStackView);
}

void QRVStaffTemplateEditorTableViewCell::toggleFunctions()
{
    toggleElement(functionsButton, sss().showFunctions, functionsStackView);
}

void QRVStaffTemplateEditorTableViewCell::toggleSlashes()
{
    // Inverted: the button on means slashes shown, so hideSlashes stores the opposite.
    sss().hideSlashes = !slashesButton->toggleOnOff();
    redrawLeadSheet();
}

// Turning guitar chords on asks for their layout before the redraw; turning them off needs only
// the redraw.
void QRVStaffTemplateEditorTableViewCell::toggleGuitar()
{
    sss().showGuitarChords = guitarButton->toggleOnOff();
    guitarStackView->setHidden(!sss().showGuitarChords);
    using Step = QRVLeadSheetRefresh::Step;
    if (sss().showGuitarChords)
        QRVLeadSheetRefresh::request({Step::layoutGuitarChords, Step::redrawScore});
    else
        redrawLeadSheet();
}

void QRVStaffTemplateEditorTableViewCell::valueChanged(QRVSlider* sender)
{
    sender->updateValueLabel();
    applySlidersToSettings();
}

// Returns the slider to snapTo, the value last loaded from the settings while in range, and writes
// it back like a move.
void QRVStaffTemplateEditorTableViewCell::resetAction(QRVSlider* sender)
{
    sender->setFloatValue(sender->snapTo);
    sender->updateValueLabel();
    applySlidersToSettings();
}

void QRVStaffTemplateEditorTableViewCell::touchDownAction(QRVSlider* sender)
{
    QRVSliderActions::touchColour(sender, true);
}

void QRVStaffTemplateEditorTableViewCell::touchUpAction(QRVSlider* sender)
{
    QRVSliderActions::touchColour(sender, false);
}

void QRVStaffTemplateEditorTableViewCell::applySlidersToSettings()
{
    for (const int tag : kWriteOrder)
        *kSliders[tag].field() = double(sliders[size_t(tag)]->floatValue());
    redrawLeadSheet();
}

// An empty label yields the fallback, so a template is never saved under an empty name.
QString QRVStaffTemplateEditorTableViewCell::labelNameOr(const QString& fallback) const
{
    const QString text = templateNameLabel->text();
    return text.isEmpty() ? fallback : text;
}

// Only plat::Button senders are highlighted; the QPointer makes the delayed unhighlight do nothing
// if the button is destroyed within the 1.5 seconds.
void QRVStaffTemplateEditorTableViewCell::flash(QWidget* sender)
{
    auto* button = qobject_cast<plat::Button*>(sender);
    if (!button)
        return;
    button->setSelected(true);
    QPointer<plat::Button> held(button);
    runOnMainQueue(1.5, [held] {
        if (held)
            held->setSelected(false);
    });
}

// Returns false when the ID is empty or no longer in the list, and the callers then skip the save.
// previousTemplateIndex changes only when the current index really changes, so saving the same
// template twice does not make it its own previous one.
bool QRVStaffTemplateEditorTableViewCell::selectShownTemplate()
{
    const qint64 index = curTemplateID.isEmpty() ? -1 : templates.indexOfTemplate(curTemplateID);
    if (index < 0)
        return false;
    // The settings stay as the user sees them: the shown template becomes
    // current without being applied, and a save captures them into it.
    if (templates.realCurTemplateIndex != index) {
        templates.previousTemplateIndex = templates.realCurTemplateIndex;
        templates.realCurTemplateIndex = index;
    }
    curTemplateIndex = index;
    return true;
}

// Swaps the label for the field, filled with the shown name, and focuses it for typing.
void QRVStaffTemplateEditorTableViewCell::editNameAction()
{
    nameTextField->setText(templateNameLabel->text());
    templateNameLabel->setHidden(true);
    nameTextField->setHidden(false);
    nameTextField->setFocus();
}

// The label takes the typed text before the save, so labelNameOr reads the new name; an empty name
// falls back to "User Preset " plus the list size, such as "User Preset 4" with four templates.
void QRVStaffTemplateEditorTableViewCell::endEditingAction()
{
    templateNameLabel->setText(nameTextField->text());
    templateNameLabel->setHidden(false);
    nameTextField->setHidden(true);
    if (!selectShownTemplate())
        return;
    templates.currentTemplate()->name =
        labelNameOr(QStringLiteral("User Preset ") + QString::number(templates.list.size()));
    templates.saveCurrentTemplate(labelNameOr(QStringLiteral("User Preset")));
}

// The field holds the shown name, set by refreshNameArea, so a save without renaming keeps it;
// otherwise this matches endEditingAction.
void QRVStaffTemplateEditorTableViewCell::saveAction(QWidget* sender)
{
    flash(sender);
    templateNameLabel->setText(nameTextField->text());
    if (!selectShownTemplate())
        return;
    templates.currentTemplate()->name =
        labelNameOr(QStringLiteral("User Preset ") + QString::number(templates.list.size()));
    templates.saveCurrentTemplate(labelNameOr(QStringLiteral("User Preset")));
}

// Save as does not use the typed name: it goes through newPresetAction and is named "User Preset "
// plus the list size.
void QRVStaffTemplateEditorTableViewCell::saveAsAction(QWidget* sender)
{
    flash(sender);
    newPresetAction();
}

// The name uses the list size before the save, so with three templates the new one is "User Preset
// 3". The index and ID are read back from the store afterwards; with no current template the ID is
// empty and the area shows only the new-preset button.
void QRVStaffTemplateEditorTableViewCell::newPresetAction()
{
    templates.saveAsNewTemplate(QStringLiteral("User Preset ") + QString::number(templates.list.size()));
    curTemplateIndex = templates.realCurTemplateIndex;
    const auto current = templates.currentTemplate();
    // The settings' curTemplateID stays as it was (a relaunch opens the
    // template chosen last in the list or with the layout buttons).
    curTemplateID = current ? current->id : QString();
    refreshNameArea();
}

// The cell state is cleared even when there was no ID to delete, so the name area always returns
// to the new-preset button.
void QRVStaffTemplateEditorTableViewCell::deleteAction(QWidget* sender)
{
    flash(sender);
    if (!curTemplateID.isEmpty())
        templates.deleteTemplate(curTemplateID);
    curTemplateIndex = -1;
    curTemplateID.clear();
    refreshNameArea();
}

// Passes straight through to the template store's XML printout.
void QRVStaffTemplateEditorTableViewCell::printXML()
{
    templates.printTemplatesXML();
}
