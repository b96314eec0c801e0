/*
 * Builds the tools-menu cell for the twelve-key workout: a key-order control, a bar-count control,
 * a drum-hit switch, a convert button and a DONE label. Changing the key order stores the pattern
 * in the shared slash-staff settings. Converting stores both settings, checks that the loaded song
 * is long enough, writes the shown score into the song and rebuilds it with QRVTwelveKeyWorkout.
 * It then has the lead sheet show the result and shows DONE for three seconds.
 */
#include "Brevant/menus/ui/QRV12KeyWorkoutTableViewCell.h"

#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/controls/ui/SegmentedControl.h"
#include "Brevant/menus/QRVToolsLeadSheet.h"
#include "Brevant/menus/QRVTwelveKeyWorkout.h"
#include "Brevant/menus/ui/QRVMenuSwitch.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/shell/QRVRunOnMainQueue.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Switch.h"

#include <QVBoxLayout>

QRV12KeyWorkoutTableViewCell::QRV12KeyWorkoutTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
{
    setObjectName(QStringLiteral("QRV12KeyWorkoutTableViewCell"));
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("12-Key Workout"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 8);
    // Adds a light-grey caption above the next control.
    const auto caption = [area, column](const QString& text) {
        auto* label = new QLabel(text, area);
        label->setStyleSheet(QStringLiteral("color: lightgray;"));
        column->addWidget(label);
    };
    caption(QStringLiteral("Order of the keys"));
    // The segment order matches modulationArray, so segment i selects pattern i.
    modulationSegmentedButton = new SegmentedControl({QStringLiteral("4ths"), QStringLiteral("½↑"),
                                                      QStringLiteral("½↓"), QStringLiteral("M3"), QStringLiteral("m3")},
                                                     area);
    modulationSegmentedButton->setSelectedSegmentIndex(0);
    column->addWidget(modulationSegmentedButton);
    caption(QStringLiteral("Bars in each key"));
    QStringList bars;
    for (int n = 1; n <= 8; ++n)
        bars << QString::number(n);
    barCountSegmented = new SegmentedControl(bars, area);
    // Segment index 3 is the label "4", so a four-bar block is the default; the index is the
    // block's last bar.
    barCountSegmented->setSelectedSegmentIndex(3);
    column->addWidget(barCountSegmented);
    drumsHitsSwitch = QRVMenuSwitch::make(QStringLiteral("Drum hit at each key change"), area);
    drumsHitsSwitch->setScale(0.75);
    // The switch starts from the stored setting, so the choice survives between uses.
    drumsHitsSwitch->setChecked(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().drumHitsOnWorkouts);
    column->addWidget(drumsHitsSwitch);
    convertButton = new plat::Button(area);
    convertButton->setText(QStringLiteral("Convert to 12-key workout"));
    column->addWidget(convertButton);
    convertedLabel = new QLabel(area);
    convertedLabel->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    convertedLabel->hide();
    column->addWidget(convertedLabel);
    column->addStretch(1);
    connect(modulationSegmentedButton, &SegmentedControl::valueChanged, this, [this] { applyPattern(); });
    connect(convertButton, &QAbstractButton::clicked, this, [this] { convertToWorkout(); });
}

qint64 QRV12KeyWorkoutTableViewCell::selectedPattern() const
{
    const int index = modulationSegmentedButton->selectedSegmentIndex();
    // With no segment selected (-1), pattern 0 is used.
    return index >= 0 && index < int(modulationArray.size()) ? modulationArray[size_t(index)] : 0;
}

void QRV12KeyWorkoutTableViewCell::applyPattern()
{
    // A DONE left from an earlier conversion is hidden once the order changes.
    convertedLabel->hide();
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().modulationPattern = selectedPattern();
}

void QRV12KeyWorkoutTableViewCell::convertToWorkout()
{
    auto& settings = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    // Both settings are stored before any check, so they are kept even when no conversion follows.
    settings.drumHitsOnWorkouts = drumsHitsSwitch->isChecked();
    settings.modulationPattern = selectedPattern();
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    if (!song || !song->form)
        return;
    // Example: segment index 3 makes lastPatternBar 3, a block of bars 0 to 3. An index of -1 is
    // clamped to 0.
    const qint64 lastPatternBar = std::max(0, barCountSegmented->selectedSegmentIndex());
    const qint64 barsInSong = qint64(song->form->list.size());
    // Example: a 3-bar song with a 4-bar block shows the alert with 4 and 3, and the song is left
    // untouched.
    if (barsInSong < lastPatternBar + 1) {
        plat::Alert alert(QStringLiteral("Song too short"),
                          QRVTwelveKeyWorkout::tooShortMessage(lastPatternBar + 1, barsInSong));
        alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default);
        plat::AlertPresenter::present(alert, window());
        return;
    }
    // The score on show goes into the song first, so that edits on it count.
    QRVToolsLeadSheet::shared().callSaveToProgression();
    song->workoutwascreated = true;
    // The length check above already matches the build's bar condition; the build's other false
    // cases leave the song unchanged.
    QRVTwelveKeyWorkout::buildTwelveKeyWorkout(*song, lastPatternBar, settings.modulationPattern,
                                               settings.drumHitsOnWorkouts);
    // A song that came with the app gets catID 1.
    if (song->progHeader && song->progHeader->comesWithApp)
        song->progHeader->catID = 1;
    // Not written to the song file: switching songs must not drop it unseen.
    settings.progressionIsSaved = false;
    // Copies the rebuilt chords to the status service and rebuilds the score from the song.
    QRVToolsLeadSheet::shared().showChangedSong(song);
    convertedLabel->setText(QStringLiteral("DONE"));
    convertedLabel->show();
    // The QPointer lets the delayed hide skip a label that was deleted in the meantime.
    QPointer<QLabel> label(convertedLabel);
    runOnMainQueue(3.0, [label] {
        if (label)
            label->hide();
    });
}
