#pragma once
#include <QString>
#include <memory>

namespace plat {
class Screen;
}

// What the shell and the playback panels ask of the lead-sheet screen (the
// screen the controller manager holds under ID 6): its bar count, the loop
// colouring, clearing its score, and starting or stopping play-along. The
// screen registered as "QRVMultiSlashStaffViewController" implements it.
class QRVLeadSheetViewAccess;
class QRVMultiStaffAnnouncementDelegate;
class QRVProgressionDataDelegate;
class QRVSimpleFunction;
class QRVStoredFunction;

class QRVLeadSheetAccess {
public:
    virtual ~QRVLeadSheetAccess() = default;
    virtual int barCount() const = 0;
    virtual void updateLoopHighlight() = 0;
    virtual void clearScore() = 0;
    // True when playback started (the play button follows it).
    virtual bool startPlayAlong(bool voicingPlayer) = 0;
    virtual bool startLoopPlayAlong(int fromBar, int toBar) = 0;
    virtual void stopPlayAlong() = 0;
    // Who is told when a song ends without looping.
    virtual void setAnnouncementDelegate(QRVMultiStaffAnnouncementDelegate* delegate) = 0;
    // What the main screen and the map tell the lead sheet (a screen without
    // a sheet ignores them).
    // The double-breaks switch changed: the bars flow into systems again.
    virtual void reflow() { }
    // Colours, stage mode or the staff layout changed: recolour and redraw.
    virtual void refreshAppearance() { }
    // The map's chord symbols changed: the functions and arrows again.
    virtual void recalculateArrows() { }
    // Writes the sheet back into the loaded song (before it is saved).
    virtual void writeBackToSong() { }
    // A chord chosen on the map while editing.
    virtual void mapChordWasSelected(const std::shared_ptr<QRVStoredFunction>&) { }
    // A map function touched while editing: its chord for the current beat
    // (or the current beat's chord with it as pivot, on a beat marked for a
    // modulation), handed to mapChordWasSelected.
    virtual void mapFunctionChosenWhileEditing(const std::shared_ptr<QRVSimpleFunction>&) { }

    // Song editing: the sheet itself, the receiver of a header that an
    // editing screen hands over, and loading a song again from its file
    // (throwing away what the sheet holds; false when it cannot be read).
    virtual QRVLeadSheetViewAccess* leadSheetView() { return nullptr; }
    virtual QRVProgressionDataDelegate* progressionDataDelegate() { return nullptr; }
    virtual bool loadCurrentProgression(const QString& id, bool applyTempo)
    {
        Q_UNUSED(id);
        Q_UNUSED(applyTempo);
        return false;
    }

    // The lead-sheet screen of the shared controller manager (created when
    // it holds none), when that screen offers this interface.
    static QRVLeadSheetAccess* current();
    // The same without creating it.
    static QRVLeadSheetAccess* currentIfCreated();
};
