#pragma once
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

#include "Chordwell/core/QRVUpwardLink.h"
#include "Chordwell/settings/QRVMapKeySharpsMinor.h"

class QRVData;
class QRVGlobalMMSettings;
class QRVMusicMaster;
class QRVStructure;

// The application-wide settings: the options that the map, the lead sheet,
// the voicing and pattern generators, the staves, the guitar panel and the
// sound engine consult, kept in the user-defaults store. The current key is
// owned by the spelling settings (gMMs); this object presents it through the
// derived members below.
//
// One shared instance, created on first use. Its creation loads the stored
// options when the store holds "savedVersion"; on the very first run it stores
// the defaults instead, so that the next start loads.
//
// Options that can change are public fields; each is stored under its own name
// when the list in saveDatos() names it.
class QRVGlobalMusicSettings {
public:
    // The shared instance, created with the default constructor on first use.
    static std::shared_ptr<QRVGlobalMusicSettings> sharedGlobalMusicSettings();
    // Drops the shared instance so that the next access creates a fresh one
    // from the store; for tests that simulate a new start within one process.
    static void resetShared();
    // The shared spelling service, which lives above the settings (in pitch);
    // its source installs this link.
    static QRVUpwardLink<std::shared_ptr<QRVMusicMaster>>& musicMasterLink();

    // Defaults, then loadDatos() when the store holds "savedVersion", else
    // saveDatos().
    QRVGlobalMusicSettings();
    // Defaults (with "piano" as pianoBank), then always saveDatos(). The
    // argument is not consulted.
    explicit QRVGlobalMusicSettings(bool reset);
    ~QRVGlobalMusicSettings();

    QRVGlobalMusicSettings(const QRVGlobalMusicSettings&) = delete;
    QRVGlobalMusicSettings& operator=(const QRVGlobalMusicSettings&) = delete;

    // ---- Fields, in declaration order ----
    const std::shared_ptr<QRVGlobalMMSettings> gMMs; // owner of the current key
    const std::shared_ptr<QRVMusicMaster> mm;        // source of the key-name tables
    const QString thisVersionCountOfBRV;             // stored as "savedVersion"
    QRVData* const datix;                            // the shared data utility (not owned)
    qint64 transposition = 0;                        // read only; the playback settings write it
    bool ignoreOriginalKeyWhenLoading = false;
    qint64 curPedalMidi = 0;
    QString shiftRhythmString;
    double samplerOffTimerInSeconds = 3.5;
    double spritesAlpha = 0.7;
    double mainCadencesAlpha = 1.0;
    bool showCadencesIsOn = true;
    double fadeOutTime = 3.0;
    bool isMovingSprite = true;
    bool showTravelersIsOn = true;
    bool isPairColorsOn = true;
    bool isTabsOn = false;
    bool showLaunchWindow = true;
    bool isHarmonyOn = true;
    std::shared_ptr<QRVStructure> stA; // the current structure, may be absent
    bool showToolTips = true;
    qint64 structureCollectionSelection = 1;
    bool showOnlySymmetric = false;
    bool showOnlyHexatonic = false;
    qint64 swingPercentage = 50;
    double circleMarginFactorLabels = 0.2;
    double circleMarginFactorRootOnly = 0.15;
    double circleMarginFactorNoLabels = 0.17;
    qint64 lockInt = 0;
    qint64 metronomeCount = 4;
    bool metronomeIsOn = true; // the rhythm settings store the same key
    bool isCircleFlipped = false;
    bool easyButtonsAreOn = true;
    bool isMapFunctional = false;
    bool isLimitPathViewCountOn = false;
    qint64 pathViewCount = 3;
    bool showOfWhatInFunctions = false;
    qint64 themeIndex = 0;
    bool showTensionsInChordSymbols = false;
    bool includeAvoidInTensionsInChordSymbols = false;
    bool useOnlyStandardKeySignatures = true;
    bool useKeySignature = true;
    bool useCourtesyAcc = false;
    bool useBassInVoicings = true;
    bool mainCircleStaffIsTreble = true;
    bool patternsIsGrand = false;
    qint64 realCuantosStavesGrand = 4;
    qint64 realCuantosStavesSingle = 5;
    double yMultiStaffMargin = 10.0;
    double staffVerticalInset = 2.0;
    double tabVerticalInset = 4.0;
    qint64 curInversion = 0; // K inversion id
    qint64 curMapLevel = 1;
    bool randomizeVoiceLeading = true;
    bool favorSpreadVoicing = true;
    qint64 amountOfVoices = 5;
    bool randomizeNumberOfVoices = false;
    bool avoid6On7 = true;
    bool avoid7On6 = true;
    bool avoidRootOn7 = true;
    bool avoidTensionsOnDim = true;
    bool avoid13OnMinor = true;
    qint64 maxVMidi = 74;
    bool avoidParallel85 = false;
    std::vector<qint64> voicesVolumes{72, 70, 70, 70, 70, 70};
    bool isJazzOn = true;
    bool isBerkleeOn = true;
    bool hideFunctionsNotInProgression = false;
    qint64 patternMaxMidi = 91;
    qint64 patternMinMidi = 36;
    qint64 userPatternMaxMidi = 91;
    qint64 userPatternMinMidi = 36;
    bool patternIsHighRange = true;
    qint64 patterLimitOctaves = 7;
    qint64 ostinatoReps = 4;
    bool isRetrogradeOn = false;
    bool isInversionOn = false;
    qint64 patternNextKey = 0;
    qint64 patternNextMode = 0;
    qint64 maxRecentPatternCount = 4; // read only; nothing writes it
    bool playChordBeforePatern = true;
    bool useTensionsInChordPattern = true;
    bool includeApproaches = false;
    bool approachAllNotes = false;
    bool colorApproachStaffNotes = false;
    bool colorStaffRoots = false;
    bool colorFirstInPattern = false;
    bool includeUnnamedStructures = false;
    bool showOnlyFavorite = false;
    qint64 fretCount = 12;
    double xGuitarInsetMargin = 10.0;
    double yGuitarInsetMargin = 12.0;
    const double keySignatureMargin = 10.0;
    const qint64 splitPoint = 60; // a MIDI note number (middle C)
private:
    bool realTensionIsOn = false;
    bool realDegreesIsOn = false;
    bool realFunctionalIsOn = false;

public:
    // Locations of the sound-font banks in the application bundle; absent when
    // the bank is not installed.
    const std::optional<QString> pianoBassDrumsBank;
    const std::optional<QString> pianoBank;

