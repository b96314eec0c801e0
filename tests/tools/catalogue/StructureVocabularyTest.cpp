// The structure vocabulary the catalogue generator writes: the id space (every
// pitch-class set once, families in a fixed order), the indexes other parts of
// the program write as numbers, the names and the hexatonic triad pairs.
#include "StructureVocabulary.h"
#include "CatalogueBuilder.h"
#include "ChordScaleList.h"
#include "VocabularyTables.h"

#include "Chordwell/structures/QRVStructures.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

using namespace catalogue;

namespace {

// Read once on first call and shared by every test; a test that needs altered tables copies this
// value and changes the copy, so the shared tables stay as delivered.
const VocabularyTables& tables()
{
    static const VocabularyTables read = VocabularyTables::read(QStringLiteral(CATALOGUE_TABLES_DIR));
    return read;
}

// Builds a vocabulary and fails the calling test without stopping it when the build reports any
// error; the vocabulary is returned either way, so the test can go on and report more.
StructureVocabulary buildFrom(const VocabularyTables& from)
{
    QStringList errors;
    StructureVocabulary vocabulary = StructureVocabulary::build(from, errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    return vocabulary;
}

// The vocabulary of the unaltered tables, built on first call only and shared by every test below.
const StructureVocabulary& vocabulary()
{
    static const StructureVocabulary built = buildFrom(tables());
    return built;
}

// Turns a degree string such as "1 b3 5" into its pitch-class set; a string that does not read
// fails the test and gives the empty set 0, so the comparisons after it fail as well.
PitchClassSet set(const char* degrees)
{
    const auto parsed = setFromDegrees(QString::fromLatin1(degrees));
    EXPECT_TRUE(parsed.has_value()) << degrees;
    return parsed.value_or(0);
}

// The global index of the structure holding exactly these degrees, or -1 with a failed expectation
// when the string does not read or no structure has that set.
int indexOf(const char* degrees)
{
    const auto index = vocabulary().globalIndexOf(set(degrees));
    EXPECT_TRUE(index.has_value()) << degrees;
    return index.value_or(-1);
}

} // namespace

// The tables reader, the vocabulary build, the chord-scale list and the register check each
// collect their own problems; all of them must be silent on the delivered tables.
TEST(StructureVocabulary, tablesHoldNoProblem)
{
    EXPECT_TRUE(tables().errors.isEmpty()) << tables().errors.join(QLatin1Char('\n')).toStdString();
    QStringList errors;
    // Built again only to gather its errors into this list; the vocabulary it returns is dropped.
    StructureVocabulary::build(tables(), errors);
    ChordScaleList::build(tables(), vocabulary(), errors);
    errors << registerProblems(tables(), vocabulary());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST(StructureVocabulary, everySetOfThreeToTwelveNotesIsOneStructure)
{
    const StructureVocabulary& v = vocabulary();
    // The family counts by note count below add up to this: 19+43+66+80+66+43+19+6+1+1 = 344.
    EXPECT_EQ(v.families.size(), 344u);
    EXPECT_EQ(v.structureCount(), 2036);
    std::map<int, int> familiesByNoteCount;
    for (const auto& family : v.families)
        ++familiesByNoteCount[noteCount(family.modes.front().set)];
    const std::map<int, int> expected{{3, 19}, {4, 43}, {5, 66}, {6, 80}, {7, 66},
                                      {8, 43}, {9, 19}, {10, 6}, {11, 1}, {12, 1}};
    EXPECT_EQ(familiesByNoteCount, expected);
    // Only odd masks: bit 0 is the root, so every set that holds the root is tried. Of the 2048
    // odd masks, 1 has the root alone and 11 have the root and one note; the 2036 left match the
    // structure count above.
    for (unsigned bits = 1; bits < 4096; bits += 2) {
        const auto s = static_cast<PitchClassSet>(bits);
        if (noteCount(s) < 3)
            continue;
        const auto index = v.globalIndexOf(s);
        ASSERT_TRUE(index.has_value()) << plainDegrees(s).toStdString();
        // The index found must give back the very set looked up, so the lookup works both ways.
        EXPECT_EQ(v.mode(*index).set, s);
    }
    // Global indexes count the modes family after family, in file order.
    int expectedIndex = 0;
    for (const auto& family : v.families)
        for (const auto& mode : family.modes)
            EXPECT_EQ(mode.globalIndex, expectedIndex++);
}

TEST(StructureVocabulary, modesFollowTheirSourceAroundTheCircle)
{
    for (const auto& family : vocabulary().families) {
        const auto& source = family.modes.front();
        // The first mode is the family's source and is numbered 1; the others are read against it.
        ASSERT_EQ(source.n, 1);
        EXPECT_EQ(family.vector, intervalVector(source.set));
        // Each mode begins one member further round the circle: on the node
        // reached by the steps before its position, so the start nodes rise.
        int startNode = 0;
        for (std::size_t i = 0; i < family.modes.size(); ++i) {
            EXPECT_EQ(family.modes[i].n, static_cast<int>(i) + 1);
            EXPECT_EQ(family.modes[i].set, rerooted(source.set, semitoneOfNode(startNode)));
            // After mode i the start moves on by the vector's step at i, so mode i+1 starts
            // vector[0]+…+vector[i] nodes from the source's root.
            startNode += family.vector[i];
        }
        // A symmetric vector has as many modes as its period.
        const std::size_t count = family.modes.size();
        // The vector turned by the mode count must equal itself. With 4 modes and a vector of 8,
        // turning by 4 leaves it unchanged only if it repeats every 4 steps; with as many modes as
        // steps the turn is a whole round and passes trivially.
        std::vector<int> turned(family.vector.begin() + static_cast<long>(count), family.vector.end());
        turned.insert(turned.end(), family.vector.begin(), family.vector.begin() + static_cast<long>(count));
        EXPECT_EQ(turned, family.vector);
        // The vector's length is a whole multiple of the mode count, as the repeat above needs.
        EXPECT_EQ(family.vector.size() % count, 0u);
    }
}

TEST(StructureVocabulary, originalIdsNumberTheFamiliesByNoteCountThenVector)
{
    std::vector<const StructureVocabulary::Family*> byId;
    for (const auto& family : vocabulary().families)
        byId.push_back(&family);
    // Sorted by original id so that position and id can be compared.
    std::sort(byId.begin(), byId.end(), [](auto a, auto b) { return a->originalId < b->originalId; });
    // After sorting, the ids must run 0, 1, 2 … without a gap or a duplicate.
    for (std::size_t id = 0; id < byId.size(); ++id)
        ASSERT_EQ(byId[id]->originalId, static_cast<int>(id));
    // Vector lengths never fall as ids rise: smaller structures take the lower ids.
    for (std::size_t id = 1; id < byId.size(); ++id)
        EXPECT_LE(byId[id - 1]->vector.size(), byId[id]->vector.size());
    // The last trichord, 18, is the family whose vector has the largest step:
    // sus2, sus4 and the quartal trichord.
    EXPECT_EQ(byId[18]->vector.size(), 3u);
    // Id 19 already has four steps, so the 19 trichord families hold ids 0 to 18, as counted
    // above.
    EXPECT_EQ(byId[19]->vector.size(), 4u);
    std::vector<PitchClassSet> family18;
    for (const auto& mode : byId[18]->modes)
        family18.push_back(mode.set);
    // The modes come in order from the source: 1 2 5 first, then 1 4 5, then 1 4 b7.
    EXPECT_EQ(family18, (std::vector<PitchClassSet>{set("1 2 5"), set("1 4 5"), set("1 4 b7")}));
    EXPECT_EQ(byId[18]->modes[2].defaultName(), QStringLiteral("Quartal Trichord"));
}

TEST(StructureVocabulary, indexesThatOtherPartsWriteAsNumbers)
{
    // The program writes these global indexes as numbers: the named scales of
    // the catalogue, the fixed chord symbols of the jazz notation, the line
    // clichés of the reharmoniser and the tonic's "#11" on Lydian.
    const struct {
        int index;
        const char* degrees;
    } cases[] = {
        {0, "1 2 3 4 5 6 7"},
        {1, "1 2 3 4 5 6 b7"},
        {2, "1 2 b3 4 5 6 b7"},
        {3, "1 2 b3 4 5 b6 b7"},
        {4, "1 b2 b3 4 5 b6 b7"},
        {6, "1 2 3 #4 5 6 7"},
        {7, "1 2 b3 4 5 6 7"},
        {11, "1 b2 #2 3 b5 #5 b7"},
        {13, "1 2 3 #4 5 6 b7"},
        {14, "1 2 b3 4 5 b6 7"},
        {15, "1 b2 3 4 5 b6 b7"},
        {19, "1 2 3 4 #5 6 7"},
        {21, "1 3 #5"},
        {25, "1 2 3 #4 #5 b7"},
        {53, "1 3 5"},
        {56, "1 b3 5"},
        {65, "1 3 5 7"},
        {69, "1 b3 5 b7"},
        {71, "1 3 5 6"},
        {75, "1 b3 5 6"},
        {77, "1 3 5 b7"},
        {81, "1 3 #5 b7"},
        {99, "1 3 b5 b7"},
        {124, "1 4 5 b7"},
        {128, "1 b3 5 7"},
        {137, "1 b2 #2 3 #4 5 6 b7"},
    };
    // Each degree string must find exactly the index the other code writes; a moved index fails
    // here by its degrees.
    for (const auto& c : cases)
        EXPECT_EQ(indexOf(c.degrees), c.index) << c.degrees;
    // 101 and 137 carry the dominant seventh with a sharp and a flat ninth.
    const PitchClassSet dominantSeventh = set("1 3 5 b7");
    // Masking with the dominant seventh leaves it whole only when all four of its notes are in the
    // structure.
    EXPECT_EQ(vocabulary().mode(101).set & dominantSeventh, dominantSeventh);
    // Semitone 3 above the root, the sharp ninth.
    EXPECT_TRUE(contains(vocabulary().mode(101).set, 3));
    EXPECT_EQ(vocabulary().mode(137).set & dominantSeventh, dominantSeventh);
    // Semitone 1 above the root, the flat ninth.
    EXPECT_TRUE(contains(vocabulary().mode(137).set, 1));
    EXPECT_EQ(vocabulary().mode(0).defaultName(), QStringLiteral("Ionian"));
    EXPECT_EQ(vocabulary().mode(14).defaultName(), QStringLiteral("Harmonic Minor"));
}

TEST(StructureVocabulary, registerAgreesAndAMovedIdIsReported)
{
    EXPECT_TRUE(registerProblems(tables(), vocabulary()).isEmpty());
    // The register's early guess for the major seventh: 73.
    VocabularyTables moved = tables();
    auto it = std::find_if(moved.registerEntries.begin(), moved.registerEntries.end(),
                           [](const auto& e) { return e.name == QStringLiteral("Major Seventh"); });
    ASSERT_NE(it, moved.registerEntries.end());
    // 73 differs from the major seventh's index, 65 in the list above, so the register no longer
    // agrees.
    it->id = 73;
    const QStringList problems = registerProblems(moved, vocabulary());
    // The moved entry gives two problems; only the first is checked, and it must name the register
    // file and the entry's own line.
    ASSERT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems[0].startsWith(QStringLiteral("structure-ids.tsv:%1:").arg(it->line)));
}

TEST(StructureVocabulary, everyStructureHasFourNameSlotsAndADefault)
{
    for (const auto& family : vocabulary().families) {
        for (const auto& mode : family.modes) {
            // Four slots even when some are empty, as the read-back test below finds an empty
            // fourth name for Ionian.
            ASSERT_EQ(mode.names.size(), 4);
            EXPECT_FALSE(mode.defaultName().isEmpty());
            if (mode.named) {
                // A named structure shows its first name by default.
                EXPECT_EQ(mode.defaultIndex, 0);
            } else {
                // Unnamed structures stay recognisable as such to the catalogue's
                // filter, and show their notes as their default name.
                EXPECT_EQ(mode.names[0], QStringLiteral("Unnamed: ") + vectorText(family.vector));
                // Slot 0 holds the marker and the vector text, so the default moves to slot 1,
                // which ends in the plain degrees.
                EXPECT_EQ(mode.defaultIndex, 1);
                EXPECT_TRUE(mode.defaultName().endsWith(plainDegrees(mode.set)));
            }
        }
    }
}

TEST(StructureVocabulary, familiarScalesAndChordsAreNamed)
{
    const char* familiar[] = {
        // every mode of major, melodic minor, harmonic minor, harmonic major
        "1 2 3 4 5 6 7", "1 2 b3 4 5 6 b7", "1 b2 b3 4 5 b6 b7", "1 2 3 #4 5 6 7", "1 2 3 4 5 6 b7", "1 2 b3 4 5 b6 b7",
        "1 b2 b3 4 b5 b6 b7", "1 2 b3 4 5 6 7", "1 b2 b3 4 5 6 b7", "1 2 3 #4 #5 6 7", "1 2 3 #4 5 6 b7",
        "1 2 3 4 5 b6 b7", "1 2 b3 4 b5 b6 b7", "1 b2 #2 3 b5 #5 b7", "1 2 b3 4 5 b6 7", "1 b2 b3 4 b5 6 b7",
        "1 2 3 4 #5 6 7", "1 2 b3 #4 5 6 b7", "1 b2 3 4 5 b6 b7", "1 #2 3 #4 5 6 7", "1 b2 b3 b4 b5 b6 bb7",
        "1 2 3 4 5 b6 7", "1 2 b3 4 b5 6 b7", "1 b2 b3 b4 5 b6 b7", "1 2 b3 #4 5 6 7", "1 b2 3 4 5 6 b7",
        "1 #2 3 #4 #5 6 7", "1 b2 b3 4 b5 b6 bb7",
        // symmetric, pentatonic, blues, bebop, Messiaen
        "1 2 3 #4 #5 b7", "1 b2 #2 3 #4 5 6 b7", "1 2 b3 4 b5 b6 6 7", "1 2 3 5 6", "1 b3 4 5 b7", "1 b3 4 b5 5 b7",
        "1 2 b3 3 5 6", "1 2 3 4 5 6 b7 7", "1 2 b3 3 4 5 6 b7", "1 2 3 4 5 #5 6 7", "1 2 b3 3 #4 5 #5 #6 7",
        "1 b2 2 4 #4 5 b6 7", "1 b2 4 #4 5 7", "1 2 3 4 #4 #5 #6 7", "1 b2 2 b3 4 #4 5 b6 6 7",
        // triads, sevenths, sixths, add9, sus and quartal chords
        "1 3 5", "1 b3 5", "1 b3 b5", "1 3 #5", "1 2 5", "1 4 5", "1 4 b7", "1 3 5 7", "1 b3 5 b7", "1 3 5 b7",
        "1 b3 b5 b7", "1 b3 b5 6", "1 b3 5 7", "1 3 #5 b7", "1 3 #5 7", "1 3 b5 b7", "1 3 5 6", "1 b3 5 6", "1 2 3 5",
        "1 2 b3 5", "1 4 5 b7", "1 b3 4 b7"};
    // Each familiar set must carry a real name, not only the unnamed marker.
    for (const char* degrees : familiar)
        EXPECT_TRUE(vocabulary().mode(indexOf(degrees)).named) << degrees;
    // Looking up by name gives back the index found by degrees.
    EXPECT_EQ(vocabulary().globalIndexOfName(QStringLiteral("Ionian")), 0);
}

TEST(StructureVocabulary, hexatonicPairsSplitTheStructureIntoTwoTriads)
{
    // The major, minor, augmented and diminished triads, the only triads either half of a pair may
    // be.
    const std::vector<int> triadSources{indexOf("1 3 5"), indexOf("1 b3 5"), indexOf("1 3 #5"), indexOf("1 b3 b5")};
    // Moves a triad up from the structure's root by the semitone of its node shift: the major
    // triad with shift 2 becomes 2 6 9, D over C.
    auto placed = [](int triad, int shift) { return rerooted(vocabulary().mode(triad).set, -semitoneOfNode(shift)); };
    int hexatonic = 0;
    for (const auto& family : vocabulary().families) {
        for (const auto& mode : family.modes) {
            if (mode.triadPairs.empty())
                continue;
            ++hexatonic;
            EXPECT_EQ(noteCount(mode.set), 6);
            for (const auto& pair : mode.triadPairs) {
                EXPECT_NE(std::find(triadSources.begin(), triadSources.end(), pair.triadA), triadSources.end());
                EXPECT_NE(std::find(triadSources.begin(), triadSources.end(), pair.triadB), triadSources.end());
                const PitchClassSet a = placed(pair.triadA, pair.shiftA);
                const PitchClassSet b = placed(pair.triadB, pair.shiftB);
                // The two placed triads share no note and together give all six notes of the
                // structure.
                EXPECT_EQ(a & b, 0);
                EXPECT_EQ(a | b, mode.set);
            }
        }
    }
    // At least one structure must carry a pair, or the loop above would check nothing.
    EXPECT_GT(hexatonic, 0);
    // C and D major (D two nodes up the circle) make 1 2 3 #4 5 6.
    const auto& lydianHexad = vocabulary().mode(indexOf("1 2 3 #4 5 6"));
    ASSERT_FALSE(lydianHexad.triadPairs.empty());
    EXPECT_EQ(lydianHexad.triadPairs.front().triadA, 53);
    EXPECT_EQ(lydianHexad.triadPairs.front().shiftA, 0);
    EXPECT_EQ(lydianHexad.triadPairs.front().triadB, 53);
    EXPECT_EQ(lydianHexad.triadPairs.front().shiftB, 2);
    // The whole-tone scale is two augmented triads a whole tone apart, listed
    // once although an augmented triad fits every four nodes.
    const auto& wholeTone = vocabulary().mode(25);
    // A single pair although the shifts of an augmented triad repeat, so repeats are not listed
    // again.
    ASSERT_EQ(wholeTone.triadPairs.size(), 1u);
    EXPECT_EQ(wholeTone.triadPairs[0].triadA, 21);
    EXPECT_EQ(wholeTone.triadPairs[0].triadB, 21);
}

TEST(StructureVocabulary, structuresFileEscapesNamesAndReadsBack)
{
    VocabularyTables awkward = tables();
    auto it = std::find_if(awkward.names.begin(), awkward.names.end(),
                           [](const auto& e) { return e.names.value(0) == QStringLiteral("Ionian"); });
    ASSERT_NE(it, awkward.names.end());
    // The second name gets the three characters XML must escape.
    it->names[1] = QStringLiteral("Major & <Ionian>");
    QRVStructures catalogue;
    CatalogueBuilder::load(catalogue, buildFrom(awkward));
    const QString text = CatalogueBuilder::structuresFile(catalogue);
    EXPECT_TRUE(text.startsWith(QStringLiteral("<mcircle>\n<mMode>\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("</mMode>\n</mcircle>\n")));
    // The default attribute d is 0 on a name that is not the default, and the name is escaped.
    EXPECT_TRUE(text.contains(QStringLiteral("<name d='0' >Major &amp; &lt;Ionian&gt;</name>\n")));

    // Read back: every structure has four names, one of them the default.
    QXmlStreamReader reader(text);
    int modes = 0, structures = 0, names = 0, defaults = 0;
    QStringList ionianNames;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QStringLiteral("mMode"))
            ++modes;
        else if (reader.name() == QStringLiteral("mStructure"))
            ++structures;
        else if (reader.name() == QStringLiteral("name")) {
            ++names;
            // d='1' marks the default; with one per structure the count must equal the structure
            // count.
            defaults += reader.attributes().value(QStringLiteral("d")) == QStringLiteral("1");
            const QString name = reader.readElementText();
            // Names are gathered only inside the first structure, Ionian at index 0.
            if (structures == 1)
                ionianNames << name;
        }
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(modes, 344);
    EXPECT_EQ(structures, 2036);
    EXPECT_EQ(names, 4 * 2036);
    EXPECT_EQ(defaults, 2036);
    // The escaped name reads back as written, and the empty fourth slot is kept.
    EXPECT_EQ(ionianNames, (QStringList{"Ionian", "Major & <Ionian>", "Major Scale", ""}));
}

TEST(ChordScaleList, everyPairLiesInItsScaleAndTheFixedPairsExist)
{
    QStringList errors;
    const auto pairs = ChordScaleList::build(tables(), vocabulary(), errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    std::set<std::pair<int, int>> listed;
    for (const auto& pair : pairs) {
        const PitchClassSet scale = vocabulary().mode(pair.scale).set;
        // The chord's set with the scale's notes taken out must be empty, so every chord tone lies
        // in the scale.
        EXPECT_EQ(vocabulary().mode(pair.chord).set & ~scale, 0) << pair.scale << " " << pair.chord;
        // The insert fails on a pair listed a second time.
        EXPECT_TRUE(listed.insert({pair.scale, pair.chord}).second) << "twice: " << pair.scale << " " << pair.chord;
    }
    // The jazz notation's fixed symbols, and the map's tonic pairs.
    for (const auto& fixed : std::vector<std::pair<int, int>>{{11, 99},
                                                              {11, 81},
                                                              {13, 77},
                                                              {15, 77},
                                                              {137, 77},
                                                              {101, 77},
                                                              {0, 53},
                                                              {0, 65},
                                                              {6, 65},
                                                              {3, 56}})
        EXPECT_TRUE(listed.count(fixed)) << fixed.first << " " << fixed.second;
    // Every mode of the four heptatonic families offers a triad or a seventh.
    for (int scale = 0; scale < 33; ++scale) {
        if (scale >= 21 && scale < 26)
            continue; // the symmetric structures between them
        // Four notes at most counts triads and seventh chords, not larger structures.
        const bool offersChord = std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) {
            return p.scale == scale && noteCount(vocabulary().mode(p.chord).set) <= 4;
        });
        EXPECT_TRUE(offersChord) << vocabulary().mode(scale).defaultName().toStdString();
    }
}

TEST(ChordScaleList, aChordOutsideItsScaleOrAnUnknownNameIsReported)
{
    VocabularyTables wrong;
    wrong.chordScales = {{7, QStringLiteral("Ionian"), {QStringLiteral("Minor Triad"), QStringLiteral("Major Triad")}},
                         {8, QStringLiteral("Nowhere"), {QStringLiteral("Major Triad")}},
                         {9, QStringLiteral("Dorian"), {QStringLiteral("Mystery Chord")}}};
    QStringList errors;
    const auto pairs = ChordScaleList::build(wrong, vocabulary(), errors);
    // Only the major triad on Ionian survives; a faulty chord drops out without taking its line's
    // other chords with it.
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].chord, 53);
    ASSERT_EQ(errors.size(), 3);
    // Errors carry the line number held in each entry, not the entry's position in the list.
    EXPECT_EQ(errors[0], QStringLiteral("chord-scales.tsv:7: \"Minor Triad\" does not lie in \"Ionian\""));
    EXPECT_TRUE(errors[1].startsWith(QStringLiteral("chord-scales.tsv:8: no structure named")));
    EXPECT_TRUE(errors[2].startsWith(QStringLiteral("chord-scales.tsv:9: no structure named")));
}

TEST(VocabularyTables, badLinesAreReportedWithTheirPlace)
{
    EXPECT_FALSE(setFromDegrees(QStringLiteral("1 3 x5")).has_value());
    EXPECT_FALSE(setFromDegrees(QStringLiteral("3 5")).has_value()); // no root
    // b3 and #2 are both semitone 3, 6 and bb7 both semitone 9, so the two spellings give one set.
    EXPECT_EQ(setFromDegrees(QStringLiteral("1 b3 5 6")), set("1 #2 5 bb7"));
    VocabularyTables doubled = tables();
    doubled.names.push_back({999, set("1 3 5"), {QStringLiteral("Another Triad")}, false, false});
    QStringList errors;
    StructureVocabulary::build(doubled, errors);
    ASSERT_EQ(errors.size(), 1);
    // The one error names the new entry's line in the names file.
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("names.tsv:999: the degrees of line")));
}
