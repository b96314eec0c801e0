#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <tuple>

class QRVData;

// The marks of one written bar: segno, coda sign, repeats with their count,
// first ending, D.S. al Coda / al Fine, To Coda, Fine, double and final
// barlines, the section letter and the line break after the bar. Besides the
// marks it carries the counters the form uses while it unrolls the bars into
// the played order; those are neither stored nor copied.
class QRVFormElement {
public:
    QRVFormElement();
    QRVFormElement(bool hasSegnoLeft, bool hasStartRepeatLeft, qint64 endRepeatCount, bool hasFirstEndingLeft,
                   bool hasDSalCodaRight, bool hasToCodaRight, bool hasCodaLeft, bool endSectionRight,
                   bool rightBreaksSystem);
    virtual ~QRVFormElement() = default;

    bool hasSegnoLeft = false;
    bool hasStartRepeatLeft = false;
    qint64 endRepeatCount = 0;
    bool hasFirstEndingLeft = false;
    bool hasDSalCodaRight = false;
    bool hasDSalFineRight = false;
    bool hasToCodaRight = false;
    bool hasCodaLeft = false;
    bool hasFineRight = false;
    bool hasFinalBarlineRight = false;
    bool rightBreaksSystem = false;
    bool doubleBreakSystem = false;
    // -1 none, 0 to 6 for the letters "A" to "G"
    // (QRVStoredFunctionSaver::sectionLetters()).
    qint64 sectionLetterID = -1;
    bool needsSecondEndingLeft = false;
    qint64 secondEndingNumber = 2;
    // On a first-ending bar that does not close the repeat itself: the
    // end-repeat count of the bar that does, which numbers the passes the
    // first ending is played ("1.-2." when the passage is played three
    // times). Set by the lead sheet when it marks the endings, neither
    // stored nor copied; -1 when not marked.
    qint64 firstEndingRepeatCount = -1;
    QRVData* datix;
    qint64 curRepeatLeft = 0;
    qint64 endingCountRight = 0;
    qint64 landingIndex = 0;
    bool hasFirstEndingRight = false;
    // On the bar before a first ending: the ending holds a Fine (the jump
    // al Fine then plays into it). Set while the form unrolls.
    bool fineInFirstEnding = false;
    // The bar lies in a first ending: a Fine there ends the music after the
    // jump before its end repeat is taken. Set while the form unrolls.
    bool inFirstEnding = false;
    qint64 indexInForm = 0;
    bool endSectionRight = false;

    // The bar record: 13 comma-separated fields.
    virtual QString encodedString() const;
    // Sets the stored marks from a bar record; a record of other than 13
    // fields clears them.
    virtual void read(const QString& fromEncodedString);
    // Notation-font texts drawn at the start and at the end of the bar.
    virtual QString leftMarksGlyphs() const;
    virtual QString rightMarksGlyphs() const;
    // Changes the marks as the editor tool of that id prescribes.
    virtual void applyTool(qint64 toolID);
    // The jump rule of this bar while the form unrolls: the next bar index
    // and the coda-active and final-stop flags. Consumes this bar's counters.
    virtual std::tuple<qint64, bool, bool> nextBarIndex(qint64 current, qint64 segnoLanding, qint64 codaLanding,
                                                        bool isCodaActive, bool isFinalStop);

    // A new bar with the stored marks of this one and the line break; the
    // copied bar is left as it is.
    std::shared_ptr<QRVFormElement> copy() const;
};
