#pragma once
#include <QString>

class QLabel;
class QWidget;
class QRVExpandableTableViewCell;

// The parts every concrete menu cell puts on the cell base: a title in the
// header beside the chevron, and the area below the header (following the
// cell's width) that holds the cell's own controls. Also the instrument
// picture of a voicing player, which the player cells of several menus show.
struct QRVMenuCellParts {
    static QLabel* addHeaderTitle(QRVExpandableTableViewCell* cell, const QString& title);
    static QWidget* addContentArea(QRVExpandableTableViewCell* cell);
    // Shows a player's instrument in a label at that side length: the
    // "guitars" symbol for a guitar player, the "pianokeys" image for any
    // other. Answers the name shown.
    static QString showInstrument(QLabel& view, bool isGuitar, int side);
};
