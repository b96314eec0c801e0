#pragma once
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

class QRVSlashNotaStaff;

// What the song screens (the song editor, the chord-chart tool panel, the
// song details) and the printable sheet ask of the lead-sheet view, the
// sheet inside the lead-sheet screen: its beats and the spot pressed last,
// its title and composer, the beat and bar tools, writing it back into the
// song, and the redrawing that follows edit mode and the saved mark. The
// view (QRVSlashMultiStaffView) implements it; the lead-sheet screen hands
// it over through QRVLeadSheetAccess::leadSheetView().
class QRVLeadSheetViewAccess {
public:
    // Result of the last hit test.
    struct ClickResult {
        std::optional<qint64> noteIndex;
        std::optional<qint64> bar;
        bool left = true;
        bool operator==(const ClickResult&) const = default;
    };

    virtual ~QRVLeadSheetViewAccess() = default;

    // One slash note per beat, in reading order.
    virtual const std::vector<std::shared_ptr<QRVSlashNotaStaff>>& notes() const = 0;
    virtual ClickResult lastClick() const = 0;
    // The title and composer as the sheet shows them (without the unsaved
    // mark).
    virtual QString titleString() const = 0;
    virtual QString composerString() const = 0;

    virtual void selectNote(qint64 n) = 0;
    virtual void applyCurrentTool(qint64 toBar, bool leftSide) = 0;
    virtual void saveToProgression() = 0;
    virtual void clearModulationMarks(bool respelling) = 0;
    virtual void resetToEmptyScore(bool withPlaceholders) = 0;
    virtual void reflowBarsIntoSystems() = 0;
    virtual void renumberBars() = 0;
    virtual void redrawScore(bool checkFrameChange, bool layoutNotes, bool showUpperStructures) = 0;
    virtual void updateTitleLayer() = 0;
    virtual void updateLoopHighlight() = 0;
    virtual void updateEditModeAppearance() = 0;
};
