#pragma once
#include "Brevant/controls/ui/QRVLeadSheetViewAccess.h"
#include "Brevant/map/QRVModulationDelegate.h"
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Chordwell/settings/QRVMapKeySharpsMinor.h"
#include "Platform/ui/LayerHostView.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace plat {
class Layer;
class ShapeLayer;
class TextLayer;
class ScrollView;
} // namespace plat

class QRVAppColors;
class QRVForm;
class QRVFormLayout;
class QRVFormLayouts;
class QRVGuitarShapeSource;
class QRVGlobalMusicSettings;
class QRVProgression;
class QRVSimpleFunction;
class QRVSlashBarStaff;
class QRVSlashNotaStaff;
class QRVSlashStaffViewSettigs;
class QRVStoredFunction;

// Told by the lead sheet (nothing is told yet; the screen sets it).
class QRVSlashMultiStaffViewDelegate {
public:
    virtual ~QRVSlashMultiStaffViewDelegate() = default;
};

// The lead sheet of the loaded song: title and composer above a column of
// systems, each system a row of bars and each bar one slash note per beat
// holding the chord that starts there. It builds that tree from the song,
// spreads the bars over systems by their break flags, lays everything out
// from the size of the scroll view that holds it, follows selection and
// playback, applies the editor's tools and writes the whole sheet back into
// the song.
//
// Sources by concern: QRVSlashMultiStaffView.cpp (building and numbering),
// QRVSlashMultiStaffViewLayout.cpp (geometry, drawing, colours),
// QRVSlashMultiStaffViewTaps.cpp (selection, taps, playback, edit tools),
// QRVSlashMultiStaffViewMap.cpp (map and modulation),
// QRVSlashMultiStaffViewForm.cpp (endings, durations, writing back).
class QRVSlashMultiStaffView : public plat::LayerHostView,
                               public QRVSlashStaffDelegate,
                               public QRVModulationDelegate,
                               public QRVLeadSheetViewAccess {
public:
    explicit QRVSlashMultiStaffView(QWidget* parent = nullptr);
    ~QRVSlashMultiStaffView() override;

    // ClickResult, the result of the last hit test, comes with
    // QRVLeadSheetViewAccess.

    // --- Fields --------------------------------------------------------
    std::shared_ptr<plat::Layer> clefLayer;
    double clefLeftMarginFactor = 0.012;
    double trebleSizeFactor = 0.3;
    double bassSizeFactor = 0.18;
    bool isFirstNoteBeingShowedByPlayAlong = true;
    qint64 lastAudioNoteIndexClicked = -1;    // kept, never read
    qint64 curRepeatInstanceForNoteIndex = 0; // kept, never read
    QPointF savedScrollPosition;
    QRVSlashMultiStaffViewDelegate* delegate = nullptr;
    QRVSlashStaffViewSettigs& sss;
    std::shared_ptr<QRVGlobalMusicSettings> gms;
    QRVAppColors& appColors;
    QPointer<plat::ScrollView> scrollView;
    qint64 totalCount = 18; // kept, never read
    std::vector<std::unique_ptr<QRVSlashStaffView>> staffsArray;
    double minStaffHeight = 150;
    double maxStaffHeight = 250;
    QString realTitleString = QStringLiteral("Untitled");
    QString realComposerString;
    std::shared_ptr<plat::TextLayer> titleLayer;
    std::shared_ptr<plat::TextLayer> composerLayer;
    std::shared_ptr<plat::ShapeLayer> arrowsAndBracketsContainer;
    std::shared_ptr<plat::ShapeLayer> dottedArrowsAndBracketsContainer;
    // The notes (global indexes) whose analysis mark, or a piece of it,
    // found no room on the sheet at the last drawing of the marks.
    std::vector<qint64> marksLeftOut;
    ClickResult lastClickResultado{0, 0, true};
    QRVSlashStaffView* lastClickedStaff = nullptr;
    std::optional<QPointF> lastClickedPoint;
    std::vector<std::shared_ptr<QRVSlashBarStaff>> barsArray;
    std::vector<std::shared_ptr<QRVSlashNotaStaff>> notesArray;
    std::shared_ptr<QRVForm> fl;
    // The view's height inside the scroll view (one system pitch more than
    // the frame's height), as the height constraint holds it.
    double heightConstraint = 0;
    QRectF previousFrame{0, 0, 1, 1};
    QRVFormLayouts& formLayouts;
    bool scoreWasClicked = true;

    // --- Structure and building (QRVSlashMultiStaffView.cpp) ------------
    void loadProgression();
    void rebuildFromForm(const QRVFormLayout& layout);
    void reflowBarsIntoSystems() override;
    void renumberBars() override;
    void createStaffViews(qint64 count, qint64 barsPerStaff);
    void resetToEmptyScore(bool withPlaceholders) override;
    void clearScore();
    void resetLayers();
    std::shared_ptr<QRVSlashBarStaff> nextSystemEndBar(qint64 after) const;
    std::shared_ptr<QRVSlashNotaStaff> currentNote();
    void applyDoubleBreaks();
    void collectBarsFromStaffs();
    void sendBarLayersToBack();
    // The form used for a song without chords: the fourth template, or a
    // plain 32-bar form when fewer templates are there.
    std::shared_ptr<QRVFormLayout> emptySongLayout() const;

    // --- Layout and drawing (QRVSlashMultiStaffViewLayout.cpp) -----------
    double usableHeight() const;
    double staffHeight() const;
    QRectF staffFrame(qint64 index) const;
    // T: the title band.
    double titleBand() const;
    void updateContentSize();
    void configureTitleLayer();
    void configureComposerLayer();
    void updateTitleLayer() override;
    void updateComposerLayer();
    QRectF trebleClefFrame() const;
    QRectF bassClefFrame() const;
    void setupClefLayer();
    void layoutClefLayer();
    void configureArrowsLayer();
    void configureDottedArrowsLayer();
    void updateNoteLinksAndTargetNotes(bool computeTargets);
    void redrawScore(bool checkFrameChange, bool layoutNotes, bool showUpperStructures) override;
    void applyColors();
    void updateLoopHighlight() override;
    void updateEditModeAppearance() override;
    // The analysis marks of both arrow layers; true when some were left out
    // for want of room above a system that more room there would let in
    // (roomAbove grows by it).
    bool drawArrowsAndBrackets();
    // The size of the area the sheet is shown in (the scroll view's, or the
    // view's own without one).
    QSizeF viewportSize() const;
    // The view's frame as the layout sets it (origin kept, height from the
    // systems).
    QRectF contentFrame() const { return contentFrameRect; }
    // The frame the systems ask for now.
    QRectF frameForContent() const;
    // How much lower than the title band leaves them the systems stand, so
    // that what the first system draws above its staff (a segno, a coda
    // sign, an ending bracket, a section letter) clears the title and the
    // composer and is not cut at the top.
    double roomAboveFirstSystem() const { return firstSystemDrop; }

    // --- Selection, taps, playback, tools (QRVSlashMultiStaffViewTaps.cpp)
    void handleTap(const QPointF& point);
    void handleLongPress(const QPointF& point, bool began);
    // What lies under a point of the sheet: the note, the bar and its side
    // (as a tap reports them), and the index of the system (-1 on the title
    // or outside every system).
    struct PressTarget {
        ClickResult click{std::nullopt, std::nullopt, true};
        qint64 system = -1;
    };
    PressTarget pressTargetAt(const QPointF& point) const;
    // A press went down at a point: notes what lies under it.
    void notePress(const QPointF& point);
    void selectNote(qint64 n) override;
    void showSelectedNote(qint64 n);
    void performOnMainQueue(qint64 n);
    void showPlayingNote(qint64 n);
    void highlightNote(qint64 n, bool highlighted, bool keepOthers, bool playing);
    bool isNoteVisible(qint64 n) const;
    void scrollToNote(qint64 n);
    void applyCurrentTool(qint64 toBar, bool leftSide) override;
    void insertBars(qint64 bar, bool redraw);
    void deleteBars(qint64 after);
    // Asks whether to end the song after bar lastKept, dropping the bars
    // after it and their chords; "Remove" applies the final barline.
    void askBeforeDroppingBars(qint64 lastKept, qint64 chords);
    void insertBeat(qint64 n);
    void deleteBeat(qint64 n);
    void recalculateFunctionsAndArrows();
    // Writes the sheet back and saves the song when a chord is on it.
    void saveNonEmptySong(bool captureLivePerformance);

    // --- Map and modulation (QRVSlashMultiStaffViewMap.cpp) --------------
    void applyModulationChange();
    void clearModulationMarks(bool respelling) override;
    void eraseChord(qint64 n);
    void markChordsOnMap(const std::shared_ptr<QRVProgression>& song);
    void updateModulationLabels();
    void updateMapOverlay();
    void writeMapChord(qint64 n, const std::shared_ptr<QRVStoredFunction>& g);
    void mapChordWasSelected(const std::shared_ptr<QRVStoredFunction>& g);
    // The chord a map function touched while editing stands for at the
    // current beat: that beat's own chord with the function as its pivot
    // when the beat is marked for a modulation and holds a chord, else a new
    // chord of the function in the current key (none without a current
    // beat).
    std::shared_ptr<QRVStoredFunction> chordForMapFunction(const std::shared_ptr<QRVSimpleFunction>& function);
    void respell(const QRVMapKeySharpsMinor& key);
    // The twelve-key workout: the bars up to lastPatternBar are the pattern,
    // repeated in eleven more keys (the modulation pattern's key table) with
    // a key change at each block's first chord.
    void buildTwelveKeyWorkout(qint64 lastPatternBar);
    // The degree indexes of the workout's twelve keys for a modulation
    // pattern (fifths for any pattern out of 1 to 4).
    static const std::array<int, 12>& workoutKeyTable(qint64 pattern);
    // The interval label of a key change that rises by that many semitones.
    static QString modulationIntervalLabel(qint64 rise);

    // QRVModulationDelegate: a key chosen by the user re-spells the song (or
    // marks a modulation while editing); a return restores the song's key.
    void keyDidChange() override;
    void keyDidChange(qint64 intervalID) override;
    void pivotModulationInserted(const QString& rootName, const QString& chordType) override;
    void keyDidReturn() override;

    // --- Upper structures and guitar row (QRVSlashMultiStaffViewRows.cpp) --
    // Every chord's upper-structure triad from the upper-structure
    // preferences of this moment. A chord keeps the triad it has while it
    // is of a kind still switched on and the user asked for no variation
    // since (a redraw or a layout switch does not draw new triads).
    void chooseUpperStructures();
    qint64 ustVariationChosen = -1;
    // Every chord's guitar shape, loaded into its note's diagram: the first
    // chord's at random, each later one the shape nearest to the fret of the
    // previous chord's root. Nothing changes in edit mode.
    void layoutGuitarChords();
    // Where the guitar row takes its shapes (none installed: the diagrams
    // keep what they show and the fret walk still runs).
    static void setGuitarShapeSource(std::shared_ptr<QRVGuitarShapeSource> source);
    static std::shared_ptr<QRVGuitarShapeSource> guitarShapeSource();

    // --- Form marks, durations, writing back (QRVSlashMultiStaffViewForm.cpp)
    void saveToProgression() override;
    void markEndings();
    void restateChordsAtFormMarks();
    void updateChordDurations(qint64 tempo);
    void markRepeatArrows();
    void resetMarksForWorkout(qint64 blockEnd);

    // QRVLeadSheetViewAccess: the fields above, as the song screens read
    // them.
    const std::vector<std::shared_ptr<QRVSlashNotaStaff>>& notes() const override { return notesArray; }
    ClickResult lastClick() const override { return lastClickResultado; }
    QString titleString() const override { return realTitleString; }
    QString composerString() const override { return realComposerString; }

    // Whether the flat lists, the form element list and every index agree
    // with the systems (a description of the first mismatch, empty when all
    // hold).
    QString checkInvariants() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Draws only the systems that meet the exposed area: a long song's
    // sheet repaints at the cost of what is in view.
    void paintEvent(QPaintEvent* event) override;

private:
    // A press held on the sheet: what lay under it when it went down, and
    // how many times the sheet had been laid out then. A long press acts on
    // that target when the sheet was laid out anew while the press was held
    // (the song list closing widens the sheet and moves its bars), so that
    // it acts on what the user pressed, not on what moved under the point.
    struct HeldPress {
        PressTarget target;
        quint64 layout = 0;
    };
    std::optional<HeldPress> heldPress;
    quint64 layoutCount = 0;
    void removeSystems();
    // After a beat tool changed the song's chords: saved, loaded again at
    // the same scroll position, note n selected.
    void reloadAfterBeatTool(qint64 n);
    std::unique_ptr<QRVSlashStaffView> makeSystem(qint64 barCount, qint64 index);
    QRectF contentFrameRect;
    double firstSystemDrop = 0;
    // The room kept above each system, over the plain pitch, so that
    // analysis marks that rise over its chords find room there; and that
    // room summed over the systems up to `index` (all: -1).
    std::vector<double> roomAbove;
    double roomUpTo(qint64 index) const;
    // Sets firstSystemDrop from the first system as laid out; whether it
    // changed.
    bool reserveRoomAboveFirstSystem();
    // Systems that lost all their bars: still shown (empty), no longer
    // counted.
    std::vector<std::unique_ptr<QRVSlashStaffView>> emptiedSystems;
};
