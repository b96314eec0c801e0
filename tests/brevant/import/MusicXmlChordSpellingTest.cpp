// The chord a MusicXML harmony becomes: the bass of an inverted chord
// against the chord's own notes, counted here from intervals; the spellings
// of kinds that are easy to get wrong; degrees that change a chord's type.
#include "Brevant/input/QRVMusicXmlKinds.h"
#include "Brevant/input/QRVMusicXmlParser.h"
#include "MusicXmlScore.h"

#include <gtest/gtest.h>

using namespace mxl;

namespace {

// The chart of one bar holding one harmony for the whole bar.
std::string chartOf(const QString& root, const QString& kind, const QString& more = QString())
{
    auto& parser = QRVMusicXmlParser::shared();
    const auto result = parser.parseData(score(bar(1, attributes() + harmony(root, kind, more) + note(4))));
    return result ? result->texto.toStdString() : "refused: " + parser.failureReason().toStdString();
}

std::string wholeBar(const QString& chord)
{
    return ("| " + chord + " - - - |").toStdString();
}

// A chord member: letters and semitones above the root.
struct Member {
    int letters;
    int semitones;
};

// The note that many letters and semitones above the root, spelled; empty
// when it would take two accidentals.
QString noteAbove(const QString& root, const Member& member)
{
    static const QString letters = QStringLiteral("CDEFGAB");
    static const int naturals[] = {0, 2, 4, 5, 7, 9, 11};
    const int rootLetter = int(letters.indexOf(root.left(1)));
    const int rootAlter = root.mid(1) == QLatin1String("b") ? -1 : root.mid(1) == QLatin1String("#") ? 1 : 0;
    const int letter = (rootLetter + member.letters) % 7;
    const int pitch = naturals[rootLetter] + rootAlter + member.semitones;
    int alter = ((pitch - naturals[letter]) % 12 + 12) % 12;
    if (alter > 6)
        alter -= 12;
    if (alter < -1 || alter > 1)
        return QString();
    return letters[letter] + (alter < 0 ? QStringLiteral("b") : alter > 0 ? QStringLiteral("#") : QString());
}

// Regression: a diminished chord in first inversion took the bass a major
// third up (B°/D# for B°/D), and no test said so. Every kind's inversions,
// on every root, against the chord's members counted from intervals.
TEST(MusicXmlChordSpelling, RegressionAnInvertedChordHasItsOwnThirdFifthOrSeventhInTheBass)
{
    const Member minorThird{2, 3}, majorThird{2, 4}, fourth{3, 5}, second{1, 2};
    const Member fifth{4, 7}, flatFifth{4, 6}, sharpFifth{4, 8};
    const Member minorSeventh{6, 10}, majorSeventh{6, 11}, diminishedSeventh{6, 9}, sixth{5, 9};
    const struct {
        const char* kind;
        const char* chart;
        std::vector<Member> members; // the first, second and third inversion's bass
    } kinds[] = {
        {"major", "", {majorThird, fifth}},
        {"minor", "m", {minorThird, fifth}},
        {"diminished", "o", {minorThird, flatFifth}},
        {"augmented", "aug", {majorThird, sharpFifth}},
        {"dominant", "7", {majorThird, fifth, minorSeventh}},
        {"major-seventh", "maj7", {majorThird, fifth, majorSeventh}},
        {"minor-seventh", "m7", {minorThird, fifth, minorSeventh}},
        {"diminished-seventh", "o7", {minorThird, flatFifth, diminishedSeventh}},
        {"half-diminished", "m7b5", {minorThird, flatFifth, minorSeventh}},
        {"major-sixth", "6", {majorThird, fifth, sixth}},
        {"minor-sixth", "m6", {minorThird, fifth, sixth}},
        {"suspended-fourth", "sus4", {fourth, fifth}},
        {"suspended-second", "sus2", {second, fifth}},
        {"major-minor", "mmaj7", {minorThird, fifth, majorSeventh}},
        {"augmented-seventh", "aug7", {majorThird, sharpFifth, minorSeventh}},
        {"French", "7b5", {majorThird, flatFifth, minorSeventh}},
        {"dominant-11th", "7sus4(9)", {fourth, fifth, minorSeventh}},
    };
    const QString roots[] = {"C", "D", "E", "F", "G", "A", "B", "Bb", "Eb", "F#", "C#", "Ab"};
    int checked = 0;
    for (const auto& k : kinds) {
        for (const QString& root : roots) {
            for (size_t inversion = 1; inversion <= k.members.size(); ++inversion) {
                const QString bass = noteAbove(root, k.members[inversion - 1]);
                if (bass.isEmpty())
                    continue;
                const QString expected = root + QString::fromLatin1(k.chart) + QLatin1Char('/') + bass;
                EXPECT_EQ(chartOf(root, QString::fromLatin1(k.kind),
                                  QStringLiteral("<inversion>%1</inversion>").arg(inversion)),
                          wholeBar(expected))
                    << k.kind << " on " << root.toStdString() << ", inversion " << inversion;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 300);
    EXPECT_EQ(chartOf("B", "diminished", "<inversion>1</inversion>"), wholeBar("Bo/D"));
}

// Regression: "dominant-11th" had no pinned spelling; the spelling of every
// extended kind, and of the other values files carry, is pinned here, as the
// chart writes it.
TEST(MusicXmlChordSpelling, ExtendedKindsHaveTheirChartSpelling)
{
    const struct {
        const char* kind;
        const char* chord;
    } cases[] = {
        {"dominant-11th", "G7sus4(9)"},   {"major-11th", "Gmaj7(9,11)"},  {"minor-11th", "Gm7(9,11)"},
        {"dominant-13th", "G7(9,13)"},    {"major-13th", "Gmaj7(9,13)"},  {"minor-13th", "Gm7(9,13)"},
        {"dominant-ninth", "G7(9)"},      {"major-ninth", "Gmaj7(9)"},    {"minor-ninth", "Gm7(9)"},
        {"augmented-ninth", "Gaug7(9)"},  {"augmented-seventh", "Gaug7"}, {"major-minor", "Gmmaj7"},
        // Values real files carry besides the standard ones.
        {"maj69", "G6(9)"},               {"min69", "Gm6(9)"},            {"7sus", "G7sus4"},
        {"sus47", "G7sus4"},              {"Italian", "G7no5"},           {"French", "G7b5"},
        {"Tristan", "Gm7b5"},             {"minor-major", "Gmmaj7"},      {"dim7", "Go7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chartOf("G", QString::fromLatin1(c.kind)), wholeBar(QString::fromLatin1(c.chord))) << c.kind;
        EXPECT_EQ(QRVMusicXmlKinds::spelling(QString::fromLatin1(c.kind)).chart, QString::fromLatin1(c.chord).mid(1))
            << c.kind;
    }
}

// Regression: a diminished chord with a lowered seventh degree is the
// diminished seventh chord; the degree was not pinned and could have been
// dropped, leaving a plain triad. Added sevenths change every triad's type.
TEST(MusicXmlChordSpelling, AnAddedSeventhDegreeMakesTheSeventhChordOfItsTriad)
{
    const struct {
        const char* kind;
        int alter;
        const char* chord;
    } cases[] = {
        {"diminished", -1, "Bo7"},  {"diminished", 0, "Bm7b5"}, {"diminished", 1, "Bomaj7"},
        {"major", -1, "B6"},        {"major", 0, "B7"},         {"major", 1, "Bmaj7"},
        {"minor", -1, "Bm6"},       {"minor", 0, "Bm7"},        {"minor", 1, "Bmmaj7"},
        {"augmented", 0, "Baug7"},  {"augmented", 1, "Baugmaj7"},
        {"suspended-fourth", 0, "B7sus4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chartOf("B", QString::fromLatin1(c.kind), degree(7, c.alter, "add")),
                  wholeBar(QString::fromLatin1(c.chord)))
            << c.kind << " with a seventh altered by " << c.alter;
}

} // namespace
