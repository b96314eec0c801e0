#include "Brevant/shell/SongChordsPlaceholder.h"

#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/playback/QRVPureChordMidi.h"
#include "Brevant/shell/QRVMasterControllerManager.h"
#include "Brevant/shell/QRVMultiStaffAnnouncementDelegate.h"
#include "Brevant/slashstaff/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Brevant/songs/QRVTextProgressionData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Dispatch.h"

#include <QVBoxLayout>

// Hands the play-along master's reports to the screen while it exists.
class PlayAlongRelay : public QRVPlayAlongDelegate {
public:
    explicit PlayAlongRelay(SongChordsPlaceholder* screen)
        : screen(screen)
    {
    }
    void playAlongDidReachEnd() override
    {
        plat::Dispatch::mainAsync([s = screen] {
            if (s)
                s->playAlongDidReachEnd();
        });
    }
    void playAlongDidAdvance() override {}
    void playAlongDidReachIndex(qint64 index) override
    {
        plat::Dispatch::mainAsync([s = screen, index] {
            if (s)
                s->playAlongDidReachIndex(index);
        });
    }
    QPointer<SongChordsPlaceholder> screen;
};

SongChordsPlaceholder::SongChordsPlaceholder(QWidget* parent)
    : plat::Screen(parent)
    , relay(std::make_shared<PlayAlongRelay>(this))
{
    setObjectName(QStringLiteral("SongChordsPlaceholder"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(245, 242, 232));
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 10);
    titleLabel = new QLabel(this);
    titleLabel->setStyleSheet(QStringLiteral("color: #202020; font-size: 20px; font-weight: 700;"));
    auto* note = new QLabel(QStringLiteral("Lead sheet (simplified): bars and chords"), this);
    note->setStyleSheet(QStringLiteral("color: #707070;"));
    chartLabel = new QLabel(this);
    chartLabel->setWordWrap(true);
    chartLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chartLabel->setStyleSheet(QStringLiteral("color: #202020; font-family: monospace; font-size: 14px;"));
    chordsList = new QListWidget(this);
    chordsList->setFlow(QListView::LeftToRight);
    chordsList->setWrapping(true);
    chordsList->setSpacing(4);
    chordsList->setStyleSheet(QStringLiteral("QListWidget { background: transparent; border: none; color: #202020; "
                                             "font-size: 15px; } QListWidget::item:selected { background: #f0c040; "
                                             "color: black; }"));
    column->addWidget(titleLabel);
    column->addWidget(note);
    column->addWidget(chartLabel);
    column->addWidget(chordsList, 1);
}

SongChordsPlaceholder::~SongChordsPlaceholder() = default;

void SongChordsPlaceholder::viewWillAppear(bool)
{
    QRVMasterControllerManager::sharedManager().setControllerOpen(6, true);
    QRVPlayAlongMaster::shared()->delegate = relay;
    loadCurrentSong();
}

void SongChordsPlaceholder::loadCurrentSong()
{
    const QString id = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curProgressionCatID;
    QRVProgressions& songs = QRVProgressions::sharedProgressions();
    if (!songs.loadedProgression || !songs.loadedProgression->progHeader ||
        songs.loadedProgression->progHeader->progID != id) {
        auto song = std::make_shared<QRVProgression>();
        if (!id.isEmpty() && song->load(id))
            songs.loadedProgression = song;
    }
    chordsList->clear();
    rowBars.clear();
    bars = 0;
    const auto song = songs.loadedProgression;
    if (!song || !song->progHeader) {
        titleLabel->setText(QStringLiteral("No song"));
        chartLabel->clear();
        return;
    }
    titleLabel->setText(song->progHeader->songName);
    // The chord symbols in the map's key.
    if (song->functionsList) {
        const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
        const int root = gms->gMMs->rootMod12();
        const int accidental = gms->gMMs->rootAccID();
        for (const auto& chord : song->functionsList->list)
            if (chord)
                chord->refreshDerivedValues(root, accidental, false, true, true, false, false);
    }
    chartLabel->setText(song->textProgressionData().texto);
    QRVStatusMaster::sharedStatusMaster().curFunctionList = song->functionsList;
    if (!song->functionsList)
        return;
    // Bars from the chords' lengths in the song's meter.
    QRVGlobalRhythmSettings& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    rhythm.changeTimeSignatureTemporarily(song->progHeader->timeSignature);
    const qint64 barTicks = std::max<qint64>(1, rhythm.barInTicks());
    rhythm.backToPreviousTimeSignature();
    qint64 ticks = 0;
    for (const auto& chord : song->functionsList->list) {
        if (!chord)
            continue;
        const int bar = int(ticks / barTicks);
        rowBars.push_back(bar);
        chordsList->addItem(QStringLiteral("%1: %2").arg(bar + 1).arg(chord->displayChordSymbol()));
        ticks += std::max<qint64>(0, chord->durationInTicks);
    }
    bars = int((ticks + barTicks - 1) / barTicks);
    updateLoopHighlight();
}

