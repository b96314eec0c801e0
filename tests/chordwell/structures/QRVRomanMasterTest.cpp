/*
 * Checks the shared roman-numeral master against fixed expectations: numeral text mapped to
 * interval IDs, its lookup tables agreeing with the music master, and the text that
 * baseFunctionalSymbol builds from chord text, numeral, inversion and flags. functionalSymbol is
 * expected to add a "/target" suffix on top of the base symbol, and the four by-inversion methods
 * return five symbols, one each for inversions 0 to 4. The last test runs two separately built
 * masters over every listed argument combination, in opposite orders, and compares each kept
 * answer with the symbol built alone. The harmony master must hold the very same roman and music
 * master objects.
 */
#include "Chordwell/structures/QRVRomanMaster.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/structures/QRVHarmonyMaster.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

TEST(QRVRomanMaster, RomanToIntervalID)
{
    const auto rom = QRVRomanMaster::sharedRomanMaster();
    // Upper and lower case give the same ID, "B" acts like "b", "n" and "N" match "bII", and the
    // empty string, "VIII" and "Ik+6" are all expected to give 2, the same as "I".
    const struct {
        const char* roman;
        int id;
    } cases[] = {
        {"bII", 6},  {"BII", 6},  {"bii", 6},  {"bVII", 31}, {"bvii", 31}, {"n", 6},    {"N", 6},
        {"wii", 26}, {"WV", 6},   {"I", 2},    {"i", 2},     {"V", 22},    {"#iv", 18}, {"vi", 27},
        {"GR+6", 6}, {"sw+6", 6}, {"Ik+6", 2}, {"", 2},      {"VIII", 2},
    };
    // Streaming the numeral names the failing row, since the loop would otherwise report only the
    // two numbers.
    for (const auto& c : cases)
        EXPECT_EQ(rom->romanToIntervalID(c.roman), c.id) << c.roman;
}

TEST(QRVRomanMaster, TablesAgreeWithEachOther)
{
    const auto rom = QRVRomanMaster::sharedRomanMaster();
    const auto mm = QRVMusicMaster::sharedMusicMaster();
    // Both forward tables hold 23 numerals while the reverse table holds 16, so some numerals have
    // no reverse entry.
    EXPECT_EQ(rom->romanToNode.size(), 23);
    EXPECT_EQ(rom->romanToIntervalString.size(), 23);
    EXPECT_EQ(rom->intervalStringToRomanNoAug6OrSusV.size(), 16);
    // Every numeral's node is the node of its degree text.
    for (auto it = rom->romanToNode.cbegin(); it != rom->romanToNode.cend(); ++it)
        EXPECT_EQ(mm->intervalStringToNode(rom->romanToIntervalString.value(it.key())), it.value())
            << it.key().toStdString();
    // The reverse table names the plain numerals with a lower-case flat.
    for (auto it = rom->intervalStringToRomanNoAug6OrSusV.cbegin(); it != rom->intervalStringToRomanNoAug6OrSusV.cend();
         ++it)
        EXPECT_EQ(rom->romanToIntervalString.value(it.value().toUpper()), it.key()) << it.value().toStdString();
    // Pointer equality: the harmony master uses the same instances, so all three read one set of
    // tables.
    EXPECT_EQ(QRVHarmonyMaster::sharedHarmonyMaster()->rom, rom);
    EXPECT_EQ(QRVHarmonyMaster::sharedHarmonyMaster()->mm, mm);
}

// One row per call; the fields after name map in order onto baseFunctionalSymbol's parameters, and
// name only labels a failure.
struct SymbolCase {
    const char* name;
    QString chordSymbol, roman;
    int inversion;
    bool onMap, isMinor, isDominant, isTriad, isJazzOn;
    int inversionPermited;
    QString expected;
};

