/*
 * Builds the target notes panel and keeps it in step with the shared slash staff view settings.
 * The main segment picks a group, the group's own segment picks a target ID, and the switches set
 * the clef, stemless notes and high range. applySettings writes all of these, then
 * applyTemplateAndRedraw switches the layout template on an off-to-on or on-to-off change and
 * queues a score redraw. The volume slider and piano segment drive the conductor's pattern
 * instrument. wasAlreadyTargetsOn records whether targets were on at the last apply.
 */
#include "Brevant/menus/ui/QRVTargetNotesTableViewCell.h"

#include "Brevant/analysis/QRVTargetNotesMaster.h"
#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/controls/ui/QRVSliderActions.h"
#include "Brevant/controls/ui/SegmentedControl.h"
#include "Brevant/menus/QRVToolsLeadSheet.h"
#include "Brevant/menus/ui/QRVMenuSwitch.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/shell/QRVRunOnMainQueue.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplate.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Switch.h"

#include <QVBoxLayout>

#include <cmath>

namespace {

// The pattern instrument's presets of the sound set "pianos", one per segment.
constexpr qint64 pianoSoundPrograms[] = {1, 2, 3, 4};

// Shorthand for the shared slash staff view settings that the methods here read and write.
QRVSlashStaffViewSettigs& settings()
{
    return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
}

// Maps a stored preset to its piano segment: presets 1 to 4 give segments 0 to 3, and any other
// value, such as 0 or 7, shows segment 0.
int segmentOfPreset(qint64 preset)
{
    return preset >= 1 && preset <= 4 ? int(preset - 1) : 0;
}

} // namespace

const QString& QRVTargetNotesTableViewCell::targetNotesTemplateID()
{
    static const QString id = QStringLiteral("n89bktp8BmhIzcyI7ogS");
    return id;
}

// Indexed by the main segment; any index other than 1, 2 or 3, including -1 for no selection,
// gives the off text.
QString QRVTargetNotesTableViewCell::message(int mainIndex)
{
    switch (mainIndex) {
    case 1:
        return QStringLiteral("Targeting SINGLE notes. Choose the chord-tone or tension (R, 3(4), etc.) you want to "
                              "target on every chord in the progression. (e.g. 3(4) targets the 3rd (or 4th in sus4 "
                              "chords).");
    case 2:
        return QStringLiteral("Targeting COMBINED notes. Choose CHORD-TONES, TENSIONS (available), SCALE-TONES (any "
                              "note in the chord's chord-scale to practice random (angular) lines using one of those "
                              "note-classes.");
    case 3:
        return QStringLiteral("Targeting LINES. Choose GUIDE-TONES, CHORD-TONES or TENSIONS to practice smooth lines "
                              "(voice-leading) using one of those note-classes.");
    default:
        return QStringLiteral("Target notes are off. Choose SINGLE, COMBINED or LINES to enable them.");
    }
}

// Stored volumes map exponentially onto the slider: 1 gives 1, 0.5 gives 10^2 / 10000 = 0.01, and
// 0 gives 0.0001.
float QRVTargetNotesTableViewCell::displayedVolume(double patternsVolume)
{
    return float(std::pow(10.0, 4.0 * patternsVolume) / 10000.0);
}

