// A page's words become chart lines: words whose middles lie within a line's
// height join it, lines go down the page and bars across it, whatever order
// the recognition gave the words in.
#include "Brevant/input/QRVChartReader.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

const QStringList kChords = {"C7", "F7", "Am", "Dm7", "G7", "Ebmaj7", "Bb7", "F#m7", "Bo7", "G7/B", "Cmaj7#11"};

// Over generated pages: lines of chords, each word's box shifted up or down
// a little and its width varied, the words shuffled;
// the chart is the lines from the top, each bar a chord and its rests.
TEST(ChartReaderLines, WordsBecomeLinesDownThePageAndBarsAcrossIt)
{
    QRandomGenerator random(6312);
    for (int round = 0; round < 500; ++round) {
        const int slotCount = random.bounded(1, 5);
        const int lineCount = random.bounded(1, 6);
        const int height = random.bounded(20, 50);
        std::vector<QRVChartReader::Word> words;
        QStringList expectedLines;
        int top = 100;
        for (int line = 0; line < lineCount; ++line) {
            // Each line at least two line heights below the one before.
            top += height * 2 + random.bounded(0, 40);
            const int bars = random.bounded(1, 7);
            QString text;
            for (int bar = 0; bar < bars; ++bar) {
                const QString chord = kChords[random.bounded(int(kChords.size()))];
                // Up or down by so little that every word's middle lies
                // within the line's highest word; widths vary, lefts keep
                // the bars' order.
                const int most = (height - 1) / 4 - 1;
                const int shift = random.bounded(-most, most + 1);
                const QRect box(60 + bar * 150 + random.bounded(0, 30), top + shift, random.bounded(20, 110), height);
                // A bar line read into a word never reaches the chart.
                words.push_back({bar == 0 ? chord : QStringLiteral("|") + chord, box});
                text += QStringLiteral("| ") + QString(chord).replace(QLatin1Char('|'), QString()) +
                    QStringLiteral(" -").repeated(slotCount - 1) + QLatin1Char(' ');
            }
            expectedLines << text;
        }
        std::shuffle(words.begin(), words.end(), std::mt19937(unsigned(round)));
        QStringList notRead;
        const QString chart = QRVChartReader::chartText(words, slotCount, &notRead);
        ASSERT_TRUE(notRead.isEmpty()) << notRead.join(' ').toStdString();
        const QString expected = expectedLines.join(QStringLiteral("|\n")) + QLatin1Char('|');
        ASSERT_EQ(chart.toStdString(), expected.toStdString()) << "round " << round;
    }
}

// The words a recognition run gives around a symbol: rules, bar lines,
// specks and blank parentheses go; lower-case starts, words past 20
// characters, kinds the dictionary does not know and basses that are no
// note are no chord.
TEST(ChartReaderLines, ASymbolKeepsItsOwnCharactersOnly)
{
    const struct {
        const char* word;
        const char* chord;
    } cases[] = {
        {"C7()", "C7"},        {"'Dm7,", "Dm7"},     {"_F_", "F"},          {"..G7..", "G7"},
        {"/Am/", "Am"},        {"|:C:|", "C"},       {"c7", ""},            {"H7", ""},
        {"Cxyz", ""},          {"C7/H", ""},         {"", ""},              {"|", ""},
        {"CCCCCCCCCCCCCCCCCCCCC", ""},
        // Blanks inside a symbol's parentheses part its tensions.
        {"C7(b9 #11)", "C7(b9,#11)"},
        // A bar line read as ":" inside a symbol goes as well.
        {"G:7", "G7"},             {"Dm7:(9)", "Dm7(9)"},
        // Twenty characters make a chord; a word of more is none.
        {"C7(b9,#9,#11,b13)/Bb", "C7(b9,#9,#11,b13)/Bb"}, {"C#7(b9,#9,#11,b13)/Bb", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QRVChartReader::chordOf(QString::fromUtf8(c.word)).toStdString(), c.chord) << c.word;
}

} // namespace
