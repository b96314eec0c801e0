// The system's spacing by content: how wide each bar must be for what it
// holds, how the line's width is shared among the bars, and which form of
// the scale names fits under the chords.
#include "Brevant/instruments/QRVGuitarChord.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/slashstaff/QRVScaleNameForms.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/TextLayer.h"

#include <algorithm>
#include <numeric>

namespace {

QRVSlashStaffViewSettigs& settings()
{
    return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
}

// Staff spaces kept free after a chord's texts, before the next chord or
// the end of the bar.
constexpr double kTextGap = 0.8;
// Staff spaces kept free between the form marks at a bar's start and those
// at its end.
constexpr double kMarksGap = 1.0;

// How far right of its note's left edge a layer reaches, or 0 when it
// draws nothing.
double reach(const plat::Layer& layer)
{
    if (layer.isHidden())
        return 0;
    if (const auto* text = dynamic_cast<const plat::TextLayer*>(&layer); text && text->string().trimmed().isEmpty())
        return 0;
    return std::max(0.0, layer.frame().right());
}

// The next chord of a bar after the one at `index`, or null.
const QRVSlashNotaStaff* nextChord(const QRVSlashBarStaff& bar, size_t index)
{
    for (size_t j = index + 1; j < bar.slashNotesArray.size(); ++j)
        if (bar.slashNotesArray[j]->functionWI)
            return bar.slashNotesArray[j].get();
    return nullptr;
}

// The beats from a chord to the next chord of its bar, or to the bar's end.
qint64 beatsOf(const QRVSlashBarStaff& bar, size_t index)
{
    const qint64 from = bar.slashNotesArray[index]->indexInBar;
    if (const QRVSlashNotaStaff* next = nextChord(bar, index))
        return std::max<qint64>(1, next->indexInBar - from);
    return std::max<qint64>(1, qint64(bar.slashNotesArray.size()) - from);
}

// The room from a chord's left edge its scale name needs in a form before
// the next chord's left edge, less the text gap every chord keeps: its ink,
// and where a next name follows, a word space and whatever of the next
// name's ink stands left of its chord.
double scaleNameReach(const QRVSlashBarStaff& bar, size_t index, int level, double L)
{
    const QRVSlashNotaStaff& note = *bar.slashNotesArray[index];
    const QRectF ink = note.scaleNameInk(level);
    if (ink.isEmpty())
        return 0;
    const QRVSlashNotaStaff* next = nextChord(bar, index);
    if (!next)
        return ink.right();
    const QRectF nextInk = next->scaleNameInk(level);
    const double overhang = nextInk.isEmpty() ? 0 : std::max(0.0, -nextInk.left());
    return ink.right() + overhang + std::max(0.0, note.scaleNameWordSpace() - kTextGap * L);
}

} // namespace

double QRVSlashStaffView::neededBarWidth(const QRVSlashBarStaff& bar, double lineSpacing) const
{
    const auto& s = settings();
    const double L = lineSpacing;
    const size_t beats = std::max<size_t>(1, bar.slashNotesArray.size());
    double beat = minimumBeatSpaces * L;
    for (size_t i = 0; i < bar.slashNotesArray.size(); ++i) {
        const QRVSlashNotaStaff& note = *bar.slashNotesArray[i];
        if (!note.functionWI)
            continue;
        double need = std::max({reach(*note.chordLayer), reach(*note.functionLayer), reach(*note.ustLayer)});
        if (note.guitarChord && s.showGuitarChords && !s.editModeIsOn)
            need = std::max(need, reach(*note.guitarChord->guitarContainerLayer));
        if (s.showScales)
            need = std::max(need, scaleNameReach(bar, i, QRVScaleNameForms::shortest, L));
        if (need > 0)
            beat = std::max(beat, (need + kTextGap * L) / double(beatsOf(bar, i)));
    }
    // The width whose room between the insets holds the beats: each inset
    // is a share of the width or, where the barline draws more, that and a
    // gap, so the width is the largest of the four ways to add them up.
    const double content = beat * double(beats);
    const double lf = bar.leftInsetFactor;
    const double rf = bar.rightInsetFactor;
    const double el = bar.leftInset(0, L);
    const double er = bar.rightInset(0, L);
    // The form marks at the bar's start and those at its end (a segno, a
    // coda sign, To Coda...) keep apart too.
    const double left = bar.leftBarlineContainer.formMarksReach();
    const double right = bar.rightBarlineContainerLayer.formMarksReach();
    const double marks = left > 0 && right > 0 ? left + right + kMarksGap * L : 0;
    return std::max({content / std::max(0.1, 1 - lf - rf), (content + el) / std::max(0.1, 1 - rf),
                     (content + er) / std::max(0.1, 1 - lf), content + el + er, marks});
}

