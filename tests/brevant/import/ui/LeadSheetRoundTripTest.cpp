// The preloaded book's songs written as MusicXML lead sheets by our writer
// (tests/fixtures/musicxml/leadsheets: three styles of writing, plain,
// compressed) come back through the importer as the songs' own charts:
// the same bars, chords on the same beats, and the same form marks; and
// analysed on their song's map as the chart input does, they become songs
// that play their bars in the book song's order.
#include "BookCharts.h"
#include "Brevant/analysis/QRVAnalysisRunner.h"
#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/input/ui/QRVAnalyzerActionViewController.h"
#include "Brevant/input/ui/QRVBRVInputKeyboardViewController.h"
#include "Brevant/input/QRVChartReadingSource.h"
#include "Brevant/input/QRVMusicXmlParser.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextStaff.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <iostream>

#include <gtest/gtest.h>

namespace {

// The chord sounding on each beat of each bar, as the dictionary spells it
// ("D-7" and "Dm7" are one chord; a bar of "-" goes on with the chord before).
std::vector<QStringList> soundingBeats(const QRVTextStaff& staff)
{
    std::vector<QStringList> bars;
    QString sounding;
    for (const auto& bar : staff.textBars) {
        QStringList beats;
        for (const auto& note : bar->textNotes) {
            if (!note->isContinuation())
                sounding = note->rootString() + note->chordTypeWithTensions() +
                    (note->bassString.isEmpty() ? QString() : "/" + note->bassString);
            beats << sounding;
        }
        bars.push_back(beats);
    }
    return bars;
}

QString marksOf(const QRVTextBar& bar)
{
    return bar.leftFormMarks() + "|" + bar.rightFormMarks() +
        QStringLiteral("|%1%2%3%4")
            .arg(bar.hasStartRepeatLeft)
            .arg(bar.hasFirstEndingLeft)
            .arg(bar.sectionLetterID)
            .arg(bar.endRepeatCount);
}

TEST(LeadSheetRoundTrip, EachLeadSheetImportsAsItsSongsChart)
{
    const std::vector<BookChart> book = BookCharts::load();
    ASSERT_FALSE(book.empty());
    std::map<QString, const BookChart*> byID;
    for (const BookChart& chart : book)
        byID[chart.id] = &chart;
    const QDir folder(QStringLiteral(BREVANT_TEST_FIXTURES "/musicxml/leadsheets"));
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 100);
    int whole = 0;
    QElapsedTimer clock;
    qint64 parsing = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString id = file.section('-', 1).section('.', 0, 0);
        ASSERT_TRUE(byID.count(id)) << id.toStdString();
        const BookChart& song = *byID[id];
        clock.start();
        const auto data = QRVMusicXmlParser::shared().parse(folder.filePath(file));
        parsing += clock.nsecsElapsed();
        ASSERT_TRUE(data.has_value()) << QRVMusicXmlParser::shared().failureReason().toStdString();
        EXPECT_EQ(data->beatsPerMeasure, song.beats);
        const QRVTextStaff expected(song.chart, song.beats), read(data->texto, data->beatsPerMeasure);
        EXPECT_FALSE(read.hasErrors()) << data->texto.toStdString();
        ASSERT_EQ(read.textBars.size(), expected.textBars.size()) << data->texto.toStdString();
        const std::vector<QStringList> expectedBeats = soundingBeats(expected), readBeats = soundingBeats(read);
        bool same = true;
        for (size_t b = 0; b < expected.textBars.size(); ++b) {
            const QRVTextBar &e = *expected.textBars[b], &r = *read.textBars[b];
            EXPECT_EQ(readBeats[b].join(' ').toStdString(), expectedBeats[b].join(' ').toStdString())
                << "bar " << b + 1;
            EXPECT_EQ(marksOf(r).toStdString(), marksOf(e).toStdString()) << "bar " << b + 1;
            if (b + 1 < expected.textBars.size())
                EXPECT_EQ(r.rightBreaksSystem, e.rightBreaksSystem) << "bar " << b + 1;
            same = same && readBeats[b] == expectedBeats[b] && marksOf(r) == marksOf(e);
        }
        if (!same)
            std::cout << file.toStdString() << "\nexpected:\n"
                      << song.chart.toStdString() << "\nread:\n"
                      << data->texto.toStdString() << "\n";
        whole += same ? 1 : 0;
    }
    std::cout << whole << " of " << files.size() << " lead sheets read back whole; parsing took " << parsing / 1000000
              << " ms in all\n";
}

