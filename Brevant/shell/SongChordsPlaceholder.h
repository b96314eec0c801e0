#pragma once
#include "Brevant/shell/QRVLeadSheetAccess.h"
#include "Platform/ui/Screen.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

class QRVProgression;
class QRVMultiStaffAnnouncementDelegate;
class PlayAlongRelay;

// Stands in for the lead sheet until the program has it: it loads the
// current song when it is shown (once the main screen asked for it), lists
// the song's bars (its text chart) and its chords one per row, plays the song
// (drums, bass and piano over its groove, or the voicing player's chords)
// through the shared song sequence builder, and highlights the sounding chord
// from the play-along master's index events.
class SongChordsPlaceholder : public plat::Screen, public QRVLeadSheetAccess {
    Q_OBJECT
public:
    explicit SongChordsPlaceholder(QWidget* parent = nullptr);
    ~SongChordsPlaceholder() override;

    QPointer<QLabel> titleLabel;
    QPointer<QLabel> chartLabel;
    QPointer<QListWidget> chordsList;
    QRVMultiStaffAnnouncementDelegate* announcementDelegate = nullptr;

    int barCount() const override;
    void updateLoopHighlight() override;
    void clearScore() override;
    void startPlayAlong(bool voicingPlayer) override;
    void startLoopPlayAlong(int fromBar, int toBar) override;
    void stopPlayAlong() override;
    void setAnnouncementDelegate(QRVMultiStaffAnnouncementDelegate* delegate) override
    {
        announcementDelegate = delegate;
    }

    // The play-along master's reports (from its thread).
    void playAlongDidReachEnd();
    void playAlongDidAdvance() { }
    void playAlongDidReachIndex(qint64 index);

    // Loads the song of the current song id and lists it.
    void loadCurrentSong();
    // The row highlighted as sounding (-1 for none).
    int highlightedRow() const;

protected:
    void viewWillAppear(bool animated) override;

private:
    // What the engine's sequence was last built from: the voicing-player mode
    // and the bar range (-1 for the whole song).
    struct Build {
        bool voicingPlayer;
        int fromBar, toBar;
        bool operator==(const Build&) const = default;
    };
    // Computes the played order (the whole song, or bars fromBar to toBar
    // when fromBar >= 0) and builds the engine's sequence with the shared
    // builder when the settings or a different request ask for it; false
    // when the song cannot be played.
    bool buildSequence(bool voicingPlayer, int fromBar, int toBar);
    void play(bool voicingPlayer, int fromBar, int toBar);
    void highlight(qint64 index);
    std::shared_ptr<PlayAlongRelay> relay;
    std::vector<int> rowBars;
    std::vector<qint64> rowNoteIndexes;
    std::optional<Build> lastBuild;
    int bars = 0;
};