QRVTargetNotesTableViewCell::QRVTargetNotesTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , tm(&QRVTargetNotesMaster::sharedTargetNotesMaster())
{
    setObjectName(QStringLiteral("QRVTargetNotesTableViewCell"));
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Target Notes"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 8);
    mainSegmented = new SegmentedControl(
        {QStringLiteral("OFF"), QStringLiteral("SINGLE"), QStringLiteral("COMBINED"), QStringLiteral("LINES")}, area);
    mainSegmented->setSelectedSegmentIndex(0);
    column->addWidget(mainSegmented);
    singleSegmented =
        new SegmentedControl({QStringLiteral("R"), QStringLiteral("3(4)"), QStringLiteral("5"), QStringLiteral("7(6)"),
                              QStringLiteral("9(R)"), QStringLiteral("11(3)"), QStringLiteral("13(5)")},
                             area);
    singleSegmented->setSelectedSegmentIndex(0);
    column->addWidget(singleSegmented);
    combinedSegmented = new SegmentedControl(
        {QStringLiteral("CHORD-TONES"), QStringLiteral("TENSIONS"), QStringLiteral("SCALE-TONES")}, area);
    combinedSegmented->setSelectedSegmentIndex(0);
    column->addWidget(combinedSegmented);
    linesSegmented = new SegmentedControl(
        {QStringLiteral("GUIDE-TONES"), QStringLiteral("CHORD-TONES"), QStringLiteral("TENSIONS")}, area);
    linesSegmented->setSelectedSegmentIndex(0);
    column->addWidget(linesSegmented);
    messageLabel = new QLabel(area);
    messageLabel->setWordWrap(true);
    messageLabel->setStyleSheet(QStringLiteral("color: lightgray;"));
    column->addWidget(messageLabel);
    switchesStackView = new QWidget(area);
    auto* switches = new QVBoxLayout(switchesStackView);
    switches->setContentsMargins(0, 0, 0, 0);
    stemlessSwitch = QRVMenuSwitch::make(QStringLiteral("Stemless notes"), switchesStackView);
    bassClefSwitch = QRVMenuSwitch::make(QStringLiteral("Bass clef"), switchesStackView);
    favorHighRangeSwitch = QRVMenuSwitch::make(QStringLiteral("Favour the high range"), switchesStackView);
    // Each switch applies the whole set of settings, not just its own value.
    for (plat::Switch* s : {stemlessSwitch.data(), bassClefSwitch.data(), favorHighRangeSwitch.data()}) {
        switches->addWidget(s);
        connect(s, &QAbstractButton::clicked, this, [this] { applySettings(); });
    }
    column->addWidget(switchesStackView);
    volAndVarStackView = new QWidget(area);
    auto* volume = new QVBoxLayout(volAndVarStackView);
    volume->setContentsMargins(0, 0, 0, 0);
    volume->setSpacing(12);
    // The slider's title and value stand above it.
    volume->addSpacing(28);
    volumeSlider = new QRVSlider(volAndVarStackView);
    volumeSlider->setMinimumValue(0.0f);
    volumeSlider->setMaximumValue(1.0f);
    volumeSlider->setFloatValue(0.5f);
    volumeSlider->setMinimumHeight(50);
    volume->addWidget(volumeSlider);
    patternsSoundSegmented = new SegmentedControl(
        {QStringLiteral("Piano 1"), QStringLiteral("Piano 2"), QStringLiteral("Piano 3"), QStringLiteral("Piano 4")},
        volAndVarStackView);
    volume->addWidget(patternsSoundSegmented);
    variationButton = new plat::Button(volAndVarStackView);
    variationButton->setText(QStringLiteral("New variation"));
    volume->addWidget(variationButton);
    column->addWidget(volAndVarStackView);
    column->addStretch(1);
    connect(mainSegmented, &SegmentedControl::valueChanged, this, [this] { mainSelectionAction(); });
    // A change of kind within any group also reapplies everything.
    for (SegmentedControl* kind : {singleSegmented.data(), combinedSegmented.data(), linesSegmented.data()})
        connect(kind, &SegmentedControl::valueChanged, this, [this] { applySettings(); });
    // A new variation only asks for a redraw through the main queue; it changes no setting.
    connect(variationButton, &QAbstractButton::clicked, this,
            [] { runOnMainQueue(0, [] { QRVToolsLeadSheet::shared().callRedrawScore(); }); });
    connect(patternsSoundSegmented, &SegmentedControl::valueChanged, this, [this] { applyPatternSound(); });
    // Moving the slider sends the volume to the conductor, reset snaps back to snapTo, and
    // touching or releasing the slider changes its colour.
    QRVSliderActions actions;
    actions.valueChanged = [this] { volumeChanged(); };
    actions.resetAction = [this] { resetVolume(); };
    actions.touchDownAction = [this] { QRVSliderActions::touchColour(volumeSlider, true); };
    actions.touchUpAction = [this] { QRVSliderActions::touchColour(volumeSlider, false); };
    actions.connectTo(volumeSlider, this);
    // Runs once the slider and switches exist; the off message and visibility that follow match
    // segment 0, which was selected above.
    setupControls();
    messageLabel->setText(message(0));
    updateVisibility();
}

