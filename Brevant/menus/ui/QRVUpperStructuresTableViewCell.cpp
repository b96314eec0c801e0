/*
 * Edits the shared upper-structure preferences that gusts points to, and redraws the tools lead
 * sheet after each change. The constructor builds the show toggle, six kind toggles, the tritone
 * switch, the tension segments and the variation button. setupControls then styles them, and
 * refreshControls copies the preferences onto them. Each user change goes through applyChoices,
 * which writes every control back, swaps layout templates when showing turns on or off, and ends
 * in saveAndRedraw. wasAlreadyUSTSOn remembers the last applied show state, so templates change
 * only on a real transition.
 */
#include "Brevant/menus/ui/QRVUpperStructuresTableViewCell.h"

#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/controls/ui/SegmentedControl.h"
#include "Brevant/menus/QRVToolsLeadSheet.h"
#include "Brevant/menus/ui/QRVMenuSwitch.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/shell/QRVRunOnMainQueue.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplate.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Platform/graphics/SystemColors.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Switch.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

const QString& QRVUpperStructuresTableViewCell::upperStructuresTemplateID()
{
    // Looked up by this ID in the shared templates when upper structures are switched on; the
    // function-local static is built once, on the first call.
    static const QString id = QStringLiteral("Dpj6uxw1mXCAZMik4Btn");
    return id;
}

