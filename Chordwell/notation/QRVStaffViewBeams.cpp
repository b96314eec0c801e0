// Stems, beams, second beams and triplet marks of beamed notes.
#include "Chordwell/notation/QRVStaffView.h"

#include "Chordwell/core/KStaff.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/notation/QRVNotaFigureWithStartAndLength.h"
#include "Chordwell/notation/QRVNotaStaff.h"
#include "Chordwell/notation/QRVNotaTiedFigurasContainer.h"
#include "Chordwell/notation/QRVOpusTextLayer.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalStaffSettings.h"
#include "Platform/graphics/ShapeLayer.h"

#include <algorithm>
#include <cmath>

// In a grand staff, a note is judged by the split point: a MIDI note below it uses the bass clef.
// Anything else, including a note with no exact note, uses the treble clef.
int QRVStaffView::stemClefOf(const QRVNotaStaff& nota) const
{
    if (nota.isInGrandStaff)
        return (nota.exactNote && nota.exactNote->midi < gstaffs->splitPoint) ? KStaff::clefBass : KStaff::clefTreble;
    return nota.realClefInt;
}

// The stem's x lies left of the note point, by 0.5 L for an up stem or 1.5 L for a down stem. With
// useLastFigure, it is moved by the displacement of the note's last tied figure, so a beam leaving
// a tied note starts at that figure. Each ledger line of the note lengthens the stem by half a
// row.
QRVStaffView::StemPoints QRVStaffView::leftStemPoints(const QRVNotaStaff& nota, bool isStemUp, bool useLastFigure) const
{
    const double l = lineSpacing();
    const QPointF p = nota.pointForNote;
    double x = p.x() - (isStemUp ? 0.5 : 1.5) * l;
    if (useLastFigure && nota.figuraWSL) {
        // This is the index of the last tied figure layer, passed to the figure's displacement
        // factor.
        const int last = int(nota.tiedFigurasContainer->figurasLayers.size()) - 1;
        x += nota.figuraWSL->figuraXDisplacementFactor(last, false, nota.figuraWSL->ignoresLeft, false, false) * l;
    }
    const bool chord = !nota.harmonyENotes.empty();
    // For a chord, the last harmony note is taken as the highest. A down stem starts there, and an
    // up stem measures its length from there.
    const double highestY = chord ? pointForHarmonyNote(nota, int(nota.harmonyENotes.size()) - 1).y() : p.y();
    const double y0 = (chord && !isStemUp) ? highestY : p.y();
    const QPointF notePoint(x, y0 + 0.2 * l);
    const double base = (chord && isStemUp) ? highestY : p.y();
    const double length = (0.5 * nota.ledgerLinesCount() + KStaff::stemLengthFactor) * l;
    double tip = isStemUp ? base - length : base + length;
    // A note of the lower staff of a grand staff is kept to its own staff's
    // lines, eight rows below the upper staff's.
    const double staffShift = (isGrand && nota.exactNote && nota.exactNote->midi < gstaffs->splitPoint) ? 8 : 0;
    // y grows downward. An up stem whose tip would still lie below the fifth line is moved to 7 L
    // above that line. Example: t = 2, L = 10 and an inset of 10 give a fifth line at 80, so a tip
    // at 95 becomes 10. A down stem tip above the first line is treated the same way, in mirror.
    if (isStemUp) {
        const double fifthLine = rowY(topLedgerLinesCount + 5 + staffShift);
        if (tip > fifthLine)
            tip = fifthLine - 7 * l;
    } else {
        const double firstLine = rowY(topLedgerLinesCount + 1 + staffShift);
        if (tip < firstLine)
            tip = firstLine + 7 * l;
    }
    return {notePoint, QPointF(x, tip)};
}

int QRVStaffView::averageNoteLine(const std::vector<std::shared_ptr<QRVNotaStaff>>& notas) const
{
    if (notas.empty())
        return 0;
    int sum = 0;
    for (const auto& nota : notas)
        sum += nota->noteLine();
    return sum / int(notas.size());
}