void QRVTargetNotesTableViewCell::setupControls()
{
    volumeSlider->showIntValues = false;
    volumeSlider->threeDecimals = true;
    if (volumeSlider->titulo)
        volumeSlider->titulo->setText(QStringLiteral("Volume"));
    QRVConductor::shared();
    // snapTo and the shown value change only when the stored volume maps into the slider's 0 to 1
    // range; a stored 1.1 gives about 2.51 and leaves the slider at 0.5.
    const float x = displayedVolume(QRVCondutorGlobalSettings::shared().patternsVolume);
    if (x >= volumeSlider->minimumValue() && x <= volumeSlider->maximumValue()) {
        volumeSlider->snapTo = x;
        volumeSlider->setFloatValue(x);
        volumeSlider->updateValueLabel();
    }
    for (plat::Switch* s : {stemlessSwitch.data(), bassClefSwitch.data(), favorHighRangeSwitch.data()})
        s->setScale(0.75);
}

void QRVTargetNotesTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    if (!open)
        return;
    // Opening reloads the piano segment, the volume and every target control from the stored
    // state, so the cell shows what is stored now rather than what it last set.
    patternsSoundSegmented->setSelectedSegmentIndex(
        segmentOfPreset(QRVCondutorGlobalSettings::shared().patternsPreset));
    {
        // The blocker keeps the slider's signals, and so the volume callback, quiet during this
        // reload, so the conductor is not sent the value it came from.
        const QSignalBlocker block(volumeSlider);
        volumeSlider->setFloatValue(displayedVolume(QRVCondutorGlobalSettings::shared().patternsVolume));
    }
    volumeSlider->updateValueLabel();
    refreshControls();
}

// Turns the selected main segment into a group number through mainClassTargetIDS; no selection
// (-1) or an index past the list counts as 0, off.
int QRVTargetNotesTableViewCell::mainGroup() const
{
    const int index = mainSegmented->selectedSegmentIndex();
    return index >= 0 && index < int(mainClassTargetIDS.size()) ? int(mainClassTargetIDS[size_t(index)]) : 0;
}

void QRVTargetNotesTableViewCell::refreshControls()
{
    // The group comes from the target notes master, not from the stored target ID, and is used
    // directly as the main segment index.
    const int group = int(tm->targetNoteGroup());
    mainSegmented->setSelectedSegmentIndex(group);
    messageLabel->setText(message(group));
    updateVisibility();
    const auto& s = settings();
    stemlessSwitch->setChecked(s.isTargetNotesStemless);
    bassClefSwitch->setChecked(s.clefInt == 1);
    favorHighRangeSwitch->setChecked(s.targetPreferHighRange);
    // Records whether targets are on now, so the next apply switches templates only on a real
    // change.
    wasAlreadyTargetsOn = s.targetNoteID > 0;
    updateVisibility();
}

void QRVTargetNotesTableViewCell::updateVisibility()
{
    const int group = mainGroup();
    // The switches and the volume block follow the segment index itself; the three kind rows
    // follow the group, and at most the chosen group's row shows.
    const bool off = mainSegmented->selectedSegmentIndex() <= 0;
    switchesStackView->setHidden(off);
    volAndVarStackView->setHidden(off);
    singleSegmented->setVisible(group == 1);
    combinedSegmented->setVisible(group == 2);
    linesSegmented->setVisible(group == 3);
}

// Visibility and the message are updated first, so the panel matches the new segment before the
// settings are written and the redraw is queued.
void QRVTargetNotesTableViewCell::mainSelectionAction()
{
    updateVisibility();
    messageLabel->setText(message(mainSegmented->selectedSegmentIndex()));
    applySettings();
}

