#pragma once
#include <QtGlobal>

// A link from one reading of the analysis grid to another: key, position in
// that key's list, chord and the cost of the step.
class fNodePointer {
public:
    qint64 keyMm = -1;
    qint64 indexInKeyCol = -1;
    qint64 chordIndex = -1;
    float costFloat = 0;
};
