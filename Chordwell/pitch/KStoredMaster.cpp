/*
 * Builds the pitch tables lazily, each in a function-local static made on its first call and kept
 * until the program ends. Everything spelled rests on one vector of 35 note spellings and a hash
 * from their text to their position. The named note accessors and the twelve enharmonic rows
 * resolve their spellings through that hash. The degree tables stand apart: 50 strings from ten
 * numbers and five accidentals, their reverse hash, and each string's node on the circle of fifths
 * taken from the header's root-shift array. The valid* helpers bring outside integers into the
 * ranges the tables are indexed by.
 */
#include "Chordwell/pitch/KStoredMaster.h"

#include "Chordwell/core/PitchClass.h"
#include "Chordwell/pitch/QRVStoredDegreeNote.h"

namespace {

using N = QRVStoredNoteName;

// All 35 spellings: written spelling, pitch class, accidental id, letter line,
// simplified spelling, its accidental id and letter line.
const std::vector<QRVStoredNoteName>& allSpellings()
{
    // Grouped by pitch class in rising order, with three spellings each except pitch class 8,
    // which has two (Ab, G#), giving 35. Spellings whose letter lies across the octave boundary
    // keep their letter's line: B# and Bx sit on -1 under pitch classes 0 and 1, and Cbb and Cb
    // sit on 0 under 10 and 11. Their simplified Bb and B sit on -1, unlike the plain entries' 6.
    static const std::vector<QRVStoredNoteName> all{
        N::make("Dbb", 0, -2, 1, "C", 0, 0),   N::make("C", 0, 0, 0, "C", 0, 0),
        N::make("B#", 0, 1, -1, "C", 0, 0),    N::make("Db", 1, -1, 1, "Db", -1, 1),
        N::make("C#", 1, 1, 0, "C#", 1, 0),    N::make("Bx", 1, 2, -1, "C#", 1, 0),
        N::make("Ebb", 2, -2, 2, "D", 0, 1),   N::make("D", 2, 0, 1, "D", 0, 1),
        N::make("Cx", 2, 2, 0, "D", 0, 1),     N::make("Fbb", 3, -2, 3, "Eb", -1, 2),
        N::make("Eb", 3, -1, 2, "Eb", -1, 2),  N::make("D#", 3, 1, 1, "D#", 1, 1),
        N::make("Fb", 4, -1, 3, "E", 0, 2),    N::make("E", 4, 0, 2, "E", 0, 2),
        N::make("Dx", 4, 2, 1, "E", 0, 2),     N::make("Gbb", 5, -2, 4, "F", 0, 3),
        N::make("F", 5, 0, 3, "F", 0, 3),      N::make("E#", 5, 1, 2, "F", 0, 3),
        N::make("Gb", 6, -1, 4, "Gb", -1, 4),  N::make("F#", 6, 1, 3, "F#", 1, 3),
        N::make("Ex", 6, 2, 2, "F#", 1, 3),    N::make("Abb", 7, -2, 5, "G", 0, 4),
        N::make("G", 7, 0, 4, "G", 0, 4),      N::make("Fx", 7, 2, 3, "G", 0, 4),
        N::make("Ab", 8, -1, 5, "Ab", -1, 5),  N::make("G#", 8, 1, 4, "G#", 1, 4),
        N::make("Bbb", 9, -2, 6, "A", 0, 5),   N::make("A", 9, 0, 5, "A", 0, 5),
        N::make("Gx", 9, 2, 4, "A", 0, 5),     N::make("Cbb", 10, -2, 0, "Bb", -1, -1),
        N::make("Bb", 10, -1, 6, "Bb", -1, 6), N::make("A#", 10, 1, 5, "A#", 1, 5),
        N::make("Cb", 11, -1, 0, "B", 0, -1),  N::make("B", 11, 0, 6, "B", 0, 6),
        N::make("Ax", 11, 2, 5, "B", 0, 6),
    };
    return all;
}

const QRVStoredNoteName& spelling(const char* letterSAcc)
{
    // The index is keyed by each entry's letterSAcc and built once; all 35 strings differ, so no
    // key is overwritten.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const auto& all = allSpellings();
        for (int i = 0; i < int(all.size()); ++i)
            h.insert(all[i].letterSAcc, i);
        return h;
    }();
    // QHash::value returns 0 for an unknown key, so an unmatched string yields the first entry,
    // Dbb.
    return allSpellings()[index.value(QString::fromLatin1(letterSAcc))];
}

