// Chord charts read from printed pages: recognised words to chart text, and a
// chord grid we render read through text recognition.
#include "Brevant/input/QRVChartReader.h"
#include "Brevant/input/QRVUtilsMaster.h"
#include "Platform/vision/TextRecognizer.h"
#include "brevant/import/ChordGridPage.h"

#include <QFile>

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

// A recognised word the reader took for a chord symbol went into the chart
// as it stood: a "|" or ":" inside it ("C7(b9|)") made bar lines and repeat
// marks the page never had, and a blank split it into tokens ("1)" reads as
// an ending). Only the reader places bar lines: a chord symbol keeps neither.
TEST(QRVChartReader, RegressionWordsNeverInjectBarLinesOrRepeats)
{
    QFile input(QStringLiteral(BREVANT_SOURCE_DIR "/fuzz/regressions/scan_words/bar_marks_in_words.txt"));
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(input.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 8);
    const std::vector<std::string> chords{"C7(b9)",   "F7",     "Bb7(13)", "Ebmaj7(#11)",
                                          "G7(b9,1)", "Am7(11", "D7(b9)",  "Gm7"};
    std::vector<QRVChartReader::Word> words;
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(QRVChartReader::chordOf(lines[i]).toStdString(), chords[size_t(i)]) << lines[i].toStdString();
        words.push_back({lines[i], QRect(60 * i, 100, 50, 30)});
    }
    // One printed line: a bar for each chord read, and nothing else.
    QStringList notRead;
    const QString chart = QRVChartReader::chartText(words, 2, &notRead);
    EXPECT_EQ(chart.toStdString(),
              "| C7(b9) - | F7 - | Bb7(13) - | Ebmaj7(#11) - | G7(b9,1) - | Am7(11 - | D7(b9) - | Gm7 - |");
    EXPECT_TRUE(notRead.isEmpty());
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

// Misreadings of an engraved or typed name that look like a chord but are
// none were taken into the chart as chords ("Bomaj7" for "Bbmaj7").
TEST(QRVChartReader, RegressionMisreadNamesAreNoChords)
{
    struct Case {
        const char* word;
        const char* chord;
    };
    const Case cases[] = {
        {"Bomaj7", ""}, {"Eomaj7", ""},   {"Bom6", ""},     {"Bo7", "Bo7"},
        {"Co", "Co"},   {"Bbmaj7", "Bbmaj7"}, {"F#o7", "F#o7"}, {"Dm7", "Dm7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QRVChartReader::chordOf(QString::fromUtf8(c.word)).toStdString(), c.chord) << c.word;
}

// Names misread by shape after the root were listed as no chord: MuseScore's
// serif font ("AbTA" for "Ab7/A", "Al3" for "A13", "Fmay9" for "Fmaj9") and
// typed charts in common fonts ("Cc" for "C", "AQ" for "A9", "Dbmg" for
// "Dbm9"; in FreeSans "Gm9g" for "Gm9" and "Bom" for "Bbm"). They are put
// right after the root; chord names and words that are no chord stay as
// they are.
TEST(QRVChartReader, RegressionNamesMisreadByShapeAreSpelledRight)
{
    const struct {
        const char* word;
        const char* spelled;
    } cases[] = {
        {"AbTA", "Ab7A"},   {"Ab7/A", "Ab7/A"}, {"Al3", "A13"},     {"F#I3", "F#13"},   {"Fmay9", "Fmaj9"},
        {"Amayj9", "Amaj9"}, {"Abmajy7", "Abmaj7"}, {"Fsns4", "Fsus4"}, {"AbTH9", "Ab7#9"}, {"ATY9", "A7#9"},
        {"Ab7#Q", "Ab7#9"}, {"Cc", "C"},        {"Ccm6", "Cm6"},    {"AQ", "A9"},       {"Dbmg", "Dbm9"},
        {"Bb", "Bb"},       {"Cmaj7", "Cmaj7"}, {"love", "love"},   {"The", "The"},     {"C", "C"},
        {"Gm9g", "Gm9"},    {"Cm9g/E", "Cm9/E"}, {"G9g", "G9"},     {"Bom", "Bbm"},     {"Bomaj7", "Bomaj7"},
        {"Eom7b5", "Ebm7b5"}, {"Bo7", "Bo7"},   {"Co", "Co"},       {"Caug", "Caug"},   {"Come", "Come"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QRVChartReader::shapesPutRight(QString::fromLatin1(c.word)).toStdString(), c.spelled) << c.word;
    // Through the cutting of words, as the scanner reads them.
    EXPECT_EQ(QRVChartReader::separated({{QStringLiteral("Al3"), QRect(0, 0, 40, 20), 80}}).front().text,
              QStringLiteral("A13"));
}

// In common fonts two names of a bar came out of the recognition as one
// word ("Gm7 C7", or "Gm7C7" when the gap closed) and the bar lost both:
// such a word is cut into its names, each with its share of the box; a
// word that is one name, or whose parts are not all names, stays whole.
TEST(QRVChartReader, RegressionTwoNamesReadAsOneWordAreSeparated)
{
    struct Case {
        const char* word;
        QStringList parts;
    };
    const Case cases[] = {
        {"Gm7 C7", {"Gm7", "C7"}},
        {"Gm7C7", {"Gm7", "C7"}},
        {"Dm7 G7 Cmaj7", {"Dm7", "G7", "Cmaj7"}},
        {"Bbmaj7", {"Bbmaj7"}},
        {"Cmaj7/E", {"Cmaj7/E"}},
        {"C7(b9 #11)", {"C7(b9 #11)"}},
        {"Gm7 love", {"Gm7 love"}},
        {"N.C.", {"N.C."}},
        {"F#m7b5B7", {"F#m7b5", "B7"}},
    };
    for (const Case& c : cases) {
        const QRect box(100, 50, 240, 30);
        const auto out = QRVChartReader::separated({{QString::fromUtf8(c.word), box, 77}});
        QStringList texts;
        for (const auto& w : out)
            texts << w.text;
        EXPECT_EQ(texts, c.parts) << c.word;
        // The parts share the box left to right, without overlap, keeping
        // the recognition's confidence.
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_TRUE(box.contains(out[i].box)) << c.word;
            EXPECT_EQ(out[i].confidence, 77) << c.word;
            if (i > 0) {
                EXPECT_GT(out[i].box.left(), out[i - 1].box.right()) << c.word;
            }
        }
    }
}

} // namespace
