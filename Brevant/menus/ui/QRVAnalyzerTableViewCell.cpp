/*
 * Builds the tools-menu cell that starts, edits or scans a song's chord chart through three
 * captioned buttons. While open, the cell is the song editor's panel delegate, and it clears that
 * role on closing or destruction. Steps that depend on other screens are posted to the main queue
 * and reach the main screen through QRVMainScreenAccess: presenting new-song options, renaming a
 * copied song, scanning and opening the chart input. The delayed steps that use the cell hold a
 * QPointer and stop if it is gone.
 */
#include "Brevant/menus/ui/QRVAnalyzerTableViewCell.h"

#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/controls/ui/QRVLeadSheetAccess.h"
#include "Brevant/controls/ui/QRVLeadSheetViewAccess.h"
#include "Brevant/controls/ui/QRVMainScreenAccess.h"
#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/controls/ui/QRVSongEditorHooks.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVMusicXMLDetector.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionDataDelegate.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/ui/Screen.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Short accessors for shared services used throughout the cell.
QRVSlashStaffViewSettigs& settings()
{
    return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
}

// The main screen, when the program made one (never created here).
plat::Screen* mainScreen()
{
    const QRVControllerManagerAccess* manager = QRVControllerManagerAccess::sharedIfCreated();
    // Null when no manager exists or it has not made the master screen.
    return manager ? manager->createdMasterVC() : nullptr;
}

const QRVSongEditorHooks& editor()
{
    return QRVSongEditorHooks::shared();
}

QRVProgressions& progressions()
{
    return QRVProgressions::sharedProgressions();
}

} // namespace

QRVAnalyzerTableViewCell::QRVAnalyzerTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
{
    setObjectName(QStringLiteral("QRVAnalyzerTableViewCell"));
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Chord chart"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 8);
    // The explanation is used twice, as the button's tooltip and as a wrapped grey caption under
    // it. The button is returned so it can be stored in its member.
    const auto add = [area, column](const QString& name, const QString& text, const QString& explanation) {
        auto* button = new QRVAnnounceButton(area);
        button->setObjectName(name);
        button->setText(text);
        button->setToolTip(explanation);
        column->addWidget(button);
        auto* label = new QLabel(explanation, area);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: lightgray;"));
        column->addWidget(label);
        return button;
    };
    newSongButton = add(QStringLiteral("newSongButton"), QStringLiteral("New song"),
                        QStringLiteral("Start an empty song and type its chord chart."));
    editCurrentSongButton = add(QStringLiteral("editCurrentSongButton"), QStringLiteral("Edit current song"),
                                QStringLiteral("Edit the open song's chord chart (a song that came with the program "
                                               "is copied first)."));
    scanSongButton = add(QStringLiteral("scanSongButton"), QStringLiteral("Scan song"),
                         QStringLiteral("Read a printed chord chart or lead sheet from an image or the camera."));
    column->addStretch(1);
    connect(newSongButton, &QAbstractButton::clicked, this, [this] { newSong(); });
    connect(editCurrentSongButton, &QAbstractButton::clicked, this, [this] { editCurrentSong(); });
    connect(scanSongButton, &QAbstractButton::clicked, this, [this] { scanSong(); });
    // Sets the first enabled state from the song loaded at construction; setOpen refreshes it
    // later.
    refreshEnabled();
}

QRVAnalyzerTableViewCell::~QRVAnalyzerTableViewCell()
{
    // The delegate is cleared only while it is still this cell, so another panel's registration
    // survives.
    if (editor().callEditorPanelDelegate() == this)
        editor().callSetEditorPanelDelegate(nullptr);
}

void QRVAnalyzerTableViewCell::refreshEnabled()
{
    // Without a current song there is nothing to edit.
    editCurrentSongButton->setEnabled(progressions().loadedProgression != nullptr);
}

void QRVAnalyzerTableViewCell::setOpen(bool open)
{
    // The base call runs first so that isOpen holds the new state.
    QRVExpandableTableViewCell::setOpen(open);
    if (isOpen) {
        // On opening the cell registers and re-checks the song, which may have changed while it
        // was closed.
        editor().callSetEditorPanelDelegate(this);
        refreshEnabled();
    } else if (editor().callEditorPanelDelegate() == this) {
        editor().callSetEditorPanelDelegate(nullptr);
    }
}

