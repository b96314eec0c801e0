#pragma once
#include <QString>

#include <memory>
#include <vector>

class QRVProgression;

// The preloaded book's songs as chord charts in the text notation, with what
// a lead sheet of them shows besides (title, composer, meter, key, tempo).
struct BookChart {
    QString id, title, composer;
    int beats = 4;         // 4 or 3
    int keyRoot = 0;       // pitch class
    int keyAccidental = 0; // -1 flat, 1 sharp
    bool minor = false;
    int tempo = 120;
    QString chart;
};

class BookCharts {
public:
    // Every song of the bundle's preloaded book, in book order.
    static std::vector<BookChart> load();
    // The bundle's preloaded book as the program reads it, in book order.
    static std::vector<std::shared_ptr<QRVProgression>> songs();
};
