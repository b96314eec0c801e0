/*
 * Holds the application-wide options as public fields and forwards everything about the current
 * key and note spelling to the shared spelling settings (gMMs), which are created, and load
 * themselves, before this object. A single instance is built lazily under a mutex; construction
 * either loads the store or, on a first run or through the bool constructor, writes all defaults.
 * Key names come from KNoteNames tables indexed by the root's pitch class and chosen by sharp side
 * and minor flag. Persistence handles the spelling settings first, then this object's keys, in
 * both directions, and the setters of the three display modes clear the other two.
 */
#include "Chordwell/settings/QRVGlobalMusicSettings.h"

#include "Chordwell/core/K.h"
#include "Chordwell/core/KNoteNames.h"
#include "Chordwell/core/PitchClass.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"

#include <QStringList>
#include <mutex>

namespace {

// Separate from the spelling settings' mutex, so creating this instance can take that other lock
// inside this one without blocking on itself.
std::mutex sharedMutex;
std::shared_ptr<QRVGlobalMusicSettings> sharedInstance;

// File extension handed to bundleURL for both banks.
const QString soundFontType = QStringLiteral("sf2");

} // namespace

// Names of the two sound-font banks looked up in the application bundle.
struct QRVGlobalMusicSettings::BankNames {
    QString pianoBassDrums;
    QString piano;
};

std::shared_ptr<QRVGlobalMusicSettings> QRVGlobalMusicSettings::sharedGlobalMusicSettings()
{
    std::lock_guard<std::mutex> lock(sharedMutex);
    if (!sharedInstance)
        sharedInstance = std::make_shared<QRVGlobalMusicSettings>();
    return sharedInstance;
}

void QRVGlobalMusicSettings::resetShared()
{
    std::lock_guard<std::mutex> lock(sharedMutex);
    sharedInstance.reset();
}

// One static link per process, read once by each constructor into mm.
QRVUpwardLink<std::shared_ptr<QRVMusicMaster>>& QRVGlobalMusicSettings::musicMasterLink()
{
    static QRVUpwardLink<std::shared_ptr<QRVMusicMaster>> link;
    return link;
}

// Both banks use the same bundle name here; only the bool constructor points pianoBank at a
// separate piano bank.
QRVGlobalMusicSettings::QRVGlobalMusicSettings()
    : QRVGlobalMusicSettings(BankNames{QStringLiteral("pianobassdrumsnew"), QStringLiteral("pianobassdrumsnew")}, false)
{
}

QRVGlobalMusicSettings::QRVGlobalMusicSettings(bool)
    : QRVGlobalMusicSettings(BankNames{QStringLiteral("pianobassdrumsnew"), QStringLiteral("piano")}, true)
{
}

// Members start in declaration order, not in the order written here: gMMs is created (and so
// loaded from the store) first, and datix precedes both bank members in the header, so bundleURL
// is called on a pointer that is already set.
QRVGlobalMusicSettings::QRVGlobalMusicSettings(const BankNames& banks, bool alwaysSave)
    : gMMs(QRVGlobalMMSettings::sharedGlobalMMSettings())
    , mm(musicMasterLink()())
    , thisVersionCountOfBRV(plat::Bundle::applicationVersion())
    , datix(&QRVData::sharedQRVData())
    // A missing bank leaves its location absent: the settings still load and
    // the sound engine decides what to do without it.
    , pianoBassDrumsBank(datix->bundleURL(banks.pianoBassDrums, soundFontType, false))
    , pianoBank(datix->bundleURL(banks.piano, soundFontType, false))
{
    // Only the presence of savedVersion is tested; the stored value is not compared with
    // thisVersionCountOfBRV. With alwaysSave, every default here replaces the stored options, and
    // the spelling settings that gMMs just loaded are written back.
    if (!alwaysSave && isKeyPresentInUserDefaults(QStringLiteral("savedVersion")))
        loadDatos();
    else
        saveDatos();
}

QRVGlobalMusicSettings::~QRVGlobalMusicSettings() = default;

// ---- The current key ----

int QRVGlobalMusicSettings::curMapKey() const
{
    // Same value as rootMod12(); both read gMMs directly, so they reflect changes made through
    // gMMs.
    return int(gMMs->curKeySM.rootMod12);
}

