// The pair catalogue delivered with the framework, as the program reads it at
// start: every pair the chord-scale table lists, in its order, complete and
// consistent, with the fixed chord symbols of the jazz notation.
#include "ChordScaleList.h"
#include "StructureVocabulary.h"
#include "VocabularyTables.h"

#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Chordwell/structures/QRVUpperStructuresMaster.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace catalogue;

namespace {

const std::vector<QRVStoredStructureChordPair>& cataloguePairs()
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    return QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs;
}

std::vector<ChordScaleList::Pair> tablePairs(StructureVocabulary& vocabulary)
{
    const VocabularyTables tables = VocabularyTables::read(QStringLiteral(CATALOGUE_TABLES_DIR));
    QStringList errors;
    vocabulary = StructureVocabulary::build(tables, errors);
    return ChordScaleList::build(tables, vocabulary, errors);
}

const QRVStoredStructureChordPair* find(qint64 scale, qint64 chord)
{
    for (const auto& pair : cataloguePairs())
        if (pair.stGlobalIndex == scale && pair.chGlobalIndex == chord)
            return &pair;
    return nullptr;
}

} // namespace

TEST(GeneratedCatalogue, holdsTheTablePairsInOrderWithIdsAsPositions)
{
    StructureVocabulary vocabulary;
    const auto expected = tablePairs(vocabulary);
    const auto& pairs = cataloguePairs();
    ASSERT_EQ(pairs.size(), expected.size());
    const auto& notes = QRVNotesCatalogueMaster::sharedCatalogMaster()->allDegreeNotes;
    ASSERT_EQ(notes.size(), 12 * pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(pairs[i].catMID, qint64(i));
        EXPECT_EQ(pairs[i].stGlobalIndex, expected[i].scale);
        EXPECT_EQ(pairs[i].chGlobalIndex, expected[i].chord);
        EXPECT_EQ(pairs[i].name, vocabulary.mode(expected[i].scale).defaultName());
    }
    for (std::size_t i = 0; i < notes.size(); ++i)
        ASSERT_EQ(notes[i].catMID, int(i));
    // The major-scale pair that key signatures need: Ionian with no symbol.
    ASSERT_TRUE(QRVStoredStructureChordPairs::sharedStoredStChordPairs().majorScalePair.has_value());
    EXPECT_EQ(QRVStoredStructureChordPairs::sharedStoredStChordPairs().majorScalePair->chGlobalIndex, 53);
}

TEST(GeneratedCatalogue, everyPairReadsBackComplete)
{
    StructureVocabulary vocabulary;
    tablePairs(vocabulary);
    for (const auto& pair : cataloguePairs()) {
        SCOPED_TRACE(pair.name.toStdString() + " / " + pair.chordSymbolNormalText.toStdString());
        ASSERT_EQ(pair.notas.size(), 12u);
        // Slot k is k semitones above the root; the scale's notes are in it.
        const PitchClassSet scale = vocabulary.mode(int(pair.stGlobalIndex)).set;
        const PitchClassSet chord = vocabulary.mode(int(pair.chGlobalIndex)).set;
        for (int k = 0; k < 12; ++k) {
            const QRVStoredDegreeNote& n = pair.notas[size_t(k)];
            EXPECT_TRUE(n.isValid) << k;
            EXPECT_EQ(n.isInStructure, contains(scale, k)) << k;
            EXPECT_EQ(n.isChordTone, contains(chord, k)) << k;
        }
        std::vector<int> chordTones;
        for (const auto& n : pair.chordTones)
            chordTones.push_back(n.midiMod12(0));
        std::vector<int> expectedTones;
        for (int k = 0; k < 12; ++k)
            if (contains(chord, k))
                expectedTones.push_back(k);
        EXPECT_EQ(chordTones, expectedTones);
        EXPECT_TRUE(pair.ctRoot.isValid);
        // A chord symbol (the major triad's is empty), guide tones, and the
        // stored upper-structure triads are the calculator's.
        EXPECT_TRUE(!pair.chordSymbolNormalText.isEmpty() || pair.chGlobalIndex == 53);
        EXPECT_FALSE(pair.guideTones.empty());
        EXPECT_EQ(pair.usts.size(), QRVUpperStructuresMaster::shared().calculateUSTs(pair).size());
        if (pair.stGlobalIndex <= 20) {
            EXPECT_FALSE(pair.usts.empty()); // the modes of the three main scales all offer some
        }
        // No comma in a name or symbol: the record is comma-separated.
        EXPECT_FALSE(pair.name.contains(QLatin1Char(',')) || pair.chordSymbol.contains(QLatin1Char(',')));
    }
}

TEST(GeneratedCatalogue, aScaleNeverOffersTwoChordsUnderOneSymbol)
{
    std::map<qint64, std::set<QString>> symbols;
    for (const auto& pair : cataloguePairs())
        EXPECT_TRUE(symbols[pair.stGlobalIndex].insert(pair.chordSymbolNormalText).second)
            << pair.name.toStdString() << " offers \"" << pair.chordSymbolNormalText.toStdString() << "\" twice";
}

TEST(GeneratedCatalogue, fixedCombinationsGiveTheJazzSymbols)
{
    const struct {
        qint64 scale, chord;
        const char* jazz;
    } cases[] = {{11, 99, "7b5"},  {11, 81, "7#5"},  {13, 77, "7#11"}, {15, 77, "7b9"},
                 {137, 77, "7b9"}, {101, 77, "7#9"}, {1, 77, "7"},     {0, 65, "^"}};
    for (const auto& c : cases) {
        const QRVStoredStructureChordPair* pair = find(c.scale, c.chord);
        ASSERT_NE(pair, nullptr) << c.scale << " " << c.chord;
        EXPECT_EQ(pair->chordSymbolJazz(), QString::fromUtf8(c.jazz)) << c.scale << " " << c.chord;
    }
    // Over the whole-tone and altered scales the augmented seventh lists the
    // tritone above the root among its tensions.
    for (qint64 scale : {25, 11}) {
        const QRVStoredStructureChordPair* pair = find(scale, 81);
        ASSERT_NE(pair, nullptr);
        EXPECT_TRUE(pair->chordSymbolTensionsNormalText.contains(QStringLiteral("b5"))) << scale;
    }
}