std::pair<std::shared_ptr<QRVNotaStaff>, int>
QRVStaffView::highestNota(const std::vector<std::shared_ptr<QRVNotaStaff>>& in) const
{
    // Ranks a chord by its top harmony note: letter line plus 7 per MIDI octave minus 35, so MIDI
    // 60 contributes 0. Cb and Cbb are raised 7 because their MIDI value falls in the octave below
    // their letter. Example: Cb4 is MIDI 59, and 59 / 12 = 4. Ties keep the earlier note; empty
    // input returns null and 0.
    const bool simple = QRVGlobalMMSettings::sharedGlobalMMSettings()->simpleAccidentals;
    int best = -10000;
    std::pair<std::shared_ptr<QRVNotaStaff>, int> result{in.empty() ? nullptr : in.front(), 0};
    for (int i = 0; i < int(in.size()); ++i) {
        const auto& nota = in[i];
        int value = nota->noteLine();
        if (!nota->harmonyENotes.empty()) {
            const QRVStoredExactNote& top = nota->harmonyENotes.back();
            const int letterLine = simple ? top.snn.simpleLetterLine : top.snn.letterLine;
            value = letterLine + 7 * (top.midi / 12) - 35;
            if (top.snn.letterSAcc == QLatin1String("Cb") || top.snn.letterSAcc == QLatin1String("Cbb"))
                value += 7;
        }
        if (value > best) {
            best = value;
            result = {nota, i};
        }
    }
    return result;
}

std::pair<std::shared_ptr<QRVNotaStaff>, int>
QRVStaffView::lowestNota(const std::vector<std::shared_ptr<QRVNotaStaff>>& in) const
{
    // Unlike highestNota, only noteLine is compared, so harmony notes are ignored. Ties keep the
    // earlier note.
    int best = 10000;
    std::pair<std::shared_ptr<QRVNotaStaff>, int> result{in.empty() ? nullptr : in.front(), 0};
    for (int i = 0; i < int(in.size()); ++i) {
        if (in[i]->noteLine() < best) {
            best = in[i]->noteLine();
            result = {in[i], i};
        }
    }
    return result;
}

// Returns the line through pm with the slope from pn1 to pnlast. Example: pn1 (0, 100), pnlast
// (40, 80) and pm (20, 60) give 50 at x = 40.
double QRVStaffView::beamY(double at, const QPointF& pn1, const QPointF& pnlast, const QPointF& pm) const
{
    const double run = pnlast.x() - pn1.x();
    // Outer stems at one x: the beam lies flat through the anchor.
    if (std::abs(run) < 1e-9)
        return pm.y();
    return (pnlast.y() - pn1.y()) * (at - pm.x()) / run + pm.y();
}

// Builds a tuplet "3" in the Opus font, or a font named Opus when none is configured. It is 3 L
// wide and 6 L tall, with a font size of 3 L.
std::shared_ptr<plat::TextLayer> QRVStaffView::tripletSymbol() const
{
    const double l = lineSpacing();
    auto mark = std::make_shared<QRVOpusTextLayer>(QRVOpusTextLayer::Role::tuplet);
    mark->setContentsScale(iOSX().screenContentScale());
    mark->setFontName(KStaff::opusCGFont().value_or(QStringLiteral("Opus")));
    mark->setString(QStringLiteral("3"));
    mark->setBackgroundColor(Qt::transparent);
    mark->setForegroundColor(staffColor());
    mark->setBounds(QRectF(0, 0, 3 * l, 6 * l));
    mark->setFontSize(3 * l);
    return mark;
}

std::pair<std::shared_ptr<QRVNotaStaff>, double>
QRVStaffView::shortestStem(const std::vector<std::shared_ptr<QRVNotaStaff>>& beamedNotas, const QPointF& pn1,
                           const QPointF& pn2, bool isStemup, const QPointF& pmPoint) const
{
    // Finds the notehead nearest the beam line, measured vertically. Distances of 1000 or more
    // keep the first note and report 1000.
    double best = 1000;
    std::shared_ptr<QRVNotaStaff> nearest = beamedNotas.empty() ? nullptr : beamedNotas.front();
    for (const auto& nota : beamedNotas) {
        const QPointF notePoint = leftStemPoints(*nota, isStemup, false).notePoint;
        const double distance = std::abs(beamY(notePoint.x(), pn1, pn2, pmPoint) - notePoint.y());
        if (distance < best) {
            best = distance;
            nearest = nota;
        }
    }
    return {nearest, best};
}