    // ---- The current key, through the spelling settings ----
    int curMapKey() const;
    // Writing reduces the root to its pitch class and re-spells it on the side
    // of the current accidental.
    int rootMod12() const;
    void setRootMod12(int value);
    bool isRootNatural() const;
    int rootAccID() const;
    bool isSharps() const;
    void setIsSharps(bool value);
    bool mapIsInMinor() const;
    void setMapIsInMinor(bool value); // changes only the minor flag
    QRVMapKeySharpsMinor mapKeySM() const;
    bool simpleAccidentals() const;
    void setSimpleAccidentals(bool value);
    bool simpleESharp() const;
    void setSimpleESharp(bool value);
    std::vector<bool> nodeBelongingArray() const;
    // Natural signs follow this object's courtesy-accidental switch.
    bool showNaturals() const { return useCourtesyAcc; }

    // Name of the current key (sharp or flat spelling by isSharps, minor names
    // in lower case), the same in major spelling for a regular font, and its
    // first character in upper case ("C" when the name is empty).
    QString mapKeyLSAcc() const;
    QString mapKeyLSAccRegularFont() const;
    QString mapKeyLetter() const;
    // Name of a given key: sharps only when its accidental is 1, so a natural
    // root takes the flats list.
    QString keyLSAcc(const QRVMapKeySharpsMinor& key) const;
    QString keyLetter(const QRVMapKeySharpsMinor& key) const;

    // 0 for a natural root, else 1 for sharps and -1 for flats. Reads no state.
    static int mapRootAndIsSharpsToAccID(int root, bool sharps);

    // Sprite image names by K inversion id (root position for unknown ids).
    static QString inversionSpriteImageName(qint64 inversion);
    static QString inversionStaticSpriteImageName(qint64 inversion);

    qint64 cuantosStavesPatterns() const;

    // The order in which the six voice volumes are read: voice 1 moves to the
    // position amountOfVoices - 1.
    std::vector<int> voicesSortedIndexByAmountOfVoices() const;
    // The voice volumes in that order, as a list and joined by "-". Indexes
    // past the end of voicesVolumes are left out.
    std::vector<qint64> voicesVolumesArray() const;
    QString voicesVolumesString() const;

    // At most one of the three display modes is on: writing one clears the
    // other two.
    bool isTensionsOn() const { return realTensionIsOn; }
    void setIsTensionsOn(bool value);
    bool isDegreesOn() const { return realDegreesIsOn; }
    void setIsDegreesOn(bool value);
    bool isFuntionalOn() const { return realFunctionalIsOn; }
    void setIsFuntionalOn(bool value);
    void resetTensionDegreesFunctional();

    // Persistence in the user-defaults store. saveDatos() writes the spelling
    // settings' keys first, then this object's; loadDatos() loads the spelling
    // settings again first, then this object's keys.
    void saveDatos();
    bool isKeyPresentInUserDefaults(const QString& key) const;
    void loadDatos();

private:
    struct BankNames;
    QRVGlobalMusicSettings(const BankNames& banks, bool alwaysSave);
};
