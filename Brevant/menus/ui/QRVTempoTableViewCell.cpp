/*
 * Tempo panel of the menu: a tempo slider whose zones mark the current groove's tempo ranges, a
 * repeat stepper, a metronome toggle and a play/stop button. The slider writes the displayed tempo
 * to the shared rhythm settings and passes the quarter-note tempo to the conductor's sequencer,
 * creating the sequencer when there is none. Opening the cell reloads zones, tempo, metronome
 * state and repeat count from the shared settings, so the controls show the stored values.
 */
#include "Brevant/menus/ui/QRVTempoTableViewCell.h"

#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/controls/ui/QRVOnOffNoBorderButton.h"
#include "Brevant/controls/ui/QRVSliderActions.h"
#include "Brevant/controls/ui/QRVSliderWithZones.h"
#include "Brevant/menus/ui/QRVMenuPlaybackDelegate.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVGroove.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/graphics/SystemColors.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

using plat::SystemColors;

QRVTempoTableViewCell::QRVTempoTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
{
    setObjectName(QStringLiteral("QRVTempoTableViewCell"));
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Tempo"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(16);
    column->addSpacing(24);
    tempoSlider = new QRVSliderWithZones(area);
    // The slider's range comes from minimumTempo and maximumTempo; showTempoFromSettings uses a
    // stored tempo as the snap point only when it lies inside them.
    tempoSlider->setMinimumValue(float(minimumTempo));
    tempoSlider->setMaximumValue(float(maximumTempo));
    tempoSlider->showIntValues = true;
    tempoSlider->titulo->setText(QStringLiteral("Tempo"));
    column->addWidget(tempoSlider);
    auto* repeats = new QHBoxLayout;
    repeats->addWidget(new QLabel(QStringLiteral("Repeats"), area));
    repeatLabel = new QLabel(area);
    repeatLabel->setMinimumWidth(30);
    repeats->addWidget(repeatLabel);
    repeatStepper = new QSpinBox(area);
    // Zero repeats is allowed and turns repetition off, as changeRepeatTimes sets it.
    repeatStepper->setRange(0, maximumRepeats);
    repeats->addWidget(repeatStepper);
    repeats->addStretch(1);
    column->addLayout(repeats);
    auto* buttons = new QHBoxLayout;
    metronomeButton = new QRVOnOffRoundSquareButton(area);
    metronomeButton->setText(QStringLiteral("Metronome"));
    metronomeButton->setMinimumSize(110, 36);
    buttons->addWidget(metronomeButton);
    playButton = new QRVAnnounceButton(area);
    playButton->setText(QStringLiteral("Play / Stop"));
    playButton->setMinimumSize(110, 36);
    playButton->setToolTip(QStringLiteral("Play or stop the song"));
    buttons->addWidget(playButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);

    QRVSliderWithZones* slider = tempoSlider;
    // Moving the slider applies the tempo at once; reset returns to the stored tempo held in
    // snapTo.
    QRVSliderActions{[this] { valueChanged(); }, [this] { resetAction(); },
                     [slider] { QRVSliderActions::touchColour(slider, true); },
                     [slider] { QRVSliderActions::touchColour(slider, false); }}
        .connectTo(slider, this);
    connect(repeatStepper, &QSpinBox::valueChanged, this, [this] { changeRepeatTimes(); });
    connect(metronomeButton, &QAbstractButton::clicked, this, [this] { toggleMetronomeOnOff(); });
    connect(playButton, &QAbstractButton::clicked, this, [this] { playVoicings(); });
    // Both run after the signals are connected; the stepper is filled under a signal blocker, so
    // building the cell writes no repeat count back.
    showTempoFromSettings();
    showMetronomeAndRepeats();
}

void QRVTempoTableViewCell::setSelected(bool selected, bool animated)
{
    // The int display and the title are set again after each selection change.
    QRVExpandableTableViewCell::setSelected(selected, animated);
    tempoSlider->showIntValues = true;
    tempoSlider->titulo->setText(QStringLiteral("Tempo"));
}

void QRVTempoTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    if (!isOpen)
        return;
    // Zones come first, so the slider shows the current groove's ranges before the tempo is placed
    // on it.
    refreshTempoZones();
    showTempoFromSettings();
    showMetronomeAndRepeats();
}

void QRVTempoTableViewCell::refreshTempoZones()
{
    // Each tempo range's upper tempo becomes one zone boundary, in the groove's order; with no
    // current drums groove the slider gets no zones.
    std::vector<int> zones;
    if (const auto groove = QRVGroovesMaster::sharedGroovesMaster().curDrumsGroove())
        for (const auto& range : groove->tempoRanges)
            zones.push_back(int(range.maxTempo));
    tempoSlider->setZones(zones);
}

void QRVTempoTableViewCell::showTempoFromSettings()
{
    // The slider shows the tempo as the user counts it (the displayed tempo),
    // the one it writes back.
    const double t = double(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().displayTempo());
    // A stored tempo outside the slider's range is still set as the value, but it does not become
    // the snap point, which keeps its earlier value.
    if (t >= tempoSlider->minimumValue() && t <= tempoSlider->maximumValue())
        tempoSlider->snapTo = float(t);
    tempoSlider->setFloatValue(float(t));
    tempoSlider->updateValueLabel();
}

void QRVTempoTableViewCell::showMetronomeAndRepeats()
{
    if (QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().metronomeIsOn) {
        metronomeButton->setBackgroundColor(SystemColors::white(1.0));
        metronomeButton->setTitleColor(Qt::black);
        metronomeButton->isOn = true;
    } else {
        metronomeButton->setBackgroundColor(SystemColors::white(0.1));
        metronomeButton->setTitleColor(SystemColors::white(0.4));
        metronomeButton->isOn = false;
    }
    const qint64 repeats = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().repeatCount;
    {
        // Without the blocker, setValue would fire changeRepeatTimes and write the same count back
        // to the settings.
        const QSignalBlocker quiet(repeatStepper);
        repeatStepper->setValue(int(repeats));
    }
    repeatLabel->setText(QString::number(repeats));
}

void QRVTempoTableViewCell::applyTempo()
{
    QRVGlobalRhythmSettings& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    // The slider value is truncated: 120.7 becomes a displayed tempo of 120.
    rhythm.setDisplayTempo(qint64(std::trunc(tempoSlider->floatValue())));
    const auto conductor = QRVConductor::shared();
    if (!conductor->realSequencer)
        conductor->createSequencer();
    // The sequencer takes the tempo in quarter notes, as the rhythm settings convert it from the
    // displayed tempo.
    conductor->realSequencer->setTempo(rhythm.tempoInQuarters());
}

void QRVTempoTableViewCell::valueChanged()
{
    tempoSlider->updateValueLabel();
    applyTempo();
}

void QRVTempoTableViewCell::resetAction()
{
    tempoSlider->setFloatValue(tempoSlider->snapTo);
    tempoSlider->updateValueLabel();
    applyTempo();
}

void QRVTempoTableViewCell::changeRepeatTimes()
{
    QRVSlashStaffViewSettigs& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    sss.repeatCount = repeatStepper->value();
    repeatLabel->setText(QString::number(sss.repeatCount));
    // Any count above zero turns repetition on; 0 turns it off.
    sss.isRepeatOn = sss.repeatCount > 0;
}

void QRVTempoTableViewCell::toggleMetronomeOnOff()
{
    // The button flips its own isOn first, and the setting then copies that state.
    metronomeButton->toggle();
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().metronomeIsOn = metronomeButton->isOn;
}

void QRVTempoTableViewCell::playVoicings()
{
    playButton->announce();
    // The delegate is copied at click time; the dispatched block resolves it through orMainScreen
    // and does nothing when that returns null.
    QRVMenuPlaybackDelegate* given = playbackDelegate;
    plat::Dispatch::mainAsync([given] {
        if (QRVMenuPlaybackDelegate* main = QRVMenuPlaybackDelegate::orMainScreen(given))
            main->togglePlaybackFromMenu();
    });
}
