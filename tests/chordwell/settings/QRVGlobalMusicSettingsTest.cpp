/*
 * Checks that QRVGlobalMusicSettings takes its key and spelling state from gMMs, the shared
 * QRVGlobalMMSettings. Root, sharp side and minor flag are read and written through
 * gMMs->curKeySM, and the spelling switches through gMMs's fields. It also checks key names in
 * chord-font and regular form, that at most one display mode is on, and inversion sprite names. It
 * further checks the order of voice volumes, the staff count for patterns and the shared
 * instance's reset.
 */
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"

#include "common/FirstStartSettings.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The shared settings over an empty store, with the current key set directly
// in the spelling settings, as the application's modulation service does.
class MusicSettings : public ::testing::Test {
protected:
    const testenv::FirstStartSettings firstStart;
    // Members are initialised in declaration order, so firstStart exists before the shared
    // instance is created.
    std::shared_ptr<QRVGlobalMusicSettings> gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();

    // Writing curKeySM directly skips setRootMod12's choice of side, so the accidental is exactly
    // the one given.
    void setKey(int root, int acc, bool minor) { gms->gMMs->curKeySM = QRVMapKeySharpsMinor(root, acc, minor); }
};

const QString lowerB = QString(QChar(0x00FE)); // the chord font's lower-case b
const QString upperB = QString(QChar(0x00DE));

} // namespace

TEST_F(MusicSettings, CurrentKeyIsTheSpellingSettingsKey)
{
    EXPECT_EQ(gms->gMMs, QRVGlobalMMSettings::sharedGlobalMMSettings());
    // Root 8, accidental -1, minor: A flat minor.
    setKey(8, -1, true);
    EXPECT_EQ(gms->curMapKey(), 8);
    EXPECT_EQ(gms->rootMod12(), 8);
    EXPECT_EQ(gms->rootAccID(), -1);
    EXPECT_TRUE(gms->mapIsInMinor());
    EXPECT_FALSE(gms->isSharps());
    EXPECT_FALSE(gms->isRootNatural());
    EXPECT_TRUE(gms->mapKeySM().isEqual(QRVMapKeySharpsMinor(8, -1, true)));

    // Writing the minor flag changes nothing else.
    gms->setMapIsInMinor(false);
    EXPECT_FALSE(gms->gMMs->curKeySM.mapIsInMinor);
    EXPECT_EQ(gms->gMMs->curKeySM.rootMod12, 8);
    EXPECT_EQ(gms->gMMs->curKeySM.accID, -1);

    // On a black-key root, setIsSharps moves accID from -1 to 1.
    gms->setIsSharps(true);
    EXPECT_EQ(gms->gMMs->curKeySM.accID, 1);
}

TEST_F(MusicSettings, WritingTheRootReducesItAndKeepsTheAccidentalSide)
{
    // 14 reduces to 2; D is a white key, so the accidental is 0.
    gms->setRootMod12(14);
    EXPECT_EQ(gms->gMMs->curKeySM.rootMod12, 2);
    EXPECT_EQ(gms->rootAccID(), 0);

    // From C major (accidental 0) a black-key root is spelled flat.
    setKey(0, 0, false);
    gms->setRootMod12(6);
    EXPECT_EQ(gms->rootAccID(), -1);
    EXPECT_FALSE(gms->isSharps());
    // Major keys are named in upper case, with "b" or "#" after the letter.
    EXPECT_EQ(gms->mapKeyLSAcc(), QStringLiteral("Gb"));
    gms->setIsSharps(true);
    EXPECT_EQ(gms->mapKeyLSAcc(), QStringLiteral("F#"));

    // From a sharp root the next black-key root stays sharp.
    gms->setRootMod12(8);
    EXPECT_EQ(gms->rootAccID(), 1);
    EXPECT_EQ(gms->mapKeyLSAcc(), QStringLiteral("G#"));

    // A negative root still lands on a pitch class.
    gms->setRootMod12(-1);
    EXPECT_EQ(gms->rootMod12(), 11);
}