TEST(QRVRomanMaster, BaseFunctionalSymbol)
{
    const auto rom = QRVRomanMaster::sharedRomanMaster();
    // Example: ".7" on "II" with isMinor gives "ii7": the numeral is lower-cased and the "." does
    // not reach the output. A root-position "+6" that is dominant picks "GR+6", "FR+6" or "Ik+6"
    // from the chord text "7", "7b5" or "7no5"; with the jazz flag it becomes "wV7"; when neither
    // dominant nor triad it is "bII7", or "bii7" when minor. The last two rows show an
    // out-of-range inversion or permitted figure adds no figure at all, leaving "V7".
    const SymbolCase cases[] = {
        {"minor seventh", ".7", "II", 0, false, true, false, false, false, -1, "ii7"},
        {"sixth dropped", "6", "I", 0, true, false, false, true, false, -1, "I"},
        {"German sixth", "7", "+6", 0, false, false, true, false, false, -1, "GR+6"},
        {"French sixth", "7b5", "+6", 0, false, false, true, false, false, -1, "FR+6"},
        {"Italian sixth", "7no5", "+6", 0, false, false, true, false, false, -1, "Ik+6"},
        {"Neapolitan sixth marker", "", "+6", 0, false, false, false, true, false, -1, "N"},
        {"jazz tritone sub", "7", "+6", 0, false, false, true, false, true, -1, "wV7"},
        {"aug sixth neither", "7", "+6", 0, false, false, false, false, false, -1, "bII7"},
        {"aug sixth minor", "7", "+6", 0, false, true, false, false, false, -1, "bii7"},
        {"wv classical", "7", "wv", 0, false, false, true, false, false, -1, "N7"},
        {"wv jazz", "7", "wv", 0, false, false, true, false, true, -1, "wV7"},
        {"wv minor", ".7", "wv", 0, false, true, false, false, true, -1, "bii7"},
        {"wii classical", "7", "wii", 0, false, false, true, false, false, -1, "bVI7"},
        {"wii jazz", "7", "wii", 0, false, false, true, false, true, -1, "wII7"},
        {"score inversion no figure", "7", "V", 1, false, false, true, false, false, -1, "V}"},
        {"score inversion permitted", "7", "V", 1, false, false, true, false, false, 1, "V7}"},
        {"score second inversion triad", "", "IV", 2, false, false, false, true, false, 2, "IVp"},
        {"score third inversion", "7", "V", 3, false, false, true, false, false, 3, "V7|"},
        {"inversion four", "7", "V", 4, false, false, true, false, false, 4, "V7l"},
        {"map figure from permitted", "7", "V", 0, true, false, true, false, false, 1, "V7u"},
        {"map triad figure", "", "I", 3, true, false, false, true, false, 2, "Ip"},
        {"half diminished", "o7", "II", 0, false, false, false, false, false, -1, "iio7"},
        {"minor lower-cases", ".", "VI", 0, true, true, false, true, false, -1, "vi"},
        {"figure index out of range", "7", "V", 7, false, false, true, false, false, 9, "V7"},
        {"map permitted out of range", "7", "V", 0, true, false, true, false, false, 5, "V7"},
    };
    // The row name is streamed because many rows share the same expected text.
    for (const auto& c : cases)
        EXPECT_EQ(rom->baseFunctionalSymbol(c.chordSymbol, c.roman, c.inversion, c.onMap, c.isMinor, c.isDominant,
                                            c.isTriad, c.isJazzOn, c.inversionPermited),
                  c.expected)
            << c.name;
}

TEST(QRVRomanMaster, FunctionalSymbolOfPart)
{
    const auto rom = QRVRomanMaster::sharedRomanMaster();
    // The two arguments after the base ones are a flag and a target; "/target" is expected only
    // when the flag is true and the target is non-empty, as these three calls show.
    EXPECT_EQ(rom->functionalSymbol("7", "V", 0, false, false, true, false, false, -1, true, "ii"), "V7/ii");
    EXPECT_EQ(rom->functionalSymbol("7", "V", 0, false, false, true, false, false, -1, false, "ii"), "V7");
    EXPECT_EQ(rom->functionalSymbol("7", "V", 0, false, false, true, false, false, -1, true, ""), "V7");
    // A classical augmented sixth in root position never names its target.
    EXPECT_EQ(rom->functionalSymbol("7", "+6", 0, false, false, true, false, false, -1, true, "V"), "GR+6");
    // In inversion without a permitted figure the score text drops the "7", so
    // the marker reads as the Neapolitan one.
    EXPECT_EQ(rom->functionalSymbol("7", "+6", 1, false, false, true, false, false, -1, true, "V"), "N}/V");
    // With permitted figure 1 the "7" is kept, so the chord reads as the German sixth again and,
    // being inverted, names its target.
    EXPECT_EQ(rom->functionalSymbol("7", "+6", 1, false, false, true, false, false, 1, true, "V"), "GR+6}/V");
    // The jazz flag turns the root-position "+6" into "wV7", which unlike the classical "GR+6"
    // does carry the target.
    EXPECT_EQ(rom->functionalSymbol("7", "+6", 0, false, false, true, false, true, -1, true, "V"), "wV7/V");
}

