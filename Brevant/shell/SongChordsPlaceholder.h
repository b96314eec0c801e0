#pragma once
#include "Brevant/shell/QRVLeadSheetAccess.h"
#include "Platform/ui/Screen.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <memory>
#include <vector>

class QRVProgression;
class QRVMultiStaffAnnouncementDelegate;
class PlayAlongRelay;

// Stands in for the lead sheet until the program has it: it loads the
// current song when it is shown (once the main screen asked for it), lists
// the song's bars (its text chart) and its chords one per row, plays the
// chords with the current voicing player through the playback engine, and
// highlights the sounding chord from the play-along master's index events.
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
    void playAlongDidAdvance() {}
    void playAlongDidReachIndex(qint64 index);

    // Loads the song of the current song id and lists it.
    void loadCurrentSong();
    // The row highlighted as sounding (-1 for none).
    int highlightedRow() const;
    // The chord index of each beat of the last sequence built.
    const std::vector<qint64>& beatIndexes() const { return lastIndexes; }

protected:
    void viewWillAppear(bool animated) override;

private:
    // Builds the engine's tracks from the chords of rows first to last.
    bool buildSequence(int firstRow, int lastRow);
    void highlight(qint64 index);
    std::shared_ptr<PlayAlongRelay> relay;
    std::vector<int> rowBars;
    std::vector<qint64> lastIndexes;
    int bars = 0;
    int loopOffset = 0;
};
