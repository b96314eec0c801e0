#pragma once
#include "Chordwell/pitch/QRVStoredExactNote.h"
#include "Chordwell/pitch/QRVStoredNoteName.h"
#include "Chordwell/pitch/enharmonics.h"

#include <QHash>
#include <QString>
#include <array>
#include <vector>

struct QRVStoredDegreeNote;

// The fixed tables of spelled notes and degrees. No instances; every table is
// created once on first use and never changes.
struct KStoredMaster {
    KStoredMaster() = delete;

    // Accidental ids; a table by accidental is indexed by id + 2 (its column).
    static constexpr int doblebemolID = -2;
    static constexpr int bemolID = -1;
    static constexpr int naturalID = 0;
    static constexpr int sostenidoID = 1;
    static constexpr int doblesostenidoID = 2;

    // Degree-slot ids of a chord-scale pair (not degree indexes).
    static constexpr int rootID = 0;
    static constexpr int ctThirdOrSus4ID = 1;
    static constexpr int add9ID = 2;
    static constexpr int ctSeventhOrSixthID = 3;
    static constexpr int scaleDegreeSeventhOrSixthID = 4;
    static constexpr int tension7ThID = 5;
    static constexpr int ninthID = 6;
    static constexpr int eleventhID = 7;
    static constexpr int thirteenthID = 8;
    static constexpr int ctFifthID = 9;

    // Degree index of "1" (the root) and the id that stands for no degree.
    static constexpr int rootDegreeIndex = 2;
    static constexpr int noDegreeIndex = -100;
    static constexpr int degreeCount = 50;

    // "doblebemol" ... "doblesostenido" and "bb", "b", "", "#", "x".
    static const std::vector<QString>& lAccArray();
    static const std::vector<QString>& sAccArray();

    // The 50 degree strings "bb1" ... "x13"; index = 5 x position + accID + 2.
    static const std::vector<QString>& degreesArray();
    static const QHash<QString, int>& degreesIndexDict();
    static constexpr std::array<int, 50> degreesIndexToLetterShiftArray{
        0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4,
        5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 5, 5, 5, 5, 5};
    static constexpr std::array<int, 50> degreesIndexToRootShift{
        -2, -1, 0, 1,  2,  0, 1,  2,  3, 4, 2, 3, 4, 5, 6, 3, 4, 5, 6, 7, 5, 6, 7, 8,  9,
        7,  8,  9, 10, 11, 9, 10, 11, 0, 1, 0, 1, 2, 3, 4, 3, 4, 5, 6, 7, 7, 8, 9, 10, 11};
    // Degree string to its node on the circle of fifths.
    static const QHash<QString, int>& degreesToNode();
    static constexpr std::array<int, 12> nodeToMidiMod12{0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5};
    static constexpr std::array<int, 12> midiMod12ToNode{0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5};

    // "C" ... "B" and their staff steps 0-6.
    static const std::vector<QString>& noteLettersArray();
    static const QHash<QString, int>& noteLetterToIndex();

    // Orders in which keys follow one another (degree indexes, each list
    // starting with the root).
    static constexpr std::array<int, 12> modulationByP5DegreesIndexes{2, 17, 31, 11, 26, 6, 21, 32, 12, 27, 7, 22};
    static constexpr std::array<int, 12> modulationByHalfStepsUpDegreesIndexes{2,  6,  7,  11, 12, 17,
                                                                               21, 22, 26, 27, 31, 32};
    static constexpr std::array<int, 12> modulationByHalfStepsDownDegreesIndexes{2,  32, 31, 27, 26, 22,
                                                                                 21, 17, 12, 11, 7,  6};
    static constexpr std::array<int, 12> modulationByMajor3DegreesIndexes{2, 12, 26, 6, 17, 27, 31, 7, 21, 22, 32, 11};
    static constexpr std::array<int, 12> modulationByMinor3DegreesIndexes{2, 11, 21, 27, 6, 12, 22, 31, 7, 17, 26, 32};
    // The table of a twelve-key workout pattern: 0 fourths (the default for
    // any other value), 1 half steps up, 2 half steps down, 3 major thirds,
    // 4 minor thirds.
    static constexpr const std::array<int, 12>& modulationDegreesIndexes(qint64 pattern)
    {
        switch (pattern) {
        case 1:
            return modulationByHalfStepsUpDegreesIndexes;
        case 2:
            return modulationByHalfStepsDownDegreesIndexes;
        case 3:
            return modulationByMajor3DegreesIndexes;
        case 4:
            return modulationByMinor3DegreesIndexes;
        default:
            return modulationByP5DegreesIndexes;
        }
    }

