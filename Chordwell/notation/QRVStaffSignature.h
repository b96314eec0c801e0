#pragma once
#include "Chordwell/pitch/QRVKeySignature.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

class QRVAppColors;
class QRVColor;
class QRVMusicMaster;
struct QRVStoredExactNote;

namespace plat {
class Layer;
class TextLayer;
} // namespace plat

// The key signature of a staff view: its glyph layers (one per accidental of
// the key, in the traditional order, doubled on a grand staff) and the table
// of accidentals in force at every note column, so that a note shows an
// accidental only when it differs from the one already in force for its
// letter and octave in the bar.
class QRVStaffSignature {
public:
    // The accidentals in force in one octave, by letter (0 = C ... 6 = B),
    // as accidental ids -2 (double flat) to 2 (double sharp).
    struct QRVCircleAccumArray {
        std::array<int, 7> accCircleArray{0, 0, 0, 0, 0, 0, 0};
    };

    // The accidentals in force at one note column: one entry per octave
    // (MIDI number / 12), and whether the column starts a bar.
    struct QRVAccumAccArray {
        std::array<QRVCircleAccumArray, 12> accCirclesArray{};
        bool resetsToKeySignature = false;

        // Sets one letter in all twelve octaves.
        void setAllCirclesAccumAcc(int noteIndex, int to);
    };

    explicit QRVStaffSignature(bool asGrand);

    QRVColor* mColor;
    QRVAppColors* appColors;
    std::shared_ptr<QRVMusicMaster> mm;
    std::shared_ptr<QRVKeySignature> keySignature;
    std::vector<QRVAccumAccArray> accumAccArray;
    std::shared_ptr<plat::Layer> accsLayer;
    std::vector<std::shared_ptr<plat::TextLayer>> accLayersArray;
    std::vector<std::shared_ptr<plat::TextLayer>> accLayersGrandLowArray;
    std::vector<int> accLetterIndexesArray;
    bool isGrand = false;

    // Restarts the table from the key signature (one column).
    void removeAllAndBackToKeySignature();
    // Marks column c as a bar start and fills it from the key signature;
    // columns up to c are created as copies of the last one.
    void resetBackToKeySignatureAccidentals(int at);
    // The accidental text to draw for the note at column xIndex (empty when
    // the accidental is already in force), recording it in the table.
    // lastInMeasure: the note closes its bar. isOpus has no effect.
    QString accumSAcc(int xIndex, const QRVStoredExactNote& eNote, bool lastInMeasure, bool isOpus);
    // Changes the key and restarts the table.
    void loadKeySignature(const std::shared_ptr<QRVKeySignature>& newKeySignature, int at);
    // Adds one key-signature glyph layer for an accidental id.
    void addAccLayer(int accIndex, double lineSpacing, bool isLowGrand);
    // Rebuilds the key-signature glyph layers.
    void refreshAccLayers(double lineSpacing);

    // The key-signature glyph of an accidental id in the notation font
    // (empty for the natural).
    static QString keySignatureGlyph(int accIndex);

private:
    // Column c takes every letter's key-signature accidental in all octaves.
    void fillFromKeySignature(int column);
    // Appends copies of the last column (not marked as bar starts) until the
    // table has `count` columns.
    void extendTo(int count);
};
