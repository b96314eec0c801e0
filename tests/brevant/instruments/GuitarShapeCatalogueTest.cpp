// The committed guitar chord catalogue, checked as a guitarist would check it,
// and through the shapes table of the real chord-scale pair database.
#include "GuitarShapePairsSupport.h"
#include "Platform/foundation/RandomSource.h"
#include "common/QtPrinters.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

namespace {

// What a chord kind may and must sound, in semitones above the root. The
// named tensions must sound; the fifth may be left out.
struct Kind {
    std::set<int> tones;
    std::set<int> mustSound;
};

const QHash<QString, Kind>& kinds()
{
    static const QHash<QString, Kind> table = [] {
        QHash<QString, Kind> k;
        const auto add = [&k](const char* name, std::set<int> tones, std::set<int> must) {
            tones.insert(0);
            k.insert(QString::fromUtf8(name), {tones, must});
        };
        add("major", {4, 7}, {4});
        add("m", {3, 7}, {3});
        add("dim", {3, 6}, {3, 6});
        add("aug", {4, 8}, {4, 8});
        add("sus2", {2, 7}, {2});
        add("sus4", {5, 7}, {5});
        add("sus4add9", {2, 5, 7}, {2, 5});
        add("6sus2", {2, 7, 9}, {2, 9});
        add("add9", {2, 4, 7}, {2, 4});
        add("madd9", {2, 3, 7}, {2, 3});
        add("madd9(11)", {2, 3, 5, 7}, {2, 3, 5});
        add("6", {4, 7, 9}, {4, 9});
        add("m6", {3, 7, 9}, {3, 9});
        add("6/9", {2, 4, 7, 9}, {2, 4, 9});
        add("m6/9", {2, 3, 7, 9}, {2, 3, 9});
        add("maj7", {4, 7, 11}, {4, 11});
        add("maj9", {2, 4, 7, 11}, {2, 4, 11});
        add("maj7sus4", {5, 7, 11}, {5, 11});
        add("maj7b5", {4, 6, 11}, {4, 6, 11});
        add("augmaj7", {4, 8, 11}, {4, 8, 11});
        add("aug9", {2, 4, 8, 10}, {2, 4, 8, 10});
        add("7", {4, 7, 10}, {4, 10});
        add("9", {2, 4, 7, 10}, {2, 4, 10});
        add("13", {4, 7, 9, 10}, {4, 9, 10});
        add("7b9", {1, 4, 7, 10}, {1, 4, 10});
        add("7#9", {3, 4, 7, 10}, {3, 4, 10});
        add("7#5", {4, 8, 10}, {4, 8, 10});
        add("7b5", {4, 6, 10}, {4, 6, 10});
        add("7sus4", {5, 7, 10}, {5, 10});
        add("9sus4", {2, 5, 7, 10}, {2, 5, 10});
        add("7sus4b9", {1, 5, 7, 10}, {1, 5, 10});
        add("m7", {3, 7, 10}, {3, 10});
        add("m9", {2, 3, 7, 10}, {2, 3, 10});
        add("m11", {3, 5, 7, 10}, {3, 5, 10});
        add("m7b5", {3, 6, 10}, {3, 6, 10});
        add("mMaj7", {3, 7, 11}, {3, 11});
        add("mMaj9", {2, 3, 7, 11}, {2, 3, 11});
        add("dim7", {3, 6, 9}, {3, 6, 9});
        add("omaj7", {3, 6, 11}, {3, 6, 11});
        return k;
    }();
    return table;
}

const std::vector<QRVGuitarChordData>& shapes()
{
    static const std::vector<QRVGuitarChordData> all = [] {
        const auto& table = QRVGuitarChordsMaster::sharedGuitarChordsMaster().guitarChordsDataArray;
        return std::vector<QRVGuitarChordData>(table.begin() + 1, table.end());
    }();
    return all;
}

qint64 fret(const QRVGuitarChordData& s, qint64 string)
{
    return s.noteDataArray[size_t(string - 1)].relativeFretNum;
}

// Semitones of a sounding string above the root string's note.
qint64 aboveRoot(const QRVGuitarChordData& s, qint64 string)
{
    return QRVGuitarChordData::openOffset(string) + fret(s, string) - QRVGuitarChordData::openOffset(s.cuerdaRoot) -
        fret(s, s.cuerdaRoot);
}

std::vector<qint64> sounding(const QRVGuitarChordData& s)
{
    std::vector<qint64> strings;
    for (qint64 k = 6; k >= 1; --k)
        if (fret(s, k) != 0)
            strings.push_back(k);
    return strings;
}

TEST(GuitarShapeCatalogue, HoldsSixtyToAHundredShapesWithIdsInOrderAndOwnNames)
{
    ASSERT_GE(shapes().size(), 60u);
    ASSERT_LE(shapes().size(), 100u);
    std::set<QString> names;
    static const QRegularExpression nameForm(QStringLiteral("^([^,]+), root ([456])(, .+)?$"));
    for (size_t i = 0; i < shapes().size(); ++i) {
        const QRVGuitarChordData& s = shapes()[i];
        EXPECT_EQ(s.originalID, qint64(i + 1));
        EXPECT_TRUE(names.insert(s.name).second) << s.name.toStdString();
        const auto m = nameForm.match(s.name);
        ASSERT_TRUE(m.hasMatch()) << s.name.toStdString();
        EXPECT_TRUE(kinds().contains(m.captured(1))) << s.name.toStdString();
        EXPECT_EQ(m.captured(2).toLongLong(), s.cuerdaRoot) << s.name.toStdString();
    }
}

TEST(GuitarShapeCatalogue, EveryNoteBelongsToTheNamedChordAndItsGuideTonesSound)
{
    for (const QRVGuitarChordData& s : shapes()) {
        SCOPED_TRACE(s.name.toStdString());
        const Kind& kind = kinds()[s.name.section(QLatin1Char(','), 0, 0)];
        std::set<int> heard;
        int roots = 0;
        for (qint64 k = 1; k <= 6; ++k)
            roots += s.noteDataArray[size_t(k - 1)].typeID == QLatin1String("1") ? 1 : 0;
        EXPECT_EQ(roots, 1);
        EXPECT_NE(fret(s, s.cuerdaRoot), 0);
        for (const qint64 k : sounding(s)) {
            const qint64 above = aboveRoot(s, k);
            EXPECT_GE(above, -12) << "string " << k << " more than an octave below the root";
            const int pc = int(((above % 12) + 12) % 12);
            EXPECT_TRUE(kind.tones.count(pc)) << "string " << k << " sounds " << pc;
            const bool optional = s.noteDataArray[size_t(k - 1)].typeID == QLatin1String("2");
            if (!optional)
                heard.insert(pc);
        }
        for (const int must : kind.mustSound)
            EXPECT_TRUE(heard.count(must)) << must << " does not sound (or only on an optional string)";
        // An optional string plays a doubled note or the fifth.
        for (const qint64 k : sounding(s)) {
            if (s.noteDataArray[size_t(k - 1)].typeID != QLatin1String("2"))
                continue;
            const int pc = int(((aboveRoot(s, k) % 12) + 12) % 12);
            EXPECT_TRUE(pc == 7 || heard.count(pc)) << "optional string " << k;
        }
        // The relative midis stay 0-11.
        for (const qint64 v : s.relativeMidis) {
            EXPECT_GE(v, 0);
            EXPECT_LT(v, 12);
        }
    }
}

// The notes a guitarist reads a chord by: its third (or the suspension that
// stands for it) and, when the name has one, its seventh or sixth.
TEST(GuitarShapeCatalogue, RegressionEveryShapeSoundsItsThirdAndItsSeventhOrSixth)
{
    struct Case {
        const char* mark;
        std::set<int> anyOf;
    };
    // Read off the name: a kind with a 7, 9, 11 or 13 (but not add9, 6/9,
    // sus2/4 add9) has a seventh; one with a 6 its sixth; every kind its third
    // or suspension.
    for (const QRVGuitarChordData& s : shapes()) {
        const QString kind = s.name.section(QLatin1Char(','), 0, 0);
        SCOPED_TRACE(s.name.toStdString());
        std::set<int> heard;
        for (const qint64 k : sounding(s))
            heard.insert(int(((aboveRoot(s, k) % 12) + 12) % 12));
        const bool sus = kind.contains(QLatin1String("sus"));
        const bool diminishedOrMinor = kind.startsWith(QLatin1Char('m')) && !kind.startsWith(QLatin1String("maj"));
        std::vector<Case> needs;
        if (sus)
            needs.push_back({"suspension", {2, 5}});
        else if (diminishedOrMinor || kind.startsWith(QLatin1String("dim")) || kind.startsWith(QLatin1Char('o')))
            needs.push_back({"minor third", {3}});
        else
            needs.push_back({"major third", {4}});
        const bool sixth = kind.contains(QLatin1Char('6'));
        const bool seventh = !sixth && !kind.contains(QLatin1String("add")) &&
            (kind.contains(QLatin1Char('7')) || kind.contains(QLatin1Char('9')) || kind.contains(QLatin1String("11")) ||
             kind.contains(QLatin1String("13")));
        if (kind == QLatin1String("dim7"))
            needs.push_back({"diminished seventh", {9}});
        else if (sixth)
            needs.push_back({"sixth", {9}});
        else if (seventh)
            needs.push_back({"seventh", {10, 11}});
        for (const Case& need : needs)
            EXPECT_TRUE(std::any_of(need.anyOf.begin(), need.anyOf.end(), [&](int pc) { return heard.count(pc); }))
                << "no " << need.mark;
    }
}

TEST(GuitarShapeCatalogue, RegressionNoShapeGivenReachesBelowTheNut)
{
    const QRVPairsGuitarChordsMaster& table = guitarpairs::builtTable();
    const auto checkFrets = [](const std::optional<QRVGuitarChordData>& s, qint64 root, const char* how) {
        if (!s)
            return;
        const std::vector<qint64> frets = s->frets(root);
        for (qint64 k = 1; k <= 6; ++k)
            if (s->noteDataArray[size_t(k - 1)].relativeFretNum != 0)
                EXPECT_GE(frets[size_t(k - 1)], 1) << how << " " << s->name.toStdString() << " on root " << root
                                                   << " string " << k;
    };
    plat::RandomSource::seed(7);
    for (const QRVPairGuitarChords& p : table.pairsGuitarChords) {
        if (p.gChords.empty())
            continue;
        SCOPED_TRACE(p.pairCatID);
        for (qint64 root = 0; root < 12; ++root) {
            for (const qint64 previous : {1, 6, 11})
                checkFrets(table.closestGuitarChord(p.pairCatID, root, previous), root, "close");
            checkFrets(table.randomGuitarChord(p.pairCatID, root), root, "random");
            for (const QRVGuitarChordData& s : table.shapesAboveTheNut(p.pairCatID, root))
                checkFrets(s, root, "stepped");
        }
    }
    plat::RandomSource::reseedFromEntropy();
}

TEST(GuitarShapeCatalogue, EveryShapeIsPlayable)
{
    int withMutedInner = 0;
    for (const QRVGuitarChordData& s : shapes()) {
        SCOPED_TRACE(s.name.toStdString());
        const std::vector<qint64> strings = sounding(s);
        EXPECT_GE(strings.size(), 3u);
        qint64 low = 99, high = 0;
        for (const qint64 k : strings) {
            low = std::min(low, fret(s, k));
            high = std::max(high, fret(s, k));
        }
        EXPECT_EQ(low, 1);
        // Four rows; three when the root sits on the first one, since the
        // diagram moves such a shape down a row at the second fret.
        EXPECT_LE(high, fret(s, s.cuerdaRoot) == 1 ? 3 : 4);
        // The root is the bass.
        EXPECT_EQ(strings.front(), s.cuerdaRoot);
        // Fingers: the barre counts one and covers its fret on its strings.
        int fingers = 0;
        if (s.bar.fretNum != -1) {
            EXPECT_EQ(s.bar.fretNum, 1) << "the barre lies on the lowest fret";
            EXPECT_GT(s.bar.fromCuerda, s.bar.toCuerda);
            for (qint64 k = s.bar.toCuerda; k <= s.bar.fromCuerda; ++k)
                EXPECT_NE(fret(s, k), 0) << "string " << k << " under the barre does not sound";
            fingers = 1;
        }
        for (const qint64 k : strings) {
            const bool underBarre =
                s.bar.fretNum != -1 && k >= s.bar.toCuerda && k <= s.bar.fromCuerda && fret(s, k) == s.bar.fretNum;
            fingers += underBarre ? 0 : 1;
        }
        EXPECT_LE(fingers, 4);
        // At most one muted string between sounding ones.
        int muted = 0;
        for (qint64 k = strings.back(); k <= strings.front(); ++k)
            muted += fret(s, k) == 0 ? 1 : 0;
        EXPECT_LE(muted, 1);
        withMutedInner += muted;
    }
    EXPECT_LE(withMutedInner * 5, int(shapes().size())) << "more than one shape in five mutes an inner string";
}

TEST(GuitarShapeCatalogue, ServesThePairsOfTheStyleMaps)
{
    const QRVPairsGuitarChordsMaster& table = guitarpairs::builtTable();
    const auto& db = QRVStoredStructureChordPairs::sharedStoredStChordPairs();
    ASSERT_EQ(table.pairsGuitarChords.size(), db.pairs.size());
    // Every shape serves some pair.
    std::set<qint64> used;
    for (const QRVPairGuitarChords& p : table.pairsGuitarChords)
        for (const QRVGuitarChordInPair& g : p.gChords)
            used.insert(g.gChordID);
    for (const QRVGuitarChordData& s : shapes())
        EXPECT_TRUE(used.count(s.originalID)) << s.name.toStdString() << " serves no pair";
    ASSERT_GE(guitarpairs::styleMapPairs().size(), 50u);
    for (const qint64 id : guitarpairs::styleMapPairs()) {
        const QRVStoredStructureChordPair pair = db.getPairByCatMID(id);
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(id).arg(pair.name, pair.chordSymbolNormalText).toStdString());
        const auto& list = table.pairsGuitarChords[size_t(id)].gChords;
        EXPECT_GE(list.size(), 2u);
        for (qint64 root = 0; root < 12; ++root)
            EXPECT_FALSE(table.guitarChords(id, root).empty()) << "no candidate on root " << root;
        const bool scaleHasTensions = std::any_of(pair.notas.begin(), pair.notas.end(), [](const auto& dn) {
            return dn.isValid && dn.isInStructure && dn.isTension;
        });
        if (pair.isCtFifthPerfect && scaleHasTensions)
            EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const auto& g) { return g.tensionAmount >= 1; }))
                << "no shape with a tension";
    }
}

