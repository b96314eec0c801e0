// The performance-report overlay: judging each note's hits, colouring the
// note and placing a marker per hit.
#include "Chordwell/notation/QRVStaffView.h"

#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVNotaStaff.h"
#include "Chordwell/notation/QRVReportSymbols.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Platform/graphics/TextLayer.h"

#include <algorithm>
#include <cmath>

// Removing first drops old markers and detaches the container, so repeated calls never stack
// markers.
void QRVStaffView::addReportLayer(bool clearNotesColors)
{
    removeReportLayer(clearNotesColors);
    backingLayer->addSublayer(reportLayerContainer);
}

void QRVStaffView::removeReportLayer(bool clearNotesColors)
{
    // With clearNotesColors false the notes keep their report fields, so colorNoteRhythmReport can
    // reapply them.
    reportLayerContainer->removeAllSublayers();
    reportLayerContainer->removeFromSuperlayer();
    if (clearNotesColors)
        for (const auto& nota : notesArray)
            nota->clearReportInfo();
}

void QRVStaffView::addReportSymbol(QRVNotaStaff& nota, double deltaInSixteenths, int colorId)
{
    const double l = lineSpacing();
    QRVReportSymbols symbol(nota, colorId);
    const auto& marker = symbol.reportLengthLayer;
    marker->setString(QStringLiteral("t"));
    marker->setBounds(QRectF(0, 0, 5.25 * l, 7 * l));
    marker->setFontSize(3.5 * l);
    // The shift grows with the hit's offset: positive deltas move the marker right, negative ones
    // left. For n = 4 and delta 1, x grows by (minSpacingFactor + 4) × l × noteSpacingFactor ×
    // 0.125.
    const double n = nota.noteLengthInSixteenths();
    const double m = std::floor(n);
    double x = nota.pointForNote.x();
    // Lengths of zero or less skip the division and leave the marker on the note.
    if (n > 0)
        x += (minSpacingFactor + m) * l * noteSpacingFactor * deltaInSixteenths * 0.5 / n;
    marker->setPosition(QPointF(x, nota.pointForNote.y()));
    reportLayerContainer->addSublayer(marker);
}

void QRVStaffView::addNotaRhythmReport(QRVNotaStaff& nota, bool compareMidiNote)
{
    if (nota.isRest())
        return;
    const QRVGlobalRhythmSettings& settings = rm->grms();
    nota.reportPitchShift = 0;
    nota.reportWasWobly = false;
    std::vector<double> extraHits;
    if (!nota.rDeltas.empty()) {
        std::vector<double> sorted = nota.rDeltas;
        // The hit nearest the beat is judged, and the stable sort keeps the earlier of two equally
        // near hits; the rest become extras. For {0.3, -0.1}, -0.1 is judged and 0.3 is an extra.
        std::stable_sort(sorted.begin(), sorted.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
        nota.assignedRDelta = sorted.front();
        extraHits.assign(sorted.begin() + 1, sorted.end());
        // Inside the late (positive) or early (negative) tolerance the hit is snapped to 0 and
        // counted on time.
        if (nota.assignedRDelta > 0) {
            if (std::abs(nota.assignedRDelta) < settings.rhythmDeltaForLateInSixteenths) {
                nota.reportStart = 0;
                nota.assignedRDelta = 0;
            } else {
                nota.reportStart = 1;
            }
        } else if (nota.assignedRDelta < 0) {
            if (std::abs(nota.assignedRDelta) < settings.rhythmDeltaForEarlyInSixteenths) {
                nota.reportStart = 0;
                nota.assignedRDelta = 0;
            } else {
                nota.reportStart = -1;
            }
        }
    }
    const int timingId = nota.reportStart < 0 ? 3 : (nota.reportStart > 0 ? 4 : 2);
    int id;
    // An extra hit, no hit at all or a delta past the missed tolerance marks a miss (colour 1).
    // Otherwise compareMidiNote keeps an earlier miss, and the timing colours are 3 early, 4 late
    // and 2 on time.
    if (settings.rhythmDeltaForMissedInSixteenths < std::abs(nota.assignedRDelta) || nota.rDeltas.empty() ||
        !extraHits.empty()) {
        nota.reportDidMissed = true;
        id = 1;
    } else if (compareMidiNote) {
        id = nota.reportDidMissed ? 1 : timingId;
    } else {
        nota.reportDidMissed = false;
        id = timingId;
    }
    nota.reportColorId = id;
    addReportSymbol(nota, nota.assignedRDelta, id);
    for (double hit : extraHits)
        addReportSymbol(nota, hit, 5);
    nota.highlight(true, id);
}

// Adds one marker at the assigned delta without rejudging: colour 1 on a pitch miss, else 9.
void QRVStaffView::addNotaRhythmHitReport(QRVNotaStaff& nota, bool didMissMidi)
{
    addReportSymbol(nota, nota.assignedRDelta, didMissMidi ? 1 : 9);
}

void QRVStaffView::colorNoteRhythmReport(QRVNotaStaff& nota)
{
    nota.highlight(true, nota.reportColorId);
}