int SongChordsPlaceholder::barCount() const
{
    return bars;
}

void SongChordsPlaceholder::updateLoopHighlight()
{
    const QRVSlashStaffViewSettigs& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    for (int row = 0; row < chordsList->count(); ++row) {
        const int bar = rowBars[size_t(row)];
        const bool inLoop = sss.realIsLoopOn && bar >= sss.loopStartingBar &&
                            bar < sss.loopStartingBar + sss.loopBarLength;
        chordsList->item(row)->setBackground(inLoop ? QColor(190, 220, 250) : QColor(Qt::transparent));
    }
}

void SongChordsPlaceholder::clearScore()
{
    chordsList->clear();
    rowBars.clear();
    chartLabel->clear();
    bars = 0;
}

bool SongChordsPlaceholder::buildSequence(int firstRow, int lastRow)
{
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    if (!song || !song->functionsList)
        return false;
    const auto& chords = song->functionsList->list;
    lastRow = std::min(lastRow, int(chords.size()) - 1);
    if (firstRow < 0 || firstRow > lastRow)
        return false;
    QRVGlobalRhythmSettings& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    const qint64 beatTicks = std::max<qint64>(1, rhythm.sixteenthsToTicks(rhythm.beatToSixteenths(1.0)));
    const auto master = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
    const QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    master->resetAccumulatedHighNotes();
    QRVPureChordMidiList list;
    lastIndexes.clear();
    qint64 start = 0;
    QString previous;
    for (int row = firstRow; row <= lastRow; ++row) {
        const auto& chord = chords[size_t(row)];
        if (!chord)
            continue;
        const qint64 beats = std::max<qint64>(1, chord->durationInTicks / beatTicks);
        const qint64 root = 48 + ((chord->rootNoteValue(false, false) % 12) + 12) % 12;
        const qint64 bass = 36 + chord->bassMidiMod12();
        const QRVEnhanceVoicingInfo voicing =
            previous.isEmpty()
                ? master->pickVoicing(root, bass, chord->realPair.catMID, chord->inversionID, chord->scaleName,
                                      chord->chordSymbol, status.transposedVoicingsMaxMidi(),
                                      status.transposedVoicingsMinMidi(), true)
                : master->pickVoicingNear(root, bass, chord->realPair.catMID, chord->inversionID, previous,
                                          chord->scaleName, chord->chordSymbol, status.transposedVoicingsMaxMidi(),
                                          status.transposedVoicingsMinMidi(), true);
        previous = voicing.midiString();
        auto event = std::make_shared<QRVPureChordMidi>(previous, beats * beatTicks, row);
        event->startInTicks = start;
        list.list.push_back(event);
        start += beats * beatTicks;
        for (qint64 b = 0; b < beats; ++b)
            lastIndexes.push_back(row);
    }
    if (list.list.empty())
        return false;
    QRVConductor::shared()->loadChordTracks(QRVConductor::piano, list, lastIndexes, rhythm.timeSignatureInt(), 1);
    return true;
}

void SongChordsPlaceholder::startPlayAlong(bool)
{
    loopOffset = 0;
    if (!buildSequence(0, chordsList->count() - 1))
        return;
    const auto pam = QRVPlayAlongMaster::shared();
    pam->delegate = relay;
    pam->play(false);
}

void SongChordsPlaceholder::startLoopPlayAlong(int fromBar, int toBar)
{
    int first = -1;
    int last = -1;
    for (int row = 0; row < int(rowBars.size()); ++row) {
        if (rowBars[size_t(row)] >= fromBar && rowBars[size_t(row)] <= toBar) {
            if (first < 0)
                first = row;
            last = row;
        }
    }
    if (first < 0 || !buildSequence(first, last))
        return;
    const auto pam = QRVPlayAlongMaster::shared();
    pam->delegate = relay;
    pam->play(true);
}

void SongChordsPlaceholder::stopPlayAlong()
{
    if (const auto conductor = QRVConductor::sharedIfCreated())
        conductor->stop();
    chordsList->clearSelection();
    updateLoopHighlight();
}

void SongChordsPlaceholder::playAlongDidReachIndex(qint64 index)
{
    highlight(index);
}

void SongChordsPlaceholder::highlight(qint64 index)
{
    if (index < 0 || index >= chordsList->count())
        return;
    chordsList->setCurrentRow(int(index));
}

int SongChordsPlaceholder::highlightedRow() const
{
    const auto selected = chordsList->selectedItems();
    return selected.isEmpty() ? -1 : chordsList->row(selected.first());
}

void SongChordsPlaceholder::playAlongDidReachEnd()
{
    if (QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().realIsLoopOn)
        return; // the engine loops by itself
    if (announcementDelegate)
        announcementDelegate->stopPlaybackOnMainQueue();
}
