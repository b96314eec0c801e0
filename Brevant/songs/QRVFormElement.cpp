/*
 * Holds one written bar's marks and moves them between three forms: a 13-field record written and
 * read through the shared QRVData in one fixed field order, the notation-font texts drawn at the
 * bar's edges, and the changes editor tools make. While a form unrolls, nextBarIndex reads the
 * marks together with the per-bar counters and landings to choose the next bar, spending those
 * counters as repeats and endings are taken. copy and the record carry marks only, never the
 * counters.
 */
#include "Brevant/songs/QRVFormElement.h"

#include "Brevant/songs/QRVRecordFields.h"
#include "Chordwell/core/KStaff.h"
#include "Chordwell/core/QRVData.h"

QRVFormElement::QRVFormElement()
    : datix(&QRVData::sharedQRVData())
{
}

// Marks not among the parameters (D.S. al Fine, Fine, final barline, section letter) keep their
// defaults; copy sets them afterwards.
QRVFormElement::QRVFormElement(bool hasSegnoLeft, bool hasStartRepeatLeft, qint64 endRepeatCount,
                               bool hasFirstEndingLeft, bool hasDSalCodaRight, bool hasToCodaRight, bool hasCodaLeft,
                               bool endSectionRight, bool rightBreaksSystem)
    : hasSegnoLeft(hasSegnoLeft)
    , hasStartRepeatLeft(hasStartRepeatLeft)
    , endRepeatCount(endRepeatCount)
    , hasFirstEndingLeft(hasFirstEndingLeft)
    , hasDSalCodaRight(hasDSalCodaRight)
    , hasToCodaRight(hasToCodaRight)
    , hasCodaLeft(hasCodaLeft)
    , rightBreaksSystem(rightBreaksSystem)
    , datix(&QRVData::sharedQRVData())
    , endSectionRight(endSectionRight)
{
}

QString QRVFormElement::encodedString() const
{
    // read takes the fields by position, so this order and read's indexes must change together.
    QString record;
    record = datix->addEncodedBool(hasSegnoLeft, record);
    record = datix->addEncodedBool(hasStartRepeatLeft, record);
    record = datix->addEncodedInt(endRepeatCount, record);
    record = datix->addEncodedBool(hasFirstEndingLeft, record);
    record = datix->addEncodedBool(hasDSalCodaRight, record);
    record = datix->addEncodedBool(hasDSalFineRight, record);
    record = datix->addEncodedBool(hasToCodaRight, record);
    record = datix->addEncodedBool(hasCodaLeft, record);
    record = datix->addEncodedBool(hasFineRight, record);
    record = datix->addEncodedBool(hasFinalBarlineRight, record);
    record = datix->addEncodedBool(rightBreaksSystem, record);
    record = datix->addEncodedInt(sectionLetterID, record);
    record = datix->addEncodedBool(endSectionRight, record);
    return record;
}

void QRVFormElement::read(const QString& fromEncodedString)
{
    const QStringList fields = datix->splitEncodedString(fromEncodedString);
    // A record of any other length resets every stored mark to its default instead of reading part
    // of it. The unrolling counters and the other unstored fields are not touched.
    if (fields.size() != 13) {
        hasSegnoLeft = hasStartRepeatLeft = hasFirstEndingLeft = false;
        hasDSalCodaRight = hasDSalFineRight = hasToCodaRight = hasCodaLeft = false;
        hasFineRight = hasFinalBarlineRight = rightBreaksSystem = false;
        endRepeatCount = 0;
        sectionLetterID = -1;
        endSectionRight = false;
        return;
    }
    using QRVRecordFields::flag;
    hasSegnoLeft = flag(fields[0]);
    hasStartRepeatLeft = flag(fields[1]);
    // A field that is not an integer reads as 0 repeats here, and as no letter (-1) for the
    // section letter.
    endRepeatCount = QRVRecordFields::integer(fields[2], 0);
    hasFirstEndingLeft = flag(fields[3]);
    hasDSalCodaRight = flag(fields[4]);
    hasDSalFineRight = flag(fields[5]);
    hasToCodaRight = flag(fields[6]);
    hasCodaLeft = flag(fields[7]);
    hasFineRight = flag(fields[8]);
    hasFinalBarlineRight = flag(fields[9]);
    rightBreaksSystem = flag(fields[10]);
    sectionLetterID = QRVRecordFields::integer(fields[11], -1);
    endSectionRight = flag(fields[12]);
}

QString QRVFormElement::leftMarksGlyphs() const
{
    // Only one left mark is drawn, the first present in this order: first ending, second-ending
    // number, segno, coda sign.
    if (hasFirstEndingLeft) {
        // The passes are counted by the repeat that closes the ending: this
        // bar's own, else the later bar's the lead sheet found.
        const qint64 repeats =
            endRepeatCount != 0 || firstEndingRepeatCount < 0 ? endRepeatCount : firstEndingRepeatCount;
        QString text = KStaff::opusFirstEnding() + QStringLiteral("1");
        if (repeats >= 2)
            text += QStringLiteral("@@@") + QString::number(repeats);
        return text + QStringLiteral("    ");
    }
    if (needsSecondEndingLeft)
        return KStaff::opusFirstEnding() + QString::number(secondEndingNumber + 1);
    if (hasSegnoLeft)
        return KStaff::opusSegnoSign();
    if (hasCodaLeft)
        return KStaff::opusCodaSign();
    return QString();
}