// Each path is reset to an empty path rather than left unset, so reDrawBeam appends to it. The
// paths are applied to the layers only at the end of reDrawBeams.
void QRVStaffView::clearBeamsLayer()
{
    beamsPath.reset();
    beamsLayer->setPath(QPainterPath());
    beamsPath = QPainterPath();
    beamsLayer->setLineWidth(2);
    stemsPath.reset();
    stemsLayer->setPath(QPainterPath());
    stemsPath = QPainterPath();
    stemsLayer->setLineWidth(linewidth() * 0.5);
    const QColor color = staffColor();
    beamsLayer->setStrokeColor(color);
    stemsLayer->setStrokeColor(color);
    tripletsLayer->removeAllSublayers();
}

// The scan works as a small state machine. A beamEnd element closes and draws the group only if
// one is open or in progress. A note that beams right opens or extends a group, and a beamMiddle
// element adds to it. leftNoteAtBeginning is scanned first, so a group it starts carries on into
// this staff. A group still open at the end is not drawn.
void QRVStaffView::reDrawBeams()
{
    if (isFigureLess)
        return;
    clearBeamsLayer();
    std::vector<std::shared_ptr<QRVNotaStaff>> notes;
    if (leftNoteAtBeginning)
        notes.push_back(leftNoteAtBeginning);
    notes.insert(notes.end(), notesArray.begin(), notesArray.end());
    bool open = false;
    bool inside = false;
    std::vector<std::shared_ptr<QRVNotaStaff>> group;
    for (const auto& nota : notes) {
        if (!nota->figuraWSL || nota->figuraWSL->lRElements.empty())
            continue;
        const auto& e0 = nota->figuraWSL->lRElements.front();
        // Each note first gets its own stem direction; reDrawBeam overrides it for the notes in a
        // beam.
        nota->isTiedNoteStemUp = nota->noteLine() < stemThreshold(stemClefOf(*nota));
        if (e0->symbolBeam() == QRVRhythmElement::beamEnd) {
            if (open || inside) {
                group.push_back(nota);
                reDrawBeam(group);
                group.clear();
            }
            open = false;
            inside = false;
        }
        // Because this check follows the beamEnd check, one note can close a group and open the
        // next one.
        if (nota->figuraWSL->beamsToRight()) {
            group.push_back(nota);
            open = true;
            inside = false;
        }
        if (e0->symbolBeam() == QRVRhythmElement::beamMiddle) {
            group.push_back(nota);
            open = false;
            inside = true;
        }
    }
    beamsLayer->setPath(beamsPath.value_or(QPainterPath()));
    stemsLayer->setPath(stemsPath.value_or(QPainterPath()));
}