    // The 35 spellings.
    static const QRVStoredNoteName& dbbNote();
    static const QRVStoredNoteName& cNote();
    static const QRVStoredNoteName& bsNote();
    static const QRVStoredNoteName& dbNote();
    static const QRVStoredNoteName& csNote();
    static const QRVStoredNoteName& bdsNote();
    static const QRVStoredNoteName& ebbNote();
    static const QRVStoredNoteName& dNote();
    static const QRVStoredNoteName& cdsNote();
    static const QRVStoredNoteName& fbbNote();
    static const QRVStoredNoteName& ebNote();
    static const QRVStoredNoteName& dsNote();
    static const QRVStoredNoteName& fbNote();
    static const QRVStoredNoteName& eNote();
    static const QRVStoredNoteName& ddsNote();
    static const QRVStoredNoteName& gbbNote();
    static const QRVStoredNoteName& fNote();
    static const QRVStoredNoteName& esNote();
    static const QRVStoredNoteName& gbNote();
    static const QRVStoredNoteName& fsNote();
    static const QRVStoredNoteName& edsNote();
    static const QRVStoredNoteName& abbNote();
    static const QRVStoredNoteName& gNote();
    static const QRVStoredNoteName& fdsNote();
    static const QRVStoredNoteName& abNote();
    static const QRVStoredNoteName& gsNote();
    static const QRVStoredNoteName& bbbNote();
    static const QRVStoredNoteName& aNote();
    static const QRVStoredNoteName& gdsNote();
    static const QRVStoredNoteName& cbbNote();
    static const QRVStoredNoteName& bbNote();
    static const QRVStoredNoteName& asNote();
    static const QRVStoredNoteName& cbNote();
    static const QRVStoredNoteName& bNote();
    static const QRVStoredNoteName& adsNote();

    // Enharmonic records of pitch classes 0-11; enharmonicsArray()[p] is eh<p>.
    static const enharmonics& eh0();
    static const enharmonics& eh1();
    static const enharmonics& eh2();
    static const enharmonics& eh3();
    static const enharmonics& eh4();
    static const enharmonics& eh5();
    static const enharmonics& eh6();
    static const enharmonics& eh7();
    static const enharmonics& eh8();
    static const enharmonics& eh9();
    static const enharmonics& eh10();
    static const enharmonics& eh11();
    static const std::vector<enharmonics>& enharmonicsArray();

    static const QRVStoredNoteName& invalidStoredNoteName();
    static const QRVStoredExactNote& invalidExactNote();
    // Catalogue id -1, not valid, degree index 0, avoid flag set.
    static const QRVStoredDegreeNote& invalidDegreeNote();

    // Checks for values that come from files or other outside sources before
    // they index the tables.
    static bool isValidMidiMod12(qint64 midiMod12) { return midiMod12 >= 0 && midiMod12 < 12; }
    static bool isValidAccID(qint64 accID) { return accID >= doblebemolID && accID <= doblesostenidoID; }
    static bool isValidDegreeIndex(qint64 degreeIndex) { return degreeIndex >= 0 && degreeIndex < degreeCount; }
    // Any integer reduced to a pitch class 0-11 (also for negative values).
    static int validMidiMod12(qint64 midiMod12);
    // An accidental id clamped into -2 to 2.
    static int validAccID(qint64 accID);
    // The index when it is 0-49, otherwise `fallback`.
    static int validDegreeIndex(qint64 degreeIndex, int fallback = rootDegreeIndex);
    // The index when it is 0-49 or the no-degree id -100, otherwise -100.
    static int validDegreeIndexOrNone(qint64 degreeIndex);
};