TEST_F(MusicSettings, KeyNamesFollowTheSpellingSideAndMode)
{
    struct Row {
        int root, acc;
        bool minor;
        QString name, regular, letter;
    };
    // mapKeyLSAcc gives lower case for minor keys and uses the chord-font characters for B. The
    // regular-font name is always upper case, and the letter drops the accidental.
    const Row rows[] = {
        {2, 0, false, "D", "D", "D"}, // D major takes the sharp side
        {5, 0, false, "F", "F", "F"},
        {6, 1, false, "F#", "F#", "F"},
        {6, -1, false, "Gb", "Gb", "G"},
        {3, -1, true, "eb", "Eb", "E"},
        {1, 1, true, "c#", "C#", "C"},
        {11, 0, true, lowerB, "B", upperB}, // B minor: sharp side, chord-font b
        {10, -1, true, lowerB + "b", "Bb", upperB},
        {4, 0, true, "e", "E", "E"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name.toStdString());
        setKey(r.root, r.acc, r.minor);
        EXPECT_EQ(gms->mapKeyLSAcc(), r.name);
        EXPECT_EQ(gms->mapKeyLSAccRegularFont(), r.regular);
        EXPECT_EQ(gms->mapKeyLetter(), r.letter);
    }
}

TEST_F(MusicSettings, NameOfAGivenKeyUsesSharpsOnlyForAccidentalOne)
{
    struct Row {
        QRVMapKeySharpsMinor key;
        QString name, letter;
    };
    // Only accID 1 chooses the sharp name; -1, 2 and 0 all take the flat list, where a natural
    // root such as B keeps its plain name.
    const Row rows[] = {
        {QRVMapKeySharpsMinor(1, 1, false), "C#", "C"},
        {QRVMapKeySharpsMinor(1, -1, false), "Db", "D"},
        {QRVMapKeySharpsMinor(6, 1, true), "f#", "F"},
        {QRVMapKeySharpsMinor(6, 2, false), "Gb", "G"},      // only 1 counts as sharp
        {QRVMapKeySharpsMinor(11, 0, true), lowerB, upperB}, // natural root: flats list
        {QRVMapKeySharpsMinor(10, -1, true), lowerB + "b", upperB},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name.toStdString());
        EXPECT_EQ(gms->keyLSAcc(r.key), r.name);
        EXPECT_EQ(gms->keyLetter(r.key), r.letter);
    }
    // The current key plays no part.
    setKey(3, 1, true);
    // keyLSAcc uses only its argument; the current key set above is D sharp minor.
    EXPECT_EQ(gms->keyLSAcc(QRVMapKeySharpsMinor(1, -1, false)), QStringLiteral("Db"));
}

TEST_F(MusicSettings, SpellingSwitchesAreTheSpellingSettingsOwn)
{
    // Setters write into gMMs and getters read from it.
    gms->setSimpleAccidentals(false);
    gms->setSimpleESharp(false);
    EXPECT_FALSE(gms->gMMs->simpleAccidentals);
    EXPECT_FALSE(gms->gMMs->simpleESharp);
    gms->gMMs->simpleAccidentals = true;
    EXPECT_TRUE(gms->simpleAccidentals());
    // nodeBelongingArray() returns gMMs's array, so a change made there is seen here.
    gms->gMMs->nodeBelongingArray[7] = true;
    EXPECT_EQ(gms->nodeBelongingArray(), gms->gMMs->nodeBelongingArray);

    // Natural signs follow this object's courtesy switch, not the spelling
    // settings' own showNaturals.
    gms->gMMs->showNaturals = true;
    gms->useCourtesyAcc = false;
    EXPECT_FALSE(gms->showNaturals());
    gms->gMMs->showNaturals = false;
    gms->useCourtesyAcc = true;
    EXPECT_TRUE(gms->showNaturals());

    // Same mapping as QRVGlobalMMSettings: white-key roots give 0, black-key roots give -1 or 1 by
    // the flag.
    EXPECT_EQ(QRVGlobalMusicSettings::mapRootAndIsSharpsToAccID(4, true), 0);
    EXPECT_EQ(QRVGlobalMusicSettings::mapRootAndIsSharpsToAccID(10, false), -1);
    EXPECT_EQ(QRVGlobalMusicSettings::mapRootAndIsSharpsToAccID(10, true), 1);
}

TEST_F(MusicSettings, AtMostOneDisplayModeIsOn)
{
    gms->setIsTensionsOn(true);
    EXPECT_TRUE(gms->isTensionsOn());
    // Turning one mode on switches the other two off.
    gms->setIsDegreesOn(true);
    EXPECT_FALSE(gms->isTensionsOn());
    EXPECT_TRUE(gms->isDegreesOn());
    gms->setIsFuntionalOn(true);
    EXPECT_FALSE(gms->isTensionsOn());
    EXPECT_FALSE(gms->isDegreesOn());
    EXPECT_TRUE(gms->isFuntionalOn());
    // Writing false also clears the others.
    gms->setIsTensionsOn(false);
    EXPECT_FALSE(gms->isFuntionalOn());

    gms->setIsDegreesOn(true);
    gms->resetTensionDegreesFunctional();
    EXPECT_FALSE(gms->isTensionsOn());
    EXPECT_FALSE(gms->isDegreesOn());
    EXPECT_FALSE(gms->isFuntionalOn());
}

