#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QRVGlobalRhythmSettings;
class QRVMidiClockMaster;
class QRVNotaFigureWithStartAndLength;
class QRVPureNotesList;
class QRVRhythmElement;

// The framework's rhythm vocabulary: the 32 rhythm figures (notes and rests),
// the codes of rhythm strings, and the operations that turn rhythm strings
// and note time lines into durations, swung durations, glyph strings and
// notated, beamed figures. Meter, tempo, swing and rhythm shift are read from
// the rhythm settings at each call.
//
// A rhythm string is a sequence of figure codes separated by single blanks
// ("q e e dq e"): upper case is a rest, a leading "d" a dotted figure, "dd"
// double-dotted, a trailing "t" a triplet. A "-" anywhere marks an earlier
// shift for the readers that support it. A token that is not a code counts
// as the quarter note.
//
// Ticks: 960 to the quarter. The beat is 1440 ticks in compound meters
// (a nominator that is a multiple of 3 over 8), else 3840 / denominator.
//
// Operations that return a vocabulary element return the shared table object
// unless they say "copy"; copies are what callers may change.
class QRVRhythmMaster {
public:
    using Element = std::shared_ptr<QRVRhythmElement>;
    using Elements = std::vector<Element>;
    using Figure = std::shared_ptr<QRVNotaFigureWithStartAndLength>;
    using Figures = std::vector<Figure>;

    // The shared instance, created on first use; it lives for the process.
    static QRVRhythmMaster& sharedRhythmMaster();

    // Builds the figure table, the code dictionary and the length tables.
    QRVRhythmMaster();
    QRVRhythmMaster(const QRVRhythmMaster&) = delete;
    QRVRhythmMaster& operator=(const QRVRhythmMaster&) = delete;

    QRVGlobalRhythmSettings& grms() const { return *grms_; }
    QRVMidiClockMaster& mClock() const { return *mClock_; }

    // The figure table, in its order: sixteen notes, then sixteen rests.
    const Element quarter;
    const Element quarterTriplet;
    const Element half;
    const Element halfTriplet;
    const Element whole;
    const Element eighth;
    const Element eighthTriplet;
    const Element sixteenth;
    const Element dquarter;
    // Lasts 2450 ticks (not 1680), as stored rhythms expect.
    const Element ddquarter;
    // A sixteenth tied to a quarter; lasts 1800 ticks.
    const Element sixteenthQuarter;
    const Element dhalf;
    const Element dwhole;
    const Element deighth;
    const Element dsixteenth;
    const Element dddhalf;
    const Element rquarter;
    const Element rquarterTriplet;
    const Element rhalf;
    const Element rhalfTriplet;
    const Element rwhole;
    const Element reighth;
    const Element reighthTriplet;
    const Element rsixteenth;
    const Element rdquarter;
    const Element rdhalf;
    const Element rdwhole;
    const Element rdeighth;
    const Element rdsixteenth;
    const Element rsixteenthQuarter;
    const Element rddquarter;
    const Element rdddhalf;

    // The 32 table elements in table order.
    Elements allElements() const;

    // Figures by length, in sixteenths and in ticks (notes and rests).
    std::map<qint64, Element> sixteenthsLengthNotesRhythmElementDict;
    std::map<qint64, Element> rSixteenthsLengthNotesRhythmElementDict;
    std::map<qint64, Element> ticksLengthNotesRhythmElementDict;
    std::map<qint64, Element> rTicksLengthNotesRhythmElementDict;
    // The codes of rhythm strings.
    std::map<QString, Element> elementsDict;
    // Copies made by the last crearRhythmElementArrayWithRhythmString().
    Elements curRhythmElementsArray;
    // One-beat rhythm strings for random figures.
    QStringList beatFiguresArray;

    // The element of a code; the quarter for a token that is not a code.
    Element elementForCode(const QString& code) const;
    // The element of a code; `fallback` for a token that is not a code.
    Element elementForCode(const QString& code, const Element& fallback) const;

    // Rhythm strings (vocabulary).
    // A copy of the rest nearest in length to the element.
    Element getEquivalentRest(const QRVRhythmElement& re) const;
    qint64 totalDurationInTicksForRhythmsString(const QString& rString) const;
    // Nearest figure to a length in seconds, among the plain and dotted
    // whole to sixteenth (notes or rests); the first of equal distances wins.
    Element getClosestRhythmicElement(float to, bool isRest) const;
    // Nearest figure to a length in ticks (triplets included for notes);
    // with lessThan no longer than the length. Null when no figure is short
    // enough (a length under a sixteenth with lessThan).
    Element getClosestRhythmicElement(qint64 to, bool isRest, bool lessThan) const;
    // "960 480 480": one tick count per token.
    QString getDurationStringInTicks(const QString& rString) const;
    // As above; a string with "-" gives negative counts ("-e" gives "-480").
    QString getDurationStringInTicksWithShift(const QString& rString) const;
    // Beats (metronome clicks) per token, "1.0 0.5 1.5".
    QString getDurationStringInBeats(const QString& rString) const;
    // The table elements of a list of codes (not copies).
    Elements rhythmStringArrayAsRhythmElementArray(const QStringList& rStringArray) const;
    // The solo glyphs of the tokens, joined by blanks.
    QString getSoloFigureStringForRhythmString(const QString& rString) const;
    // Fills curRhythmElementsArray with copies of the tokens' elements; an
    // empty string leaves it empty.
    void crearRhythmElementArrayWithRhythmString(const QString& rString);

