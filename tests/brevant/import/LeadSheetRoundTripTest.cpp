// The preloaded book's songs written as MusicXML lead sheets by our writer
// (tests/fixtures/musicxml/leadsheets: three styles of writing, plain,
// compressed) come back through the importer as the songs' own charts:
// the same bars, chords on the same beats, and the same form marks.
#include "BookCharts.h"
#include "Brevant/input/QRVMusicXmlParser.h"
#include "Brevant/input/QRVTextStaff.h"

#include <QDir>
#include <QElapsedTimer>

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

} // namespace