QString QRVFormElement::rightMarksGlyphs() const
{
    const QString space = QStringLiteral(" ");
    // Checked in the order D.S. al Fine, D.S. al Coda, To Coda, Fine, repeat count; only the first
    // present is drawn. A count n is shown as n + 1, the number of passes nextBarIndex plays, so a
    // plain repeat (1) shows nothing and 2 shows 3.
    if (hasDSalFineRight)
        return KStaff::opusDS() + space + KStaff::opusAl() + space + KStaff::opusFine();
    if (hasDSalCodaRight)
        return KStaff::opusDS() + space + KStaff::opusAl() + space + KStaff::opusCoda();
    if (hasToCodaRight)
        return KStaff::opusAl() + space + KStaff::opusCodaSign();
    if (hasFineRight)
        return KStaff::opusFine();
    if (endRepeatCount >= 2)
        return KStaff::opusRepeatTimes() + QString::number(endRepeatCount + 1);
    return QString();
}

void QRVFormElement::applyTool(qint64 toolID)
{
    // Several tools that set a left or jump mark clear some of the marks beside it; for example, a
    // first ending clears segno and coda sign. Tool 2 steps the repeat count from 1 to 8 and then
    // back to 0, and drops the double barline. Tool 18 steps the letter from -1 through 6 and back
    // to -1. Tool 17 clears the right marks and lowers the count by one, not below 0. Unknown ids
    // change nothing.
    switch (toolID) {
    case 1:
        hasStartRepeatLeft = true;
        break;
    case 2:
        endSectionRight = false;
        endRepeatCount += 1;
        if (endRepeatCount > 8)
            endRepeatCount = 0;
        break;
    case 3:
        endSectionRight = true;
        break;
    case 4:
        hasCodaLeft = hasSegnoLeft = false;
        hasFirstEndingLeft = true;
        break;
    case 5:
        hasDSalCodaRight = hasToCodaRight = false;
        hasDSalFineRight = true;
        break;
    case 6:
        hasToCodaRight = hasFineRight = hasFinalBarlineRight = hasDSalFineRight = false;
        hasDSalCodaRight = true;
        break;
    case 7:
        hasDSalCodaRight = hasDSalFineRight = hasToCodaRight = hasFinalBarlineRight = false;
        hasFineRight = true;
        break;
    case 8:
        hasDSalCodaRight = hasDSalFineRight = hasFineRight = hasFinalBarlineRight = false;
        hasToCodaRight = true;
        break;
    case 9:
        hasFirstEndingLeft = hasSegnoLeft = false;
        hasCodaLeft = true;
        break;
    case 10:
        hasCodaLeft = hasFirstEndingLeft = false;
        hasSegnoLeft = true;
        break;
    case 13:
        hasDSalCodaRight = hasToCodaRight = hasFineRight = endSectionRight = false;
        hasFinalBarlineRight = true;
        break;
    case 17:
        hasDSalCodaRight = hasDSalFineRight = hasToCodaRight = hasFineRight = false;
        hasFinalBarlineRight = endSectionRight = false;
        endRepeatCount = std::max<qint64>(0, endRepeatCount - 1);
        break;
    case 18:
        sectionLetterID += 1;
        if (sectionLetterID >= 7)
            sectionLetterID = -1;
        break;
    default:
        break;
    }
}

std::tuple<qint64, bool, bool> QRVFormElement::nextBarIndex(qint64 current, qint64 segnoLanding, qint64 codaLanding,
                                                            bool isCodaActive, bool isFinalStop)
{
    // After the jump a Fine ends the music and a To Coda goes to the coda
    // where they stand: before an end repeat, before a first ending or in
    // one (a segno inside a repeated section).
    if (hasFineRight && isCodaActive && !hasToCodaRight)
        return {current + 1, true, true};
    if (hasToCodaRight && isCodaActive)
        return {codaLanding, true, isFinalStop};
    // With endRepeatCount 1, the first arrival raises curRepeatLeft to 1 and goes back to
    // landingIndex; the second arrival goes on. A count n thus plays the passage n + 1 times, and
    // once the counter is spent it stops further repeats until it is reset.
    if (curRepeatLeft < endRepeatCount) {
        curRepeatLeft += 1;
        return {landingIndex, isCodaActive, isFinalStop};
    }
    if (hasFirstEndingRight) {
        // After the jump the first ending is passed over, unless it holds
        // the Fine the jump goes to.
        if (isCodaActive && !fineInFirstEnding)
            return {landingIndex, isCodaActive, isFinalStop};
        if (isCodaActive)
            return {current + 1, isCodaActive, isFinalStop};
        // Without the jump, endingCountRight passes go on into the first ending, each spending
        // one. With a count of 2, passes one and two enter it and the third goes to landingIndex.
        if (endingCountRight - 1 < 0)
            return {landingIndex, isCodaActive, isFinalStop};
        endingCountRight -= 1;
        return {current + 1, isCodaActive, isFinalStop};
    }
    // A D.S. turns the coda-active flag on, and the Fine, To Coda and ending checks above read
    // that flag on later passes.
    if (hasDSalCodaRight || hasDSalFineRight)
        return {segnoLanding, true, isFinalStop};
    return {current + 1, isCodaActive, isFinalStop};
}

std::shared_ptr<QRVFormElement> QRVFormElement::copy() const
{
    // The constructor covers nine marks and the other four are set after it. Every remaining
    // field, the unrolling counters among them, keeps its default.
    auto element = std::make_shared<QRVFormElement>(hasSegnoLeft, hasStartRepeatLeft, endRepeatCount,
                                                    hasFirstEndingLeft, hasDSalCodaRight, hasToCodaRight, hasCodaLeft,
                                                    endSectionRight, rightBreaksSystem);
    element->hasDSalFineRight = hasDSalFineRight;
    element->hasFineRight = hasFineRight;
    element->hasFinalBarlineRight = hasFinalBarlineRight;
    element->sectionLetterID = sectionLetterID;
    return element;
}
