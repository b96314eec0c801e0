#pragma once
#include "Brevant/leadsheet/QRVArrowsAndBracketsMaster.h"
#include "Chordwell/pitch/QRVStoredExactNote.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plat {
class Layer;
class ShapeLayer;
} // namespace plat
class QRVForm;
class QRVSlashBarStaff;
class QRVSlashNotaStaff;
class QRVSlashStaffView;
class QRVSlashStaffViewSettigs;

// What the lead sheet on the screen and its printable copy do alike with
// their blocks (systems, bars, slash notes): collecting and numbering them,
// the second endings, the modulation labels, the target-note figures, the
// clef's place and the analysis marks' layers. Each sheet keeps what it does
// differently (its geometry, its label table, where its targets come from).
class QRVLeadSheetBlocks {
public:
    using Systems = std::vector<std::unique_ptr<QRVSlashStaffView>>;
    using Bars = std::vector<std::shared_ptr<QRVSlashBarStaff>>;
    using Notes = std::vector<std::shared_ptr<QRVSlashNotaStaff>>;

    // The bars of the systems in order, and their notes in order.
    static void collect(const Systems& systems, Bars& bars, Notes& notes);

    // Numbers the bars (in their system, in the song) and the notes (in their
    // bar, in the song), and lists the bars' form elements in `form` in that
    // order. `eachBar` is told of every bar and whether it ends its line (the
    // last bar of a system the next one does not continue).
    static void number(const Systems& systems, QRVForm& form,
                       const std::function<void(QRVSlashBarStaff& bar, bool endsSystem)>& eachBar = {});

    // Spreads the bars over systems by the widths they need: the systems a
    // sheet split before are joined back to their lines, then each system
    // keeps its bars while their needed widths fit its line (at least one
    // bar) and hands the rest to a new system after it, marked as continuing
    // the line. `makeSystem` makes a system at an index with no bars, shown
    // on the sheet; `frameOf` is the frame of the system at an index.
    // Whether the systems changed (the caller numbers the bars again).
    static bool spreadByWidth(Systems& systems,
                              const std::function<std::unique_ptr<QRVSlashStaffView>(qint64)>& makeSystem,
                              const std::function<QRectF(qint64)>& frameOf);

    // A first ending at bar `first`, closed by the end repeat at bar `closing`
    // whose count is `repeats`; the second ending starts right after.
    struct EndingSpan {
        qint64 first = 0;
        qint64 closing = 0;
        qint64 repeats = 0;
        qint64 secondStart() const { return closing + 1; }
    };
    // Clears every bar's second-ending mark, then marks the bar after each
    // closed first ending as a second ending with its number (at least 1):
    // both endings are numbered by the repeat count of the bar that closes
    // the first one, which the first-ending bar is told. A first ending
    // never closed, one on the first bar and one closing on the last bar
    // mark no second ending.
    //
    // It also marks the bracket over each ending: the first one from its bar
    // to the bar that closes it, closed there, numbered "1." or, for a repeat
    // played three times or more, "1.-2." and so on; one never closed over
    // its own bar, open; each second ending, numbered after the passes of the
    // first, as long as the first one, open.
    static std::vector<EndingSpan> markSecondEndings(const Bars& bars);
    // The first ending's number for the closing repeat's count.
    static QString firstEndingNumber(qint64 repeats);

private:
    static void markEndingBracket(const Bars& bars, qint64 first, qint64 last, const QString& number, bool closed);

public:
    // Gives every chord that modulates (a pivot or a modulation) the label of
    // its rise from the key before it (the first chord's key to begin with);
    // the other notes get no label.
    static void labelModulations(const Notes& notes, QString (*label)(qint64 rise));

    // Where a chord's target note comes from: the note and its index in the
    // sheet.
    using TargetSource = std::function<std::optional<QRVStoredExactNote>(const QRVSlashNotaStaff& note, size_t index)>;
    // The target service's choice for the note's chord, led by the targets of
    // the two chords before it.
    static std::optional<QRVStoredExactNote> computedTarget(const QRVSlashNotaStaff& note);
    // Each chord's target note (from `target`) and a figure as long as the
    // chord lasts in its bar (up to the next chord or the barline; in
    // stemless mode a plain head); an empty first beat of a bar, under a
    // chord held over the barline, gets the figure up to the next chord or
    // the barline, so that each bar's figures add up to the bar; slashes
    // show only in stemless mode between chords' figures.
    static void placeTargetNotes(const Notes& notes, const QRVSlashStaffViewSettigs& sss, const TargetSource& target);

    // Shows the clef at its frame for the clef in the settings, and hides it
    // while no target notes are shown; `setup` prepares its content first.
    static void layoutClef(plat::Layer& clef, const QRVSlashStaffViewSettigs& sss, const std::function<void()>& setup,
                           const QRectF& trebleFrame, const QRectF& bassFrame);

    // The ink of the analysis marks: dark red in colour mode, else black.
    static QColor marksColor(bool colorIsOn);
    // Clear background and fill, the marks' ink and the line width.
    static void styleMarksLayer(plat::ShapeLayer& layer, bool colorIsOn, double lineWidth);
    // Runs the arrows pass over the sheet's blocks.
    static std::optional<QRVArrowsAndBracketsPaths> drawMarks(const Systems& systems, const Bars& bars,
                                                              const Notes& notes, const plat::Layer& root,
                                                              const QRVArrowsAndBracketsOptions& options);
    // The layouts a sheet makes at most while its marks ask for more room.
    static constexpr int kRoomPasses = 3;
    // Grows `roomAbove` (the room kept above each system over the plain
    // pitch) by what the pass found wanting, and a quarter staff space more
    // so that a mark raised by rounding still fits; whether it grew.
    static bool makeRoomForMarks(const QRVArrowsAndBracketsPaths& paths, const Systems& systems,
                                 std::vector<double>& roomAbove);
};