enharmonics makeEnharmonics(const char* c0, const char* c1, const char* c2, const char* c3, const char* c4)
{
    enharmonics e;
    const char* cols[5] = {c0, c1, c2, c3, c4};
    // Column i holds accidental id i - 2, and a column's text and its resolved spelling come from
    // the same string.
    for (int i = 0; i < 5; ++i) {
        e.letterSAccsArray[i] = QString::fromLatin1(cols[i]);
        e.storeNoteNamesArray[i] = spelling(cols[i]);
    }
    return e;
}

} // namespace

const std::vector<QString>& KStoredMaster::lAccArray()
{
    // Both accidental tables are indexed by accID + 2, so bemol and "b" sit at 1. The natural's
    // empty short form lets degree "1" carry no prefix.
    static const std::vector<QString> v{"doblebemol", "bemol", "natural", "sostenido", "doblesostenido"};
    return v;
}

const std::vector<QString>& KStoredMaster::sAccArray()
{
    static const std::vector<QString> v{"bb", "b", "", "#", "x"};
    return v;
}

const std::vector<QString>& KStoredMaster::degreesArray()
{
    static const std::vector<QString> v = [] {
        std::vector<QString> out;
        // The number is the outer loop, so each degree number owns five consecutive slots: "1"
        // lands at 2, "b7" at 5 × 6 + 1 = 31 and "#11" at 5 × 8 + 3 = 43.
        const char* numbers[10] = {"1", "2", "3", "4", "5", "6", "7", "9", "11", "13"};
        for (const char* number : numbers)
            for (const QString& acc : sAccArray())
                out.push_back(acc + QString::fromLatin1(number));
        return out;
    }();
    return v;
}

const QHash<QString, int>& KStoredMaster::degreesIndexDict()
{
    static const QHash<QString, int> h = [] {
        QHash<QString, int> out;
        const auto& degrees = degreesArray();
        // Degree strings are all distinct, so the reverse map holds all 50.
        for (int i = 0; i < int(degrees.size()); ++i)
            out.insert(degrees[i], i);
        return out;
    }();
    return h;
}

const QHash<QString, int>& KStoredMaster::degreesToNode()
{
    static const QHash<QString, int> h = [] {
        QHash<QString, int> out;
        const auto& degrees = degreesArray();
        for (int i = 0; i < int(degrees.size()); ++i) {
            // The semitone shift is first brought into 0-11 (bb1 is -2 and becomes 10).
            // Multiplying by 7 modulo 12 then gives the place on the circle of fifths, since 7 is
            // its own inverse modulo 12 (7 × 7 = 49). For example, "5" (shift 7) maps to 49 % 12 =
            // 1, and "2" (shift 2) maps to 2.
            const int semitones = midiPitchClass(degreesIndexToRootShift[i]);
            out.insert(degrees[i], 7 * semitones % 12);
        }
        return out;
    }();
    return h;
}

const std::vector<QString>& KStoredMaster::noteLettersArray()
{
    static const std::vector<QString> v{"C", "D", "E", "F", "G", "A", "B"};
    return v;
}

const QHash<QString, int>& KStoredMaster::noteLetterToIndex()
{
    static const QHash<QString, int> h = [] {
        QHash<QString, int> out;
        const auto& letters = noteLettersArray();
        for (int i = 0; i < int(letters.size()); ++i)
            out.insert(letters[i], i);
        return out;
    }();
    return h;
}