std::vector<double> QRVSlashStaffView::barWidths(double lineSpacing) const
{
    const size_t n = barArray.size();
    std::vector<double> widths(n, 0);
    if (n == 0)
        return widths;
    const bool proportional = usesProportionalWidths();
    std::vector<double> weights(n, 1);
    std::vector<double> needs(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (proportional)
            weights[i] = std::max(1e-6, barWeight(*barArray[i]));
        needs[i] = neededBarWidth(*barArray[i], lineSpacing);
    }
    const double needed = std::accumulate(needs.begin(), needs.end(), 0.0);
    double available = barsWidth();
    // A short last system: its bars as wide as in a full system (each its
    // share of the line), at least what they need.
    if (fullBarCount > qint64(n))
        available = std::min(available, std::max(needed, available * double(n) / double(fullBarCount)));
    if (needed >= available) {
        // More than the line holds: every bar gives up the same share.
        for (size_t i = 0; i < n; ++i)
            widths[i] = needs[i] * available / needed;
        return widths;
    }
    // Shared by weight; a bar whose share falls short of its need takes its
    // need, and the others share the rest, until every share suffices.
    std::vector<bool> fixed(n, false);
    for (bool changed = true; changed;) {
        changed = false;
        double left = available;
        double weight = 0;
        for (size_t i = 0; i < n; ++i) {
            if (fixed[i])
                left -= needs[i];
            else
                weight += weights[i];
        }
        for (size_t i = 0; i < n; ++i) {
            if (fixed[i]) {
                widths[i] = needs[i];
                continue;
            }
            widths[i] = weight > 0 ? left * weights[i] / weight : 0;
            if (widths[i] < needs[i] - 1e-9) {
                fixed[i] = true;
                changed = true;
            }
        }
    }
    return widths;
}

void QRVSlashStaffView::fitScaleNames()
{
    if (!settings().showScales)
        return;
    const double L = lineSpacing();
    const auto fits = [&](int level) {
        for (const auto& bar : barArray) {
            const double end = bar->containerLayer->bounds().width() - bar->rightInset();
            for (size_t i = 0; i < bar->slashNotesArray.size(); ++i) {
                const QRVSlashNotaStaff& note = *bar->slashNotesArray[i];
                if (!note.functionWI)
                    continue;
                const QRectF ink = note.scaleNameInk(level);
                if (ink.isEmpty())
                    continue;
                // Up to the next name's ink, or to the bar's end, with a
                // word space at the least, so that two names read as two.
                const double gap = std::max(kTextGap * L / 2, note.scaleNameWordSpace());
                double to = end;
                if (const QRVSlashNotaStaff* next = nextChord(*bar, i)) {
                    const QRectF nextInk = next->scaleNameInk(level);
                    to = next->containerLayer->frame().left() + (nextInk.isEmpty() ? 0 : std::min(0.0, nextInk.left()));
                }
                if (note.containerLayer->frame().left() + ink.right() + gap > to)
                    return false;
            }
        }
        return true;
    };
    int level = QRVScaleNameForms::longest;
    while (level < QRVScaleNameForms::shortest && !fits(level))
        ++level;
    for (const auto& bar : barArray)
        for (const auto& note : bar->slashNotesArray)
            note->setScaleNameLevel(level);
}

void QRVSlashStaffView::markShortSystems(const std::vector<std::unique_ptr<QRVSlashStaffView>>& systems)
{
    size_t fullest = 0;
    for (const auto& system : systems)
        fullest = std::max(fullest, system->barArray.size());
    // A line of fewer bars (the last, a line the song breaks early, the
    // bars a line handed on to a system of their own) keeps the bar widths
    // of the fullest line instead of spreading over the whole width.
    for (const auto& system : systems)
        system->fullBarCount =
            !system->barArray.empty() && system->barArray.size() < fullest ? qint64(fullest) : 0;
}
