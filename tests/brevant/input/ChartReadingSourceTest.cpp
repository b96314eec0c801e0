// The readings of a chart's chords: a chord written again is read as its
// first writing, and only a chord written exactly alike (root, type,
// tensions, bass) counts as written again.
#include "Brevant/input/QRVChartReadingSource.h"
#include "Brevant/input/QRVMapSuggestion.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

std::vector<std::tuple<qint64, qint64, qint64, qint64, qint64>> fields(const std::vector<fOidChChScPoints>& records)
{
    std::vector<std::tuple<qint64, qint64, qint64, qint64, qint64>> out;
    for (const auto& r : records)
        out.emplace_back(r.originalID, r.chordID, r.scaleID, r.points, r.substituteDistance);
    return out;
}

TEST(QRVChartReadingSource, AChordWrittenAgainIsReadAsItsFirstWriting)
{
    struct Case {
        const char* chord;
        size_t sameAs; // the first chord written as it
    };
    // Chords that differ only in their bass, their tensions, the spelling
    // of their root or their type are chords of their own.
    const std::vector<Case> chart{
        {"C7", 0},     {"C7/E", 1}, {"C7(b9)", 2}, {"C7", 0},    {"Cmaj7", 4}, {"C7/E", 1},
        {"Db7", 6},    {"C#7", 7},  {"C7(b9)", 2}, {"-", 9},     {"Db7", 6},   {"-", 9},
        {"Cm7b5", 12}, {"C7", 0},
    };
    std::vector<std::shared_ptr<QRVTextNote>> tokens;
    for (const Case& c : chart)
        tokens.push_back(std::make_shared<QRVTextNote>(QString::fromUtf8(c.chord)));
    for (const qint64 map : {1, 6}) {
        const QRVChartReadingSource source(tokens, QRVMapSuggestion::bundleMaps()[size_t(map - 1)], map, false,
                                           QRVTextHarmonyMaster::sharedTextHarmonyMaster());
        for (size_t i = 0; i < chart.size(); ++i) {
            EXPECT_EQ(source.sameReadingsAs(i), chart[i].sameAs) << chart[i].chord << " at " << i;
            for (int root = 0; root < 12; ++root)
                EXPECT_EQ(fields(source.candidates(i, root)), fields(source.candidates(chart[i].sameAs, root)))
                    << chart[i].chord << " at " << i << " on root " << root << ", map " << map;
        }
        EXPECT_EQ(source.sameReadingsAs(chart.size()), chart.size()) << "a chord past the chart is its own";
    }
}

// The chords without a reading are found for every writing of them, not only
// the first.
TEST(QRVChartReadingSource, AChordWithoutReadingsIsFoundWhereverItIsWritten)
{
    const auto source = QRVChartReadingSource::fromChords(
        {{7, 9999, -1}, {7, 53, -1}, {0, 53, -1}, {7, 9999, -1}, {7, 53, -1}, {7, 9999, -1}},
        QRVMapSuggestion::bundleMaps()[2], 3, false, QRVTextHarmonyMaster::sharedTextHarmonyMaster());
    EXPECT_EQ(source->chordsWithoutReadings(), (std::vector<size_t>{0, 3, 5}));
}

} // namespace