// Each of the 35 accessors looks its string up in the hash on every call and returns a reference
// into the static vector, valid until the program ends.
const QRVStoredNoteName& KStoredMaster::dbbNote()
{
    return spelling("Dbb");
}
const QRVStoredNoteName& KStoredMaster::cNote()
{
    return spelling("C");
}
const QRVStoredNoteName& KStoredMaster::bsNote()
{
    return spelling("B#");
}
const QRVStoredNoteName& KStoredMaster::dbNote()
{
    return spelling("Db");
}
const QRVStoredNoteName& KStoredMaster::csNote()
{
    return spelling("C#");
}
const QRVStoredNoteName& KStoredMaster::bdsNote()
{
    return spelling("Bx");
}
const QRVStoredNoteName& KStoredMaster::ebbNote()
{
    return spelling("Ebb");
}
const QRVStoredNoteName& KStoredMaster::dNote()
{
    return spelling("D");
}
const QRVStoredNoteName& KStoredMaster::cdsNote()
{
    return spelling("Cx");
}
const QRVStoredNoteName& KStoredMaster::fbbNote()
{
    return spelling("Fbb");
}
const QRVStoredNoteName& KStoredMaster::ebNote()
{
    return spelling("Eb");
}
const QRVStoredNoteName& KStoredMaster::dsNote()
{
    return spelling("D#");
}
const QRVStoredNoteName& KStoredMaster::fbNote()
{
    return spelling("Fb");
}
const QRVStoredNoteName& KStoredMaster::eNote()
{
    return spelling("E");
}
const QRVStoredNoteName& KStoredMaster::ddsNote()
{
    return spelling("Dx");
}
const QRVStoredNoteName& KStoredMaster::gbbNote()
{
    return spelling("Gbb");
}
const QRVStoredNoteName& KStoredMaster::fNote()
{
    return spelling("F");
}
const QRVStoredNoteName& KStoredMaster::esNote()
{
    return spelling("E#");
}
const QRVStoredNoteName& KStoredMaster::gbNote()
{
    return spelling("Gb");
}
const QRVStoredNoteName& KStoredMaster::fsNote()
{
    return spelling("F#");
}
const QRVStoredNoteName& KStoredMaster::edsNote()
{
    return spelling("Ex");
}
const QRVStoredNoteName& KStoredMaster::abbNote()
{
    return spelling("Abb");
}
const QRVStoredNoteName& KStoredMaster::gNote()
{
    return spelling("G");
}
const QRVStoredNoteName& KStoredMaster::fdsNote()
{
    return spelling("Fx");
}
const QRVStoredNoteName& KStoredMaster::abNote()
{
    return spelling("Ab");
}
const QRVStoredNoteName& KStoredMaster::gsNote()
{
    return spelling("G#");
}
const QRVStoredNoteName& KStoredMaster::bbbNote()
{
    return spelling("Bbb");
}
const QRVStoredNoteName& KStoredMaster::aNote()
{
    return spelling("A");
}
const QRVStoredNoteName& KStoredMaster::gdsNote()
{
    return spelling("Gx");
}
const QRVStoredNoteName& KStoredMaster::cbbNote()
{
    return spelling("Cbb");
}
const QRVStoredNoteName& KStoredMaster::bbNote()
{
    return spelling("Bb");
}
const QRVStoredNoteName& KStoredMaster::asNote()
{
    return spelling("A#");
}
const QRVStoredNoteName& KStoredMaster::cbNote()
{
    return spelling("Cb");
}
const QRVStoredNoteName& KStoredMaster::bNote()
{
    return spelling("B");
}
const QRVStoredNoteName& KStoredMaster::adsNote()
{
    return spelling("Ax");
}

