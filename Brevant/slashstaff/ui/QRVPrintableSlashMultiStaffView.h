#pragma once
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Chordwell/settings/QRVMapKeySharpsMinor.h"
#include "Platform/ui/LayerHostView.h"

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace plat {
class Layer;
class ShapeLayer;
class TextLayer;
} // namespace plat

class QRVAppColors;
class QRVForm;
class QRVGlobalMusicSettings;
class QRVPrintableSlashMultiStaffViewDelegate;
class QRVProgression;
class QRVSlashBarStaff;
class QRVSlashNotaStaff;
class QRVSlashStaffViewSettigs;
class QRVUSTGlobalPreferences;

// The paper version of the song's lead sheet: one tall view of pages of
// 800 x 1050 points stacked from top to bottom. The title and the composer
// stand at the top of the first page, the systems are spread over the pages
// so that none runs into a page's bottom margin, the first six pages carry a
// footer line and every page after the first a running label (title, " PAGE "
// and the page number). It is built from the lead sheet's own blocks
// (systems, bars, slash notes) and sets the settings' isForPrintableStaff so
// that they draw their print variants.
//
// Sources by concern: QRVPrintableSlashMultiStaffView.cpp (page geometry,
// pagination, text layers, clef, drawing cycle),
// QRVPrintableSlashMultiStaffViewBuilding.cpp (building from a song,
// numbering, chords, endings, modulation labels, target notes, upper
// structures and guitar chords).
class QRVPrintableSlashMultiStaffView : public plat::LayerHostView {
public:
    explicit QRVPrintableSlashMultiStaffView(QWidget* parent = nullptr);
    ~QRVPrintableSlashMultiStaffView() override;

    // Page size in page units (scaled by hq into points).
    static constexpr double pageWidthUnits = 1600;
    static constexpr double pageHeightUnits = 2100;
    static constexpr double marginUnits = 50;

    // --- Fields --------------------------------------------------------
    QRVUSTGlobalPreferences& gusts;
    QRVPrintableSlashMultiStaffViewDelegate* delegate = nullptr;
    std::shared_ptr<QRVGlobalMusicSettings> gms;
    QRVAppColors& appColors;
    QRVSlashStaffViewSettigs& sss;
    std::vector<std::unique_ptr<QRVSlashStaffView>> staffsArray;
    double hq = 0.5;
    QString realTitleString = QStringLiteral("Untitled");
    QString realComposerString;
    std::shared_ptr<plat::TextLayer> titleLayer;
    std::vector<std::shared_ptr<plat::TextLayer>> leftFooterLayers;
    std::vector<std::shared_ptr<plat::TextLayer>> pageNumberLayers;
    std::shared_ptr<plat::TextLayer> composerLayer;
    std::shared_ptr<plat::ShapeLayer> arrowsAndBracketsContainer;
    std::shared_ptr<plat::ShapeLayer> dottedArrowsAndBracketsContainer;
    // The notes (global indexes) whose analysis mark, or a piece of it,
    // found no room on the sheet at the last drawing of the marks.
    std::vector<qint64> marksLeftOut;
    // The room kept above each system, over the plain pitch, so that
    // analysis marks that rise over its chords find room there.
    std::vector<double> roomAbove;
    QImage trebleImage;
    QImage bassImage;
    std::shared_ptr<plat::Layer> clefLayer;
    double trebleSizeFactor = 0.3;
    double bassSizeFactor = 0.18;
    std::vector<std::shared_ptr<QRVSlashBarStaff>> barsArray;
    std::vector<std::shared_ptr<QRVSlashNotaStaff>> notesArray;
    std::shared_ptr<QRVForm> fl;
    bool isDrawingLastTime = false;
    std::vector<double> yOffsets;
    qint64 finalPrintPageCount = 0;
    // The project has no web address of its own: the footer ends with the
    // maker's name.
    QString leftFooterString = QStringLiteral("Created using Brevant by Vantor Music");
    std::shared_ptr<QRVProgression> progression;
    QRectF previousFrame{0, 0, 1, 1};

    // The notes of the lead sheet on the screen, in order (empty when no
    // such sheet exists). The sheet copies their target notes and upper
    // structures when they show the same song; by default it asks the lead
    // sheet of the program's lead-sheet screen.
    std::function<std::vector<std::shared_ptr<QRVSlashNotaStaff>>()> screenNotes;