// The played order of a song's written bars, or empty when its form
// cannot be played.
std::vector<qint64> playedBars(QRVProgression& song, qint64 timeSignature)
{
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(timeSignature);
    if (!song.form->computePlayedOrder(true, timeSignature, *song.functionsList, 1))
        return {};
    return song.form->barIndexArray;
}

// The lead sheet imported by the chart input (which makes the new song it
// shows), its chart analysed on the map as Analyse runs it (the "ALLOW m7"
// switch off, as it starts) and written into that song in the key the
// analysis found; null when the analysis finds no solution.
std::shared_ptr<QRVProgression> analysedSong(QRVBRVInputKeyboardViewController& input, const QString& path, qint64 map)
{
    if (!input.importChartFile(path) || !input.textProg)
        return nullptr;
    QRVTextStaff staff(input.chordsTextView->toPlainText(), input.textProg->beatsPerMeasure);
    QRVAnalysisRunner runner;
    QRVAnalysisRunner::Request request;
    request.mapNumber = map;
    request.allowim7 = false;
    request.logs = false;
    request.styleMap = QRVAnalysisStyleMap::loadStyleMap(map);
    request.readings = std::make_shared<QRVChartReadingSource>(staff.chordNotes(), request.styleMap, map, false,
                                                               QRVTextHarmonyMaster::sharedTextHarmonyMaster());
    const auto result = runner.analyse(request);
    if (result.empty() || !QRVAnalyzerActionViewController::applyAnalysis(result, staff, *request.styleMap))
        return nullptr;
    QRVProgressions& songs = QRVProgressions::sharedProgressions();
    const QRVMapKeySharpsMinor key = staff.textNotes.front()->mapKeySM();
    bool written = false;
    staff.saveAsAnalysedSong(*songs.loadedProgression, *QRVMapaDataMaster::sharedMapaDataMaster(),
                             QStringLiteral("mapa%1").arg(map), key.rootMod12, key.accID, key.mapIsInMinor, &written);
    EXPECT_TRUE(written) << path.toStdString();
    return songs.loadedProgression;
}

TEST(LeadSheetRoundTrip, EachImportedLeadSheetAnalysedPlaysItsBarsInTheBookSongsOrder)
{
    std::map<QString, std::shared_ptr<QRVProgression>> book;
    for (const auto& song : BookCharts::songs())
        book[song->progHeader->progID] = song;
    ASSERT_FALSE(book.empty());
    const QDir folder(QStringLiteral(BREVANT_TEST_FIXTURES "/musicxml/leadsheets"));
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 100);
    QRVBRVInputKeyboardViewController input;
    input.loadViewIfNeeded();
    QStringList unsolved;
    int same = 0, unrolled = 0;
    QElapsedTimer clock;
    clock.start();
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString id = file.section('-', 1).section('.', 0, 0);
        ASSERT_TRUE(book.count(id)) << id.toStdString();
        QRVProgression& original = *book[id];
        const QRVProgressionHeader& header = *original.progHeader;
        ASSERT_TRUE(QRVProgressionHeader::isMapName(header.mapXMLName)) << header.mapXMLName.toStdString();
        const std::shared_ptr<QRVProgression> imported =
            analysedSong(input, folder.filePath(file), header.mapXMLName.mid(4).toLongLong());
        if (!imported) {
            unsolved << file;
            continue;
        }
        EXPECT_EQ(imported->progHeader->timeSignature, header.timeSignature);
        const std::vector<qint64> expected = playedBars(original, header.timeSignature);
        const std::vector<qint64> played = playedBars(*imported, header.timeSignature);
        ASSERT_FALSE(expected.empty());
        EXPECT_FALSE(imported->functionsList->list.empty());
        unrolled += expected.size() != original.form->list.size() ? 1 : 0;
        EXPECT_EQ(played, expected) << input.chordsTextView->toPlainText().toStdString();
        same += played == expected ? 1 : 0;
    }
    std::cout << same << " of " << files.size() << " imported lead sheets play in the book song's order (" << unrolled
              << " with repeats or jumps), " << unsolved.size() << " without an analysis ("
              << unsolved.join(", ").toStdString() << "); " << clock.elapsed() << " ms\n";
    // Every book song was analysed on its map once: its chart has a solution.
    EXPECT_TRUE(unsolved.isEmpty());
    // The book's forms are not all straight through: the order is a test.
    EXPECT_GT(unrolled, 0);
}

} // namespace
