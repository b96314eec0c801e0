// What the scanner makes of recognised words: the chord-word vocabulary with
// its look-alike corrections, the text objects and the printed lines.
#include "Brevant/input/QRVTextObject.h"
#include "Brevant/input/QRVTextObjectListMaster.h"
#include "Brevant/input/customChordWordsMaster.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(customChordWordsMaster, TheVocabularyHoldsEveryChordWordWithEachBass)
{
    const auto cw = customChordWordsMaster::shared();
    EXPECT_EQ(cw->tipos.size(), 63);
    EXPECT_EQ(cw->simpleTipos.size(), 17);
    EXPECT_EQ(cw->rootWords().size(), 21);
    EXPECT_EQ(cw->customWords().last(), "N.C.");
    struct Case {
        const QStringList* list;
        const char* word;
        bool held;
    };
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
    EXPECT_EQ(cw->customWords().filter(QRegularExpression("^Dm7/")).size(), 21);
}

TEST(customChordWordsMaster, LookAlikeCharactersArePutBack)
{
    struct Case {
        const char* read;
        const char* meant;
    };
    const Case cases[] = {
        {"3b7", "Bb7"},     {"8m7", "Bm7"}, {"Eh7", "Eb7"}, {"Ae", "Ab"},     {"Cnui3", "Cmaj7"},
        {"Fmoj7", "Fmaj7"}, {"G1", "G7"},   {"Dm1", "Dm7"}, {"Cm11", "Cm11"}, {"Cmi", "Cmi"},
        {"Verse", "Verse"}, {"", ""},       {"C6", "C6"},   {"Ebr", "Eb7"},   {"4", "4"},
    };
    const auto cw = customChordWordsMaster::shared();
    for (const Case& c : cases)
        EXPECT_EQ(cw->corrected(c.read).toStdString(), c.meant) << c.read;
}

TEST(QRVTextObject, AWordIsReadAsTheChordItMostLikelyIs)
{
    struct Case {
        const char* text;
        const char* chord;
        const char* root;
        const char* tension;
        bool number, terrible;
    };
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
        EXPECT_EQ(object.textoHasAtLeastOneValidChord, *c.chord != 0) << c.text;
        EXPECT_EQ(object.bestRoot.toStdString(), c.root) << c.text;
        EXPECT_EQ(object.bestTensionString.toStdString(), c.tension) << c.text;
        EXPECT_EQ(object.isANumber, c.number) << c.text;
        EXPECT_EQ(object.isATerribleFirstLetterChord, c.terrible) << c.text;
        EXPECT_EQ(object.textos.front().toStdString(), c.text);
    }
}

TEST(QRVTextObjectListMaster, WordsBecomeLinesOfTextObjectsAndAChart)
{
    QRVTextObjectListMaster& master = QRVTextObjectListMaster::shared();
    const std::vector<QRVChartReader::Word> words{
        {"Autumn Blues", QRect(300, 20, 600, 60)}, {"F7", QRect(300, 200, 50, 30)}, {"C7", QRect(50, 202, 50, 30)},
        {"3b7", QRect(550, 199, 60, 30)},          {"Am", QRect(50, 400, 50, 30)},  {"-G7", QRect(300, 398, 60, 30)},
    };
    QStringList notRead;
    EXPECT_EQ(master.read(words, 4, &notRead).toStdString(),
              "| C7 - - - | F7 - - - | Bb7 - - - |\n| Am - - - | G7 - - - |");
    EXPECT_EQ(notRead, QStringList{"Autumn Blues"});
    ASSERT_EQ(master.lista.size(), 6u);
    ASSERT_EQ(master.systems.sysLista.size(), 3u);
    const QRVSystem& second = *master.systems.sysLista[1];
    ASSERT_EQ(second.tLista.size(), 3u);
    EXPECT_EQ(second.tLista[2]->finalChord, "Bb7");
    EXPECT_EQ(second.tLista[2]->estimatedBarInTheSystem, 2);
    EXPECT_TRUE(second.isMostlyValid);
    EXPECT_FALSE(master.systems.sysLista[0]->isMostlyValid);
    EXPECT_TRUE(master.lista[0]->isTooWide);
    EXPECT_FALSE(master.lista[1]->isTooWide);
    EXPECT_DOUBLE_EQ(master.systems.initialSystemsMinX, 50);
    EXPECT_DOUBLE_EQ(master.systems.initialSystemsMaxX, 900);
    EXPECT_EQ(master.stavesRects.size(), 3u);

    // A new page starts from nothing.
    master.read({{"D7", QRect(0, 0, 40, 20)}}, 3);
    EXPECT_EQ(master.lista.size(), 1u);
    EXPECT_EQ(master.systems.sysLista.size(), 1u);
    master.reset();
    EXPECT_TRUE(master.lista.empty());
    EXPECT_DOUBLE_EQ(master.systems.initialSystemsMaxX, 100);
}

} // namespace