void QRVStaffView::reDrawBeam(const std::vector<std::shared_ptr<QRVNotaStaff>>& beamedNotas)
{
    if (beamedNotas.empty())
        return;
    if (!beamsPath)
        beamsPath = QPainterPath();
    if (!stemsPath)
        stemsPath = QPainterPath();
    const double l = lineSpacing();
    const int n = int(beamedNotas.size());
    const auto& first = beamedNotas.front();
    const auto& last = beamedNotas.back();
    // One direction is chosen for the whole group: the average note line compared with the first
    // note's clef threshold.
    const bool up = averageNoteLine(beamedNotas) < stemThreshold(stemClefOf(*first));
    for (const auto& nota : beamedNotas)
        nota->isTiedNoteStemUp = up;

    const StemPoints f = leftStemPoints(*first, up, true);
    const StemPoints g = leftStemPoints(*last, up, false);
    const double x1 = f.notePoint.x();
    // If the last stem is not right of the first, the beam is given a length of 10 to the right
    // instead.
    const double xEnd = g.notePoint.x() > x1 ? g.notePoint.x() : x1 + 10;

    // The beam passes through the stem tip of the extreme note (the highest for up stems, the
    // lowest for down stems), so it clears that note.
    const auto anchor = up ? highestNota(beamedNotas) : lowestNota(beamedNotas);
    QPointF pm = leftStemPoints(*anchor.first, up, anchor.first == first).extremePoint;
    // With three or more notes, if any notehead lies within 2.5 L of the beam line, the beam moves
    // 2.8 L further away from the notes.
    if (n > 2) {
        const auto nearest = shortestStem(beamedNotas, f.notePoint, QPointF(xEnd, g.notePoint.y()), up, pm);
        if (nearest.second < 2.5 * l)
            pm.setY(pm.y() + (up ? -2.8 * l : 2.8 * l));
    }
    // The slope comes from the outer stems' tips, and the line passes through the anchor's tip.
    auto y = [&](double x) { return beamY(x, f.extremePoint, g.extremePoint, pm); };

    struct Stem {
        bool sixteenth;
        double x;
    };
    std::vector<Stem> stems;
    for (int i = 0; i < n; ++i) {
        const auto& nota = beamedNotas[i];
        // A first note that beams to the right is measured from its last tied figure and its right
        // element.
        const bool fromLast = i == 0 && nota->figuraWSL->beamsToRight();
        const StemPoints s = leftStemPoints(*nota, up, fromLast);
        const auto element = fromLast ? nota->figuraWSL->rightRE() : nota->figuraWSL->lRElements.front();
        stemsPath->moveTo(s.notePoint);
        stemsPath->lineTo(s.notePoint.x(), y(s.notePoint.x()));
        // A stem counts as a sixteenth when its element lasts exactly 240 ticks.
        stems.push_back({element && double(element->durationInTicks) / 240.0 == 1.0, s.notePoint.x()});
        // The triplet mark is placed at the second stem when the first figure lasts an eighth
        // triplet. It sits to the right of the stem, above or below the beam according to the stem
        // direction.
        if (i == 1 && first->figuraWSL->lengthInTicks() == rm->eighthTriplet->durationInTicks) {
            auto mark = tripletSymbol();
            const double c = up ? 1.0 : -0.5;
            const QRectF box = mark->bounds();
            mark->setPosition(
                QPointF(s.notePoint.x() + 0.3 * box.width(), y(s.notePoint.x()) - c * (box.height() / 2 - l)));
            tripletsLayer->addSublayer(mark);
        }
    }

    // The thickness is 0.38 L, but never less than 1.5. s makes each band grow from the beam line
    // toward the noteheads.
    const double thickness = std::max(1.5, 0.38 * l);
    const double s = up ? 1.0 : -1.0;
    auto band = [&](double from, double to, double offset) {
        QPolygonF polygon;
        polygon << QPointF(from, y(from) + offset) << QPointF(to, y(to) + offset)
                << QPointF(to, y(to) + offset + s * thickness) << QPointF(from, y(from) + offset + s * thickness)
                << QPointF(from, y(from) + offset);
        beamsPath->addPolygon(polygon);
        beamsPath->closeSubpath();
    };
    band(x1, xEnd, 0);

    const bool anySixteenth = std::any_of(stems.begin(), stems.end(), [](const Stem& st) { return st.sixteenth; });
    if (!anySixteenth)
        return;
    // The second beam is drawn 0.8 L toward the noteheads. A run of adjacent sixteenth stems gets
    // one band from its first stem to its last. A lone sixteenth gets a stub L long, pointing left
    // if it is the last stem and right otherwise. Example: flags F, T, T, F, T give a band over
    // stems 1 to 2 and a left stub at stem 4.
    const double offset = 0.8 * l * s;
    for (int i = 0; i < int(stems.size());) {
        if (!stems[i].sixteenth) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < int(stems.size()) && stems[j + 1].sixteenth)
            ++j;
        if (j > i)
            band(stems[i].x, stems[j].x, offset);
        else if (i == int(stems.size()) - 1)
            band(stems[i].x - l, stems[i].x, offset);
        else
            band(stems[i].x, stems[i].x + l, offset);
        i = j + 1;
    }
}