// The pair's scale picked the notes, not the chord: a blues m7 got m7b5
// shapes (the scale's flat fifth), sus chords shapes with a third, and the
// Fourths song's Fsus2 a shape without its G. Over every pair and every
// shape the table lists for it, read off the chord symbol: a minor chord's
// shape sounds its minor third, no major third and, unless the symbol alters
// its fifth, no flat or sharp fifth; a suspended chord's shape sounds its
// suspension and no third; no shape sounds a tension its scale avoids.
TEST(GuitarShapeCatalogue, RegressionAShapeHoldsItsChordsOwnTonesNotItsScales)
{
    const QRVPairsGuitarChordsMaster& table = guitarpairs::builtTable();
    const auto& db = QRVStoredStructureChordPairs::sharedStoredStChordPairs();
    int minorShapes = 0, susShapes = 0;
    for (const QRVPairGuitarChords& entry : table.pairsGuitarChords) {
        if (entry.pairCatID < 0)
            continue;
        const QRVStoredStructureChordPair pair = db.getPairByCatMID(entry.pairCatID);
        const QString symbol = pair.chordSymbolNormalText;
        const bool sus = symbol.contains(QLatin1String("sus"));
        const bool minor = symbol.startsWith(QLatin1Char('m')) && !symbol.startsWith(QLatin1String("maj"));
        const bool alteredFifth = symbol.contains(QLatin1String("b5")) || symbol.contains(QLatin1String("#5")) ||
            symbol.contains(QLatin1String("dim")) || symbol.contains(QLatin1Char('o'));
        for (const QRVGuitarChordInPair& g : entry.gChords) {
            const QRVGuitarChordData& shape = table.guitarChordsMaster.shape(g.gChordID);
            std::set<int> heard;
            for (const qint64 v : shape.relativeMidis)
                heard.insert(int(((v % 12) + 12) % 12));
            const std::string what = (pair.name + QLatin1Char(' ') + symbol + QStringLiteral(" with shape ") +
                                      shape.name)
                                         .toStdString();
            for (const qint64 v : shape.relativeMidis) {
                const auto dn = pair.relativeMidiNoteToAnyNoteInScaleDegreeNote(v);
                ASSERT_TRUE(dn.has_value()) << what;
                EXPECT_FALSE(dn->isTension && dn->isAvoid) << what << ": sounds an avoided " << v % 12;
            }
            if (sus) {
                ++susShapes;
                EXPECT_FALSE(heard.count(3) || heard.count(4)) << what << ": a third";
                const bool second = symbol.contains(QLatin1String("sus2"));
                EXPECT_TRUE(heard.count(second ? 2 : 5)) << what << ": no suspension";
            } else if (minor) {
                ++minorShapes;
                EXPECT_TRUE(heard.count(3)) << what << ": no minor third";
                EXPECT_FALSE(heard.count(4)) << what << ": a major third";
                if (!alteredFifth)
                    EXPECT_FALSE(heard.count(6) || heard.count(8)) << what << ": an altered fifth";
            }
        }
    }
    EXPECT_GT(minorShapes, 50);
    EXPECT_GT(susShapes, 10);
}

} // namespace

