/*
 * Shows the loaded song as a title, its text chart and one list row per chord labelled with its
 * bar, and starts or stops play-along through the shared sequence builder and engine.
 * loadCurrentSong fills rowBars and rowNoteIndexes in step with the list rows, and
 * updateLoopHighlight and highlight read them by row, so all three must stay the same length.
 * buildSequence remembers the last request in lastBuild and rebuilds only when the request or the
 * settings' flags change. The play-along master's reports reach the screen through a relay that
 * moves them to the main thread.
 */
#include "Brevant/shell/SongChordsPlaceholder.h"

#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/playback/QRVProgressionChordMidiPlayer.h"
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
    // The screen is held by QPointer, so a report queued after the screen is destroyed finds it
    // null and is dropped.
    explicit PlayAlongRelay(SongChordsPlaceholder* screen)
        : screen(screen)
    {
    }
    void playAlongDidReachEnd() override
    {
        // Reports come from the master's thread and widgets must be used on the main thread, so
        // the call is posted there; the pointer is checked when the call runs, not when it is
        // posted.
        plat::Dispatch::mainAsync([s = screen] {
            if (s)
                s->playAlongDidReachEnd();
        });
    }
    void playAlongDidAdvance() override { }
    void playAlongDidReachIndex(qint64 index) override
    {
        plat::Dispatch::mainAsync([s = screen, index] {
            if (s)
                s->playAlongDidReachIndex(index);
        });
    }
    QPointer<SongChordsPlaceholder> screen;
};

// The relay only stores this pointer, so making it before the body runs is harmless.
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
    // The chords wrap into rows at any width (a narrow panel beside an open
    // menu included) instead of running behind a horizontal scroll bar.
    chordsList->setResizeMode(QListView::Adjust);
    chordsList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chordsList->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    chordsList->setSpacing(4);
    chordsList->setStyleSheet(QStringLiteral("QListWidget { background: transparent; border: none; color: #202020; "
                                             "font-size: 15px; } QListWidget::item:selected { background: #f0c040; "
                                             "color: black; }"));
    column->addWidget(titleLabel);
    column->addWidget(note);
    column->addWidget(chartLabel);
    // Stretch factor 1 gives the chords list all the spare height.
    column->addWidget(chordsList, 1);
}

SongChordsPlaceholder::~SongChordsPlaceholder() = default;

void SongChordsPlaceholder::viewWillAppear(bool)
{
    QRVMasterControllerManager::sharedManager().setControllerOpen(6, true);
    // The delegate is set on each appearance, so reports come here again even if another screen
    // took the delegate meanwhile.
    QRVPlayAlongMaster::shared()->delegate = relay;
    loadCurrentSong();
}

void SongChordsPlaceholder::loadCurrentSong()
{
    const QString id = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curProgressionCatID;
    QRVProgressions& songs = QRVProgressions::sharedProgressions();
    // The shared song is reloaded only when none is loaded, it has no header, or its id differs;
    // an empty id or a failed load keeps the song that was loaded before.
    if (!songs.loadedProgression || !songs.loadedProgression->progHeader ||
        songs.loadedProgression->progHeader->progID != id) {
        auto song = std::make_shared<QRVProgression>();
        if (!id.isEmpty() && song->load(id))
            songs.loadedProgression = song;
    }
    // All list state is reset before any early return, so a missing song leaves an empty list with
    // matching vectors, and the next play must rebuild.
    chordsList->clear();
    rowBars.clear();
    rowNoteIndexes.clear();
    lastBuild.reset();
    bars = 0;
    const auto song = songs.loadedProgression;
    if (!song || !song->progHeader) {
        titleLabel->setText(QStringLiteral("No song"));
        chartLabel->clear();
        return;
    }
    titleLabel->setText(song->progHeader->songName);
    // The chord symbols in the map's key, named as the map names them.
    {
        const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
        song->refreshChordTexts(gms->gMMs->rootMod12(), gms->gMMs->rootAccID());
    }
    chartLabel->setText(song->textProgressionData().texto);
    // The status master gets the function list even when it is null, so it never keeps the
    // previous song's list.
    QRVStatusMaster::sharedStatusMaster().curFunctionList = song->functionsList;
    if (!song->functionsList)
        return;
    // Bars from the chords' lengths in the song's meter.
    QRVGlobalRhythmSettings& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    // The bar length depends on the song's meter, so the global time signature is switched only
    // for this read and restored right after; barTicks is at least 1, which keeps the divisions
    // below from dividing by zero.
    rhythm.changeTimeSignatureTemporarily(song->progHeader->timeSignature);
    const qint64 barTicks = std::max<qint64>(1, rhythm.barInTicks());
    rhythm.backToPreviousTimeSignature();
    qint64 ticks = 0;
    for (const auto& chord : song->functionsList->list) {
        // A null chord gets no row and adds no ticks, so the vectors stay in step with the list.
        if (!chord)
            continue;
        // The zero-based bar is the chord's start tick divided by the bar length; with 1920 ticks
        // per bar, chords of 960, 960 and 1920 ticks start at 0, 960 and 1920, which gives bars 0,
        // 0 and 1, shown as 1, 1 and 2.
        const int bar = int(ticks / barTicks);
        rowBars.push_back(bar);
        rowNoteIndexes.push_back(chord->noteIndexFromProgressionXML);
        chordsList->addItem(QStringLiteral("%1: %2").arg(bar + 1).arg(chord->displayChordSymbol()));
        // A negative duration counts as 0, so it cannot pull later chords back into earlier bars.
        ticks += std::max<qint64>(0, chord->durationInTicks);
    }
    // Rounds up, so a partly filled last bar counts: 4800 ticks at 1920 per bar gives (4800 +
    // 1919) / 1920 = 3 bars.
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
        // The loop covers loopStartingBar up to but not including loopStartingBar + loopBarLength,
        // compared with the zero-based bars in rowBars; a start of 2 and a length of 4 marks bars
        // 2 to 5.
        const bool inLoop =
            sss.realIsLoopOn && bar >= sss.loopStartingBar && bar < sss.loopStartingBar + sss.loopBarLength;
        // Rows outside the loop are set back to transparent, so a loop that was turned off or
        // moved leaves no stale colour.
        chordsList->item(row)->setBackground(inLoop ? QColor(190, 220, 250) : QColor(Qt::transparent));
    }
}

