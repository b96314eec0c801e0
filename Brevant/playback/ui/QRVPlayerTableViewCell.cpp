/*
 * Builds the voicings player menu cell. It shows the header and name of the current player, its
 * instrument image and description, top and low range sliders in MIDI note numbers, and switches
 * for play options. updateUI copies the shared status master, the progression chord player and the
 * pair voicings master into these controls with the switches' signals blocked; it runs at
 * construction and whenever the cell opens. Each switch writes its option back to the shared
 * object it came from. The range sliders write the untransposed bounds in the status master, and
 * the Players button asks the delegate to show the catalogue.
 */
#include "Brevant/playback/ui/QRVPlayerTableViewCell.h"

#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/controls/ui/QRVSliderActions.h"
#include "Brevant/map/QRVMapChangesDelegate.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/QRVProgressionChordMidiPlayer.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Platform/ui/Button.h"

#include <QGridLayout>
#include <QVBoxLayout>

QRVPlayerTableViewCell::QRVPlayerTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
{
    // The sliders must exist before their titles and note-name display are set below.
    buildView();
    rangeSlider->titulo->setText(QStringLiteral("Top Range (60 = Middle C)"));
    rangeSlider->showIntValues = true;
    rangeSlider->setShowNoteNames(true);
    minRangeSlider->titulo->setText(QStringLiteral("Low range (40 = open E)"));
    minRangeSlider->showIntValues = true;
    minRangeSlider->setShowNoteNames(true);
    updateUI();
}

void QRVPlayerTableViewCell::buildView()
{
    // The header label is kept so updateUI can rename it with the current player.
    playerTitle = QRVMenuCellParts::addHeaderTitle(this, QString());
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(10);

    auto* top = new QGridLayout;
    imagenInstrument = new QLabel(area);
    imagenInstrument->setFixedSize(40, 40);
    playerNameLabel = new QLabel(area);
    playerNameLabel->setStyleSheet(QStringLiteral("color: white; font-size: 16px; font-weight: 600;"));
    auto* listButton = new plat::Button(area);
    listButton->setText(QStringLiteral("Players..."));
    top->addWidget(imagenInstrument, 0, 0);
    top->addWidget(playerNameLabel, 0, 1);
    top->addWidget(listButton, 0, 2);
    column->addLayout(top);
    playerDescripcionLabel = new QLabel(area);
    playerDescripcionLabel->setWordWrap(true);
    column->addWidget(playerDescripcionLabel);

    // The top and low range sliders (the top one carries tag 1).
    column->addSpacing(18);
    rangeSlider = new QRVSlider(area);
    // The top bound runs from 40 to 90 and the low bound from 24 to 72, so the two ranges overlap
    // between 40 and 72.
    rangeSlider->setMinimumValue(40);
    rangeSlider->setMaximumValue(90);
    // changeRangeAction reads tag 1 as the top bound and any other tag (0 here) as the low bound.
    rangeSlider->setProperty("tag", 1);
    column->addWidget(rangeSlider);
    column->addSpacing(24);
    minRangeSlider = new QRVSlider(area);
    minRangeSlider->setMinimumValue(24);
    minRangeSlider->setMaximumValue(72);
    minRangeSlider->setProperty("tag", 0);
    column->addWidget(minRangeSlider);
    column->addSpacing(8);

    forcePlayersLabel = new QLabel(area);
    column->addWidget(forcePlayersLabel);
    addMissingSwitch = new QCheckBox(QStringLiteral("Add missing chords"), area);
    addMissingSwitch->setStyleSheet(QStringLiteral("color: #aaaaaa;"));
    column->addWidget(addMissingSwitch);
    sameVoicingsPrioritySwitch = new QCheckBox(QStringLiteral("Prefer the same voicings"), area);
    bassChromaticSwitch = new QCheckBox(QStringLiteral("Bass chromatic approaches"), area);
    pianoChromaticSwitch = new QCheckBox(QStringLiteral("Piano chromatic approaches"), area);
    for (QCheckBox* box :
         {sameVoicingsPrioritySwitch.data(), bassChromaticSwitch.data(), pianoChromaticSwitch.data()}) {
        box->setStyleSheet(QStringLiteral("color: #aaaaaa;"));
        column->addWidget(box);
    }
    column->addStretch(1);

    connect(sameVoicingsPrioritySwitch, &QCheckBox::toggled, this,
            [this] { prioritizeSameVoicingAction(sameVoicingsPrioritySwitch); });
    connect(addMissingSwitch, &QCheckBox::toggled, this, [this] { addMissingChordsAction(addMissingSwitch); });
    connect(bassChromaticSwitch, &QCheckBox::toggled, this, [this] { toogleBassChromatic(bassChromaticSwitch); });
    connect(pianoChromaticSwitch, &QCheckBox::toggled, this, [this] { togglePianoChromatic(pianoChromaticSwitch); });
    connect(listButton, &QAbstractButton::clicked, this, [this, listButton] { loadPlayersListAction(listButton); });
    // Both sliders get the same four callbacks; the tag set above tells them apart.
    for (QRVSlider* slider : {rangeSlider.data(), minRangeSlider.data()})
        QRVSliderActions{[this, slider] { changeRangeAction(slider); }, [this, slider] { resetAction(slider); },
                         [this, slider] { touchDownAction(slider); }, [this, slider] { touchUpInsideAction(slider); }}
            .connectTo(slider, this);
}

void QRVPlayerTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    if (isOpen)
        updateUI();
}

void QRVPlayerTableViewCell::showRange(QRVSlider* slider, qint64 value)
{
    const float v = float(value);
    // snapTo, the reset target, moves only to a bound inside the slider's range. A transposed top
    // of 95 leaves snapTo as it was, while the slider is still given 95.
    if (v >= slider->minimumValue() && v <= slider->maximumValue())
        slider->snapTo = v;
    slider->setFloatValue(v);
    slider->updateValueLabel();
}

void QRVPlayerTableViewCell::updateUI()
{
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    showRange(rangeSlider, status.transposedVoicingsMaxMidi());
    showRange(minRangeSlider, status.transposedVoicingsMinMidi());

    const auto master = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
    // With no current player the name is empty, and the header reads just "Voicings Player: ".
    const QString name = master->curPlayer ? master->curPlayer->name : QString();
    playerNameLabel->setText(name);
    playerTitle->setText(QStringLiteral("Voicings Player: ") + name);
    playerDescripcionLabel->setText(master->curPlayer ? master->curPlayer->descripcion : QString());
    const bool guitar = master->curPlayer && master->curPlayer->isGuitar;
    // The instrument image chosen for the player is kept in instrumentImage.
    instrumentImage = QRVMenuCellParts::showInstrument(*imagenInstrument, guitar, 36);
    forcePlayersLabel->setText(QStringLiteral("Force ") + name + QStringLiteral(" to play all chords"));
    {
        // This blocker ends with its braces, and the three below last until updateUI returns; each
        // covers its setChecked call, so no action writes the values back.
        const QSignalBlocker quiet(addMissingSwitch);
        addMissingSwitch->setChecked(QRVProgressionChordMidiPlayer::shared().addMissingNotes);
    }

    const QSignalBlocker a(sameVoicingsPrioritySwitch);
    const QSignalBlocker b(bassChromaticSwitch);
    const QSignalBlocker c(pianoChromaticSwitch);
    sameVoicingsPrioritySwitch->setChecked(status.prioritizeSameVoicing);
    bassChromaticSwitch->setChecked(status.bassUsesChromaticeApproaches);
    pianoChromaticSwitch->setChecked(status.playerUsesChromaticeApproaches);
}

void QRVPlayerTableViewCell::prioritizeSameVoicingAction(QCheckBox*)
{
    // The member switch is read rather than the sender; both are the same box.
    QRVStatusMaster::sharedStatusMaster().prioritizeSameVoicing = sameVoicingsPrioritySwitch->isChecked();
}

void QRVPlayerTableViewCell::addMissingChordsAction(QCheckBox* sender)
{
    QRVProgressionChordMidiPlayer::shared().addMissingNotes = sender->isChecked();
}

void QRVPlayerTableViewCell::toogleBassChromatic(QCheckBox*)
{
    QRVStatusMaster::sharedStatusMaster().bassUsesChromaticeApproaches = bassChromaticSwitch->isChecked();
}

void QRVPlayerTableViewCell::togglePianoChromatic(QCheckBox*)
{
    QRVStatusMaster::sharedStatusMaster().playerUsesChromaticeApproaches = pianoChromaticSwitch->isChecked();
}

void QRVPlayerTableViewCell::loadPlayersListAction(QWidget*)
{
    // Without a delegate the button does nothing.
    if (delegate)
        delegate->showVoicingPlayersCatalog();
}

void QRVPlayerTableViewCell::changeRangeAction(QRVSlider* sender)
{
    sender->updateValueLabel();
    // The slider shows the bound after the playback transposition; the
    // status master keeps it before, so the transposition is added back.
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    // The float is cut toward zero to a whole MIDI note.
    const qint64 shown = qint64(sender->floatValue());
    // The gap between the stored and the transposed bound is the transposition, and it is kept.
    // Example: with a stored top of 72 shown as 74, the offset is -2, so moving the slider to 80
    // stores 78.
    if (sender->property("tag").toInt() == 1)
        status.nonTransposedVoicingsMaxMidi =
            shown + (status.nonTransposedVoicingsMaxMidi - status.transposedVoicingsMaxMidi());
    else
        status.nonTransposedVoicingsMinMidi =
            shown + (status.nonTransposedVoicingsMinMidi - status.transposedVoicingsMinMidi());
}

void QRVPlayerTableViewCell::resetAction(QRVSlider* sender)
{
    // A reset goes to snapTo, the bound shown by the last updateUI when that bound was in range,
    // and stores it again through changeRangeAction.
    sender->setFloatValue(sender->snapTo);
    sender->updateValueLabel();
    changeRangeAction(sender);
}

void QRVPlayerTableViewCell::touchDownAction(QRVSlider* sender)
{
    QRVSliderActions::touchColour(sender, true);
}

void QRVPlayerTableViewCell::touchUpInsideAction(QRVSlider* sender)
{
    QRVSliderActions::touchColour(sender, false);
}

void QRVPlayerTableViewCell::touchUpOutsideAction(QRVSlider* sender)
{
    QRVSliderActions::touchColour(sender, false);
}
