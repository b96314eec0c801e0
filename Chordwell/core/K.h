#pragma once
#include <QFont>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>

// The framework's fixed vocabulary: general ids, MIDI channels and tracks,
// tick counts, layout factors, structure-catalogue and sprite names, glyph
// letters of the chord-symbol font and the named fonts. Never instantiated.
// Numbers are compile-time constants; texts are functions (no global string
// objects, so they are safe to read from any static initialiser); fonts, the
// version and the image list are made once on first use.
struct K {
    K() = delete;

    // Text attributes.
    static constexpr int kNormalText = 0;
    static constexpr int kHighlightedText = 1;
    static constexpr int kBoldNormalText = 2;
    static constexpr int kInkPenNormalText = 3;
    static constexpr int kInkPenHighlightedText = 4;
    static constexpr int kBoldHighlightedText = 5;
    static constexpr int kInkPenIntervals = 6;
    static constexpr int kIntervals = 7;
    static constexpr int kInkPenNormalStaffNoteText = 8;

    // Inversions.
    static constexpr int rootInversionID = 0;
    static constexpr int firstInversionID = 1;
    static constexpr int secondInversionID = 2;
    static constexpr int thirdInversionID = 3;
    static constexpr int pedalInversionID = 4;

    // Modulation kinds.
    static constexpr int modulationByP5 = 0;
    static constexpr int modulationChromUp = 1;
    static constexpr int modulationChromDown = 2;
    static constexpr int modulationMajor3 = 3;
    static constexpr int modulationMinor3 = 4;

    // Key navigation (the step back over the circle comes after the others).
    static constexpr int nextKeyOverCircle = 0;
    static constexpr int nextKeyChromaticUp = 1;
    static constexpr int nextKeyChromaticDown = 2;
    static constexpr int nextKeyMajorThirds = 3;
    static constexpr int nextKeyMinorThirds = 4;
    static constexpr int prevKeyOverCircle = 5;

    // Mode navigation.
    static constexpr int nextModeByNumber = 0;
    static constexpr int nextModeOverCircle = 1;

    // Report note colours.
    static constexpr int normalNotaColor = 0;
    static constexpr int missedNotaColor = 1;
    static constexpr int perfectNotaColor = 2;
    static constexpr int earlyNotaColor = 3;
    static constexpr int lateNotaColor = 4;
    static constexpr int disabledNotaColor = 5;
    static constexpr int sharpNotaColor = 6;
    static constexpr int flatNotaColor = 7;
    static constexpr int wobblyNotaColor = 8;
    static constexpr int hitRhythmNotaColor = 9;
    static constexpr int clearColor = 10;

    // Function colours.
    static constexpr int normalFunctionColor = 0;
    static constexpr int twofiveFunctionColor = 1;
    static constexpr int subtwofiveFunctionColor = 2;

    // Button status.
    static constexpr int statusIsNew = 0;
    static constexpr int statusIsOn = 1;
    static constexpr int statusIsOff = 2;
    static constexpr int statusIsTrash = 3;

    // Sizes, largest first.
    static constexpr int largeSize = 0;
    static constexpr int mediumSize = 1;
    static constexpr int smallSize = 2;

    // Instrument clef.
    static constexpr int instrumentInBassClef = 0;
    static constexpr int instrumentInTrebleClef = 1;

    // Approach notes.
    static constexpr int appDegreeUp = -2;
    static constexpr int appChUp = -1;
    static constexpr int appRoot = 0;
    static constexpr int appChDown = 1;
    static constexpr int appDegreeDown = 2;

    // Beam position.
    static constexpr int leftOfBeam = -1;
    static constexpr int middleOfBeam = 0;
    static constexpr int rightOfBeam = 1;
    static constexpr int noBeam = -99;

    // Metronome unit.
    static constexpr int metronomeIsInQuarters = 0;
    static constexpr int metronomeIsInEighths = 1;
    static constexpr int metronomeIsInDottedQuarters = 2;
    static constexpr int metronomeIsInHalfs = 3;

    // Note ids.
    static constexpr int endingMidiNoteID = 13000;
    static constexpr int nextMidiNoteID = 13001;

    // MIDI ranges of the staves.
    static constexpr int minMidiTreble = 52;
    static constexpr int maxMidiTreble = 91;
    static constexpr int minMidiBass = 36;
    static constexpr int maxMidiBass = 67;