const enharmonics& KStoredMaster::eh0()
{
    return enharmonicsArray()[0];
}
const enharmonics& KStoredMaster::eh1()
{
    return enharmonicsArray()[1];
}
const enharmonics& KStoredMaster::eh2()
{
    return enharmonicsArray()[2];
}
const enharmonics& KStoredMaster::eh3()
{
    return enharmonicsArray()[3];
}
const enharmonics& KStoredMaster::eh4()
{
    return enharmonicsArray()[4];
}
const enharmonics& KStoredMaster::eh5()
{
    return enharmonicsArray()[5];
}
const enharmonics& KStoredMaster::eh6()
{
    return enharmonicsArray()[6];
}
const enharmonics& KStoredMaster::eh7()
{
    return enharmonicsArray()[7];
}
const enharmonics& KStoredMaster::eh8()
{
    return enharmonicsArray()[8];
}
const enharmonics& KStoredMaster::eh9()
{
    return enharmonicsArray()[9];
}
const enharmonics& KStoredMaster::eh10()
{
    return enharmonicsArray()[10];
}
const enharmonics& KStoredMaster::eh11()
{
    return enharmonicsArray()[11];
}

// Rows run by pitch class 0-11, and each calls spelling(), so building this table also builds the
// spelling index on first use. Looking up pitch class 3 with accID 2 reads column 4, D#, since no
// double-sharp spelling of that class is among the 35.
const std::vector<enharmonics>& KStoredMaster::enharmonicsArray()
{
    // A column without a spelling of its own repeats the nearest one in the
    // same direction; a pitch class without a natural holds its flat there.
    static const std::vector<enharmonics> v{
        makeEnharmonics("Dbb", "C", "C", "B#", "B#"),   makeEnharmonics("Db", "Db", "Db", "C#", "Bx"),
        makeEnharmonics("Ebb", "D", "D", "D", "Cx"),    makeEnharmonics("Fbb", "Eb", "Eb", "D#", "D#"),
        makeEnharmonics("Fb", "Fb", "E", "E", "Dx"),    makeEnharmonics("Gbb", "F", "F", "E#", "E#"),
        makeEnharmonics("Gb", "Gb", "Gb", "F#", "Ex"),  makeEnharmonics("Abb", "G", "G", "G", "Fx"),
        makeEnharmonics("Ab", "Ab", "Ab", "G#", "G#"),  makeEnharmonics("Bbb", "A", "A", "A", "Gx"),
        makeEnharmonics("Cbb", "Bb", "Bb", "A#", "A#"), makeEnharmonics("Cb", "Cb", "B", "B", "Ax"),
    };
    return v;
}

const QRVStoredNoteName& KStoredMaster::invalidStoredNoteName()
{
    static const QRVStoredNoteName invalid;
    return invalid;
}

const QRVStoredExactNote& KStoredMaster::invalidExactNote()
{
    // Built from the invalid name with 0; calling invalidStoredNoteName() here makes sure that
    // static exists first.
    static const QRVStoredExactNote invalid(invalidStoredNoteName(), 0);
    return invalid;
}

const QRVStoredDegreeNote& KStoredMaster::invalidDegreeNote()
{
    static const QRVStoredDegreeNote invalid(-1, false, 0, 0, QString(), false, false, false, true);
    return invalid;
}

int KStoredMaster::validMidiMod12(qint64 midiMod12)
{
    // midiPitchClass wraps rather than clamps: 14 gives 2, and -1 gives 11.
    return midiPitchClass(midiMod12);
}

int KStoredMaster::validAccID(qint64 accID)
{
    // Clamps instead of wrapping: 5 becomes 2 (doblesostenidoID), and -7 becomes -2.
    return int(qBound(qint64(doblebemolID), accID, qint64(doblesostenidoID)));
}

int KStoredMaster::validDegreeIndex(qint64 degreeIndex, int fallback)
{
    // Both 50 and -100 fail the range check and return fallback, which is the root index 2 by
    // default.
    return isValidDegreeIndex(degreeIndex) ? int(degreeIndex) : fallback;
}

int KStoredMaster::validDegreeIndexOrNone(qint64 degreeIndex)
{
    // -100 fails the range check too, so it comes back unchanged through the no-degree path.
    return isValidDegreeIndex(degreeIndex) ? int(degreeIndex) : noDegreeIndex;
}
