#pragma once
#include "Brevant/input/QRVTextNote.h"

#include <QString>

#include <memory>
#include <vector>

// The style a chart's chords speak, as a musician tells it at a glance:
// jazz from its vocabulary (major and minor sevenths, half-diminished,
// sixths, tensions), a blues from its dominant sevenths, a hymn or chorale
// from triads that change often, with inversions and cadences of a fifth,
// and pop from triads in loops. The map proposal chooses among the maps of
// that style, and says why in one line.
class QRVChartStyle {
public:
    enum class Family { jazz, classical, pop };

    explicit QRVChartStyle(const std::vector<std::shared_ptr<QRVTextNote>>& chords);

    Family family = Family::pop;
    qint64 chords = 0;
    qint64 jazzColours = 0; // maj7, m7, m7b5, dim7, sixths, extended and altered chords
    qint64 dominants = 0;   // plain dominant sevenths
    qint64 inversions = 0;  // chords over a bass other than their root
    qint64 fifthCadences = 0; // a major or dominant chord going to the chord a fifth below
    qint64 fifthSteps = 0;    // any chord going to the chord a fifth below
    qint64 changes = 0;       // chord changes
    qint64 bars = 0;
    qint64 loopedBars = 0; // bars that repeat the bar two or four before
    qint64 repeatedBlocks = 0; // bars that end two or four bars said again straight after themselves
    qint64 colourTriads = 0;   // sus and add chords, the colours of pop and rock
    bool cadenceChain = false; // a V/V-V-I or ii-V-I of fifths onto the closing chord's root
    // Changes from a major or dominant chord a fifth above the closing
    // chord's root onto that root: the V-I cadences of the home key.
    qint64 authenticCadences = 0;
    qint64 barSpan = 0; // bars from the first chord's to the last's, bars that hold a chord over included

    // Whether the chart closes on V-I in its home key three times or more,
    // once every three bars or more often.
    bool closesOnVIOften() const;
    // The maps of the family, the one proposed first.
    std::vector<qint64> maps() const;
    // Whether a map number belongs to the family.
    bool holds(qint64 mapNumber) const;
    // Why a map of the family suits the chart ("its triads go round in
    // loops..."), to follow "proposed because".
    QString reason() const;
};