    // Meter.
    qint64 findNextTickOnBeat(qint64 from, bool includeSent) const;
    qint64 findNextTickOnBeat8(qint64 from, bool includeSent) const;
    // Next multiple of the imaginary barline (whole bars in odd meters, half
    // bars in even ones).
    qint64 findNextTickOnImaginaryBarline(qint64 ticksCount, bool includeSent) const;
    qint64 findNextTickOnBarline(qint64 tickCount, bool includeSent) const;
    bool crossesImaginaryBarline(qint64 startInTicks, qint64 lengthInTicks) const;
    bool crossesNextBeat(qint64 startInTicks, qint64 lengthInTicks) const;
    bool endsInMultiple(qint64 of, qint64 startInTicks, qint64 lengthInTicks) const;

    // Beaming.
    // The rhythm string as one glyph string of the rhythm font, beamed by beat.
    QString getFigureStringForRhythmString(const QString& rString);
    // Writes the beat and neighbour flags of every figure's elements.
    void loadBeaming(const Figures& curFWSLArray) const;

    // Durations to figures.
    // A copy of the one figure that writes the span, or null.
    Element iCanBeOneFigure(qint64 startInTicks, qint64 lengthInTicks, bool isRest, qint64 nextDurInTicks) const;
    // The notated figures of a time line, one per note, beamed, followed by
    // the rest that completes the last bar when one is needed. A note without
    // exact notes is written as a rest.
    Figures getFiguraWSLArray(const QRVPureNotesList& from) const;
    // A rest figure from the end of the last figure to the next barline.
    Figure getRestThatCompletesLastMeasure(const Figures& fwslArray) const;
    // The figure of note `atRhythmNoteIndex` of the repeated pattern.
    Figure getNotaStaffFigureAndStartAndLength(const QString& forRString, qint64 atRhythmNoteIndex,
                                               qint64 staffStyleID) const;
    // A rest figure at tick 0 of one code (the eighth rest by default).
    Figure getRestNotaStaffFigureAndStartAndLength(const QString& forCode, qint64 staffStyleID) const;

    // Swing, shift and variation.
    struct SwungDuration {
        qint64 newSwungDurationInTicks;
        bool wasSwung;
    };
    SwungDuration durationInTicksWithSwing(const QRVRhythmElement& re, bool isDownBeat, bool isFourthSixteenth,
                                           bool previousWasSwung) const;
    // Copies of the string until it fills whole beats; empty without swing.
    QString multiplyRhythmStringUntilEndsOnDownBeat(const QString& rString) const;
    qint64 getRhythmShiftInTicks() const;
    QString getSwungShiftDurationInTicks(const QString& rString) const;
    QString getSwungDurationStringInTicks(const QString& rString) const;
    struct NoteLists {
        std::vector<qint64> midis;
        std::vector<qint64> startInTicks;
        std::vector<qint64> durationInTicks;
    };
    // The gaps between notes made explicit as rests (MIDI 0).
    NoteLists fillGapsWithRests(const std::vector<qint64>& midis, const std::vector<qint64>& startInTicks,
                                const std::vector<qint64>& durationInTicks) const;
    // A one-beat rhythm string of beatFiguresArray (never the last one).
    QString randomRhythmFigure() const;
    // Exchanges halves and quarters with pairs of the next shorter figure.
    std::pair<QString, std::vector<qint64>> durationStringVariation(const QString& durationString, qint64 howMany,
                                                                    bool isRhythms,
                                                                    const std::vector<qint64>& originalMidis) const;

private:
    // The figures the closest-figure searches choose from, in their order.
    Elements closestCandidates(bool isRest, bool withTriplets) const;
    // Span splitting of the durations-to-figures writing.
    void appendSpan(Elements& into, qint64 from, qint64 to, bool isRest, qint64 nextDurInTicks) const;
    // The next tick after `from` (on a beat) that is a multiple of `unit`,
    // stepping by the metronome click (or the beat when the click is longer).
    qint64 stepToMultiple(qint64 from, bool includeSent, qint64 unit) const;
    bool swingIsInForce() const;

    QRVGlobalRhythmSettings* grms_;
    QRVMidiClockMaster* mClock_;
};
