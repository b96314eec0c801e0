#pragma once
#include <QString>

class QLabel;
class QWidget;
class QRVExpandableTableViewCell;

// The parts every concrete menu cell puts on the cell base: a title in the
// header beside the chevron, and the area below the header (following the
// cell's width) that holds the cell's own controls.
struct QRVMenuCellParts {
    static QLabel* addHeaderTitle(QRVExpandableTableViewCell* cell, const QString& title);
    static QWidget* addContentArea(QRVExpandableTableViewCell* cell);
};