TEST(QRVGlobalMusicSettings, InversionSpriteNames)
{
    struct Row {
        qint64 inversion;
        const char* moving;
        const char* still;
    };
    // Inversions 0 to 4 each have their own pair of names; values outside that range, such as 7
    // and -1, get the names of inversion 0.
    const Row rows[] = {
        {0, "rsprite", "rstaticsprite"},  {1, "fsprite", "fstaticsprite"}, {2, "ssprite", "sstaticsprite"},
        {3, "tsprite", "tstaticsprite"},  {4, "psprite", "pstaticsprite"}, {7, "rsprite", "rstaticsprite"},
        {-1, "rsprite", "rstaticsprite"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.inversion);
        EXPECT_EQ(QRVGlobalMusicSettings::inversionSpriteImageName(r.inversion), QLatin1String(r.moving));
        EXPECT_EQ(QRVGlobalMusicSettings::inversionStaticSpriteImageName(r.inversion), QLatin1String(r.still));
    }
}

TEST_F(MusicSettings, VoiceVolumesMoveVoiceOneToTheLastVoiceInUse)
{
    // Default volumes: 72 for the first entry, 70 for the other five.
    EXPECT_EQ(gms->voicesVolumesString(), QStringLiteral("72-70-70-70-70-70"));

    gms->voicesVolumes = {72, 71, 70, 69, 68, 67};
    struct Row {
        qint64 voices;
        const char* text;
        std::vector<int> order;
    };
    // With n voices the order is index 0, then indices 2 to n-1, then index 1, then the rest. For
    // example, n = 4 gives 0,2,3,1,4,5, so the volumes are 72,70,69,71,68,67. Counts of 2 and 9
    // give the same order as 6.
    const Row rows[] = {
        {3, "72-70-71-69-68-67", {0, 2, 1, 3, 4, 5}}, {4, "72-70-69-71-68-67", {0, 2, 3, 1, 4, 5}},
        {5, "72-70-69-68-71-67", {0, 2, 3, 4, 1, 5}}, {6, "72-70-69-68-67-71", {0, 2, 3, 4, 5, 1}},
        {2, "72-70-69-68-67-71", {0, 2, 3, 4, 5, 1}}, {9, "72-70-69-68-67-71", {0, 2, 3, 4, 5, 1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.voices);
        gms->amountOfVoices = r.voices;
        EXPECT_EQ(gms->voicesSortedIndexByAmountOfVoices(), r.order);
        EXPECT_EQ(gms->voicesVolumesString(), QLatin1String(r.text));
        // voicesVolumesArray holds the same numbers as the string, in the same order.
        std::vector<qint64> expected;
        for (const QString& part : QString::fromLatin1(r.text).split('-'))
            expected.push_back(part.toLongLong());
        EXPECT_EQ(gms->voicesVolumesArray(), expected);
    }

    // A short list gives only the voices it has.
    gms->amountOfVoices = 3;
    gms->voicesVolumes = {72, 71, 70};
    // With three volumes and three voices, index 1 moves to the end: 72-70-71.
    EXPECT_EQ(gms->voicesVolumesString(), QStringLiteral("72-70-71"));
    gms->voicesVolumes.clear();
    EXPECT_TRUE(gms->voicesVolumesArray().empty());
    // An empty list gives an empty array and an empty string.
    EXPECT_EQ(gms->voicesVolumesString(), QString());
}

TEST_F(MusicSettings, PatternStavesFollowTheGrandSwitch)
{
    // Uses realCuantosStavesSingle (default 5) unless patternsIsGrand is set, then
    // realCuantosStavesGrand (default 4).
    EXPECT_EQ(gms->cuantosStavesPatterns(), 5);
    gms->patternsIsGrand = true;
    EXPECT_EQ(gms->cuantosStavesPatterns(), 4);
    gms->realCuantosStavesGrand = 2;
    EXPECT_EQ(gms->cuantosStavesPatterns(), 2);
}

TEST(QRVGlobalMusicSettings, SharedInstanceIsOneUntilReset)
{
    const testenv::FirstStartSettings firstStart;
    auto a = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    EXPECT_EQ(a, QRVGlobalMusicSettings::sharedGlobalMusicSettings());
    a->curMapLevel = 7;
    QRVGlobalMusicSettings::resetShared();
    auto b = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    EXPECT_NE(a, b);
    // The new instance loads curMapLevel from the store, which still holds the default 1.
    EXPECT_EQ(b->curMapLevel, 1); // never saved
}