int QRVGlobalMusicSettings::rootMod12() const
{
    return int(gMMs->curKeySM.rootMod12);
}

void QRVGlobalMusicSettings::setRootMod12(int value)
{
    // The root indexes the key tables: keep its pitch class (also for a
    // negative value).
    gMMs->curKeySM.rootMod12 = midiPitchClass(value);
    // Same rule as in the spelling settings: the side comes from the old accID, so 13 becomes root
    // 1, and after passing through a natural root (accID 0) a black-key root is spelled flat.
    gMMs->setIsSharps(gMMs->curKeySM.accID > 0);
}

bool QRVGlobalMusicSettings::isRootNatural() const
{
    return gMMs->isANaturalKey();
}

int QRVGlobalMusicSettings::rootAccID() const
{
    return int(gMMs->curKeySM.accID);
}

bool QRVGlobalMusicSettings::isSharps() const
{
    return gMMs->isSharps();
}

void QRVGlobalMusicSettings::setIsSharps(bool value)
{
    gMMs->setIsSharps(value);
}

bool QRVGlobalMusicSettings::mapIsInMinor() const
{
    return gMMs->curKeySM.mapIsInMinor;
}

void QRVGlobalMusicSettings::setMapIsInMinor(bool value)
{
    // Writes gMMs directly, leaving root and accID as they are; the flag is stored by this
    // object's saveDatos under mapIsInMinor.
    gMMs->curKeySM.mapIsInMinor = value;
}

QRVMapKeySharpsMinor QRVGlobalMusicSettings::mapKeySM() const
{
    // Returns a copy: changing the result does not change the current key.
    return gMMs->curKeySM;
}

bool QRVGlobalMusicSettings::simpleAccidentals() const
{
    return gMMs->simpleAccidentals;
}

void QRVGlobalMusicSettings::setSimpleAccidentals(bool value)
{
    gMMs->simpleAccidentals = value;
}

bool QRVGlobalMusicSettings::simpleESharp() const
{
    return gMMs->simpleESharp;
}

void QRVGlobalMusicSettings::setSimpleESharp(bool value)
{
    gMMs->simpleESharp = value;
}

std::vector<bool> QRVGlobalMusicSettings::nodeBelongingArray() const
{
    return gMMs->nodeBelongingArray;
}

// ---- Key names ----

QString QRVGlobalMusicSettings::mapKeyLSAcc() const
{
    // Reducing the root again keeps the table index in 0-11 even if the field was written directly
    // through gMMs.
    const int r = midiPitchClass(gMMs->curKeySM.rootMod12);
    // isSharps() is false for a flat black-key root, and for a natural root it depends on whether
    // the key allows sharps; a natural root whose key allows none takes the flats table.
    const bool sharps = gMMs->isSharps();
    if (gMMs->curKeySM.mapIsInMinor)
        return sharps ? KNoteNames::simpleMinorNotesLSACCInSharps()[r] : KNoteNames::simpleMinorNotesLSACCInFlats()[r];
    return sharps ? KNoteNames::simpleNotesLSACCInSharps()[r] : KNoteNames::simpleNotesLSACCInFlats()[r];
}

QString QRVGlobalMusicSettings::mapKeyLSAccRegularFont() const
{
    const int r = midiPitchClass(gMMs->curKeySM.rootMod12);
    // The minor flag is not consulted here: the major-name tables are always used.
    return gMMs->isSharps() ? KNoteNames::simpleNotesLSACCInSharps()[r] : KNoteNames::simpleNotesLSACCInFlats()[r];
}

static QString firstLetterUpper(const QString& name)
{
    const QString upper = name.toUpper();
    // Upper-casing the whole name before left(1) yields the first character in upper case; an
    // empty table entry yields "C".
    return upper.isEmpty() ? QStringLiteral("C") : upper.left(1);
}

QString QRVGlobalMusicSettings::mapKeyLetter() const
{
    return firstLetterUpper(mapKeyLSAcc());
}

