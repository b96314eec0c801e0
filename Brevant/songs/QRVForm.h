#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <vector>

class QRVData;
class QRVFormElement;
class QRVFunctionsList;
class XMLString;

// One entry of the groove plan: that many bars of one part of a groove.
struct QRVGroovePart {
    qint64 barCount = 0;
    qint64 partID = 0;
    bool operator==(const QRVGroovePart& other) const = default;
};

// Declared for the form's owner; nothing adopts or calls it.
class QRVFormDelegate {
public:
    virtual ~QRVFormDelegate() = default;
};

// The form of one song: its written bars with their marks, unrolled into the
// played bar order (repeats with counts, first endings, D.S. al Coda / al Fine,
// To Coda, coda, Fine and the repetition of the whole song), then into the
// played chord order, the length and the beat maps playback needs. The
// groove side of the tracks (the groove beat map, the bass line, the piano
// hits) is laid over this played order on the playback side.
class QRVForm {
public:
    QRVForm();
    virtual ~QRVForm();

    std::vector<std::shared_ptr<QRVFormElement>> list;
    std::weak_ptr<QRVFormDelegate> delegate;
    QRVData* datix;
    qint64 segnoLanding = 0;
    qint64 codaLanding = 0;
    bool isCodaActive = false;
    bool isFinalStop = false;
    qint64 previousEndRepeatIndex = 0;
    bool repeatAgainOnSegno = false;
    std::vector<qint64> barIndexArray;
    QStringList barNumbersStringArray;
    std::vector<qint64> noteIndexArray;
    std::vector<qint64> functionListIndexArray;
    qint64 curRepeatCount = 0;
    qint64 durInTicks = 0;
    double durInSixteenths = 0;
    bool formHasAnError = false;
    std::vector<qint64> finalFormNoteIndexes;
    std::vector<qint64> beatToFunctionIndex;
    std::vector<std::vector<qint64>> noteIndexToBeatsList;
    std::vector<qint64> functionCountPerBar;
    std::vector<QRVGroovePart> curGrooveParts;

    // The longest played order the unrolling builds; a longer one is a form
    // error (a jump loop or too many repeats).
    static constexpr qint64 maxPlayedBars = 1000;

    // Slots per written bar for a time signature code: 2 in 6/8 (code 3), 3 in
    // 3/4 (code 2), else 4.
    static qint64 slotsPerBar(qint64 timeSignatureInt);

    // "f" with one "b" per bar.
    virtual XMLString xmlString() const;
    // Replaces the bars with copies of the other form's bars.
    virtual void copyElements(const QRVForm& from);
    virtual void prepareEndings(qint64 endRepeatIndex);
    virtual void resetRepeatState(bool keepLandings);
    virtual void unroll(bool repeatAgainOnSegno, qint64 repeatCount);
    virtual void unrollLoop(qint64 startBar, qint64 endBar, qint64 repeatCount);
    virtual void buildBarNumbersStrings(qint64 firstNumber);
    // Unrolls the whole song and builds the played chord order, the length
    // and the beat maps; false when the form cannot be played.
    virtual bool computePlayedOrder(bool repeatAgainOnSegno, qint64 timeSignatureInt,
                                    const QRVFunctionsList& functionsList, qint64 repeatCount);
    // The same for a loop over bars startBar to endBar; false when the loop
    // holds no chord.
    virtual bool computeLoopPlayedOrder(qint64 startBar, qint64 endBar, const QRVFunctionsList& functionsList,
                                        qint64 repeatCount, qint64 timeSignatureInt);

    // Beat maps: which chord sounds on every beat of the sequence, two lead-in
    // bars first (-1).
    virtual void mapBeatsToFunctions(qint64 timeSignatureInt, const QRVFunctionsList& functionsList);
    // Chords sounding in every written bar (four slots a bar when true, else
    // three).
    virtual void countFunctionsPerBar(const QRVFunctionsList& functionsList, bool fourSlots);
    // The first of the closing bars (a tag, an ending bar) that follow a
    // repeat of the whole form: played once, at the end of the last chorus.
    // -1 when the form has none (jumps, endings, a repeat of one section,
    // or more bars after the repeat than in it).
    qint64 closingBarsStart() const;
    // Plans curGrooveParts from the played order: the lead-in, the running and
    // closing parts of the sections or repetitions, the ending.
    // repeatCount is the count the unrolling used.
    void planGrooveParts(bool isPractice, bool isLoop, qint64 repeatCount);
    // The beat of the sequence where every played chord starts (the beats of
    // the groove beat map): from the end of the lead-in on.
    std::vector<qint64> playedChordStartBeats(qint64 timeSignatureInt, const QRVFunctionsList& functionsList) const;
    // The played chord that takes a groove note at that position: the last
    // chord starting at or before the note's beat, counted as
    // floor(position + 0.1); a piano note (anticipation) counts 0.52 beat
    // later, so that a note up to 0.62 beat early belongs to the next chord.
    // -1 before the first chord.
    static qint64 playedChordForNote(const std::vector<qint64>& startBeats, double positionInBeats, bool anticipation);
    // The played chord order of chords at the given note indexes (a chord's
    // note index is its written bar index times the slots per bar plus its
    // slot): fills noteIndexArray and, with the lowest list position of each,
    // functionListIndexArray. Used by the played-order operations.
    void collectPlayedNotes(const std::vector<qint64>& noteIndexes, qint64 timeSignatureInt);

private:
    // The ending a pass plays when it leaves the bar before a first ending
    // for `landing`: with endings 1, 2, 3... each closed by an end repeat of
    // its own, the first one whose repeat still sends passes back, else the
    // bars after the last of them; after a jump always those.
    qint64 endingOfThisPass(qint64 landing, bool afterJump) const;
    // Ends the chorus being unrolled: one repetition less, the coda off and
    // the repeat state fresh for the next chorus from bar 0.
    void startNextChorus();
    // The note indexes of the chords, in list order.
    static std::vector<qint64> noteIndexesOf(const QRVFunctionsList& functionsList);
    void computeLength(qint64 timeSignatureInt);
};
