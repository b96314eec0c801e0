#pragma once
#include "Brevant/input/QRVChartReader.h"
#include "Brevant/input/QRVSystems.h"
#include "Platform/vision/StaffFinder.h"

#include <QImage>
#include <QRectF>
#include <QStringList>

#include <memory>
#include <vector>

class QRVTextObject;
class customChordWordsMaster;

// The shared holder of what text recognition found on the last scanned
// chart: its text objects, grouped into printed lines, and the chart they
// read as.
class QRVTextObjectListMaster {
public:
    static QRVTextObjectListMaster& shared();
    QRVTextObjectListMaster();

    std::vector<std::shared_ptr<QRVTextObject>> lista;
    QRVSystems systems;
    std::vector<QRectF> stavesRects;
    std::shared_ptr<customChordWordsMaster> cw;

    // Empties the objects and the systems.
    void reset();
    // Fills the holder from the recognised words (boxes in image pixels):
    // one text object per word, the lines they stand on, and the figures.
    // Returns the chart text in the notation, slotsPerBar beats a bar; words
    // that are no chord symbol go to notRead. With the page, the bar lines
    // printed across each line place the chords in their bars and beats
    // (empty bars kept); without it, or on a line without bar lines, each
    // chord is a bar. With the staves of an engraved lead sheet, each staff
    // is a line of the chart and its bar lines make its bars; the words are
    // then the chord names read over them.
    // The "|" strokes of a typed chart, when given, are the bar lines of
    // the lines they stand in.
    QString read(const std::vector<QRVChartReader::Word>& words, int slotsPerBar, QStringList* notRead = nullptr,
                 const QImage& page = QImage(), const std::vector<plat::StaffFinder::Staff>& staves = {},
                 const std::vector<QRect>& strokes = {});
    // The x positions of the bar lines crossing the band of the page: columns
    // dark over most of its height (a line turned a few degrees included).
    static std::vector<int> barLines(const QImage& page, const QRect& band);
    // The beats (from 0) of the chord names in a bar, given their left edges
    // in order and the bar's right edge: the first opens the bar, the others
    // follow by place, each on a beat of its own.
    // Below this confidence (0 to 100) of the recognition a word is not
    // taken as a chord, whatever it reads as.
    static constexpr double kMinimumConfidence = 10;
    // Why the scanner does not take the chord a recognised word reads as:
    // the recognition was unsure of it, or the word as read holds what no
    // chord name does (a slash before no bass note, a run of figures such as
    // "79") and the reader made another chord of it. Empty when it is taken,
    // and for a word that reads as no chord at all.
    static QString refusal(const QRVTextObject& object);
    static std::vector<int> slotsInBar(const std::vector<double>& lefts, double barRight, int beats);

private:
    // The systems' figures and the flags of each object from them.
    void measureObjects();
    QString readOverStaves(const std::vector<plat::StaffFinder::Staff>& staves, int beats, QStringList* notRead);

public:
    // The bar edges of a staff whose bar lines were not found: bars as wide
    // as the middle bar between bar lines of the other staves, as many as
    // fit its length (its own edges when none can be told).
    static std::vector<int> estimatedBarEdges(const std::vector<plat::StaffFinder::Staff>& staves, size_t lost);

private:
    // The chords of the system the scanner takes.
    static std::vector<std::shared_ptr<QRVTextObject>> chordsOf(const QRVSystem& system);
    // A line of the chart (line counted from 0): the chords taken placed by
    // their left edge in the bars between the edges given, and in their
    // beats; the other words, and names beyond a bar's beats, go to notRead
    // with their line and bar.
    static QString barsText(const std::vector<std::shared_ptr<QRVTextObject>>& objects, const std::vector<int>& bars,
                            int beats, int line, QStringList* notRead);
};