QString QRVGlobalMusicSettings::keyLSAcc(const QRVMapKeySharpsMinor& key) const
{
    const int r = midiPitchClass(key.rootMod12);
    const bool sharps = key.accID == 1;
    if (key.mapIsInMinor)
        return sharps ? KNoteNames::simpleMinorNotesLSACCInSharps()[r] : KNoteNames::simpleMinorNotesLSACCInFlats()[r];
    return sharps ? KNoteNames::simpleNotesLSACCInSharps()[r] : KNoteNames::simpleNotesLSACCInFlats()[r];
}

QString QRVGlobalMusicSettings::keyLetter(const QRVMapKeySharpsMinor& key) const
{
    return firstLetterUpper(keyLSAcc(key));
}

int QRVGlobalMusicSettings::mapRootAndIsSharpsToAccID(int root, bool sharps)
{
    return QRVGlobalMMSettings::mapRootAndIsSharpsToAccID(root, sharps);
}

// ---- Sprites, staves, voices ----

QString QRVGlobalMusicSettings::inversionSpriteImageName(qint64 inversion)
{
    // Ids 1 to 4 give first, second and third inversion and pedal; 0, negative and larger ids fall
    // to the root-position name.
    switch (inversion) {
    case 1:
        return K::firstInversionSpriteImageName();
    case 2:
        return K::secondInversionSpriteImageName();
    case 3:
        return K::thirdInversionSpriteImageName();
    case 4:
        return K::pedalSpriteImageName();
    default:
        return K::rootSpriteImageName();
    }
}

QString QRVGlobalMusicSettings::inversionStaticSpriteImageName(qint64 inversion)
{
    switch (inversion) {
    case 1:
        return K::staticFirstInversionSpriteImageName();
    case 2:
        return K::staticSecondInversionSpriteImageName();
    case 3:
        return K::staticThirdInversionSpriteImageName();
    case 4:
        return K::staticPedalSpriteImageName();
    default:
        return K::staticRootSpriteImageName();
    }
}

qint64 QRVGlobalMusicSettings::cuantosStavesPatterns() const
{
    // With the defaults this gives 5 single staves, or 4 when patternsIsGrand is set.
    return patternsIsGrand ? realCuantosStavesGrand : realCuantosStavesSingle;
}

std::vector<int> QRVGlobalMusicSettings::voicesSortedIndexByAmountOfVoices() const
{
    // Example, amountOfVoices 4: {0, 2, 3, 1, 4, 5} places voice 1 at position 3. Any other value
    // than 3, 4 or 5, including 2 or 6, puts voice 1 last.
    switch (amountOfVoices) {
    case 3:
        return {0, 2, 1, 3, 4, 5};
    case 4:
        return {0, 2, 3, 1, 4, 5};
    case 5:
        return {0, 2, 3, 4, 1, 5};
    default:
        return {0, 2, 3, 4, 5, 1};
    }
}

std::vector<qint64> QRVGlobalMusicSettings::voicesVolumesArray() const
{
    std::vector<qint64> result;
    result.reserve(6);
    // Indexes are taken in that order and looked up in voicesVolumes: volumes {72, 60, 70, 70, 70,
    // 70} with 3 voices give 72, 70, 60, 70, 70, 70. With only four stored volumes, indexes 4 and
    // 5 are skipped and four values come back.
    for (int index : voicesSortedIndexByAmountOfVoices()) {
        if (index < int(voicesVolumes.size()))
            result.push_back(voicesVolumes[size_t(index)]);
    }
    return result;
}

QString QRVGlobalMusicSettings::voicesVolumesString() const
{
    QStringList parts;
    for (qint64 volume : voicesVolumesArray())
        parts.append(QString::number(volume));
    // An empty list gives an empty string; the default volumes with 5 voices give
    // "72-70-70-70-70-70".
    return parts.join(QLatin1Char('-'));
}

// ---- Display modes ----

void QRVGlobalMusicSettings::setIsTensionsOn(bool value)
{
    // The other two are cleared first, so setIsTensionsOn(false) turns all three off, as
    // resetTensionDegreesFunctional does.
    realDegreesIsOn = false;
    realFunctionalIsOn = false;
    realTensionIsOn = value;
}

void QRVGlobalMusicSettings::setIsDegreesOn(bool value)
{
    realTensionIsOn = false;
    realFunctionalIsOn = false;
    realDegreesIsOn = value;
}