// Clears the same state as loadCurrentSong but keeps the title; the reset lastBuild forces the
// next play to rebuild.
void SongChordsPlaceholder::clearScore()
{
    chordsList->clear();
    rowBars.clear();
    rowNoteIndexes.clear();
    lastBuild.reset();
    chartLabel->clear();
    bars = 0;
}

bool SongChordsPlaceholder::buildSequence(bool voicingPlayer, int fromBar, int toBar)
{
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    if (!song || !song->form || !song->functionsList || !song->progHeader)
        return false;
    QRVSlashStaffViewSettigs& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    const bool barRange = fromBar >= 0;
    const Build wanted{voicingPlayer, fromBar, toBar};
    // The same build means the same mode and the same from and to bars.
    const bool sameBuild = lastBuild && *lastBuild == wanted;
    // A failed order returns before the flags are cleared, so the next attempt computes it again.
    if (sss.needsToRecalcFormBeforePlaying || !sameBuild) {
        const qint64 meter = song->progHeader->timeSignature;
        const bool ordered = barRange
            ? song->form->computeLoopPlayedOrder(fromBar, toBar, *song->functionsList, sss.repeatCount, meter)
            : song->form->computePlayedOrder(true, meter, *song->functionsList, sss.repeatCount);
        if (!ordered)
            return false;
    }
    // lastBuild is recorded only after a successful build, so a failed build is retried on the
    // next play.
    if (sss.needsToRecalcFormBeforePlaying || sss.needsToRecreateMidiGrooves || !sameBuild) {
        auto& builder = QRVProgressionChordMidiPlayer::shared();
        const bool built = voicingPlayer ? builder.prepareChordSequence(*song)
                                         : builder.preparePlayAlongSequence(*song, sss.targetNoteID > 0, barRange);
        if (!built)
            return false;
        lastBuild = wanted;
    }
    // The flags are cleared only after both steps succeeded, or when neither was needed.
    sss.needsToRecalcFormBeforePlaying = false;
    sss.needsToRecreateMidiGrooves = false;
    return true;
}

void SongChordsPlaceholder::play(bool voicingPlayer, int fromBar, int toBar)
{
    if (!buildSequence(voicingPlayer, fromBar, toBar))
        return;
    QRVPlayAlongMaster::shared()->delegate = relay;
    QRVProgressionChordMidiPlayer::shared().togglePlayAlong(
        QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().realIsLoopOn);
}

void SongChordsPlaceholder::startPlayAlong(bool voicingPlayer)
{
    play(voicingPlayer, -1, -1);
}

void SongChordsPlaceholder::startLoopPlayAlong(int fromBar, int toBar)
{
    // An invalid range is ignored without a message; fromBar equal to toBar is accepted. Loops
    // always use the play-along sequence, never the voicing player.
    if (fromBar < 0 || toBar < fromBar)
        return;
    play(false, fromBar, toBar);
}

void SongChordsPlaceholder::stopPlayAlong()
{
    // An existing conductor is stopped; none is created just to be stopped.
    if (const auto conductor = QRVConductor::sharedIfCreated())
        conductor->stop();
    // The selection marks the sounding chord, so clearing it removes that highlight before the
    // loop colours are drawn again.
    chordsList->clearSelection();
    updateLoopHighlight();
}

void SongChordsPlaceholder::playAlongDidReachIndex(qint64 index)
{
    highlight(index);
}

void SongChordsPlaceholder::highlight(qint64 index)
{
    // The index events carry the chord's note index in the song.
    const auto row = std::find(rowNoteIndexes.begin(), rowNoteIndexes.end(), index);
    if (row == rowNoteIndexes.end())
        return;
    chordsList->setCurrentRow(int(row - rowNoteIndexes.begin()));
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
    // When the song does not loop, stopping is left to the announcement delegate; with no delegate
    // set, nothing happens.
    if (announcementDelegate)
        announcementDelegate->stopPlaybackOnMainQueue();
}