namespace {

// The notes a shape sounds, as pitch classes above its root.
std::set<int> heardIn(const QRVGuitarChordData& s)
{
    std::set<int> heard;
    for (const qint64 v : s.relativeMidis)
        heard.insert(int(((v % 12) + 12) % 12));
    return heard;
}

const std::set<int>& quartalSeventh()
{
    static const std::set<int> fourths{0, 5, 10};
    return fourths;
}

// A chord's perfect fifth may give way only to a colour: a four-note grip
// with a ninth, eleventh or thirteenth in its place, or a suspended chord
// stacked in fourths (root, fourth, seventh). A triad, sixth or seventh
// grip that simply drops the fifth sounds thinner than its name.
bool leavesOutItsFifthForAColour(const std::set<int>& heard)
{
    return heard.size() >= 4 || heard == quartalSeventh();
}

} // namespace

// Over the whole catalogue: a shape whose chord kind has a perfect fifth
// sounds it, or leaves it out for a colour.
TEST(GuitarShapeCatalogue, RegressionAShapeDroppedItsPerfectFifthWithoutAColourInItsPlace)
{
    int withFifth = 0, colourInstead = 0;
    for (const QRVGuitarChordData& s : shapes()) {
        const Kind& kind = kinds()[s.name.section(QLatin1Char(','), 0, 0)];
        if (!kind.tones.count(7))
            continue;
        const std::set<int> heard = heardIn(s);
        if (heard.count(7)) {
            ++withFifth;
            continue;
        }
        ++colourInstead;
        EXPECT_TRUE(leavesOutItsFifthForAColour(heard)) << s.name.toStdString() << " has no fifth and no colour for it";
    }
    EXPECT_GT(withFifth, 40);
    EXPECT_GT(colourInstead, 5);
}

