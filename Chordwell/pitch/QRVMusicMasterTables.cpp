// The spelling service's fixed tables and its construction.
#include "Chordwell/pitch/QRVMusicMaster.h"

#include "Chordwell/core/KNoteNames.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"

#include <QCoreApplication>

// Members are initialised in the order the class declares them, not the order listed here.
// nodesInSemitoneOrder is indexed by node and gives its semitone, node 1 giving 7;
// functionalCircleNodes labels the same node indices, and the two tension tables feed
// structureToIntervalsArray. The by-root tables each hold twelve entries, one per root 0..11, and
// guitarOpenStringsMidiNotes is read from string 1 (76) down to string 6 (52).
QRVMusicMaster::QRVMusicMaster()
    : gMMs(QRVGlobalMMSettings::sharedGlobalMMSettings())
    , intervalNamesForWeightsArray{"", "5 - 4", "2 - b7", "6 - b3", "3 - b6", "7 - b2", "b5 - #4", "", "", "", "", ""}
    , sharpLineByRoot{0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6}
    , forceSharpLineByRoot{6, 0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6}
    , flatLineByRoot{0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6}
    , forceFlatLineByRoot{0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6, 0}
    , sharpLongAcclByRoot{"natural",   "sostenido", "natural",   "sostenido", "natural",   "natural",
                          "sostenido", "natural",   "sostenido", "natural",   "sostenido", "natural"}
    , flatLongAcclByRoot{"natural", "bemol",   "natural", "bemol",   "natural", "natural",
                         "bemol",   "natural", "bemol",   "natural", "bemol",   "natural"}
    , simpleNotesLSACCInSharps(KNoteNames::simpleNotesLSACCInSharps())
    , simpleNotesLSACCInFlats(KNoteNames::simpleNotesLSACCInFlats())
    , notesLSACCInDoubleFlats{"Dbb", "Db", "Ebb", "Fbb", "Fb", "Gbb", "Gb", "Abb", "Ab", "Bbb", "Cbb", "Cb"}
    , notesLSACCInDoubleSharps{"B#", "Bx", "Cx", "D#", "Dx", "E#", "Ex", "Fx", "G#", "Gx", "A#", "Ax"}
    , simpleMinorNotesLSACCInSharps(KNoteNames::simpleMinorNotesLSACCInSharps())
    , simpleMinorNotesLSACCInFlats(KNoteNames::simpleMinorNotesLSACCInFlats())
    , majorKeysBestEnharmonicIsSharp{false, false, false, false, true, false, false, false, false, false, false, true}
    , minorKeysBestEnharmonicIsSharp{false, true, false, true, true, false, true, false, true, false, false, true}
    , guitarOpenStringsMidiNotes{76, 71, 67, 62, 57, 52}
    , notasLetrasArray{"C", "D", "E", "F", "G", "A", "B"}
    , intervalsNodesLowerArray{1, 5, 2, 6, 3, 7, 4, 2, 5, 2, 7, 4}
    , intervalLAccNodesLowerArray{"natural",   "natural", "natural",   "natural",   "natural", "natural",
                                  "sostenido", "bemol",   "sostenido", "sostenido", "bemol",   "natural"}
    , intervalsNodesUpperArray{1, 5, 2, 7, 3, 7, 5, 2, 6, 3, 7, 4}
    , intervalLAccNodesUpperArray{"natural", "natural", "natural", "doblebemol", "natural", "natural",
                                  "bemol",   "bemol",   "bemol",   "bemol",      "bemol",   "natural"}
    , tensionNodesArray{1, 5, 9, 13, 3, 7, 11, 9, 13, 9, 7, 11}
    , tensionLAccNodesArray{"natural",   "natural", "natural", "natural",   "natural", "natural",
                            "sostenido", "bemol",   "bemol",   "sostenido", "bemol",   "natural"}
    , nodesInSemitoneOrder{0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5}
    , functionalCircleNodes{"I", "V", "II", "VI", "III", "VII", "#IV", "bII", "bVI", "bIII", "bVII", "IV"}
    , intervalNameToNodeDifDict{{"P5", 1}, {"M2", 2}, {"M6", 3}, {"M3", 4}, {"M7", 5}, {"A4", 6}}
    , intervalNamesArray{"P5", "M2", "M6", "M3", "M7", "A4"}
{
    // Set in the body rather than the initialiser list; only "H" and "W" go through
    // QCoreApplication::translate, so they take the translators installed when the service is
    // constructed and are stored as plain strings afterwards.
    halfWholeArray = {"U",
                      QCoreApplication::translate("QRVMusicMaster", "H"),
                      QCoreApplication::translate("QRVMusicMaster", "W"),
                      "m3",
                      "M3",
                      "P4",
                      "TT",
                      "P5",
                      "m6",
                      "M6",
                      "m7",
                      "M7"};
    // Called last, after every table above and halfWholeArray are set, so it can read any of them;
    // guitarMidiNotesArrayForMidi later reads midiNotesGuitarArray and returns no positions for an
    // entry that is missing or null.
    crearMidiNotesGuitarArray();
}
