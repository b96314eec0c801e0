// Chord charts read from printed pages: recognised words to chart text, and a
// chord grid we render read through text recognition.
#include "Brevant/input/QRVChartReader.h"
#include "Brevant/input/QRVUtilsMaster.h"
#include "Platform/vision/TextRecognizer.h"
#include "brevant/import/ChordGridPage.h"

#include <iostream>

#include <gtest/gtest.h>

namespace {

TEST(QRVChartReader, WordsThatAreChordsBecomeBars)
{
    struct Case {
        const char* word;
        const char* chord; // "" when the word is no chord
    };
    const Case cases[] = {
        {"C7", "C7"},
        {"-Ebmaj7", "Ebmaj7"},
        {"F#m7|", "F#m7"},
        {"G7/B", "G7/B"},
        {"Bb7", "Bb7"},
        {"ny", ""},
        {"Verse", ""},
        {"4", ""},
        {"-", ""},
        {"Am", "Am"},
        {"Cmaj7#11", "Cmaj7#11"},
        {"Dm7b5", "Dm7b5"},
        {"G7/X", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QRVChartReader::chordOf(QString::fromUtf8(c.word)).toStdString(), c.chord) << c.word;

    // Two printed lines, words given out of order.
    const std::vector<QRVChartReader::Word> words{
        {"F7", QRect(300, 100, 50, 30)}, {"C7", QRect(50, 102, 50, 30)},   {"Title", QRect(50, 20, 200, 40)},
        {"Am", QRect(50, 200, 50, 30)},  {"-G7", QRect(300, 198, 60, 30)},
    };
    QStringList notRead;
    EXPECT_EQ(QRVChartReader::chartText(words, 4, &notRead).toStdString(),
              "| C7 - - - | F7 - - - |\n| Am - - - | G7 - - - |");
    EXPECT_EQ(notRead, QStringList{"Title"});
    EXPECT_EQ(QRVChartReader::chartText(words, 3).left(12).toStdString(), "| C7 - - | F");
    EXPECT_TRUE(QRVChartReader::chartText({}, 4).isEmpty());
}

TEST(QRVChartReader, AChordGridReadsBackThroughRecognition)
{
    // A grid as a printed chart lays it out: four bars a line, bar lines.
    const QStringList chords{"C7", "F7", "C7", "Gm7", "F7", "Bb7", "C7", "A7", "Dm7", "G7", "C7", "G7"};
    const QImage page = scantest::chordGridPage(chords);
    plat::TextRecognizer recognizer;
    recognizer.characterWhitelist = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789#-/");
    recognizer.minimumTextHeight = 0.0012;
    QString error;
    const auto found = recognizer.recognize(QRVUtilsMaster::shared().prepareScan(page), &error);
    ASSERT_TRUE(found.has_value()) << error.toStdString();
    std::vector<QRVChartReader::Word> words;
    for (const auto& o : *found)
        words.push_back({o.text, o.box});
    const QString chart = QRVChartReader::chartText(words, 4);
    QStringList read;
    for (const QString& bar : chart.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString chord = bar.trimmed().section(QLatin1Char(' '), 0, 0);
        if (!chord.isEmpty())
            read << chord;
    }
    int exact = 0;
    for (int i = 0; i < std::min(read.size(), chords.size()); ++i)
        exact += read[i] == chords[i] ? 1 : 0;
    std::cout << "chord grid: " << exact << " of " << chords.size() << " chords exact in their bar\n"
              << chart.toStdString() << "\n";
    EXPECT_EQ(chart.count(QLatin1Char('\n')), 2);
    EXPECT_GE(exact * 100, 95 * chords.size());
}

} // namespace
