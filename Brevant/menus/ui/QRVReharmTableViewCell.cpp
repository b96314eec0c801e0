/*
 * Reharmonises the loaded song with a level per technique, and restores the song from its stored
 * file. The constructor builds eight level controls, a shuffle switch and two buttons; each button
 * flashes and then runs its action. reharmonize turns each control's segment into a level through
 * biasArray, saves the lead sheet into the song, runs the engine under the song's time signature
 * and replaces the chords list. backToOriginal reloads the song by its ID and refreshes the lead
 * sheet.
 */
#include "Brevant/menus/ui/QRVReharmTableViewCell.h"

#include "Brevant/analysis/QRVReharmMaster.h"
#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/controls/ui/SegmentedControl.h"
#include "Brevant/menus/QRVToolsLeadSheet.h"
#include "Brevant/menus/ui/QRVMenuSwitch.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/shell/QRVRunOnMainQueue.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Switch.h"

#include <QVBoxLayout>

namespace {

// Shows a pressed button selected for 1.5 seconds.
void flash(plat::Button* button)
{
    button->setSelected(true);
    QPointer<plat::Button> held(button);
    // The QPointer lets the delayed reset skip a button that was destroyed within the 1.5 seconds.
    runOnMainQueue(1.5, [held] {
        if (held)
            held->setSelected(false);
    });
}

} // namespace

QRVReharmTableViewCell::QRVReharmTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , reharmM(&QRVReharmMaster::sharedReharmMaster())
{
    setObjectName(QStringLiteral("QRVReharmTableViewCell"));
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Reharmonize"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 8);
    const QStringList levels{QStringLiteral("Never"), QStringLiteral("Rare"), QStringLiteral("Sometimes"),
                             QStringLiteral("Often"), QStringLiteral("Always")};
    // Adds a light grey caption and a five-segment control over the levels list, starting at the
    // given segment.
    const auto control = [&](const QString& title, int start) {
        auto* label = new QLabel(title, area);
        label->setStyleSheet(QStringLiteral("color: lightgray;"));
        column->addWidget(label);
        auto* segmented = new SegmentedControl(levels, area);
        segmented->setSelectedSegmentIndex(start);
        column->addWidget(segmented);
        return segmented;
    };
    // Starting segments: 2 is Sometimes, 1 is Rare, 0 is Never.
    iiMinorInterpolationSlider = control(QStringLiteral("Related ii chords"), 2);
    secondaryVSlider = control(QStringLiteral("Secondary dominants"), 2);
    secondaryVIIdimSlider = control(QStringLiteral("Secondary diminished sevenths"), 0);
    subVSubstitutionSlider = control(QStringLiteral("Tritone substitutes"), 2);
    modalInterchangeSlider = control(QStringLiteral("Modal interchange"), 1);
    lineClicheesSlider = control(QStringLiteral("Line clichés"), 1);
    bassLineClicheesSlider = control(QStringLiteral("Bass-line clichés"), 0);
    domLineClicheesSlider = control(QStringLiteral("Dominant clichés and sus4 chords"), 1);
    randomizeOrderButton = QRVMenuSwitch::make(QStringLiteral("Shuffle the order of the techniques"), area);
    randomizeOrderButton->setScale(0.75);
    column->addWidget(randomizeOrderButton);
    reharmonizeButton = new plat::Button(area);
    reharmonizeButton->setText(QStringLiteral("Reharmonize"));
    column->addWidget(reharmonizeButton);
    backToOriginalButton = new plat::Button(area);
    backToOriginalButton->setText(QStringLiteral("Back to original"));
    column->addWidget(backToOriginalButton);
    column->addStretch(1);
    connect(reharmonizeButton, &QAbstractButton::clicked, this, [this] {
        flash(reharmonizeButton);
        reharmonize();
    });
    connect(backToOriginalButton, &QAbstractButton::clicked, this, [this] {
        flash(backToOriginalButton);
        backToOriginal();
    });
}

int QRVReharmTableViewCell::level(const SegmentedControl* control) const
{
    // A null control counts as no selection. Example with biasArray {-1, 0, 1, 2, 3}: Sometimes
    // (index 2) gives 1, Never (index 0) gives -1, and index -1 or 5 also gives -1.
    const int index = control ? control->selectedSegmentIndex() : -1;
    if (index < 0 || index >= int(biasArray.size()))
        return -1;
    return biasArray[size_t(index)];
}

void QRVReharmTableViewCell::reharmonize()
{
    // All levels are read before the song is touched, and -1 stands for never.
    const int ii = level(iiMinorInterpolationSlider);
    const int secondaryV = level(secondaryVSlider);
    const int secondaryVIIDim = level(secondaryVIIdimSlider);
    const int subV = level(subVSubstitutionSlider);
    const int modalInterchange = level(modalInterchangeSlider);
    const int lineCliches = level(lineClicheesSlider);
    const int bassLineCliches = level(bassLineClicheesSlider);
    const int domLineCliches = level(domLineClicheesSlider);
    const bool randomize = randomizeOrderButton->isChecked();
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    if (song && song->functionsList) {
        // The lead sheet saves into the song before the engine reads its chords list; each press
        // starts from the current list, so the results stack.
        QRVToolsLeadSheet::shared().callSaveToProgression();
        // The engine reads the song's meter.
        auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
        if (song->progHeader)
            rhythm.changeTimeSignatureTemporarily(song->progHeader->timeSignature);
        song->functionsList =
            reharmM->reharmonize(*song->functionsList, ii, secondaryV, secondaryVIIDim, subV, modalInterchange,
                                 lineCliches, bassLineCliches, domLineCliches, randomize);
        if (song->progHeader)
            rhythm.backToPreviousTimeSignature();
        // Only in memory: switching songs must not drop it unseen.
        QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().progressionIsSaved = false;
    }
    // Runs even when there is no song or no chords list.
    QRVToolsLeadSheet::shared().showChangedSong(song);
    if (song && song->progHeader)
        song->updateMinMapLevel();
}

void QRVReharmTableViewCell::backToOriginal()
{
    auto& songs = QRVProgressions::sharedProgressions();
    const auto song = songs.loadedProgression;
    if (song && song->progHeader && !song->progHeader->progID.isEmpty()) {
        auto stored = std::make_shared<QRVProgression>();
        // If the file cannot be read, the edited song stays loaded.
        if (stored->load(song->progHeader->progID))
            songs.loadedProgression = stored;
    }
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().progressionIsSaved = true;
    // The status master's chords list is pointed at the loaded song's list, which after a reload
    // is the stored one.
    if (songs.loadedProgression)
        QRVStatusMaster::sharedStatusMaster().curFunctionList = songs.loadedProgression->functionsList;
    QRVToolsLeadSheet::shared().callRefreshAfterProgressionChange();
}
