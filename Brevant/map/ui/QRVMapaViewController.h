#pragma once
#include "Brevant/controls/ui/QRVMapScreenAccess.h"
#include "Brevant/map/QRVMapChordPlayedDelegate.h"
#include "Platform/ui/GestureHelper.h"
#include "Platform/ui/Screen.h"

#include <QPointer>
#include <QSizeF>
#include <QStringList>
#include <functional>
#include <optional>

class QRVBRVColorMaster;
class QRVCustomMapPairMaster;
class QRVGlobalMusicSettings;
class QRVMapImageView;
class QRVPairSelectorViewController;
class QRVShowInversionChangesDelegate;
class QLabel;
namespace plat {
class Button;
class ZoomingScrollView;
}

// The panel that shows the function map: the map view in a zooming scroll
// view, taps and long presses on it, the map level, theme and style map, the
// playing sprite during playback and the bass of a chosen chord for the
// inversions panel.
class QRVMapaViewController : public plat::Screen,
                              public QRVMapChordPlayedDelegate,
                              public QRVMapScreenAccess {
public:
    QRVShowInversionChangesDelegate* chordPlayedDelegate = nullptr;
    QRVBRVColorMaster* brvColorMaster;
    std::shared_ptr<QRVGlobalMusicSettings> gms;
    std::shared_ptr<QRVCustomMapPairMaster> customMapaPairParser;
    QPointer<QWidget> scrollContainerView;
    QPointer<QRVMapImageView> mapaImageView;
    QPointer<plat::ZoomingScrollView> scrollView;
    bool isZoomingByUser = false;
    QSizeF previousScrollContainerSize;
    bool hasSetZoomScale = false;
    bool isTransitioning = false;

    // The fixed list of jazz style maps.
    // Where the first chord's bass goes when no panel was bound: the main
    // screen's inversions panel (installed by the main screen).
    static std::function<QRVShowInversionChangesDelegate*()>& inversionsPanelLookup();
    // Registers the screen under its interface file's name.
    static void registerInterfaceFile();

    explicit QRVMapaViewController(QWidget* parent = nullptr);
    ~QRVMapaViewController() override;

    // QRVMapChordPlayedDelegate
    void applyPairSelection(qint64 functionIndex, qint64 pairIndex) override;
    void showPairSelector(qint64 forFunctionAt) override;
    void mapChordPlayed(qint64 bassMidiMod12) override;

    void refreshMap() override;
    void showPlayingFunction(qint64 at, qint64 inversion, bool drawsCadence) override;
    void selectMap(qint64 at) override;

    // QRVMapScreenAccess: the map view's calls (nothing without a view).
    std::vector<QRVChordInMap>* chordLabels() override;
    bool isChordAvailable(qint64 index) const override;
    void showPlayingSprite(qint64 atFunctionIndex, qint64 inversion) override;
    void selectFunction(qint64 at) override;
    void refreshChordColors() override;
    void highlightProgressionFunctions(qint64 intervalID) override;
    void redrawMapView() override;

    virtual void processLongPress(plat::GestureHelper::State state, const QPointF& location);
    virtual void setUpMapImageView();
    virtual void updateZoomScales();
    virtual void centerMapImage();
    void applyColorTheme();

    // Gesture actions (points in the map view's widget coordinates).
    void handleTap(const QPointF& location);
    void handleLongHoldTap(plat::GestureHelper::State state, const QPointF& location);

    // The pair selector on screen, or null.
    QRVPairSelectorViewController* pairSelector() const;
    // The map view's top-left corner in the container (after centring).
    QPointF mapOrigin() const { return origin; }

    // While the map names only the open song's chords, the other boxes stay
    // blank: this button in the map's corner names them all, and a tap on a
    // blank box says so next to it.
    QPointer<plat::Button> allChordsButton;
    QPointer<QLabel> blankBoxHint;
    // Shows the button when the map hides chords that are not in the song.
    void refreshAllChordsButton();
    // Names every chord of the map (the main screen's "All chords").
    void showAllChords();
    // The map function whose box is blank (its label hidden) at a point of
    // the map view's widget, if any.
    std::optional<qint64> blankBoxAt(const QPointF& location) const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(const QSizeF& size) override;

private:
    void applyLabelVisibility();
    QString currentBackgroundName() const;
    void openPairSelector(const QPointF& location);
    void placeAllChordsButton();
    // The height kept above the map for the "All chords" button (0 while
    // the button is hidden).
    int allChordsStripHeight() const;
    static constexpr int kAllChordsMargin = 8;
    QPointF origin;
    bool longPressOpening = false;
};