void QRVAnalyzerTableViewCell::progressionChanged()
{
    // Answers a progression change by opening the chart input on a later main-queue turn.
    openInputScreenLater();
}

void QRVAnalyzerTableViewCell::newSong()
{
    // The new song starts only through the callback handed to the save prompt.
    editor().callAskToSaveThen(this, [this] { startNewSong(); });
}

void QRVAnalyzerTableViewCell::startNewSong()
{
    editor().callBeginNewProgression();
    QPointer<QRVAnalyzerTableViewCell> self(this);
    // The options appear one main-queue turn after the new progression begins; the QPointer drops
    // the step if the cell was deleted.
    plat::Dispatch::mainAsync([self] {
        if (self)
            self->presentNewSongOptions();
    });
}

void QRVAnalyzerTableViewCell::presentNewSongOptions()
{
    // Presents from the main screen, which is null when none was made.
    presentNewProgressionOptions(mainScreen());
}

void QRVAnalyzerTableViewCell::presentNewProgressionOptions(plat::Screen* from)
{
    editor().callPresentNewProgressionOptions(from, this);
}

void QRVAnalyzerTableViewCell::editCurrentSong()
{
    const auto song = progressions().loadedProgression;
    if (!song || !song->progHeader)
        return;
    // Only outside edit mode is a song that came with the app copied first; the copy's returned ID
    // becomes curProgressionCatID.
    if (!settings().editModeIsOn && song->progHeader->comesWithApp) {
        settings().curProgressionCatID = progressions().duplicateLoadedProgression();
        // The rename runs on a later main-queue turn, after the edit-mode call below has run.
        renameCopyLater();
    }
    editor().callEnterEditModeOnCurrentSong();
    openInputScreenLater();
}

void QRVAnalyzerTableViewCell::renameCopyLater()
{
    QPointer<QRVAnalyzerTableViewCell> self(this);
    plat::Dispatch::mainAsync([self] {
        if (self)
            self->renameCopy();
    });
}

void QRVAnalyzerTableViewCell::renameCopy()
{
    QRVLeadSheetAccess* sheet = QRVLeadSheetAccess::current();
    // The delegate member is kept for the rename and is null when no lead sheet exists.
    delegate = sheet ? sheet->progressionDataDelegate() : nullptr;
    // The title and composer as the sheet shows them (without the unsaved mark).
    const QRVLeadSheetViewAccess* shown = sheet ? sheet->leadSheetView() : nullptr;
    const auto song = progressions().loadedProgression;
    // Any missing piece cancels the rename without a message.
    if (!delegate || !shown || !song || !song->progHeader)
        return;
    const QRVProgressionHeader& h = *song->progHeader;
    // Example: a shown title "Song" becomes "Song (A)". The composer and the header's style,
    // tempo, category, notes and tags are passed on as they are, with the time signature read from
    // the shared rhythm settings.
    delegate->updateProgressionData(shown->titleString() + QStringLiteral(" (A)"), shown->composerString(), nullptr,
                                    int(h.styleID),
                                    int(h.tempo),
                                    int(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().timeSignatureInt()),
                                    int(h.catID), false, h.notas, h.tags);
}

void QRVAnalyzerTableViewCell::scanSong()
{
    // The scan opens on a later turn, and nothing happens when no main screen with that access
    // exists.
    plat::Dispatch::mainAsync([] {
        if (QRVMainScreenAccess* main = QRVMainScreenAccess::of(mainScreen()))
            main->openInputKeyboardToScan();
    });
}

void QRVAnalyzerTableViewCell::openInputScreenLater()
{
    plat::Dispatch::mainAsync([] {
        // The main screen is looked up when the step runs, not when it was posted.
        plat::Screen* mainScreenShown = mainScreen();
        QRVMainScreenAccess* main = QRVMainScreenAccess::of(mainScreenShown);
        if (!main)
            return;
        // The chart input shows the current song's chart: a file handed over
        // from outside that still waits is not this song.
        // (With another screen up nothing opens, and nothing is marked.)
        QRVMusicXMLDetector& detector = QRVMusicXMLDetector::sharedMusicXMLDetector();
        // The flag is true only when no screen is presented over the main screen; the input
        // keyboard opens in both cases.
        detector.chartInputShowsCurrentSong = !mainScreenShown->presentedScreen();
        main->openInputKeyboard();
    });
}