void QRVTargetNotesTableViewCell::applySettings()
{
    auto& s = settings();
    // Switched off meanwhile by the upper-structures cell: they are off now,
    // whatever this cell last applied.
    wasAlreadyTargetsOn = wasAlreadyTargetsOn && s.targetNoteID >= 1;
    // Reads the selected kind from a group's ID list; an index outside the list falls back to its
    // first ID. For example, SINGLE with segment 2 ("5") stores 3, COMBINED segment 1 stores 12,
    // and LINES segment 0 stores 8.
    const auto pick = [](const std::vector<qint64>& ids, const SegmentedControl* control) {
        const int index = control->selectedSegmentIndex();
        return index >= 0 && index < int(ids.size()) ? ids[size_t(index)] : ids.front();
    };
    switch (mainGroup()) {
    case 1:
        s.targetNoteID = pick(singleTargetsIDS, singleSegmented);
        break;
    case 2:
        s.targetNoteID = pick(combinedTargetIDS, combinedSegmented);
        break;
    case 3:
        s.targetNoteID = pick(lineTargetIDS, linesSegmented);
        break;
    default:
        s.targetNoteID = 0;
        break;
    }
    // Clef 1 stands for the bass clef, as refreshControls reads it back.
    s.clefInt = bassClefSwitch->isChecked() ? 1 : 0;
    s.targetPreferHighRange = favorHighRangeSwitch->isChecked();
    s.isTargetNotesStemless = stemlessSwitch->isChecked();
    // Must follow the writes above, because the template step reads the new target ID.
    applyTemplateAndRedraw();
}

// Acts only on a change measured against wasAlreadyTargetsOn; an apply that leaves targets on, or
// leaves them off, just queues the redraw.
void QRVTargetNotesTableViewCell::applyTemplateAndRedraw()
{
    auto& s = settings();
    auto& templates = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    // Turning targets off returns to the template the store held before.
    if (s.targetNoteID < 1 && wasAlreadyTargetsOn)
        templates.restorePreviousTemplate();
    if (s.targetNoteID >= 1 && !wasAlreadyTargetsOn) {
        // Upper structures hand their layout back first, so that switching
        // target notes off again returns to the layout in use before either.
        auto& usts = QRVUSTGlobalPreferences::sharedUSTGlobalPreferences();
        if (usts.showUsts)
            templates.restorePreviousTemplate();
        // If the target notes template is not in the store, the current template stays selected,
        // and its id is still recorded below.
        const qint64 index = templates.indexOfTemplate(targetNotesTemplateID());
        if (index >= 0)
            templates.selectTemplate(index);
        // The settings keep the id of whichever template is current after the selection.
        if (const auto current = templates.currentTemplate())
            s.curTemplateID = current->id;
        // Stored at once: the next start must not bring them back beside
        // the target notes.
        usts.showUsts = false;
        usts.save();
    }
    // Updated after both branches, so the next call compares against this apply.
    wasAlreadyTargetsOn = s.targetNoteID >= 1;
    // The redraw goes through the main queue with a zero delay, as the variation button's does.
    runOnMainQueue(0, [] { QRVToolsLeadSheet::shared().callRedrawScore(); });
}

void QRVTargetNotesTableViewCell::applyPatternSound()
{
    const int index = patternsSoundSegmented->selectedSegmentIndex();
    // Only the four piano segments map to programs; no selection leaves the sound alone.
    if (index < 0 || index >= 4)
        return;
    const qint64 program = pianoSoundPrograms[index];
    const auto conductor = QRVConductor::shared();
    auto& stored = QRVCondutorGlobalSettings::shared().patternsPreset;
    // Picking the segment already stored does not reload the sound set.
    if (program == stored)
        return;
    // The preset is stored before the load, and is stored even when there is no patterns sampler
    // to load into.
    stored = program;
    // A load that fails leaves the sampler as it was.
    if (conductor->patternsSampler)
        conductor->loadSoundSet(*conductor->patternsSampler, QStringLiteral("pianos"), program);
}

void QRVTargetNotesTableViewCell::volumeChanged()
{
    volumeSlider->updateValueLabel();
    // Only the last argument carries a value, the slider's; the other five are passed as -1.
    QRVConductor::shared()->setPlayAlongVolumes(-1, -1, -1, -1, -1, volumeSlider->floatValue());
}

void QRVTargetNotesTableViewCell::resetVolume()
{
    // snapTo is the stored volume that setupControls set when it fitted the slider's range.
    volumeSlider->setFloatValue(volumeSlider->snapTo);
    volumeSlider->updateValueLabel();
    QRVConductor::shared()->setPlayAlongVolumes(-1, -1, -1, -1, -1, volumeSlider->floatValue());
}