void QRVGlobalMusicSettings::setIsFuntionalOn(bool value)
{
    realTensionIsOn = false;
    realDegreesIsOn = false;
    realFunctionalIsOn = value;
}

void QRVGlobalMusicSettings::resetTensionDegreesFunctional()
{
    realTensionIsOn = false;
    realDegreesIsOn = false;
    realFunctionalIsOn = false;
}

// ---- Persistence ----

void QRVGlobalMusicSettings::saveDatos()
{
    // The spelling keys are written first, so the keys both objects store (useKeySignature,
    // useCourtesyAcc) end up holding this object's values.
    gMMs->saveDatos();

    plat::UserDefaults& ud = plat::UserDefaults::standard();
    ud.setBool(QStringLiteral("showOfWhatInFunctions"), showOfWhatInFunctions);
    ud.setBool(QStringLiteral("isBerkleeOn"), isBerkleeOn);
    ud.setBool(QStringLiteral("avoid6On7"), avoid6On7);
    ud.setBool(QStringLiteral("avoid7On6"), avoid7On6);
    ud.setBool(QStringLiteral("avoidRootOn7"), avoidRootOn7);
    ud.setBool(QStringLiteral("avoidTensionsOnDim"), avoidTensionsOnDim);
    ud.setBool(QStringLiteral("avoid13OnMinor"), avoid13OnMinor);
    ud.setInteger(QStringLiteral("maxVMidi"), maxVMidi);
    ud.setBool(QStringLiteral("avoidParallel85"), avoidParallel85);
    // The minor flag lives in gMMs but is stored here; gMMs->saveDatos does not write it.
    ud.setBool(QStringLiteral("mapIsInMinor"), gMMs->curKeySM.mapIsInMinor);
    ud.setBool(QStringLiteral("useBassInVoicings"), useBassInVoicings);
    ud.setBool(QStringLiteral("hideFunctionsNotInProgression"), hideFunctionsNotInProgression);
    ud.setBool(QStringLiteral("isLimitPathViewCountOn"), isLimitPathViewCountOn);
    ud.setInteger(QStringLiteral("pathViewCount"), pathViewCount);
    ud.setBool(QStringLiteral("randomizeVoiceLeading"), randomizeVoiceLeading);
    ud.setBool(QStringLiteral("favorSpreadVoicing"), favorSpreadVoicing);
    ud.setInteger(QStringLiteral("amountOfVoices"), amountOfVoices);
    ud.setBool(QStringLiteral("randomizeNumberOfVoices"), randomizeNumberOfVoices);
    ud.setBool(QStringLiteral("isMovingSprite"), isMovingSprite);
    ud.setBool(QStringLiteral("isTabsOn"), isTabsOn);
    ud.setBool(QStringLiteral("isPairColorsOn"), isPairColorsOn);
    ud.setDouble(QStringLiteral("mainCadencesAlpha"), mainCadencesAlpha);
    ud.setBool(QStringLiteral("showCadencesIsOn"), showCadencesIsOn);
    ud.setInteger(QStringLiteral("curMapLevel"), curMapLevel);
    ud.setBool(QStringLiteral("showLaunchWindow"), showLaunchWindow);
    ud.setBool(QStringLiteral("showToolTips"), showToolTips);
    ud.setBool(QStringLiteral("easyButtonsAreOn"), easyButtonsAreOn);
    ud.setInteger(QStringLiteral("themeIndex"), themeIndex);
    ud.setBool(QStringLiteral("metronomeIsOn"), metronomeIsOn);
    ud.setBool(QStringLiteral("isCircleFlipped"), isCircleFlipped);
    ud.setBool(QStringLiteral("useTensionsInChordPattern"), useTensionsInChordPattern);
    ud.setBool(QStringLiteral("playChordBeforePatern"), playChordBeforePatern);
    ud.setBool(QStringLiteral("showTensionsInChordSymbols"), showTensionsInChordSymbols);
    ud.setBool(QStringLiteral("useOnlyStandardKeySignatures"), useOnlyStandardKeySignatures);
    ud.setBool(QStringLiteral("useKeySignature"), useKeySignature);
    ud.setBool(QStringLiteral("useCourtesyAcc"), useCourtesyAcc);
    ud.setBool(QStringLiteral("mainCircleStaffIsTreble"), mainCircleStaffIsTreble);
    ud.setBool(QStringLiteral("patternsIsGrand"), patternsIsGrand);
    ud.setInteger(QStringLiteral("realCuantosStavesGrand"), realCuantosStavesGrand);
    ud.setInteger(QStringLiteral("realCuantosStavesSingle"), realCuantosStavesSingle);
    ud.setInteger(QStringLiteral("userPatternMaxMidi"), userPatternMaxMidi);
    ud.setInteger(QStringLiteral("userPatternMinMidi"), userPatternMinMidi);
    ud.setBool(QStringLiteral("patternIsHighRange"), patternIsHighRange);
    ud.setInteger(QStringLiteral("patterLimitOctaves"), patterLimitOctaves);
    ud.setInteger(QStringLiteral("ostinatoReps"), ostinatoReps);
    ud.setBool(QStringLiteral("isRetrogradeOn"), isRetrogradeOn);
    ud.setBool(QStringLiteral("isInversionOn"), isInversionOn);
    ud.setInteger(QStringLiteral("patternNextKey"), patternNextKey);
    ud.setInteger(QStringLiteral("patternNextMode"), patternNextMode);
    ud.setBool(QStringLiteral("includeApproaches"), includeApproaches);
    ud.setBool(QStringLiteral("approachAllNotes"), approachAllNotes);
    ud.setBool(QStringLiteral("colorApproachStaffNotes"), colorApproachStaffNotes);
    ud.setBool(QStringLiteral("colorStaffRoots"), colorStaffRoots);
    ud.setBool(QStringLiteral("colorFirstInPattern"), colorFirstInPattern);
    ud.setBool(QStringLiteral("includeUnnamedStructures"), includeUnnamedStructures);
    ud.setInteger(QStringLiteral("fretCount"), fretCount);
    ud.setBool(QStringLiteral("realTensionIsOn"), realTensionIsOn);
    ud.setBool(QStringLiteral("realDegreesIsOn"), realDegreesIsOn);
    ud.setBool(QStringLiteral("realFunctionalIsOn"), realFunctionalIsOn);
    ud.setDouble(QStringLiteral("samplerOffTimerInSeconds"), samplerOffTimerInSeconds);
    // Written last; the constructor tests only for this key to choose loading over saving.
    ud.setString(QStringLiteral("savedVersion"), thisVersionCountOfBRV);
}

