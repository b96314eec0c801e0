#pragma once
#include <QPainterPath>
#include <QPointF>

// The two drawing steps of the function map's cadence marks.

// Adds the two strokes of an arrow head at `tip` for a line coming from
// `from`: each stroke `length` long, angle/2 off the line, opening back
// toward `from` (also for a vertical line, whichever end the tip is).
void addArrowHead(QPainterPath& path, const QPointF& tip, const QPointF& from, double angle, double length);

// Adds the segment from `from` to `to` with a 10-point tick at each end,
// perpendicular to it, on the side of decreasing y (a bracket).
void addParallelLine(QPainterPath& path, const QPointF& from, const QPointF& to);
