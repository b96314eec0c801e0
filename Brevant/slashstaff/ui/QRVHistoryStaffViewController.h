#pragma once
#include "Brevant/leadsheet/QRVStaffViewWithFunctionsDelegate.h"
#include "Brevant/playback/QRVAudioPlayer.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/songs/QRVEnhanceVoicingInfo.h"
#include "Platform/ui/Screen.h"

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QRVData;
class QRVFunctionsList;
class QRVGlobalMusicSettings;
class QRVKeySignature;
class QRVOnOffButtonTwoImages;
class QRVRhythmMaster;
class QRVStaffViewHost;
class QRVStaffViewWithFunctions;
class QTimer;
namespace plat {
class Button;
class ScrollView;
} // namespace plat

// The chord-chart input's spelling helpers: the letters from A and the four
// accidental texts, and the alteration of an accidental text ("#" 1, "b" -1,
// "x" 2, "bb" -2; any other text, exactly compared, 0).
const QStringList& letterNamesFromA();
const QStringList& accidentalTexts();
int alterationOfAccidental(const QString& accidental);

// The history panel (panel 8): the last eight chords played on the function
// map, written on a grand staff in the map's key with their chord symbols,
// chord-scales, functions and the analysis marks between neighbours. Four
// switches (kept across runs) show the rows, a fifth puts tensions in the
// chord symbols; Play plays the history back as whole notes at 240 beats per
// minute (one chord a second) lighting the sounding chord, with the tempo
// given back whenever that playback ends; a tap replays a chord and shows it
// on the map; Clear empties it. Every time the panel appears the history
// starts empty in the map's key.
class QRVHistoryStaffViewController : public plat::Screen,
                                      public QRVChordPlayedDelegate,
                                      public QRVStaffViewWithFunctionsDelegate {
    Q_OBJECT
public:
    static constexpr int kMaxChords = 8;
    static constexpr double kHistoryTempo = 240.0;
    static constexpr int kPanelID = 8;

    explicit QRVHistoryStaffViewController(QWidget* parent = nullptr);
    ~QRVHistoryStaffViewController() override;

    // --- Fields ------------------------------------------------------------
    bool showArrowsAndBrackets = false;
    bool showChordSymbols = false;
    bool showScales = false;
    bool showFunctions = false;
    QRVData& datix;
    QPointer<QRVOnOffButtonTwoImages> playButton;
    double savedTempo = 120.0;
    QPointer<QRVOnOffButtonTwoImages> cadenceButton;
    QPointer<QRVOnOffButtonTwoImages> chordSymbolButton;
    QPointer<QRVOnOffButtonTwoImages> scaleButton;
    QPointer<QRVOnOffButtonTwoImages> functionalButton;
    QPointer<QRVOnOffButtonTwoImages> tensionsButton;
    QPointer<plat::Button> clearButton;
    QPointer<QWidget> menuView;
    std::shared_ptr<QRVGlobalMusicSettings> gms;
    QRVRhythmMaster& rm;
    std::shared_ptr<QRVStaffViewWithFunctions> staffView;
    QPointer<QRVStaffViewHost> staffHost;
    std::shared_ptr<QRVKeySignature> keySignature;
    int rootMod12 = 0;
    std::unique_ptr<QRVFunctionsList> functionsList;
    std::vector<QRVEnhanceVoicingInfo> voicingsList;
    QPointer<plat::ScrollView> staffContainerScrollView;
    QRectF lastFrame;

    // --- Play-along delegate (may be called from the engine's thread) -------
    virtual void playAlongDidReachEnd();
    virtual void playAlongDidReachIndex(qint64 index);

    // --- Chord player's listener ---------------------------------------------
    void showPlayedChord(const QRVEnhanceVoicingInfo&, const QString&) override { }
    void showPlayedScale(const std::vector<QRVKeyboardMidiNote>&, const QString&) override { }
    void addPlayedChordToHistory(const QRVEnhanceVoicingInfo& voicingInfo, const QString& chordScaleName,
                                 const std::shared_ptr<QRVSimpleFunctionWithInversion>& played) override;

    // --- Staff delegate --------------------------------------------------------
    void playAndShowChord(int index) override;

    // --- Operations -------------------------------------------------------------
    virtual void loadShowSettings();
    virtual void saveShowSettings();
    virtual void playStopAction();
    virtual void startPlayback();
    virtual void stopPlayback();
    virtual void toggleShowArrows();
    virtual void toggleShowChords();
    virtual void toggleShowScales();
    virtual void toggleShowFunctions();
    virtual void toggleTensionsInChords();
    virtual void setupHistoryStaff();
    virtual void resetHistory();
    virtual void clearHistory();
    virtual void applyColors();
    virtual void drawHistory();
    virtual void updateButtons();
    // The clear button's action.
    void clearStaffAction() { clearHistory(); }
    // The staff's tap, at a point of the staff.
    void handleTap(const QPointF& location);

    // Whether a history playback runs (the tempo is then 240 and savedTempo
    // holds the one to give back).
    bool historyPlaybackIsRunning() const { return historyIsPlaying; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // A repaint of the staff after the colour theme changed (the main screen
    // repaints the panel then) applies the new colours first.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Relay;
    static std::shared_ptr<Relay> makeRelay(QRVHistoryStaffViewController* screen);
    void buildViews();
    void applyLayersVisibility();
    // Marks the staff for redrawing at the scroll view's size.
    void redrawStaff();
    // Gives the tempo back if the history playback had taken it (every path
    // that ends history playback comes here).
    void restoreTempo();
    // Watches a running history playback for an end that does not come
    // through this screen (the engine stopped or taken by another player).
    void checkPlaybackStillOurs();
    void switchPlayButtonOff();

    // The theme colours the panel was last drawn in.
    QColor appliedBackground;
    QColor appliedInk;
    std::shared_ptr<Relay> relay;
    bool historyIsPlaying = false;
    QPointer<QTimer> playbackWatch;
};
