#pragma once
#include <QString>
#include <QtGlobal>
#include <memory>

class QRVGlobalRhythmSettings;
class QRVMidiClockMaster;

// One rhythmic figure or rest: its name, its length in ticks, the glyph
// strings that draw it alone or inside a beamed group (rhythm font), its
// glyphs in the notation font "Opus", and the beaming flags that a beaming
// pass of the rhythm master writes on it.
//
// The rhythm master keeps one constant element per figure of its table;
// whoever puts a figure somewhere works on a clone (makeByCloning), so the
// table elements themselves are only read. A rest is recognised by the
// prefix "r" of its name.
class QRVRhythmElement {
public:
    // The designated initialiser. Every beaming flag starts at its fresh
    // value: first in beat and previous beamable set, the others clear.
    QRVRhythmElement(const QString& withName, const QString& solo, const QString& left, const QString& center,
                     const QString& right, qint64 ticks, bool isBeamable, const QString& opusSolo,
                     const QString& inHarmonySolo);
    // A copy of the name, the six glyph strings, the ticks and the beamable
    // flag of another element. Its beaming flags start cleared (only first in
    // beat set), so until a beaming pass its beam position is "alone";
    // staffX and symbolInDictionary are not copied.
    static std::shared_ptr<QRVRhythmElement> makeByCloning(const QRVRhythmElement& byCloning);

    QRVRhythmElement(const QRVRhythmElement&) = delete;
    QRVRhythmElement& operator=(const QRVRhythmElement&) = delete;

    QRVGlobalRhythmSettings& grms() const { return *grms_; }
    QRVMidiClockMaster& mClock() const { return *mClock_; }

    QString name;
    // Rhythm-font glyph strings: drawn alone, first, inside and last in a
    // beamed group.
    QString soloSymbol;
    QString leftSymbol;
    QString centerSymbol;
    QString rightSymbol;
    // Notation-font glyph string of the figure drawn alone.
    QString opusSoloSymbol;
    // Notation-font glyph of the notes of a chord that do not carry the stem.
    QString inHarmonySoloSymbol;
    // Horizontal place given by whoever lays the figure out.
    double staffX = 0;
    qint64 durationInTicks = 0;
    // The figure's code in rhythm strings (written by the rhythm master on
    // its table elements); empty otherwise.
    QString symbolInDictionary;
    bool isBeamable = false;
    bool isFirstInBeat = true;
    bool isLastInBeat = false;
    bool isPreviousBeamable = true;
    bool isNextBeamable = false;
    bool isPreviousSixteenth = false;
    bool isNextSixteenth = false;
    // The name is exactly "sixteenth".
    bool isSixteenth = false;

    double durationInSixteenths() const;
    // In the rhythm settings' current meter and tempo.
    double durationInSeconds() const;
    bool isRest() const;

    // Beam positions reported by symbolBeam().
    static constexpr int beamAlone = -99;
    static constexpr int beamStart = -1;
    static constexpr int beamMiddle = 0;
    static constexpr int beamEnd = 1;
    // The element's place in a beam, from its flags.
    int symbolBeam() const;
    // The rhythm-font glyph string of that place (solo when not beamable).
    QString symbol() const;
    // The notation-font glyph: a beamed note is the black notehead "y" (with
    // one dot when the figure is dotted, whatever the number of dots), stems
    // and beams being drawn apart; otherwise the opus solo glyph.
    QString notationSymbol() const;

private:
    QRVGlobalRhythmSettings* grms_;
    QRVMidiClockMaster* mClock_;
};
