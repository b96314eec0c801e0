// Lead sheets imported through the chart input are offered a map by
// analysis, and the analysis answers on the map offered.
#include "Brevant/analysis/QRVAnalysisRunner.h"
#include "Brevant/input/ui/QRVBRVInputKeyboardViewController.h"
#include "Brevant/input/QRVChartReadingSource.h"
#include "Brevant/input/QRVMapSuggestion.h"
#include "Brevant/input/QRVMusicXmlParser.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextStaff.h"
#include "Brevant/songs/QRVProgressions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <iostream>

namespace {

TEST(ImportedLeadSheetMap, RegressionEveryImportedLeadSheetIsAnalysedOnTheMapItIsOffered)
{
    // The fixture folder is the fixture-root macro joined to a subfolder by literal concatenation,
    // and entryList sorts by name so files run in a stable order.
    const QDir folder(QStringLiteral(BREVANT_TEST_FIXTURES "/musicxml/leadsheets"));
    const QStringList files =
        folder.entryList({QStringLiteral("*.musicxml"), QStringLiteral("*.mxl")}, QDir::Files, QDir::Name);
    // An empty folder would leave the loop with nothing to check and the test would pass
    // trivially, so it stops here instead.
    ASSERT_FALSE(files.isEmpty());
    QRVProgressions::sharedProgressions().newProgression();
    // One controller is reused for every file, so each file's map and chord text are read straight
    // after its own import.
    QRVBRVInputKeyboardViewController input;
    input.loadViewIfNeeded();
    QRVMapSuggestion::bundleMaps(); // read once per process, before the clock
    QStringList unanswered;
    int keptStyle = 0;
    qint64 slowest = 0;
    QRVAnalysisRunner runner;
    for (const QString& file : files) {
        const QString path = folder.filePath(file);
        const auto parsed = QRVMusicXmlParser::shared().parse(path);
        ASSERT_TRUE(parsed) << file.toStdString();
        // The parser's own suggested map only feeds the keptStyle count and never fails the test.
        const qint64 style = parsed->suggestedMapInt1;
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(input.importChartFile(path)) << file.toStdString();
        // Only the import call is timed, and slowest keeps the largest time in milliseconds.
        slowest = std::max(slowest, clock.elapsed());
        const qint64 map = input.textProg->suggestedMapInt1;
        // These bounds guard the index map - 1 used below; for example, map 3 reads bundle element
        // 2.
        ASSERT_GE(map, 1);
        ASSERT_LE(map, 10);
        keptStyle += map == style ? 1 : 0;
        // The staff is rebuilt from the view's plain text and the progression's beats per measure,
        // so the analysis sees what the import wrote.
        QRVTextStaff staff(input.chordsTextView->toPlainText(), input.textProg->beatsPerMeasure);
        QRVAnalysisRunner::Request request;
        request.mapNumber = map;
        request.logs = false;
        request.styleMap = QRVMapSuggestion::bundleMaps()[size_t(map - 1)];
        request.readings = std::make_shared<QRVChartReadingSource>(staff.chordNotes(), request.styleMap, map, false,
                                                                   QRVTextHarmonyMaster::sharedTextHarmonyMaster());
        // A file counts as unanswered when the analysis returns a different number of results than
        // the staff has chord-note entries, and the loop goes on so that every failing file is
        // gathered.
        if (runner.analyse(request).size() != staff.chordNotes().size())
            unanswered << file;
    }
    std::cout << files.size() << " lead sheets: " << keptStyle << " offered their style's map; slowest import "
              << slowest << " ms\n";
    EXPECT_TRUE(unanswered.isEmpty()) << unanswered.join(QStringLiteral(", ")).toStdString();
}

} // namespace
