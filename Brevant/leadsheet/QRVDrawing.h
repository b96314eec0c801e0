#pragma once
#include <QPointF>
#include <QtGlobal>

// One drawn analysis mark as a record: its kind, two end points, its height,
// whether it is dotted and its page relative to the first. The arrows master
// keeps a list of them that every drawing pass empties; no pass records into
// it today.
struct QRVDrawing {
    qint64 tipo = -1;
    QPointF pn1;
    QPointF pn2;
    double height = 0;
    bool isDotted = false;
    qint64 relPageNum = 0;
};
