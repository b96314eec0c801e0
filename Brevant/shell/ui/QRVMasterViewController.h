#pragma once
#include "Brevant/controls/ui/QRVMainScreenAccess.h"
#include "Brevant/map/QRVMapChangesDelegate.h"
#include "Brevant/menus/ui/QRVMenuPlaybackDelegate.h"
#include "Brevant/shell/ui/QRVAdjustableHorizontalSplitViewController.h"
#include "Brevant/shell/ui/QRVHelpViewController.h"
#include "Brevant/shell/QRVInstrumentsPanelDelegate.h"
#include "Brevant/shell/QRVMultiStaffAnnouncementDelegate.h"
#include "Brevant/songs/QRVCatalogueRebuilder.h"
#include "Brevant/songs/QRVProgressionsDelegate.h"
#include "Platform/ui/Screen.h"

#include <QHash>
#include <QPointer>
#include <map>
#include <memory>

class QLabel;
class QHBoxLayout;
class QRVAudioPlayer;
class QRVHelpTipsMaster;
class QRVInversionsViewController;
class QRVOnOffButtonTwoImages;
class QRVPairVoicingsMaster;
class QRVPlayAlongMaster;
class QRVProgressRelay;
class QRVSlashStaffViewSettigs;
class QRVToolMenuViewController;
namespace plat {
class Button;
}

