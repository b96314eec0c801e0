#pragma once
#include "Chordwell/core/QRVUpwardLink.h"

#include <QtGlobal>
#include <memory>
#include <vector>

class QRVGlobalMMSettings;
class QRVNodeNoteAcc;
struct QRVStoredNoteName;
struct QRVStoredDegreeNote;

// The key signature of one staff. It records which accidental each of the
// seven letters carries, either from a key or from the notes of a passage
// added one by one (the first accidental recorded for a letter wins); derives
// the nearest standard signature (the shortest run of the usual order of
// sharps or flats covering every recorded accidental, with double sharps or
// double flats in front); and gives the line of each letter's accidental in
// the treble, bass, alto and tenor clefs.
//
// Letters are indexed 0-6 for C D E F G A B; accidentals are accidental ids
// -2 (double flat) to 2 (double sharp); lines are diatonic steps from middle C.
// A letter index outside 0-6 is refused by addAccidental and reads as no
// accidental (and line 0) everywhere else.
class QRVKeySignature {
public:
    struct IndexAndAccNum {
        qint64 index = 0;  // letter index 0-6
        qint64 AccNum = 0; // accidental id
    };

    QRVKeySignature();

    // The degree notes of the catalogue's major-scale pair (absent until the
    // pairs are loaded). The pairs live above pitch (in structures); their
    // source installs this link.
    static QRVUpwardLink<const std::vector<QRVStoredDegreeNote>*>& majorScaleNotesLink();

    // The shared spelling settings: whether key signatures are used and
    // whether only standard ones are.
    const std::shared_ptr<QRVGlobalMMSettings>& gMMs() const { return gMMs_; }

    std::vector<qint64> accArray{0, 0, 0, 0, 0, 0, 0};
    std::vector<qint64> standardAccArray{0, 0, 0, 0, 0, 0, 0};
    std::vector<bool> belongArray{false, false, false, false, false, false, false};
    // Position of each letter in the order of flats (B E A D G C F) and of
    // sharps (F C G D A E B), and the letter at each position.
    std::vector<qint64> flatShowIndex{5, 3, 1, 6, 4, 2, 0};
    std::vector<qint64> sharpShowIndex{1, 3, 5, 0, 2, 4, 6};
    std::vector<qint64> flatIndexToNote{6, 2, 5, 1, 4, 0, 3};
    std::vector<qint64> sharpIndexToNote{3, 0, 4, 1, 5, 2, 6};
    // Lines of the key-signature accidentals by letter, per clef.
    std::vector<qint64> flatLineGClefArray{7, 8, 9, 3, 4, 5, 6};
    std::vector<qint64> sharpLineGClefArray{7, 8, 9, 10, 11, 5, 6};
    std::vector<qint64> flatLineFClefArray{-7, -6, -5, -11, -10, -9, -8};
    std::vector<qint64> sharpLineFClefArray{-7, -6, -5, -4, -3, -9, -8};
    std::vector<qint64> flatLineTenorClefArray{0, 1, 2, -4, -3, -2, -1};
    std::vector<qint64> sharpLineTenorClefArray{0, 1, 2, -4, -3, -2, -1};
    std::vector<qint64> flatLineAltoClefArray{0, 1, 2, -4, -3, -2, -1};
    std::vector<qint64> sharpLineAltoClefArray{0, 1, 2, 3, 4, -2, -1};
    bool hayFlats = false;
    bool hayDoubleFlats = false;
    bool haySharps = false;
    bool hayDoubleSharps = false;
    bool hayNaturals = false;
    qint64 maxDoubleFlatIndex = -1;
    qint64 minFlatIndex = 7;
    qint64 maxDoubleSharpIndex = -1;
    qint64 minSharpIndex = 7;
    qint64 minNaturalSharpIndex = 7;
    qint64 minNaturalFlatIndex = 7;
    qint64 maxFlatIndex = -1;
    qint64 maxSharpIndex = -1;

    // The accidental the signature in use gives the letter: 0 when key
    // signatures are off, else the standard or the recorded one.
    qint64 getUsedKeySignatureAcc(qint64 atLetterIndex) const;
    // Records an accidental for a letter; false (and no change) when the
    // letter already has one or lies outside 0-6.
    bool addAccidental(qint64 atLetterIndex, qint64 accID);
    // Fills the model with the major scale of the key (of its relative major
    // for a minor key) and derives the standard signature. The pitch class is
    // taken mod 12 and the accidental id kept within -2..2. Without a
    // major-scale pair in the pair database every letter stays natural.
    void loadKeySignature(qint64 rootMod12, qint64 rootAccID, bool major);
    IndexAndAccNum noteToIndexAndAccNum(const QRVNodeNoteAcc& nota) const;
    bool addNote(const QRVNodeNoteAcc& nota);
    IndexAndAccNum storedNoteToIndexAndAccNum(const QRVStoredNoteName& nota) const;
    bool addStoredNote(const QRVStoredNoteName& nota);
    // Back to the state of a new model.
    void resetAccArray();
    bool isStandardKeySignatureAvailable() const;
    void createStandardSignature();
    // The line of the letter's key-signature accidental in the clef (KStaff
    // clef ids; any unknown id is the treble clef); 0 when no accidental is
    // drawn for the letter.
    qint64 accLine(qint64 atLetterIndex, qint64 clefInt) const;

private:
    std::shared_ptr<QRVGlobalMMSettings> gMMs_;
};