    // MIDI channels (zero-based: drums on the tenth channel) and notes.
    static constexpr quint8 patternsChannel = 0;
    static constexpr quint8 pianoChannel = 1;
    static constexpr quint8 bassChannel = 2;
    static constexpr quint8 drumsChannel = 9;
    static constexpr quint8 metronomeChannel = 13;
    static constexpr quint8 indexChannel = 14;
    static constexpr quint8 metronomeNote = 127;
    static constexpr quint8 snareRimMetronomeNote = 37;
    static constexpr quint8 metronomeHighPitchNote = 58;
    static constexpr quint8 metronomeLowPitchNote = 61;
    static constexpr quint8 metronomeNote2 = 56;
    static constexpr quint8 conga2 = 64;
    static constexpr quint8 conga3 = 69;
    static constexpr quint8 bassPlayerLowestMidiNote = 40;
    static constexpr quint8 bassPlayerHighestMidiNote = 67;

    // Sequencer tracks.
    static constexpr quint32 patternsTrack = 0;
    static constexpr quint32 pianoTrack = 1;
    static constexpr quint32 bassTrack = 2;
    static constexpr quint32 drumsTrack = 3;
    static constexpr quint32 metronomeTrack = 4;
    static constexpr quint32 indexTrack = 5;

    // Time.
    static constexpr float quarterTicks = 960;
    static constexpr float quarterTicksTripleMeter = 640;
    static constexpr float eighthTicks = 480;
    static constexpr float eighthTicksTripleMeter = 320;
    static constexpr quint8 midiClocksPerQuarter = 24;

    // Layout.
    static constexpr double maxStaffHeight = 180;
    static constexpr double minStaffHeight = 120;
    static constexpr double minFigureSpacingFactor = 10;
    static constexpr double leftTiedNotebarlineSpacingFactor = 4;
    static constexpr double tiedNotesSpacingFactor = 4.15;
    static constexpr double titleFontRegularFactor = 14;
    static constexpr double appRootYMargin = 5;
    static constexpr double opusAppYSpacingFactor = 0.75;
    static constexpr double opusAppXSpacingFactor = 1;

    // Structure catalogues.
    static QString allStsName() { return QStringLiteral("mcircleall"); }
    static QString namedStsName() { return QStringLiteral("mcirclenamed"); }
    static QString reducedStsName() { return QStringLiteral("mcirclereduced"); }

    // Inversion sprites, moving and static.
    static QString rootSpriteImageName() { return QStringLiteral("rsprite"); }
    static QString firstInversionSpriteImageName() { return QStringLiteral("fsprite"); }
    static QString secondInversionSpriteImageName() { return QStringLiteral("ssprite"); }
    static QString thirdInversionSpriteImageName() { return QStringLiteral("tsprite"); }
    static QString pedalSpriteImageName() { return QStringLiteral("psprite"); }
    static QString staticRootSpriteImageName() { return QStringLiteral("rstaticsprite"); }
    static QString staticFirstInversionSpriteImageName() { return QStringLiteral("fstaticsprite"); }
    static QString staticSecondInversionSpriteImageName() { return QStringLiteral("sstaticsprite"); }
    static QString staticThirdInversionSpriteImageName() { return QStringLiteral("tstaticsprite"); }
    static QString staticPedalSpriteImageName() { return QStringLiteral("pstaticsprite"); }

    // Letters of the chord-symbol font.
    // The pedal mark.
    static QString pedalSymbolInkPen() { return QString(QChar(0x006C)); }
    static QString related() { return QString(QChar(0x00EA)); }
    // The note letter B (a plain "b" draws the flat sign in that font).
    static QString bInkPenLetter() { return QString(QChar(0x00FE)); }
    static QString redonda() { return QString(QChar(0x007A)); }
    static QString negrita() { return QString(QChar(0x0079)); }

    // The fifteen arrow-count images, "7down" to "7up".
    static const QStringList& imageButtonArray();

    // Nodes (steps around the circle of fifths above the root) of the major
    // scale: 11 and 0 to 5; node 6, the raised fourth, is not in it.
    static constexpr std::array<bool, 12> majorScaleNodeBelongingArray = {true,  true,  true,  true,  true,  true,
                                                                          false, false, false, false, false, true};

    // The application's short version text, read once.
    static const QString& brvVersion();

    static QString customMapsDir() { return QStringLiteral("customMaps"); }

    // Graphics fonts, looked up once: the name under which the font registry
    // draws and measures the font (text layers take fonts by name, so the
    // glyph remap of the font follows), absent when no font is available
    // under that name. Whoever draws with one sets its size.
    static const std::optional<QString>& rhythmsCGFont();
    static const std::optional<QString>& inkpenCGFont();
    static const std::optional<QString>& timesCGFont();
    static const std::optional<QString>& repriseCGFont();
    static const std::optional<QString>& finaleCGFont();
    // The system font at size 10, for tablature numbers.
    static const QFont& tabNumbersCGFont();

    // The name when the font registry can make a font under it, else absent
    // (how every graphics font here and in KStaff is looked up).
    static std::optional<QString> graphicsFontNamed(const QString& name);
};