bool QRVGlobalMusicSettings::isKeyPresentInUserDefaults(const QString& key) const
{
    // Asks the shared data utility whether the store holds the key, which tells an absent entry
    // apart from a stored false or 0.
    return datix->isKeyPresentInUserDefaults(key);
}

void QRVGlobalMusicSettings::loadDatos()
{
    // At start this is the spelling settings' second load: with the stored
    // root already in place, their stored sharp or flat side takes effect.
    gMMs->loadDatos();

    const plat::UserDefaults& ud = plat::UserDefaults::standard();
    // Each helper changes its field only when the key is present, so an absent key keeps the
    // current value (a default, or what an earlier load set).
    auto loadBool = [&](const char* key, bool& field) {
        if (isKeyPresentInUserDefaults(QLatin1String(key)))
            field = ud.boolForKey(QLatin1String(key));
    };
    auto loadInteger = [&](const char* key, qint64& field) {
        if (isKeyPresentInUserDefaults(QLatin1String(key)))
            field = ud.integerForKey(QLatin1String(key));
    };
    auto loadDouble = [&](const char* key, double& field) {
        if (isKeyPresentInUserDefaults(QLatin1String(key)))
            field = ud.doubleForKey(QLatin1String(key));
    };

    loadBool("showLaunchWindow", showLaunchWindow);
    loadBool("isBerkleeOn", isBerkleeOn);
    loadBool("isMovingSprite", isMovingSprite);
    loadBool("randomizeNumberOfVoices", randomizeNumberOfVoices);
    loadBool("avoid6On7", avoid6On7);
    loadBool("avoid7On6", avoid7On6);
    loadBool("avoidRootOn7", avoidRootOn7);
    loadBool("avoidTensionsOnDim", avoidTensionsOnDim);
    loadInteger("maxVMidi", maxVMidi);
    loadBool("avoid13OnMinor", avoid13OnMinor);
    loadBool("avoidParallel85", avoidParallel85);
    loadBool("hideFunctionsNotInProgression", hideFunctionsNotInProgression);
    loadBool("isLimitPathViewCountOn", isLimitPathViewCountOn);
    loadInteger("pathViewCount", pathViewCount);
    loadBool("favorSpreadVoicing", favorSpreadVoicing);
    loadBool("randomizeVoiceLeading", randomizeVoiceLeading);
    loadInteger("amountOfVoices", amountOfVoices);
    loadBool("useBassInVoicings", useBassInVoicings);
    loadBool("showOfWhatInFunctions", showOfWhatInFunctions);
    // Loads into the flag owned by gMMs, not into a field of this object.
    loadBool("mapIsInMinor", gMMs->curKeySM.mapIsInMinor);
    loadInteger("curMapLevel", curMapLevel);
    loadBool("isTabsOn", isTabsOn);
    loadBool("isPairColorsOn", isPairColorsOn);
    loadDouble("mainCadencesAlpha", mainCadencesAlpha);
    loadBool("showCadencesIsOn", showCadencesIsOn);
    loadBool("playChordBeforePatern", playChordBeforePatern);
    loadBool("useTensionsInChordPattern", useTensionsInChordPattern);
    loadInteger("transposition", transposition);
    loadBool("showToolTips", showToolTips);
    loadBool("easyButtonsAreOn", easyButtonsAreOn);
    loadDouble("samplerOffTimerInSeconds", samplerOffTimerInSeconds);
    loadInteger("themeIndex", themeIndex);
    loadBool("metronomeIsOn", metronomeIsOn);
    loadBool("isCircleFlipped", isCircleFlipped);
    loadBool("showTensionsInChordSymbols", showTensionsInChordSymbols);
    loadBool("useOnlyStandardKeySignatures", useOnlyStandardKeySignatures);
    // useKeySignature and useCourtesyAcc are also loaded into gMMs from the same keys, so both
    // copies start equal after a load.
    loadBool("useKeySignature", useKeySignature);
    loadBool("useCourtesyAcc", useCourtesyAcc);
    loadBool("mainCircleStaffIsTreble", mainCircleStaffIsTreble);
    loadBool("patternsIsGrand", patternsIsGrand);
    loadInteger("realCuantosStavesGrand", realCuantosStavesGrand);
    loadInteger("realCuantosStavesSingle", realCuantosStavesSingle);
    loadInteger("userPatternMaxMidi", userPatternMaxMidi);
    loadInteger("userPatternMinMidi", userPatternMinMidi);
    loadBool("patternIsHighRange", patternIsHighRange);
    loadInteger("patterLimitOctaves", patterLimitOctaves);
    loadInteger("ostinatoReps", ostinatoReps);
    loadBool("isRetrogradeOn", isRetrogradeOn);
    loadBool("isInversionOn", isInversionOn);
    loadInteger("patternNextKey", patternNextKey);
    loadInteger("patternNextMode", patternNextMode);
    loadInteger("maxRecentPatternCount", maxRecentPatternCount);

    // The last ten keys are read without a presence test: a missing key gives
    // false or 0 (so fretCount 0 on a store that lacks it).
    includeApproaches = ud.boolForKey(QStringLiteral("includeApproaches"));
    approachAllNotes = ud.boolForKey(QStringLiteral("approachAllNotes"));
    colorApproachStaffNotes = ud.boolForKey(QStringLiteral("colorApproachStaffNotes"));
    colorStaffRoots = ud.boolForKey(QStringLiteral("colorStaffRoots"));
    colorFirstInPattern = ud.boolForKey(QStringLiteral("colorFirstInPattern"));
    includeUnnamedStructures = ud.boolForKey(QStringLiteral("includeUnnamedStructures"));
    fretCount = ud.integerForKey(QStringLiteral("fretCount"));
    realTensionIsOn = ud.boolForKey(QStringLiteral("realTensionIsOn"));
    realDegreesIsOn = ud.boolForKey(QStringLiteral("realDegreesIsOn"));
    realFunctionalIsOn = ud.boolForKey(QStringLiteral("realFunctionalIsOn"));
}
