/*
 * Builds each of the four twelve-entry name tables in a function-local static on its first call
 * and returns a reference to that one copy, indexed by pitch class from 0 (C) to 11 (B).
 */
#include "Chordwell/core/KNoteNames.h"

const std::array<QString, 12>& KNoteNames::simpleNotesLSACCInSharps()
{
    static const std::array<QString, 12> names{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    return names;
}

const std::array<QString, 12>& KNoteNames::simpleNotesLSACCInFlats()
{
    static const std::array<QString, 12> names{"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    return names;
}

const std::array<QString, 12>& KNoteNames::simpleMinorNotesLSACCInSharps()
{
    // The last entry is U+00FE, not "b", because in the chord font a plain "b" draws the flat
    // sign.
    static const std::array<QString, 12> names{"c",  "c#", "d",  "d#", "e",  "f",
                                               "f#", "g",  "g#", "a",  "a#", QString(QChar(0x00FE))};
    return names;
}

const std::array<QString, 12>& KNoteNames::simpleMinorNotesLSACCInFlats()
{
    // The flat of B is U+00FE followed by a plain "b": the letter, then the flat sign.
    static const std::array<QString, 12> names{
        "c", "db", "d", "eb", "e", "f", "gb", "g", "ab", "a", QString(QChar(0x00FE)) + "b", QString(QChar(0x00FE))};
    return names;
}
