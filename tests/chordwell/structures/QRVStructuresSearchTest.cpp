// What the loaded structure catalogue finds: chord-source lists, collections
// and filters, chords inside a structure, upper structures and chord-scale
// pairs.
#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/pitch/QRVNodeNoteAcc.h"
#include "Chordwell/settings/QRVGlobalStructuresSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Chordwell/structures/QRVStructure.h"
#include "Chordwell/structures/QRVStructures.h"
#include "Platform/foundation/Console.h"
#include "common/CataloguePairs.h"
#include "common/FreshCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Looks a structure up by global index in the catalogue that these tests share; changes made
// through the result, such as setChordSt, are seen by later tests.
QRVStructures::St at(int globalIndex)
{
    return testenv::loadedStructures().structureByGlobalIndex(globalIndex);
}

// Reduces a list to its global indexes so that whole lists can be compared with EXPECT_EQ.
std::vector<int> indexes(const QRVStructures::Sts& structures)
{
    std::vector<int> result;
    for (const auto& st : structures)
        result.push_back(st->globalIndex);
    return result;
}

// True when any structure in the list has the given global index, wherever it sits in the list.
bool holds(const QRVStructures::Sts& structures, int globalIndex)
{
    return std::any_of(structures.begin(), structures.end(),
                       [&](const auto& st) { return st->globalIndex == globalIndex; });
}

// Collects each stored note's cttension text, in order, so that tone lists can be compared.
std::vector<QString> ctts(const std::vector<QRVStoredDegreeNote>& notes)
{
    std::vector<QString> names;
    for (const QRVStoredDegreeNote& n : notes)
        names.push_back(n.cttension);
    return names;
}

} // namespace