    // --- Page geometry and drawing (QRVPrintableSlashMultiStaffView.cpp) --
    void collectBarsFromStaffs();
    QRectF trebleClefFrame() const;
    QRectF bassClefFrame() const;
    void setupClefLayer();
    void layoutClefLayer();
    void bringLayerToFront(const std::shared_ptr<plat::Layer>& layer);
    void resetLayers();
    void configureArrowsLayer();
    void configureDottedArrowsLayer();
    double staffHeight() const;
    double smallestStaffHeightForPrintedText() const;
    QRectF staffFrame(qint64 index) const;
    void paginate();
    void configureTitleLayer();
    void configureComposerLayer();
    void makeFooterLayers();
    void updateTitleLayer();
    void updateFooterLayers();
    void updateComposerLayer();
    // Systems over visibleCount, rounded up (at least one system a page).
    qint64 pageCount() const;
    void redraw(bool checkFrameChange);
    // Pages, places and lays out the systems and draws the marks; true when
    // the marks asked for more room above a system (see drawArrowsAndBrackets).
    bool layoutSystemsAndMarks();
    // Draws the marks; true when some were left out for want of room above
    // a system that more room there would let in (roomAbove grows by it).
    bool drawArrowsAndBrackets();
    void finishLoading();
    void tellDelegateTheProgressionIsLoaded();

    // The pages the sheet has and prints: pageCount, or more when the
    // pagination needed more (a staff height raised to its floor), and one
    // for a sheet without systems.
    qint64 printPageCount() const;
    // The rectangle of page i in the view's coordinates.
    QRectF pageRect(qint64 page) const;
    // Page geometry in points: the page height H, the margin m and the
    // title block l.
    double pageHeight() const { return pageHeightUnits * hq; }
    double pageMargin() const { return marginUnits * hq; }
    double titleBlock() const;
    // The pitch factor 1 + v (never below 0.05) and the systems a page is
    // planned for (never below 1).
    double systemPitchFactor() const;
    qint64 plannedSystemsPerPage() const;
    // The page label of page c (counted from 0): none on the first page.
    QString pageLabel(qint64 page) const;
    // The view's frame as the layout sets it.
    QRectF sheetFrame() const { return sheetFrameRect; }
    // Whether the last building copied the screen's target notes and upper
    // structures (the screen showed the same song).
    bool copiesScreenChoices() const { return screenNotesMatch; }
    // Whether the sheet is built and drawn (the delegate was told).
    bool isReady() const { return ready; }
    // The preview's zoom on screen (1: a pixel a point): the print screen
    // shrinks the sheet to its width. Printing and page images ignore it.
    double previewScale() const { return previewZoom; }
    void setPreviewScale(double scale);

    // --- Building (QRVPrintableSlashMultiStaffViewBuilding.cpp) ----------
    void updateNoteLinksAndTargetNotes(bool computeTargets);
    void markEndings();
    void copyUpperStructuresFromScreen();
    void updateModulationLabels();
    void layoutGuitarChords();
    void loadProgression(const std::shared_ptr<QRVProgression>& song);
    void recalculateFunctionsAndArrows();
    void renumberBars();

    // The label of a key change that rises by that many semitones.
    static QString modulationIntervalLabel(qint64 rise);
    // Whether the screen's notes show the same song as this sheet: as many
    // notes, and the same chords at the same places.
    // The notes of the lead sheet that the program's lead-sheet screen
    // shows (none while that screen does not exist).
    static std::vector<std::shared_ptr<QRVSlashNotaStaff>> notesOfScreenLeadSheet();
    bool screenShowsSameSong(const std::vector<std::shared_ptr<QRVSlashNotaStaff>>& screen) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void removeSystems();
    void configureMarksLayer(plat::ShapeLayer& layer) const;
    void setSheetFrame(const QRectF& frame);
    // Runs a step of the sheet from the main queue, unless the sheet is gone
    // by then.
    void queueStep(void (QRVPrintableSlashMultiStaffView::*step)());
    QRectF sheetFrameRect;
    double previewZoom = 1;
    bool ready = false;
    bool screenNotesMatch = false;
    // The key the sheet's chords are spelled in: the screen's when it shows
    // this song, else the song's own.
    QRVMapKeySharpsMinor sheetKey;
    std::vector<std::shared_ptr<QRVSlashNotaStaff>> matchedScreenNotes;
};
