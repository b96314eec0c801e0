#pragma once
#include "Brevant/shell/QRVLeadSheetAccess.h"
#include "Brevant/songs/QRVProgressionDataDelegate.h"
#include "Platform/ui/Screen.h"

#include <QPointer>
#include <memory>
#include <optional>

namespace plat {
class ScrollView;
}
class QRVMultiStaffAnnouncementDelegate;
class QRVSlashMultiStaffView;
class QRVStoredFunction;
class LeadSheetRelay;

// Holds the lead sheet until the full lead-sheet screen exists: the view in a
// scroll view, its taps and long presses forwarded, the view as the key
// changes' staff listener. It loads the current song when it is shown,
// lays the sheet out again when its width changes, plays the song, a loop or
// the voicing player's chords through the shared song sequence builder
// (the sheet is written back into the song first) and follows the play-along
// master's index events on the sheet. It saves the song when it goes.
class LeadSheetPanelPlaceholder : public plat::Screen, public QRVLeadSheetAccess, public QRVProgressionDataDelegate {
    Q_OBJECT
public:
    explicit LeadSheetPanelPlaceholder(QWidget* parent = nullptr);
    ~LeadSheetPanelPlaceholder() override;

    QPointer<plat::ScrollView> scrollView;
    QPointer<QRVSlashMultiStaffView> multiStaffView;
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
    void reflow() override;
    void refreshAppearance() override;
    void recalculateArrows() override;
    void writeBackToSong() override;
    void mapChordWasSelected(const std::shared_ptr<QRVStoredFunction>& chord) override;
    void mapFunctionChosenWhileEditing(const std::shared_ptr<QRVSimpleFunction>& function) override;

    // The play-along master's reports (from its thread).
    void playAlongDidReachEnd();
    void playAlongDidReachIndex(qint64 index);

    // Loads the song of the current song id onto the sheet.
    void loadCurrentSong();

    // Song editing (the editing coordinator and the header screens).
    QRVSlashMultiStaffView* sheetView() override;
    QRVProgressionDataDelegate* progressionDataDelegate() override { return this; }
    bool loadCurrentProgression(const QString& id, bool applyTempo) override;
    // Writes a header into the loaded song, lays the sheet out again (from
    // the template when one is given) and saves the song.
    void updateProgressionData(const QString& title, const QString& composer,
                               const std::shared_ptr<QRVFormLayout>& formLayout, int styleID, int tempo,
                               int timeSignature, int catID, bool comesWithApp, const QString& notas,
                               const QString& tags) override;

protected:
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Build {
        bool voicingPlayer;
        int fromBar, toBar;
        bool operator==(const Build&) const = default;
    };
    bool buildSequence(bool voicingPlayer, int fromBar, int toBar);
    void play(bool voicingPlayer, int fromBar, int toBar);
    std::shared_ptr<LeadSheetRelay> relay;
    std::optional<Build> lastBuild;
    int lastWidth = -1;
};