TEST(QRVStructuresLists, chordSourcesComeFromTheFamilies)
{
    QRVStructures& s = testenv::loadedStructures();
    // Every structure of family 18 is a triad source; of it only the quartal
    // trichord is offered as an upper structure.
    for (int g : {53, 56, 59, 21, 62, 63, 64})
        EXPECT_TRUE(holds(s.triadSourcesArray, g)) << g;
    EXPECT_TRUE(holds(s.triadsForUSTArray, 64));
    EXPECT_FALSE(holds(s.triadsForUSTArray, 62));
    EXPECT_FALSE(holds(s.triadsForUSTArray, 63));
    EXPECT_TRUE(holds(s.triadsForUSTArray, 53));
    for (int g : {65, 69, 73, 77, 81, 99, 128})
        EXPECT_TRUE(holds(s.seventhSourcesArray, g)) << g;
    for (int g : {71, 75})
        EXPECT_TRUE(holds(s.sixthChordsArray, g)) << g;
    EXPECT_TRUE(holds(s.add9sSourcesArray, 85));
    EXPECT_TRUE(s.hexatonicArray.empty());
    // Rebuilding gives the same lists.
    const auto triads = indexes(s.triadSourcesArray);
    const auto sixths = indexes(s.sixthChordsArray);
    // The comparison would fail if rebuilding appended to the lists instead of replacing them.
    s.loadTriadsAndSeventhSourcesArray();
    EXPECT_EQ(indexes(s.triadSourcesArray), triads);
    EXPECT_EQ(indexes(s.sixthChordsArray), sixths);

    const QStringList names = s.getAllExistingChordNames();
    for (const char* name : {"Major Triad", "Minor Triad", "Major Seventh", "Dominant Seventh", "Major Sixth", "Add9"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
}

TEST(QRVStructuresLists, csvListsOnlyTheUnnamedStructures)
{
    QRVStructures& s = testenv::loadedStructures();
    // Each line holds the global index, the gap digits joined to n with a dash, the half-whole
    // string and a trailing comma, which leaves an empty fourth field.
    const QStringList lines = s.createCSVDatabase().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int unnamed = 0;
    for (const auto& st : s.allStructuresArrayByGlobalIndex)
        unnamed += st->isUnnamed() ? 1 : 0;
    // There is one line per unnamed structure, so the counts must match exactly.
    ASSERT_EQ(lines.size(), unnamed);
    ASSERT_GT(unnamed, 0);
    const QStringList first = lines.front().split(QLatin1Char(','));
    const auto st = s.structureByGlobalIndex(first[0].toInt());
    EXPECT_TRUE(st->isUnnamed());
    EXPECT_EQ(first[1], st->vectorStringJustNumbers + QLatin1Char('-') + QString::number(st->n));
    EXPECT_EQ(first[2], st->halfWholeString);
    EXPECT_EQ(first.size(), 4); // every line ends with a comma
}

TEST(QRVStructuresLists, chordListsAsText)
{
    QRVStructures& s = testenv::loadedStructures();
    const QString triads = s.triadsListAsText(at(0));
    // The triad list text begins with the structure's root name and is padded with five trailing
    // spaces.
    EXPECT_TRUE(triads.startsWith(at(0)->rootLSAcc()));
    EXPECT_TRUE(triads.endsWith(QStringLiteral("     ")));
    // The diminished seventh holds no triad on its root but the diminished one.
    EXPECT_EQ(s.add9sListAsText(at(22)), QString());
    EXPECT_FALSE(s.seventhsListAsText(at(0)).isEmpty());
}

// A catalogue of its own: other tests choose other collections of the shared
// one.
TEST(QRVStructuresCollections, loadingLeavesTheSourcesByModeCount)
{
    // parseXML on a new catalogue builds its default collection, which is read below before any
    // other builder replaces it.
    const auto loaded = std::make_shared<QRVStructures>();
    loaded->parseXML();
    QRVStructures& s = *loaded;
    ASSERT_TRUE(s.realCurCollection.has_value());
    const auto& sections = s.realCurCollection->sections;
    // Mode counts 1 to 11: the eleven-note family has eleven modes.
    ASSERT_EQ(sections.size(), 11u);
    EXPECT_EQ(sections[0].title, QStringLiteral("M 1  Source Structures"));
    EXPECT_EQ(sections[6].modeCountWhenSortedBymodeCount, 7);
    // The default collection holds 344 structures across the eleven mode-count sections, with
    // selection 1.
    EXPECT_EQ(s.realCurCollection->totalCount(), 344);
    EXPECT_EQ(s.gStructuresS->structureCollectionSelection, 1);
    // The view shows named structures only (the setting is off by default).
    s.gStructuresS->includeUnnamedStructures = false;
    const QRVStructuresCollection view = s.curCollection();
    ASSERT_FALSE(view.sections.empty());
    for (const auto& section : view.sections) {
        EXPECT_TRUE(section.title.endsWith(QStringLiteral(" Showing Only Named Structures")));
        for (const auto& st : section.structures)
            EXPECT_FALSE(st->isUnnamed());
    }
    EXPECT_LT(view.totalCount(), 344);
    s.gStructuresS->includeUnnamedStructures = true;
    EXPECT_EQ(s.curCollection().totalCount(), 344);
    s.gStructuresS->includeUnnamedStructures = false;
}

TEST(QRVStructuresCollections, buildersAndTheNameFilter)
{
    QRVStructures& s = testenv::loadedStructures();
    // Building from all structures replaces realCurCollection with 2036 entries and sets selection
    // 0.
    s.collectionAllByModeCount();
    EXPECT_EQ(s.realCurCollection->totalCount(), 2036);
    EXPECT_EQ(s.gStructuresS->structureCollectionSelection, 0);

    s.colletionTriadsStructuresArrayByModeCount();
    ASSERT_EQ(s.realCurCollection->sections.size(), 1u);
    const auto triads = s.realCurCollection->sections[0].structures;
    for (int g : {62, 63, 64, 53})
        EXPECT_TRUE(holds(triads, g)) << g;
    EXPECT_FALSE(holds(triads, 54)); // only the source of other triad families

    // This collection holds the structures that contain 65, sorted into sections by mode count; 65
    // itself sits in the four-mode section.
    s.colletionSuperStructuresArrayByModeCount(at(65));
    const int found = s.realCurCollection->totalCount();
    EXPECT_TRUE(holds(s.realCurCollection->sectionByModeCount(4).structures, 65));
    EXPECT_TRUE(holds(s.realCurCollection->sectionByModeCount(7).structures, 0));  // Ionian holds Cmaj7
    EXPECT_FALSE(holds(s.realCurCollection->sectionByModeCount(7).structures, 2)); // Dorian does not
    EXPECT_GT(found, 2);

    // Asking from structure 3 gives its source and all seven related modes, indexes 0 to 6, in one
    // section.
    s.colletionModesOfOneSource(at(3));
    EXPECT_EQ(indexes(s.realCurCollection->sections[0].structures), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(s.realCurCollection->sections[0].title, QStringLiteral("Related Modes and Source"));

    s.colletionSourceStructuresArrayByModeCount();
    // The upper-case search text matches names containing Harmonic, so case is ignored; each
    // section that is kept gets the search text added to its title.
    const QRVStructuresCollection harmonic = s.filterCollectionByName(QStringLiteral("HARMONIC"));
    ASSERT_FALSE(harmonic.sections.empty());
    for (const auto& section : harmonic.sections) {
        EXPECT_TRUE(section.title.endsWith(QStringLiteral(" with name containing HARMONIC")));
        for (const auto& st : section.structures)
            EXPECT_TRUE(st->defaultName().contains(QStringLiteral("Harmonic"))) << st->defaultName().toStdString();
    }
    // With no match every section ends up empty, and empty sections are dropped.
    EXPECT_TRUE(s.filterCollectionByName(QStringLiteral("no such structure")).sections.empty());
}

TEST(QRVStructuresChords, chordsOnTheRootOfAStructure)
{
    QRVStructures& s = testenv::loadedStructures();
    // The chords found are also stored in the structure's chordStructures, as the comparison
    // further down checks.
    const auto ionian = s.availableChordsForStructure(0);
    // Triads first, then add9 chords, sixths and sevenths.
    for (int g : {53, 62, 63, 85, 71, 65})
        EXPECT_TRUE(holds(ionian, g)) << g;
    // Gives the position of a global index in the result, used to check the order of the chord
    // kinds.
    const auto position = [&](int g) {
        return std::find_if(ionian.begin(), ionian.end(), [&](const auto& st) { return st->globalIndex == g; }) -
            ionian.begin();
    };
    EXPECT_LT(position(53), position(85));
    EXPECT_LT(position(85), position(71));
    EXPECT_LT(position(71), position(65));
    EXPECT_FALSE(holds(ionian, 56)); // no minor third over the root
    EXPECT_EQ(indexes(at(0)->chordStructures), indexes(ionian));
    const auto dorian = s.availableChordsForStructure(2);
    EXPECT_TRUE(holds(dorian, 56));
    EXPECT_TRUE(holds(dorian, 69));
    EXPECT_FALSE(holds(dorian, 53));

    // Anywhere inside: no triad with a fourth; each triad once, at its lowest
    // node shift (the major triad on C, the minor triad a fifth up... on D).
    const auto inside = s.allTriadsInStructureArray(at(0));
    EXPECT_FALSE(holds(inside, 63));
    ASSERT_TRUE(holds(inside, 56));
    EXPECT_EQ(at(56)->nodeShift, 2);
    EXPECT_EQ(at(53)->nodeShift, 0);
}

TEST(QRVStructuresChords, belongingArrays)
{
    const std::vector<bool> a{true, false, false, false, false, false, false, false, false, false, false, true};
    // A shift of 1 rotates toward higher indexes, with entry i taking entry i - 1 and wrapping, so
    // 11 moves to 0 and 0 to 1; a shift of 0 returns the array unchanged.
    const auto shifted = QRVStructures::shiftNodeBelongingArray(a, 1);
    EXPECT_TRUE(shifted[0]); // from entry 11
    EXPECT_TRUE(shifted[1]); // from entry 0
    EXPECT_FALSE(shifted[11]);
    EXPECT_EQ(QRVStructures::shiftNodeBelongingArray(a, 0), a);
    std::vector<bool> onlyEleven(12, false);
    onlyEleven[11] = true;
    // Touching means both arrays are true at some index: a and onlyEleven share 11, while shifted
    // has only 0 and 1 set.
    EXPECT_TRUE(QRVStructures::areBelongingArraysTouching(a, onlyEleven));
    EXPECT_FALSE(QRVStructures::areBelongingArraysTouching(shifted, onlyEleven));
}

TEST(QRVStructuresUpperStructures, placementsAvoidAvoidNotesAndCountTensions)
{
    QRVStructures& s = testenv::loadedStructures();
    const auto lydian = at(6);
    // The chord is set on the shared Lydian structure so that allUSTs works against its chord
    // tones, and it is cleared at the end so that later tests find no chord linked.
    lydian->setChordSt(at(65));
    // The last two arguments bound how many tensions each placement may hold, 1 to 3 here, as the
    // loop checks.
    const auto usts = s.allUSTs(lydian, 1, 3);
    ASSERT_FALSE(usts.empty());
    for (const auto& ust : usts) {
        ASSERT_GE(ust.size(), 3u);
        int tensions = 0;
        for (const auto& note : ust) {
            EXPECT_EQ(note->root(), lydian->rootMod12());
            EXPECT_EQ(note->nodeBelongingArray, lydian->nodeBelongingArray);
            EXPECT_FALSE(lydian->isNodeAvoid(note->node()));
            tensions += note->isTension() ? 1 : 0;
        }
        EXPECT_GE(tensions, 1);
        EXPECT_LE(tensions, 3);
    }
    // A range nothing fits falls back to the range 0 to 3.
    EXPECT_EQ(s.allUSTs(lydian, 4, 9).size(), s.allUSTs(lydian, 0, 3).size());
    lydian->setChordSt(nullptr);
}

TEST(QRVStructuresPair, majorSeventhOverIonian)
{
    QRVStructures& s = testenv::loadedStructures();
    const auto notes = QRVNotesCatalogueMaster::sharedCatalogMaster();
    // The catalogue size is kept first: the pair appends its 12 notes, so their ids start at this
    // count.
    const std::size_t before = notes->allDegreeNotes.size();
    const auto pair = s.getStructureChordPair(at(0), at(65));
    ASSERT_EQ(pair.notas.size(), 12u);
    // Ids are positions in the notes catalogue.
    for (std::size_t k = 0; k < 12; ++k) {
        EXPECT_EQ(pair.notas[k].catMID, int(before + k));
        EXPECT_EQ(notes->allDegreeNotes[before + k].catMID, int(before + k));
    }
    EXPECT_EQ(pair.stGlobalIndex, 0);
    EXPECT_EQ(pair.chGlobalIndex, 65);
    EXPECT_EQ(pair.name, QStringLiteral("Ionian"));
    EXPECT_EQ(pair.ctRoot.cttension, QStringLiteral("1"));
    EXPECT_EQ(pair.ctThirdOrSus4.cttension, QStringLiteral("3"));
    EXPECT_EQ(pair.ctFifth.cttension, QStringLiteral("5"));
    EXPECT_EQ(pair.ctSeventhOrSixth.cttension, QStringLiteral("7"));
    EXPECT_TRUE(pair.isCtFifthPerfect);
    EXPECT_EQ(ctts(pair.guideTones), (std::vector<QString>{"3", "7"}));
    EXPECT_EQ(ctts(pair.chordTones), (std::vector<QString>{"1", "3", "5", "7"}));
    // Of the tensions only 9 and 13 are non-avoid ones, and the chord symbol lists them after
    // maj7.
    EXPECT_EQ(ctts(pair.nonAvoidTensions), (std::vector<QString>{"9", "13"}));
    EXPECT_EQ(pair.chordSymbolNormalText, QStringLiteral("maj7"));
    EXPECT_EQ(pair.chordSymbolTensionsNormalText, QStringLiteral("maj7(9 13)"));
    EXPECT_FALSE(pair.tension7Th.isValid);
    EXPECT_FALSE(pair.usts.empty());
    // The minor second is foreign to the scale: named from below and above.
    const QRVStoredDegreeNote& flatTwo = pair.notas[1];
    EXPECT_TRUE(flatTwo.cttension.isEmpty());
    EXPECT_TRUE(flatTwo.isTension && flatTwo.isAvoid && !flatTwo.isInStructure);
    // Both names are looked up in the same degree index table: #1 names the note from below and b2
    // from above.
    EXPECT_EQ(flatTwo.degreeIndex, KStoredMaster::degreesIndexDict().value(QStringLiteral("#1")));
    EXPECT_EQ(flatTwo.outDegreeIndexFromAbove, KStoredMaster::degreesIndexDict().value(QStringLiteral("b2")));
    EXPECT_FALSE(s.gStructuresS->includeAvoidInTensionsInChordSymbols); // put back
}

TEST(QRVStructuresPair, alteredFifthsAndSuspensionsAreGuideTones)
{
    QRVStructures& s = testenv::loadedStructures();
    // A raised fifth joins the guide tones; with sus4 the fourth stands in for the third, and with
    // a sixth chord the chord's sixth differs from the scale's seventh degree.
    const auto aug7 = s.getStructureChordPair(at(11), at(81)); // altered scale, 7#5
    EXPECT_FALSE(aug7.isCtFifthPerfect);
    EXPECT_EQ(ctts(aug7.guideTones), (std::vector<QString>{"3", "#5", "b7"}));
    EXPECT_EQ(aug7.chordSymbolJazz(), QStringLiteral("7#5"));
    const auto sus = s.getStructureChordPair(at(1), at(124)); // Mixolydian, 7sus4
    EXPECT_EQ(sus.ctThirdOrSus4.cttension, QStringLiteral("4"));
    EXPECT_EQ(ctts(sus.guideTones), (std::vector<QString>{"4", "b7"}));
    const auto sixth = s.getStructureChordPair(at(0), at(71)); // Ionian, major sixth
    EXPECT_EQ(sixth.ctSeventhOrSixth.cttension, QStringLiteral("6"));
    EXPECT_EQ(sixth.scaleDegreeSeventhOrSixth.cttension, QStringLiteral("7"));
}

TEST(QRVStructuresPair, pairIdsArePositionsInThePairDatabase)
{
    // The test empties the shared catalogue; the next use reads it again.
    const testenv::FreshCatalogue fresh;
    QRVStructures& s = testenv::loadedStructures();
    const auto notes = QRVNotesCatalogueMaster::sharedCatalogMaster();
    auto& pairs = QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs;
    // Clearing both lists makes the ids start at zero: pair i gets id i and its first note gets 12
    // * i, since each pair adds 12 notes.
    pairs.clear();
    notes->allDegreeNotes.clear();
    notes->curStoredStructureChordPair = -1;
    for (int i = 0; i < 3; ++i) {
        pairs.push_back(s.getStructureChordPair(at(0), at(53)));
        EXPECT_EQ(pairs.back().catMID, i);
        EXPECT_EQ(pairs.back().notas.front().catMID, 12 * i);
    }
    // The current-pair marker follows the last pair that was made.
    EXPECT_EQ(notes->curStoredStructureChordPair, 2);
}

TEST(QRVStructuresCollections, anEmptyCatalogueGivesEmptySections)
{
    QRVStructures empty;
    // Before any builder runs there is no real collection, so curCollection gives no sections.
    EXPECT_TRUE(empty.curCollection().sections.empty()); // no collection built yet
    EXPECT_TRUE(empty.filterCollectionByName(QStringLiteral("x")).sections.empty());
    // The builders still make their titled sections on an empty catalogue: one by mode count,
    // three by note count and one for sixth chords.
    empty.colletionSourceStructuresArrayByModeCount();
    ASSERT_EQ(empty.realCurCollection->sections.size(), 1u);
    EXPECT_EQ(empty.realCurCollection->sections[0].title, QStringLiteral("M 1  Source Structures"));
    empty.colletionSourceStructuresArrayByNoteCount();
    ASSERT_EQ(empty.realCurCollection->sections.size(), 3u);
    EXPECT_EQ(empty.realCurCollection->sections[2].title, QStringLiteral("N 3  Source Structures"));
    empty.colletionSixthsStructuresArrayByModeCount();
    ASSERT_EQ(empty.realCurCollection->sections.size(), 1u);
    EXPECT_EQ(empty.realCurCollection->sections[0].title, QStringLiteral("Sixth Chords Sources"));
    EXPECT_TRUE(empty.curCollection().sections.empty()); // empty sections are not shown
    EXPECT_TRUE(empty.getAllExistingChordNames().isEmpty());
}
