#pragma once
#include "Brevant/controls/ui/QRVLeadSheetAccess.h"
#include "Brevant/leadsheet/ui/QRVSlashMultiStaffView.h"
#include "Brevant/songs/QRVProgressionDataDelegate.h"
#include "Platform/ui/Screen.h"

#include <QPointer>
#include <QRectF>
#include <memory>
#include <optional>

namespace plat {
class ScrollView;
}
class QRVGlobalMusicSettings;
class QRVMultiStaffAnnouncementDelegate;
class QRVPlayAlongMaster;
class QRVProgression;
class QRVProgressionChordMidiPlayer;
class QRVProgressions;
class QRVSlashStaffViewSettigs;
class QRVStaffPreferencesTemplates;
class QRVMultiSlashStaffRelay;

// The lead-sheet screen: the lead-sheet view inside a scroll view, wired to
// the rest of the program. It loads the current song onto the sheet and
// switches map, voicing player, meter, tempo and map level to the song's;
// writes header edits into the song, the catalogue and the file; starts,
// loops and stops the play-along and follows its index events; exports the
// song as a standard MIDI file; forwards taps and long presses to the view
// and keeps the view's size and colours in step with the screen. The song
// is written back and saved when the screen goes.
class QRVMultiSlashStaffViewController : public plat::Screen,
                                         public QRVLeadSheetAccess,
                                         public QRVSlashMultiStaffViewDelegate,
                                         public QRVProgressionDataDelegate {
    Q_OBJECT
public:
    explicit QRVMultiSlashStaffViewController(QWidget* parent = nullptr);
    ~QRVMultiSlashStaffViewController() override;

    // The form-error alert.
    static inline const QString formErrorTitle = QStringLiteral("TOO MANY REPEATS OR FORM ERROR");
    static inline const QString formErrorMessage =
        QStringLiteral("Check the repeat times in the play-along menu is not too large, or that you're trying to "
                       "loop empty measures. Also, check the progression's form.");

    // --- Fields --------------------------------------------------------
    QRVMultiStaffAnnouncementDelegate* announcementDelegate = nullptr;
    QRVSlashStaffViewSettigs& sss;
    std::shared_ptr<QRVGlobalMusicSettings> gms;
    QRVProgressions& progressions;
    QRVProgressionChordMidiPlayer& chordMidiPlayer;
    std::shared_ptr<QRVPlayAlongMaster> pam;
    QPointer<QRVSlashMultiStaffView> multiStaffView;
    QPointer<plat::ScrollView> scrollView;
    QRVStaffPreferencesTemplates& staffPrefrencesTemplates;
    QRectF lastFrame;

    // --- Operations ------------------------------------------------------
    virtual void updateProgressionHeader(const QString& songName, const QString& composerName,
                                         const std::shared_ptr<QRVFormLayout>& formLayout, int styleID, int tempo,
                                         int timeSignature, int catID, bool comesWithApp, const QString& notas,
                                         const QString& tags);
    virtual void refreshFromHeader(const std::shared_ptr<QRVFormLayout>& formLayout);
    // End of a play-along pass: the loop starts over (on the main queue), or
    // the main screen is told that the song ended.
    virtual void updateLoopOrAnnounce();
    virtual void refreshAfterProgressionChange();
    // Reads the song of the id into a fresh song and puts it on the sheet
    // with its map, player, meter, (tempo) and map level. An id that is not a
    // song id, or a file that cannot be read, keeps the song shown before
    // (false, and the user is told why).
    bool loadCurrentProgression(const QString& id, bool applyTempo) override;
    virtual void applyColors();
    virtual void showFormErrorAlert();
    // Plays the song from its start (the voicing player's chords alone, or
    // the whole arrangement); true when playback started.
    bool startPlayAlong(bool voicingOnly) override;
    // Plays bars fromBar to toBar (2 to 17 bars); true when playback started.
    bool startLoopPlayAlong(int fromBar, int toBar) override;
    void stopPlayAlong() override;
    // Writes the song as a standard MIDI file into the storage folder "Midi"
    // under a safe form of the name that replaces no other file: the path
    // written, or none (the form-error alert, or a message naming what
    // failed; lastExportError says it too).
    virtual std::optional<QString> exportMidiFile(bool withAccompaniment, const QString& name);
    QString lastExportError;

    void handleTap(const QPointF& location);
    void handleLongTap(bool began, const QPointF& location);

    // QRVPlayAlongDelegate, as the play-along master calls it (from its
    // MIDI thread).
    void playAlongDidReachEnd();
    void playAlongDidAdvance() { }
    void playAlongDidReachIndex(qint64 index);

    // QRVProgressionDataDelegate.
    void updateProgressionData(const QString& title, const QString& composer,
                               const std::shared_ptr<QRVFormLayout>& formLayout, int styleID, int tempo,
                               int timeSignature, int catID, bool comesWithApp, const QString& notas,
                               const QString& tags) override;

    // The title made safe as a file name as the song's own export makes it
    // (QRVProgression::sanitizedFileName), with " 2", " 3" ... added while a
    // ".mid" file of that name is in the folder.
    static QString unusedExportName(const QString& title, const QString& folder);

    // --- QRVLeadSheetAccess ----------------------------------------------
    int barCount() const override;
    void updateLoopHighlight() override;
    void clearScore() override;
    void setAnnouncementDelegate(QRVMultiStaffAnnouncementDelegate* delegate) override
    {
        announcementDelegate = delegate;
    }
    void reflow() override;
    void refreshAppearance() override;
    void recalculateArrows() override;
    void writeBackToSong() override;
    void mapChordWasSelected(const std::shared_ptr<QRVStoredFunction>& chord) override;
    void mapFunctionChosenWhileEditing(const std::shared_ptr<QRVSimpleFunction>& function) override;
    QRVLeadSheetViewAccess* leadSheetView() override { return multiStaffView.data(); }
    QRVProgressionDataDelegate* progressionDataDelegate() override { return this; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Builds the sequence that is played or exported: the chords of the
    // voicing player alone, or the whole play-along arrangement.
    virtual bool buildSequence(QRVProgression& song, bool voicingOnly, bool targetNotes, bool loop);
    // Starts (or, when playing, stops) the sequence built.
    virtual void togglePlayAlong(bool looping);
    // The sheet laid out for a new width (queued on the main queue).
    virtual void redrawForNewWidth();

private:
    // The loaded song, with the engine stopped, the highlights cleared and
    // the sheet written back into it; none without a song.
    std::shared_ptr<QRVProgression> songReadyToPlay();
    // Lowers both dirty flags and starts the sequence built (true).
    bool startBuiltSequence();
    // The form-error alert, then false.
    bool refuseWithFormError();
    // Removes every listener of the engine's MIDI input and stops it.
    void stopEngine();
    // Clears every beat's highlight and colours the loop.
    void clearHighlights();
    // Meter, tempo, jazz symbols and map level of the song (the defaults
    // without one), then the map and the sheet.
    void applySongSettings(const std::shared_ptr<QRVProgression>& song, bool applyTempo);
    void tellUser(const QString& title, const QString& message);
    std::shared_ptr<QRVMultiSlashStaffRelay> relay;
    bool songHadChordsWhenLoaded = false;
};
