#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

// A chord chart printed as a grid, as fake books and band charts lay it out:
// the title, then lines of bars between bar lines, each chord at its beat.
// The printed chart's own text (chords and continuation marks, one chart
// line per printed line) is what a scanner should read back.
class ChartGridRenderer {
public:
    struct Bar {
        QStringList beats; // a chord or "-" per beat
    };
    struct Grid {
        QString title;
        std::vector<std::vector<Bar>> lines;
    };

    // The bars of a chart in the text notation (its form marks left out),
    // with its line breaks; lines longer than four bars are cut after four.
    static Grid fromChart(const QString& title, const QString& chart, int beats);
    // The grid in the notation (what the page holds).
    static QString chartText(const Grid& grid);
    // The page, US letter wide at the resolution, as tall as its lines.
    static QImage render(const Grid& grid, const QString& fontFamily, int dpi);
    // A copy as a phone or flatbed scan gives it: turned 1-3 degrees, blurred
    // and grainy; the same seed gives the same copy (saved as JPEG 50).
    static QImage degrade(const QImage& page, quint32 seed);
};
