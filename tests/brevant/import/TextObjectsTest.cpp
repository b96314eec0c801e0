// What the scanner makes of recognised words: the chord-word vocabulary with
// its look-alike corrections, the text objects and the printed lines.
#include "Brevant/input/QRVTextObject.h"
#include "Brevant/input/QRVTextObjectListMaster.h"
#include "Brevant/input/customChordWordsMaster.h"

#include "Platform/vision/StaffFinder.h"

#include <QRegularExpression>

#include <random>

#include <gtest/gtest.h>

namespace {

TEST(customChordWordsMaster, TheVocabularyHoldsEveryChordWordWithEachBass)
{
    const auto cw = customChordWordsMaster::shared();
    // The counts pin the sizes of the shared vocabulary's lists, so adding or dropping a kind or
    // root word breaks these lines before anything else.
    EXPECT_EQ(cw->tipos.size(), 63);
    EXPECT_EQ(cw->simpleTipos.size(), 17);
    EXPECT_EQ(cw->rootWords().size(), 21);
    EXPECT_EQ(cw->customWords().last(), "N.C.");
    struct Case {
        const QStringList* list;
        const char* word;
        bool held;
    };
    // Plain triads are absent from customWords, so "C" and "C/E" are not held there while "G" is
    // held in simpleCustomWords. "H7" is held nowhere because H is not among the root words.
    const Case cases[] = {
        {&cw->customWords(), "Bbmaj7/D", true},
        {&cw->customWords(), "C#", true},
        {&cw->customWords(), "C", false},
        {&cw->customWords(), "C/E", false},
        {&cw->customWords(), "Ebm7(b5)/Gb", true},
        {&cw->customWords(), "F#7#5(#9)", true},
        {&cw->customWords(), "H7", false},
        {&cw->simpleCustomWords(), "F#m7b5", true},
        {&cw->simpleCustomWords(), "G", true},
        {&cw->simpleCustomWords(), "Gm7(b5)", false},
        {&cw->rootWords(), "Gb", true},
        {&cw->rootWords(), "Cb", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.list->contains(c.word), c.held) << c.word;
    // Each kind once per root, then once per root and bass.
    EXPECT_EQ(cw->customWords().count("Dm7"), 1);
    // With 21 root words, one Dm7 over each root as bass gives exactly 21 words starting "Dm7/",
    // besides the single plain "Dm7".
    EXPECT_EQ(cw->customWords().filter(QRegularExpression("^Dm7/")).size(), 21);
}

TEST(customChordWordsMaster, LookAlikeCharactersArePutBack)
{
    struct Case {
        const char* read;
        const char* meant;
    };
    // A look-alike is put back only when the result is a chord word: "3b7" becomes Bb7, but
    // "Verse", "Gig", "Dmaj" and an empty word come back as read. A lone small "c" stays, while
    // "cg" is raised to C9.
    const Case cases[] = {
        {"3b7", "Bb7"},     {"8m7", "Bm7"}, {"Eh7", "Eb7"}, {"Ae", "Ab"},     {"Cnui3", "Cmaj7"},
        {"Fmoj7", "Fmaj7"}, {"G1", "G7"},   {"Dm1", "Dm7"}, {"Cm11", "Cm11"}, {"Cmi", "Cmi"},
        {"Verse", "Verse"}, {"", ""},       {"C6", "C6"},   {"Ebr", "Eb7"},   {"4", "4"},
        // Common fonts: a ninth read as "g" or "q", a small c for the root.
        {"Fmg", "Fm9"},     {"Cg", "C9"},   {"cg", "C9"},   {"Bbq", "Bb9"},   {"Dmaj", "Dmaj"},
        {"Gig", "Gig"},     {"c", "c"},     {"Ebmg", "Ebm9"},
    };
    const auto cw = customChordWordsMaster::shared();
    for (const Case& c : cases)
        EXPECT_EQ(cw->corrected(c.read).toStdString(), c.meant) << c.read;
}

// Each word becomes a text object, and its corrected chord, root and tension are checked together
// with the number and first-letter flags.
TEST(QRVTextObject, AWordIsReadAsTheChordItMostLikelyIs)
{
    struct Case {
        const char* text;
        const char* chord;
        const char* root;
        const char* tension;
        bool number, terrible;
    };
    // "12" is both a number and a terrible first-letter chord, while "8" is only a number. "Verse"
    // is terrible but not a number.
    const Case cases[] = {
        {"Bb7", "Bb7", "Bb", "7", false, false},
        {"3b7", "Bb7", "Bb", "7", false, false},
        {"F#m7/E", "F#m7/E", "F#", "m7", false, false},
        {"Verse", "", "", "", false, true},
        {"12", "", "", "", true, true},
        {"8", "", "", "", true, false},
    };
    for (const Case& c : cases) {
        const QRVTextObject object(c.text, QRectF(10, 10, 40, 20), customChordWordsMaster::shared());
        EXPECT_EQ(object.finalChord.toStdString(), c.chord) << c.text;
        // The valid-chord flag must agree with finalChord being non-empty.
        EXPECT_EQ(object.textoHasAtLeastOneValidChord, *c.chord != 0) << c.text;
        EXPECT_EQ(object.bestRoot.toStdString(), c.root) << c.text;
        EXPECT_EQ(object.bestTensionString.toStdString(), c.tension) << c.text;
        EXPECT_EQ(object.isANumber, c.number) << c.text;
        EXPECT_EQ(object.isATerribleFirstLetterChord, c.terrible) << c.text;
        // textos keeps the word as read first, even when finalChord is a corrected form of it.
        EXPECT_EQ(object.textos.front().toStdString(), c.text);
    }
}

TEST(QRVTextObjectListMaster, WordsBecomeLinesOfTextObjectsAndAChart)
{
    QRVTextObjectListMaster& master = QRVTextObjectListMaster::shared();
    // The title sits at y 20, and the chords sit near y 200 and y 400, out of order along x; the
    // "-" before G7 is stray.
    const std::vector<QRVChartReader::Word> words{
        {"Autumn Blues", QRect(300, 20, 600, 60)}, {"F7", QRect(300, 200, 50, 30)}, {"C7", QRect(50, 202, 50, 30)},
        {"3b7", QRect(550, 199, 60, 30)},          {"Am", QRect(50, 400, 50, 30)},  {"-G7", QRect(300, 398, 60, 30)},
    };
    QStringList notRead;
    // With 4 beats, each bar is its chord followed by three dashes. Rows come out top to bottom,
    // and within a row left to right: C7 at x 50, F7 at 300, and Bb7 corrected from "3b7" at 550.
    EXPECT_EQ(master.read(words, 4, &notRead).toStdString(),
              "| C7 - - - | F7 - - - | Bb7 - - - |\n| Am - - - | G7 - - - |");
    EXPECT_EQ(notRead, QStringList{"Autumn Blues"});
    ASSERT_EQ(master.lista.size(), 6u);
    // Three systems are made: the title row and the two chord rows. The title system is kept in
    // the list even though it is not read into the chart.
    ASSERT_EQ(master.systems.sysLista.size(), 3u);
    const QRVSystem& second = *master.systems.sysLista[1];
    ASSERT_EQ(second.tLista.size(), 3u);
    EXPECT_EQ(second.tLista[2]->finalChord, "Bb7");
    // The index is zero-based, so the third chord of its line stands in bar 2.
    EXPECT_EQ(second.tLista[2]->estimatedBarInTheSystem, 2);
    EXPECT_TRUE(second.isMostlyValid);
    EXPECT_FALSE(master.systems.sysLista[0]->isMostlyValid);
    // The title is 600 wide, far wider than a chord word, and is flagged as too wide.
    EXPECT_TRUE(master.lista[0]->isTooWide);
    EXPECT_FALSE(master.lista[1]->isTooWide);
    // The minimum x is 50, from C7 and Am. The maximum x is 900, the title's right edge (300 +
    // 600).
    EXPECT_DOUBLE_EQ(master.systems.initialSystemsMinX, 50);
    EXPECT_DOUBLE_EQ(master.systems.initialSystemsMaxX, 900);
    EXPECT_EQ(master.stavesRects.size(), 3u);

    // A new page starts from nothing.
    master.read({{"D7", QRect(0, 0, 40, 20)}}, 3);
    // A second read replaces the first page's objects instead of adding to them.
    EXPECT_EQ(master.lista.size(), 1u);
    EXPECT_EQ(master.systems.sysLista.size(), 1u);
    // reset empties the lists and sets initialSystemsMaxX to 100, not 0.
    master.reset();
    EXPECT_TRUE(master.lista.empty());
    EXPECT_DOUBLE_EQ(master.systems.initialSystemsMaxX, 100);
}

// Misread names were taken as other chords without a mark ("F7sus4" read
// "F/sus4" became Fsus4, "D7b9" read "D79" became D7(9)), and so were names
// the recognition was unsure of: a name is taken only when the recognition
// is sure enough of it and the word as read is a name; otherwise it is
// listed with its place.
TEST(QRVTextObjectListMaster, RegressionMisreadOrUnsureNamesWereTakenAsOtherChords)
{
    struct Case {
        const char* word;
        double confidence;
        bool taken;
    };
    // The threshold is inclusive: a word at exactly kMinimumConfidence is taken, and one point
    // below is refused.
    const double sure = QRVTextObjectListMaster::kMinimumConfidence;
    // A leading stroke as in "|Ebmaj7" is still taken. "D79", "F/sus4", "A713" and "Bomaj7" are
    // refused even at high confidence, because the word as read is not a name.
    const Case cases[] = {
        {"F7sus4", 92, true},   {"F/sus4", 92, false}, {"D7b9", 90, true},  {"D79", 90, false},
        {"Bb/D", 88, true},     {"Gm7", sure, true},   {"Gm7", sure - 1, false}, {"Gm7", 3, false},
        {"Cmaj7", 95, true},    {"C11", 90, true},     {"Bb13", 90, true},  {"Bomaj7", 95, false},
        {"|Ebmaj7", 90, true},  {"E7#9", 90, true},    {"A713", 90, false}, {"love", 99, false},
    };
    const auto cw = customChordWordsMaster::shared();
    for (const Case& c : cases) {
        QRVTextObject object(c.word, QRectF(0, 0, 40, 20), cw);
        object.confidence = c.confidence;
        // refusal is worked out by the static check and stored on the object before isAccepted is
        // asked.
        object.refusal = QRVTextObjectListMaster::refusal(object);
        EXPECT_EQ(object.isAccepted(), c.taken) << c.word << " at " << c.confidence;
        // A refusal always names the chord the word would have been.
        if (!object.refusal.isEmpty())
            EXPECT_TRUE(object.refusal.contains(object.finalChord)) << c.word;
    }
}

// Nothing is lost without a word: over generated staves and bars, every
// recognised word is either a chord in the chart or listed as not read, the
// listed ones with the line and bar they stand in (worked out here from the
// geometry alone).
TEST(QRVTextObjectListMaster, EveryWordOverTheStavesIsInTheChartOrListedWithItsPlace)
{
    // A fixed seed makes every failing round repeat the same way.
    std::mt19937 random(59);
    const QStringList chords{"C", "Dm7", "G7", "Fmaj7", "Bb7", "E7b9", "Am", "F#m7b5", "Ab6", "D9"};
    const QStringList others{"love", "Verse", "rit.", "D79", "F/sus4", "Coda", "x", "Bomaj7"};
    QRVTextObjectListMaster& master = QRVTextObjectListMaster::shared();
    for (int round = 0; round < 200; ++round) {
        std::vector<plat::StaffFinder::Staff> staves;
        const int count = 1 + int(random() % 5);
        for (int s = 0; s < count; ++s) {
            plat::StaffFinder::Staff staff;
            const int top = 150 + s * 200;
            staff.lines = {top, top + 10, top + 20, top + 30, top + 40};
            staff.left = 100;
            staff.spacing = 10;
            const int bars = 1 + int(random() % 5);
            const int width = 120 + int(random() % 80);
            for (int b = 1; b <= bars; ++b)
                staff.barLines.push_back(staff.left + b * width);
            // The staff ends at its last bar line, so every bar between left and right is the same
            // width.
            staff.right = staff.barLines.back();
            staves.push_back(staff);
        }
        struct Planted {
            QString text;
            int line, bar;
            bool chord;
        };
        std::vector<Planted> planted;
        std::vector<QRVChartReader::Word> words;
        for (size_t s = 0; s < staves.size(); ++s) {
            const auto& staff = staves[s];
            const std::vector<int> edges = staff.barEdges();
            for (size_t b = 0; b + 1 < edges.size(); ++b) {
                // Up to two words a bar, each at a place of its own.
                const int n = int(random() % 3);
                // Half a bar is at least 60 because the width is at least 120. A second word at
                // edges[b] + 4 + step therefore never overlaps the first, which is 24 wide.
                const int step = (edges[b + 1] - edges[b]) / 2;
                for (int w = 0; w < n; ++w) {
                    const bool chord = random() % 3 != 0;
                    // An unsure chord is given half the minimum confidence, so it is expected in
                    // the not-read list rather than in the chart.
                    const bool unsure = chord && random() % 5 == 0;
                    const QString text = chord ? chords[int(random() % chords.size())]
                                               : others[int(random() % others.size())];
                    const int left = edges[b] + 4 + w * step;
                    words.push_back({text, QRect(left, staff.top() - 30, 24, 18),
                                     unsure ? QRVTextObjectListMaster::kMinimumConfidence / 2 : 90.0});
                    // Line and bar are 1-based, as the not-read entries write them.
                    planted.push_back({text, int(s) + 1, int(b) + 1, chord && !unsure});
                }
            }
        }
        QStringList notRead;
        // No image is passed; the staves alone give the lines and bars.
        const QString chart = master.read(words, 4, &notRead, QImage(), staves);
        const QStringList lines = chart.split('\n');
        // A staff with no chord still yields a line of the chart.
        ASSERT_EQ(lines.size(), qsizetype(staves.size())) << "every staff is a line of the chart";
        int inChart = 0;
        for (const QString& line : lines)
            for (const QString& token : line.split(' ', Qt::SkipEmptyParts))
                inChart += token != "-" && token != "|" ? 1 : 0;
        int expectedInChart = 0;
        for (const Planted& p : planted) {
            expectedInChart += p.chord ? 1 : 0;
            if (p.chord)
                continue;
            // An entry matches either as "text in line L, bar B" or as the text followed by a
            // parenthesised note, ending in the same line and bar.
            const QString place = QStringLiteral("%1 in line %2, bar %3").arg(p.text).arg(p.line).arg(p.bar);
            const QString unsure = QStringLiteral(" in line %1, bar %2").arg(p.line).arg(p.bar);
            const bool listed = std::any_of(notRead.begin(), notRead.end(), [&](const QString& entry) {
                return entry == place || (entry.startsWith(p.text + " (") && entry.endsWith(unsure));
            });
            EXPECT_TRUE(listed) << p.text.toStdString() << " line " << p.line << " bar " << p.bar << " in "
                                << notRead.join("; ").toStdString();
        }
        EXPECT_EQ(inChart, expectedInChart) << chart.toStdString();
        // Together with the equality above, this checks that no word is dropped and none appears
        // both in the chart and in the list.
        EXPECT_EQ(inChart + notRead.size(), qsizetype(planted.size())) << notRead.join("; ").toStdString();
    }
    // The master is shared, so it is reset here and later tests start from an empty state.
    master.reset();
}

} // namespace
