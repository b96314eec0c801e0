#pragma once
#include "ChartGridRenderer.h"

#include <QString>

// A chord chart as a LilyPond lead sheet: the title, the chord names over a
// slash staff, the chart's lines as the printed lines (four bars at most).
class LeadSheetEngraving {
public:
    // The LilyPond source of the grid, or empty when a chord has no
    // LilyPond spelling here (error then names it).
    static QString lilypondSource(const ChartGridRenderer::Grid& grid, int beats, QString* error);
    // A chord symbol of the text notation ("Bb-7", "D7#9/F#") in LilyPond's
    // chord mode without duration ("bes:m7", "d:7.9+/fis"), or empty.
    static QString chordModeName(const QString& chord);
};
