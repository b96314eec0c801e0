/*
 * A menu cell with three segmented controls for the piano, bass and drums sounds. Opening the cell
 * sets each control from the shared conductor settings. A segment change goes through choose,
 * which maps the segment to a program, writes that program into the settings and asks the
 * conductor to load the sound set into the matching sampler.
 */
#include "Brevant/playback/ui/QRVInstrumentsSoundTableViewCell.h"

#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/controls/ui/SegmentedControl.h"
#include "Brevant/instruments/QRVSoundPrograms.h"
#include "Brevant/playback/QRVAudioPlayer.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Platform/audio/SamplerInstrument.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The segment of a program; the first one for a program without a choice.
int segmentOf(const std::map<qint64, qint64>& byProgram, qint64 program)
{
    // A negative index is clamped to segment 0.
    return int(std::max<qint64>(0, QRVSoundPrograms::indexOf(byProgram, program)));
}

} // namespace

QRVInstrumentsSoundTableViewCell::QRVInstrumentsSoundTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , mapSoundPlayer(QRVAudioPlayer::shared())
{
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Sounds"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 8);
    column->addWidget(new QLabel(QStringLiteral("Piano"), area));
    // Each label's position is the index into pianoPrograms() that choose uses, so labels and
    // program list must stay in the same order.
    pianoSoundSegmented = new SegmentedControl({"Grand", "Bright", "Electric", "Honky-tonk"}, area);
    column->addWidget(pianoSoundSegmented);
    column->addWidget(new QLabel(QStringLiteral("Bass"), area));
    bassSoundSegmented = new SegmentedControl({"Acoustic", "Electric"}, area);
    column->addWidget(bassSoundSegmented);
    column->addWidget(new QLabel(QStringLiteral("Drums"), area));
    drumsSoundsSegmented = new SegmentedControl({"Kit", "Brushes"}, area);
    column->addWidget(drumsSoundsSegmented);
    column->addStretch(1);
    // Each handler gets its own control as the sender, which choose reads the selected segment
    // from.
    connect(pianoSoundSegmented, &SegmentedControl::valueChanged, this,
            [this] { changePianoSound(pianoSoundSegmented); });
    connect(bassSoundSegmented, &SegmentedControl::valueChanged, this, [this] { changeBassSound(bassSoundSegmented); });
    connect(drumsSoundsSegmented, &SegmentedControl::valueChanged, this,
            [this] { changeDrumsSound(drumsSoundsSegmented); });
}

const std::vector<qint64>& QRVInstrumentsSoundTableViewCell::pianoPrograms()
{
    return QRVSoundPrograms::pianoSoundPrograms();
}

const std::vector<qint64>& QRVInstrumentsSoundTableViewCell::bassPrograms()
{
    return QRVSoundPrograms::bassSoundPrograms();
}

const std::vector<qint64>& QRVInstrumentsSoundTableViewCell::drumsPrograms()
{
    return QRVSoundPrograms::drumsSoundPrograms();
}

int QRVInstrumentsSoundTableViewCell::pianoSegment(qint64 program)
{
    return segmentOf(QRVSoundPrograms::pianoSoundIndexByProgram(), program);
}

int QRVInstrumentsSoundTableViewCell::bassSegment(qint64 program)
{
    return segmentOf(QRVSoundPrograms::bassSoundIndexByProgram(), program);
}

int QRVInstrumentsSoundTableViewCell::drumsSegment(qint64 program)
{
    return segmentOf(QRVSoundPrograms::drumsSoundIndexByProgram(), program);
}

void QRVInstrumentsSoundTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    // Closing only collapses the cell; the controls are synced with the stored presets only on
    // opening.
    if (!isOpen)
        return;
    const QRVCondutorGlobalSettings& settings = QRVCondutorGlobalSettings::shared();
    // Changing the selection here may emit valueChanged; choose then finds the program equal to
    // the stored one and does nothing.
    pianoSoundSegmented->setSelectedSegmentIndex(pianoSegment(settings.pianoPreset));
    bassSoundSegmented->setSelectedSegmentIndex(bassSegment(settings.bassPreset));
    drumsSoundsSegmented->setSelectedSegmentIndex(drumsSegment(settings.drumsPreset));
}

void QRVInstrumentsSoundTableViewCell::choose(SegmentedControl* sender, const std::vector<qint64>& programs,
                                              qint64& stored, const QString& soundSet, int sampler)
{
    const int segment = sender->selectedSegmentIndex();
    // No selection (-1) or a segment past the program list changes nothing.
    if (segment < 0 || segment >= int(programs.size()))
        return;
    const qint64 program = programs[size_t(segment)];
    // Selecting the stored program again skips reloading the sampler.
    if (program == stored)
        return;
    // The setting takes the new program before the load, so it keeps that program even when the
    // load fails.
    stored = program;
    const auto conductor = QRVConductor::shared();
    // The order of this array gives the sampler argument: 0 piano, 1 bass, 2 drums, as the three
    // change handlers pass it.
    const std::shared_ptr<plat::SamplerInstrument> samplers[] = {conductor->pianoSampler, conductor->bassSampler,
                                                                 conductor->drumsSampler};
    // A load that fails leaves the sampler as it was.
    conductor->loadSoundSet(*samplers[sampler], soundSet, program);
}

void QRVInstrumentsSoundTableViewCell::changePianoSound(SegmentedControl* sender)
{
    // The stored argument is a reference into the shared settings, so choose writes the global
    // piano preset directly.
    choose(sender, pianoPrograms(), QRVCondutorGlobalSettings::shared().pianoPreset, QStringLiteral("pianos"), 0);
}

void QRVInstrumentsSoundTableViewCell::changeBassSound(SegmentedControl* sender)
{
    choose(sender, bassPrograms(), QRVCondutorGlobalSettings::shared().bassPreset, QStringLiteral("basses2"), 1);
}

void QRVInstrumentsSoundTableViewCell::changeDrumsSound(SegmentedControl* sender)
{
    choose(sender, drumsPrograms(), QRVCondutorGlobalSettings::shared().drumsPreset, QStringLiteral("drumssampler"), 2);
}