TEST(QRVRomanMaster, SymbolsByInversion)
{
    using V = std::vector<QString>;
    const auto rom = QRVRomanMaster::sharedRomanMaster();
    // Even with the flag true and target "ii", none of the five score symbols carries "/ii"; the
    // figures change with each inversion.
    EXPECT_EQ(rom->functionalScoreSymbolByInversionsClassical("7", "V", false, true, false, -1, true, "ii"),
              (V{"V7", "V}", "V{", "V|", "Vl"}));
    EXPECT_EQ(rom->functionalScoreSymbolByInversionsJazz("7", "+6", false, true, false, -1, false, ""),
              (V{"wV7", "wV}", "wV{", "wV|", "wVl"}));
    // Map symbols repeat the same figured symbol for inversions 0 to 3 and only inversion 4 gains
    // a trailing "l"; "iiu" matches the "map figure from permitted" row above.
    EXPECT_EQ(rom->functionalMapSymbolByInversionsClassical("", "ii", true, false, true, 1, false, ""),
              (V{"iiu", "iiu", "iiu", "iiu", "iiul"}));
    EXPECT_EQ(rom->functionalMapSymbolByInversionsJazz("7", "+6", false, true, false, -1, false, ""),
              (V{"wV7", "wV7", "wV7", "wV7", "wV7l"}));
    // The classical map keeps "GR+6" through every inversion, where the jazz map above gives
    // "wV7".
    EXPECT_EQ(rom->functionalMapSymbolByInversionsClassical("7", "+6", false, true, false, -1, false, ""),
              (V{"GR+6", "GR+6", "GR+6", "GR+6", "GR+6l"}));
}

// The symbols by inversion are kept once built: every argument decides them,
// so the same question gives the same five symbols whatever was asked before,
// and each symbol is the one built alone for its inversion. Two fresh masters
// ask over every combination of flags in opposite orders.
TEST(QRVRomanMaster, KeptSymbolsByInversionAnswerEveryArgument)
{
    // flags packs three bits: 1 is minor, 2 dominant, 4 triad. The loops below build 5 chords × 6
    // numerals × 8 flag values × 4 permitted values × 4 styles = 3840 asks.
    struct Ask {
        QString chord;
        QString roman;
        int flags;
        int permitted;
        int style; // 0-3: map classical, map jazz, score classical, score jazz
    };
    std::vector<Ask> asks;
    const char* chords[] = {"", "7", "7b5", "m7", "+67"};
    const char* romans[] = {"V", "ii", "+6", "wv", "N", "bVII"};
    for (const char* chord : chords)
        for (const char* roman : romans)
            for (int flags = 0; flags < 8; ++flags)
                for (int permitted : {-1, 0, 1, 3})
                    for (int style = 0; style < 4; ++style)
                        asks.push_back({chord, roman, flags, permitted, style});
    // style alone decides map versus score and classical versus jazz; the target flag is false and
    // the target empty so each answer can be compared with baseFunctionalSymbol.
    auto answer = [](const QRVRomanMaster& master, const Ask& a) {
        const bool minor = a.flags & 1, dominant = a.flags & 2, triad = a.flags & 4;
        switch (a.style) {
        case 0:
            return master.functionalMapSymbolByInversionsClassical(a.chord, a.roman, minor, dominant, triad,
                                                                   a.permitted, false, "");
        case 1:
            return master.functionalMapSymbolByInversionsJazz(a.chord, a.roman, minor, dominant, triad, a.permitted,
                                                              false, "");
        case 2:
            return master.functionalScoreSymbolByInversionsClassical(a.chord, a.roman, minor, dominant, triad,
                                                                     a.permitted, false, "");
        default:
            return master.functionalScoreSymbolByInversionsJazz(a.chord, a.roman, minor, dominant, triad,
                                                                a.permitted, false, "");
        }
    };
    // Two default-constructed masters, not the shared one, so answers kept by one cannot reach the
    // other or leak into other tests.
    QRVRomanMaster forward;
    QRVRomanMaster backward;
    std::vector<std::vector<QString>> forwardAnswers;
    for (const Ask& a : asks)
        forwardAnswers.push_back(answer(forward, a));
    // Walks i from size−1 down to 0; testing i-- > 0 stops before the unsigned index would wrap
    // below zero.
    for (size_t i = asks.size(); i-- > 0;) {
        const Ask& a = asks[i];
        SCOPED_TRACE(QString("%1 %2 flags %3 permitted %4 style %5")
                         .arg(a.chord, a.roman)
                         .arg(a.flags)
                         .arg(a.permitted)
                         .arg(a.style)
                         .toStdString());
        const auto twice = answer(backward, a);
        // The first call may build and keep the result, the second must read the same five symbols
        // back.
        ASSERT_EQ(twice, answer(backward, a));
        ASSERT_EQ(twice, forwardAnswers[i]);
        ASSERT_EQ(twice.size(), 5u);
        // style < 2 means map and an odd style means jazz, so style 3 is compared with onMap false
        // and jazz true.
        for (int inversion = 0; inversion < 5; ++inversion)
            ASSERT_EQ(twice[size_t(inversion)],
                      forward.baseFunctionalSymbol(a.chord, a.roman, inversion, a.style < 2, a.flags & 1, a.flags & 2,
                                                   a.flags & 4, a.style % 2 == 1, a.permitted));
    }
}