QRVUpperStructuresTableViewCell::QRVUpperStructuresTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , gusts(&QRVUSTGlobalPreferences::sharedUSTGlobalPreferences())
{
    setObjectName(QStringLiteral("QRVUpperStructuresTableViewCell"));
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Upper Structures"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 8);
    // Puts the toggle in column 0 and its grey caption in column 1 of the given grid row.
    const auto labelled = [](QWidget* parentWidget, QGridLayout* grid, int row, const QString& text,
                             QRVOnOffButtonTwoImages* button) {
        auto* label = new QLabel(text, parentWidget);
        label->setStyleSheet(QStringLiteral("color: lightgray;"));
        grid->addWidget(button, row, 0);
        grid->addWidget(label, row, 1);
    };
    auto* showRow = new QWidget(area);
    auto* showGrid = new QGridLayout(showRow);
    showGrid->setContentsMargins(0, 0, 0, 0);
    ustsOnButton = new QRVOnOffButtonTwoImages(showRow);
    ustsOnButton->setToolTip(QStringLiteral("Show upper structures"));
    labelled(showRow, showGrid, 0, QStringLiteral("Show upper structures"), ustsOnButton);
    column->addWidget(showRow);
    ustChoiceStackView = new QWidget(area);
    auto* kinds = new QGridLayout(ustChoiceStackView);
    kinds->setContentsMargins(0, 0, 0, 0);
    // Each entry points at the member QPointer to fill, so one loop creates, captions, places and
    // wires all six kind toggles, in row order.
    const std::pair<QPointer<QRVOnOffButtonTwoImages>*, const char*> kindButtons[] = {
        {&majorTriadsButton, "Major triads"},         {&minorTriadsButton, "Minor triads"},
        {&augmentedTriadsButton, "Augmented triads"}, {&perfectQuartalsButton, "Perfect quartal"},
        {&altQmaj74Button, "Quartal maj7/4"},         {&altQmajts4Button, "Quartal maj7/#4"},
    };
    int row = 0;
    for (const auto& [field, title] : kindButtons) {
        *field = new QRVOnOffButtonTwoImages(ustChoiceStackView);
        (*field)->setToolTip(QString::fromUtf8(title));
        labelled(ustChoiceStackView, kinds, row++, QString::fromUtf8(title), *field);
        QRVOnOffButtonTwoImages* button = *field;
        // The raw button pointer is captured so that toggleButton flips that exact toggle.
        connect(button, &QAbstractButton::clicked, this, [this, button] { toggleButton(button); });
    }
    column->addWidget(ustChoiceStackView);
    parametersStackView = new QWidget(area);
    auto* parameters = new QVBoxLayout(parametersStackView);
    parameters->setContentsMargins(0, 0, 0, 0);
    avoidTritonesSwitch =
        QRVMenuSwitch::make(QStringLiteral("Avoid the tritone on minor-seventh chords"), parametersStackView);
    parameters->addWidget(avoidTritonesSwitch);
    auto* tensionsLabel = new QLabel(QStringLiteral("Tensions added"), parametersStackView);
    tensionsLabel->setStyleSheet(QStringLiteral("color: lightgray;"));
    parameters->addWidget(tensionsLabel);
    amountTensionSegmented = new SegmentedControl(
        {QStringLiteral("Any"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, parametersStackView);
    parameters->addWidget(amountTensionSegmented);
    createVariationButton = new plat::Button(parametersStackView);
    createVariationButton->setText(QStringLiteral("Create variation"));
    parameters->addWidget(createVariationButton);
    column->addWidget(parametersStackView);
    column->addStretch(1);
    connect(ustsOnButton, &QAbstractButton::clicked, this, [this] { showUSTAction(); });
    // The switch and the segments apply at once, while the variation button only asks for new
    // triads without rereading the controls.
    connect(avoidTritonesSwitch, &QAbstractButton::toggled, this, [this] { applyChoices(); });
    connect(amountTensionSegmented, &SegmentedControl::valueChanged, this, [this] { applyChoices(); });
    connect(createVariationButton, &QAbstractButton::clicked, this, [this] { saveAndRedraw(); });
    setupControls();
}

void QRVUpperStructuresTableViewCell::setupControls()
{
    avoidTritonesSwitch->setScale(0.75);
    // The on-states come from the preferences; refreshControls below sets the selection again
    // along with everything else.
    const std::pair<QRVOnOffButtonTwoImages*, bool> buttons[] = {
        {ustsOnButton, gusts->showUsts},
        {majorTriadsButton, gusts->majorUstOn},
        {minorTriadsButton, gusts->minorUstOn},
        {augmentedTriadsButton, gusts->augmentedUstOn},
        {perfectQuartalsButton, gusts->quartal47UstOn},
        {altQmaj74Button, gusts->quartalmaj74UstOn},
        {altQmajts4Button, gusts->quartalmaj7S4UstOn},
    };
    for (const auto& [button, on] : buttons)
        button->setupOnSymbol(QStringLiteral("eye.fill"), QStringLiteral("eye.slash.fill"), true, on, false,
                              plat::SystemColors::lightGray(), plat::SystemColors::darkGray());
    refreshControls();
}

void QRVUpperStructuresTableViewCell::refreshControls()
{
    // The switch shows the real state (the target-notes cell hides upper
    // structures behind this cell's back), and so must the memory of it that
    // decides when the layout template changes.
    wasAlreadyUSTSOn = gusts->showUsts;
    ustsOnButton->setSelected(gusts->showUsts);
    ustsOnButton->updateTint();
    // The kinds and the parameters are hidden whenever upper structures are off.
    ustChoiceStackView->setHidden(!gusts->showUsts);
    parametersStackView->setHidden(!gusts->showUsts);
    amountTensionSegmented->setSelectedSegmentIndex(int(gusts->ustTensionAmount));
    {
        // Blocked so that setting the switch does not fire toggled, which would run applyChoices
        // and save, bump the variation and redraw during a mere refresh.
        const QSignalBlocker block(avoidTritonesSwitch);
        avoidTritonesSwitch->setChecked(gusts->avoidTension13InMinor7);
    }
    const std::pair<QRVOnOffButtonTwoImages*, bool> kinds[] = {
        {majorTriadsButton, gusts->majorUstOn},         {minorTriadsButton, gusts->minorUstOn},
        {augmentedTriadsButton, gusts->augmentedUstOn}, {perfectQuartalsButton, gusts->quartal47UstOn},
        {altQmaj74Button, gusts->quartalmaj74UstOn},    {altQmajts4Button, gusts->quartalmaj7S4UstOn},
    };
    for (const auto& [button, on] : kinds) {
        button->setSelected(on);
        button->updateTint();
    }
}

void QRVUpperStructuresTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    // Refreshed on opening so that changes made by other cells show.
    if (open)
        refreshControls();
}

void QRVUpperStructuresTableViewCell::showUSTAction()
{
    // The toggle flips its own selected state first, and applyChoices then reads isSelected from
    // every control.
    ustsOnButton->setSelected(!ustsOnButton->isSelected());
    ustsOnButton->updateTint();
    applyChoices();
}

void QRVUpperStructuresTableViewCell::toggleButton(QRVOnOffButtonTwoImages* sender)
{
    sender->setSelected(!sender->isSelected());
    sender->updateTint();
    applyChoices();
}

void QRVUpperStructuresTableViewCell::applyChoices()
{
    // Hidden meanwhile by the target-notes cell: they are off now, whatever
    // this cell last applied.
    wasAlreadyUSTSOn = wasAlreadyUSTSOn && gusts->showUsts;
    // Example: the last apply was on, the target-notes cell then set showUsts false, and the user
    // taps show. The line above makes wasAlreadyUSTSOn false, showUsts becomes true, and the
    // branch below selects the template again.
    gusts->showUsts = ustsOnButton->isSelected();
    ustChoiceStackView->setHidden(!gusts->showUsts);
    parametersStackView->setHidden(!gusts->showUsts);
    auto& templates = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    auto& settings = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    if (gusts->showUsts && !wasAlreadyUSTSOn) {
        // Target notes hand their layout back first, so that switching upper
        // structures off again returns to the layout in use before either.
        if (settings.targetNoteID >= 1)
            templates.restorePreviousTemplate();
        // indexOfTemplate gives a negative index when the template is absent. The selection is
        // then left as it was, and curTemplateID takes whichever template is current.
        const qint64 index = templates.indexOfTemplate(upperStructuresTemplateID());
        if (index >= 0)
            templates.selectTemplate(index);
        if (const auto current = templates.currentTemplate())
            settings.curTemplateID = current->id;
        // -1 turns target notes off. The branch is skipped when showing was already on, so
        // repeated applies do not reselect the template.
        settings.targetNoteID = -1;
    }
    // Turning off after an on that this cell applied brings the previous template back.
    if (!gusts->showUsts && wasAlreadyUSTSOn)
        templates.restorePreviousTemplate();
    wasAlreadyUSTSOn = gusts->showUsts;
    gusts->majorUstOn = majorTriadsButton->isSelected();
    gusts->minorUstOn = minorTriadsButton->isSelected();
    gusts->augmentedUstOn = augmentedTriadsButton->isSelected();
    gusts->quartal47UstOn = perfectQuartalsButton->isSelected();
    gusts->quartalmaj74UstOn = altQmaj74Button->isSelected();
    gusts->quartalmaj7S4UstOn = altQmajts4Button->isSelected();
    gusts->avoidTension13InMinor7 = avoidTritonesSwitch->isChecked();
    // Segment 0 is Any, and no selection (-1) is stored as 0.
    gusts->ustTensionAmount = std::max(0, amountTensionSegmented->selectedSegmentIndex());
    saveAndRedraw();
}

void QRVUpperStructuresTableViewCell::saveAndRedraw()
{
    // Asked for other triads: the lead sheet draws them anew.
    ++gusts->variation;
    // The bumped variation is saved along with the other preferences.
    gusts->save();
    // The redraw is queued on the main queue rather than run inside the current call.
    runOnMainQueue(0, [] { QRVToolsLeadSheet::shared().callRedrawScore(); });
}
