/*
 * Places the six string marks, the barre arc and the fret label on a grid the owner has drawn,
 * using the stored shape and curRootMidi. placeDots draws and moves each mark, then the barre,
 * then the label, which reads the root mark's position.
 */
#include "Brevant/instruments/QRVGuitarChordDots.h"

#include "Chordwell/core/K.h"
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include <QPainterPath>
#include <algorithm>

QRVGuitarChordDots::QRVGuitarChordDots(const QRVGuitarChordData& chordData)
    : guitarChordData(chordData)
    , appColors(QRVAppColors::sharedAppColors())
    , barLayer(std::make_shared<plat::ShapeLayer>())
    , rootLayer(std::make_shared<plat::TextLayer>())
{
    // The parser lists strings 1-6 in order, so dotsArray[k] is string k + 1.
    for (const QRVGuitarNoteData& note : chordData.noteDataArray)
        dotsArray.emplace_back(note);
    barLayer->setStrokeColor(appColors.normalNoteStaff());
    barLayer->setLineWidth(2.0);
    barLayer->setFillColor(Qt::transparent);
    rootLayer->setFontName(K::timesCGFont().value_or(QStringLiteral("Times New Roman")));
    rootLayer->setAnchorPoint(QPointF(1.0, 0.25));
    rootLayer->setAlignmentMode(plat::TextLayer::Alignment::right);
    rootLayer->setBackgroundColor(Qt::transparent);
    rootLayer->setForegroundColor(appColors.normalNoteStaffCGColor());
    rootLayer->setMasksToBounds(false);
}

void QRVGuitarChordDots::applyColors()
{
    rootLayer->setForegroundColor(appColors.normalNoteStaffCGColor());
    barLayer->setStrokeColor(appColors.normalNoteStaff());
    for (QRVGuitarChordDot& dot : dotsArray)
        dot.dotLayer->setStrokeColor(appColors.normalNoteStaff());
}

// curRootMidi may be a full MIDI note, because fretOnRootString reduces it mod 12.
qint64 QRVGuitarChordDots::rootFret() const
{
    return guitarChordData.fretOnRootString(curRootMidi);
}

qint64 QRVGuitarChordDots::rootStringRelativeFret() const
{
    for (const QRVGuitarNoteData& note : guitarChordData.noteDataArray)
        if (note.cuerdaNum == guitarChordData.cuerdaRoot)
            return note.relativeFretNum;
    return 0;
}

// Root on fret 2 with the shape's root on row 1: relative fret 1 goes to row 2 and 3 to row 4,
// while 0 stays a cross above the nut, so the rows match the real frets.
qint64 QRVGuitarChordDots::placedRow(qint64 relativeFret) const
{
    const bool shifted = rootFret() == 2 && rootStringRelativeFret() == 1;
    return shifted && relativeFret > 0 ? relativeFret + 1 : relativeFret;
}

// Also true when the root fret is at most 3 and equals the shape's root row, e.g. root fret 3 on
// row 3.
bool QRVGuitarChordDots::rowsAreFrets() const
{
    const qint64 r = rootFret();
    const qint64 rr = rootStringRelativeFret();
    return (r == 2 && rr == 1) || (r <= 3 && r == rr);
}

// Rows are h/4 apart with their centres at (2f - 1)h/8: row 1 at h/8, row 2 at 3h/8, row 0 at -h/8
// above the nut.
double QRVGuitarChordDots::yForFret(qint64 fret, double height, double radius) const
{
    return (2.0 * double(fret) - 1.0) * height / 8.0 - radius;
}

void QRVGuitarChordDots::placeDots(double x, double y)
{
    const double w = x;
    const double h = y;
    // With h = 80, r = 6. String 6 is centred at x 0 and string 1 at the full width; hidden marks
    // are neither redrawn nor moved.
    const double r = radioFactor * h / 8.0;
    for (QRVGuitarChordDot& dot : dotsArray) {
        if (dot.realIsHidden)
            continue;
        dot.drawDot(r);
        const qint64 row = placedRow(dot.notaData.relativeFretNum);
        dot.dotLayer->setPosition(QPointF(double(6 - dot.notaData.cuerdaNum) * w / 5.0 - r, yForFret(row, h, r)));
    }
    drawBarre(w, h);
    showFretNumber(w);
}

// The arc runs from the first to the last barre string, 2r above the row centre, with its control
// point h/8 higher.
void QRVGuitarChordDots::drawBarre(double width, double height)
{
    const QRVGuitarChordBar& bar = guitarChordData.bar;
    if (bar.fretNum == -1) {
        barLayer->setHidden(true);
        return;
    }
    barLayer->setHidden(false);
    const double r = radioFactor * height / 8.0;
    const double yc = (2.0 * double(placedRow(bar.fretNum)) - 1.0) * height / 8.0;
    const double x1 = double(6 - bar.fromCuerda) * width / 5.0;
    const double x2 = double(6 - bar.toCuerda) * width / 5.0;
    QPainterPath path;
    path.moveTo(x1, yc - 2 * r);
    path.quadTo((x1 + x2) / 2.0, yc - 2 * r - height / 8.0, x2, yc - 2 * r);
    barLayer->setPath(path);
}

void QRVGuitarChordDots::showFretNumber(double width)
{
    curRootRealFret = rootFret();
    if (rowsAreFrets()) {
        rootLayer->setHidden(true);
        return;
    }
    rootLayer->setHidden(false);
    const QString text = QString::number(curRootRealFret) + QStringLiteral(" fr");
    const QString font = K::timesCGFont().value_or(QStringLiteral("Times New Roman"));
    // Width 100 gives size 26.7 unless the minimum is larger. Bounds are measured at size / 0.89
    // and made 1.5 times taller.
    const double size = std::max(0.3 * width * 0.89, smallestFretLabelSize);
    QRectF bounds = layerBounds(text, font, size / 0.89, 1.0, 1.0);
    bounds.setHeight(bounds.height() * 1.5);
    rootLayer->setString(text);
    rootLayer->setFontSize(size);
    rootLayer->setBounds(bounds);
    // The label sits 0.1 width left of string 6, level with the root string's mark. A root string
    // outside the marks leaves it at y 0.
    double rootY = 0;
    const qint64 root = guitarChordData.cuerdaRoot;
    if (root >= 1 && root <= qint64(dotsArray.size()))
        rootY = dotsArray[size_t(root - 1)].dotLayer->position().y();
    rootLayer->setPosition(QPointF(-0.1 * width, rootY));
}