// Through the table: every shape a chord with a perfect fifth is given
// sounds the fifth, or puts one of the pair's tensions in its place.
TEST(GuitarShapeCatalogue, RegressionAChordWithAPerfectFifthGotAShapeWithoutIt)
{
    const QRVPairsGuitarChordsMaster& table = guitarpairs::builtTable();
    const auto& db = QRVStoredStructureChordPairs::sharedStoredStChordPairs();
    int checked = 0;
    for (const QRVPairGuitarChords& entry : table.pairsGuitarChords) {
        if (entry.pairCatID < 0)
            continue;
        const QRVStoredStructureChordPair pair = db.getPairByCatMID(entry.pairCatID);
        const bool fifthInChord = std::any_of(pair.chordTones.begin(), pair.chordTones.end(), [](const auto& t) {
            return t.isValid && t.midiMod12(0) == 7;
        });
        if (!pair.isCtFifthPerfect || !fifthInChord)
            continue;
        for (const QRVGuitarChordInPair& g : entry.gChords) {
            const QRVGuitarChordData& shape = table.guitarChordsMaster.shape(g.gChordID);
            const std::set<int> heard = heardIn(shape);
            ++checked;
            if (heard.count(7))
                continue;
            const std::string what =
                (pair.name + QLatin1Char(' ') + pair.chordSymbolNormalText + QStringLiteral(" with shape ") + shape.name)
                    .toStdString();
            EXPECT_TRUE(leavesOutItsFifthForAColour(heard)) << what;
            EXPECT_TRUE(g.tensionAmount >= 1 || heard == quartalSeventh()) << what << ": no tension for it";
        }
    }
    EXPECT_GT(checked, 500);
}
