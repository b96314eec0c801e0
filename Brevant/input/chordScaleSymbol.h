#pragma once
#include <QString>
#include <QtGlobal>

// One way to read a dictionary chord with a scale: the pair's scale, its
// chord symbol with the scale's tensions and those tensions (comma-separated).
struct chordScaleSymbol {
    qint64 catID = 0;
    qint64 scaleID = 0;
    QString scaleName;
    QString chordSymbolWithTensions;
    QString tenstionsString;
};