// The main screen: the split of the lead sheet (top) and the function map
// (bottom) with the inversions panel under it, the help panel, a column of
// tool buttons at the right that open the side menus, a bar of global
// buttons above and a navigation bar with help, tips, play, edit and
// modulation. It is the hub through which the other screens open songs,
// play and stop them, and hear of map changes.
class QRVMasterViewController : public plat::Screen,
                                public QRVMapChangesDelegate,
                                public QRVInstrumentsPanelDelegate,
                                public QRVSplitNotificationDelegate,
                                public QRVNavigationDelegate,
                                public QRVHelpDelegate,
                                public QRVMultiStaffAnnouncementDelegate,
                                public QRVProgressionsDelegate,
                                public QRVCatalogueRebuilder,
                                public QRVMenuPlaybackDelegate,
                                public QRVMainScreenAccess {
    Q_OBJECT
public:
    explicit QRVMasterViewController(QWidget* parent = nullptr);
    ~QRVMasterViewController() override;
    // After the open song was deleted: the first song there is, or the empty
    // state when none is left.
    void openDeletedSongsSuccessor() override;

    std::shared_ptr<QRVPlayAlongMaster> pam;
    QRVHelpTipsMaster& helpTipMaster;
    QString lastProgIDLoaded;
    std::shared_ptr<QRVAudioPlayer> player;
    std::shared_ptr<QRVPairVoicingsMaster> voicingsPairMaster;
    QRVInstrumentsPanelDelegate* instrumentsPanelDelegate = nullptr;
    QHash<int, int> leftNavItemIDsToIndexInNavigation;
    QPointer<plat::Button> dismissButton;
    QPointer<QWidget> rightToolBarView;
    QPointer<QWidget> rightMenuView;
    QPointer<QWidget> contentView;
    QPointer<QWidget> inversionPanelContainerView;
    QPointer<QWidget> helpViewContainer;
    bool menuIsOpen = false;
    bool helpIsOpen = false;
    bool shortcutsIsEnabled = true;
    QPointer<plat::Button> bigPlayButton;
    QPointer<QWidget> globalButtonsContainer;
    QPointer<plat::Button> gTempoButton, gRepeatsButton, gKeyButton, gGrooveButton, gMixerButton, gStaffPresetsButton,
        gStaffMinusPresetsButton, gInstrumentsButton, gPlayersButton, gDoubleBreaksButton, gStageModeButton,
        gAutoSpacingButton, gMapButton;
    // The map switches: every chord of the level, and roman numerals.
    QPointer<plat::Button> gAllChordsButton, gFunctionalButton;
    QPointer<QRVOnOffButtonTwoImages> playButton;
    QPointer<QRVOnOffButtonTwoImages> helpTipButton;
    QPointer<QRVOnOffButtonTwoImages> editButton;
    QPointer<plat::Button> modulationButton;
    QRVSlashStaffViewSettigs& sss;
    QPointer<QLabel> progressIndicator;
    QPointer<plat::Button> playAlongToolButton, catalogToolButton, mapToolButton, instrumentsPanelButton,
        editorToolButton, staffTemplatesButton, toolsMenuButton, shareMenuButton, globalSettingsMenuButton;
    QPointer<plat::Button> curOnButton;
    int curToolsMenuID = -1;
    int curOpenCellID = -1;
    bool isStaffOnBottom = false;
    bool initialProgressionLoadingWasRequested = false;
    QPointer<QRVInversionsViewController> inversionsPanelVC;
    // The side menus by menu ID (the fields playalongVC 0, catalogueVC 1,
    // mapMenuVC 2, instrumentsMenuVc 3, shareMenuVC 4, toolsMenuVC 5,
    // staffMenuVC 6, editorMenuVC 7, playersMenuVC 8, globalSettingsMenuVC 10).
    std::map<int, QPointer<plat::Screen>> menuControllers;
    QPointer<QRVAdjustableHorizontalSplitViewController> splitController;
    QPointer<QRVHelpViewController> helpController;

    // Song opening and playback.
    virtual void askDeleteProgression(const QString& id) override;
    void stopPlaybackOnMainQueue() override;
    void songHeaderChanged() override;
    virtual void loadProgression(const QString& id) override;
    void selectVoicingPlayer(qint64 playerIndex) override;
    virtual void adjustMenuLayout();
    void showVoicingPlayersCatalog() override;
    void loadPanelOnTop(int controllerID) override;
    void mapTemplateChanged(int index) override;
    void removeLeftNavItem(int id) override;
    void addLeftNavItem(QWidget* item, int id) override;
    virtual void dimissAction();
    virtual void loadShortcutsSetting();
    virtual void ToggleStafPresetsAction(QWidget* sender);
    virtual void toggleDoubleBreaksAction();
    virtual void toggleStageModeAction();
    virtual void toggleShowMapAction();
    virtual void refreshGlobalButtons();
    virtual void setupNavigationBar();
    virtual void savePerformanceAction();
    virtual void toggleEditMode();
    virtual void playStopAction();
    virtual void togglePlayback();
    virtual void toggleEnableShortcuts();
    virtual void showShortcutsBarIfEnabled();
    void togglePlaybackFromMenu() override;
    virtual void togglePlaybackFromMenuConfirmed();
    void loadProgressionsCatalogue() override;
    void openInputKeyboard() override;
    // The chart input with the scanner over it, ready to read a printed chart.
    void openInputKeyboardToScan() override;
    virtual void toggleOpenClose(plat::Button* sender);
    virtual void resetToolButtonTints();
    virtual void startMusicXMLImport();
    virtual void embedHelpAndPanels();
    virtual void removeMenuContent();
    virtual bool loadToolMenu(int menuID, int row);
    virtual void showMenu();

    void loadPanelOnBottom(int controllerID) override;
    void panelWasLoaded(int) override { }
    void splitLayoutChanged(bool topVisible, bool showInversions) override;
    void helpDidClose() override { showMenu(); }
    void toggleAutoSpacingAction();
    // The on/off buttons of the bar show their setting (selected, filled).
    void refreshToggleStates() override;
    static void showOnOffState(plat::Button* button, bool on);
    void refreshStaffAppearance();
    void showAllChordsAction();
    void toggleFunctionalAction();
    void toggleTips();
    void turnModulationOff();
    void playByBigButtonAction() { playStopAction(); }
    void loadTempoAction() { openPlayAlongRow(0); }
    void loadMixerAction() { openPlayAlongRow(1); }
    void loadGrooveAction() { openPlayAlongRow(3); }
    void loadKeyAction() { openPlayAlongRow(4); }
    void loadPlayersAction() { openPlayAlongRow(5); }
    void loadInstrumentsAction() { openPlayAlongRow(6); }
    void didReceiveMemoryWarning();
    void savePerformance() { savePerformanceAction(); }
    void progressText(const QString&) { }
    void progressStage(qint64 stage);

    // Map changes.
    void mapChordColorsChanged() override;
    void mapColorThemeChanged() override;
    void mapLevelChanged() override;
    void mapChordSymbolsChanged() override;
    void mapFontSizeChanged(int index, double widthFactor, double heightFactor) override;
    void voicingPlayersChanged(int playerIndex) override;
    void cadencesVisibilityChanged() override;
    void progressionFunctionsVisibilityChanged() override;
    void mapFunctionMoved(qint64 index, double relX, double relY) override;

    // The map screen when the map panel is open, else none.
    plat::Screen* mapControllerIfOpen() override;
    // What the other screens read of the main screen (QRVMainScreenAccess).
    QRVOnOffButtonTwoImages* editModeButton() override;
    std::shared_ptr<QRVPairVoicingsMaster> voicingPlayers() const override;
    bool initialProgressionLoadingRequested() const override;
    QRVInversionsPanelAccess* inversionsPanel() override;
    // The menu controller of an ID (none when it is not created).
    plat::Screen* menuController(int menuID) const;
    // The tool button of a menu ID.
    plat::Button* toolButton(int menuID) const;
    // The interface file of a menu ID (empty for IDs without a menu).
    static QString menuInterfaceFile(int menuID);
    // The help tip shown when a menu of that ID loads (-1 none).
    static int menuHelpTip(int menuID);
    // The text of the global bar's buttons, from the settings.
    static QString tempoTitle(double tempoInQuarters);
    static QString repeatsTitle(qint64 repeatCount);
    // The "< Layout" and "Layout >" tooltips name the layout each switches to
    // and the one in use.
    void refreshLayoutTooltips();
    // The template in use changed: the layout buttons' tooltips and the
    // presets list's "In use" mark follow.
    void layoutInUseChanged();
    static QString grooveTitle(const QString& grooveName);
    // The right-hand navigation items from the right edge inwards.
    std::vector<QWidget*> rightNavigationItems() const;
    std::vector<QWidget*> leftNavigationItems() const;
    // A note for an empty catalogue (shown over the split), or none.
    QPointer<QLabel> emptyStateLabel;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    // Space plays and stops, Escape closes the help panel or the side menu,
    // wherever the focus lies in the window (text fields keep their keys).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildView();
    void buildGlobalBar(QWidget* parent);
    void buildToolColumn(QWidget* parent);
    void placeOverlays();
    void openPlayAlongRow(int row);
    void closeOpenMenu();
    void switchMapAndPlayerForSong();
    void showEmptyState(bool empty);
    void continueOpening(const QString& id);
    // The song opened each time the screen has been shown.
    void openCurrentSong();
    QPointer<QWidget> navigationBar;
    QHBoxLayout* leftItems = nullptr;
    QHBoxLayout* rightItems = nullptr;
    std::vector<QPointer<QWidget>> leftItemList;
    std::vector<QPointer<QWidget>> rightItemList;
    std::shared_ptr<QRVProgressRelay> progressRelay;
    std::unique_ptr<class InversionsPanelForwarder> inversionsForwarder;
};
