#include "Brevant/songs/QRVForm.h"

#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/core/XMLString.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"

#include <algorithm>
#include <unordered_map>

QRVForm::QRVForm()
    : datix(&QRVData::sharedQRVData())
{
}

QRVForm::~QRVForm() = default;

qint64 QRVForm::slotsPerBar(qint64 timeSignatureInt)
{
    if (timeSignatureInt == 3)
        return 2;
    if (timeSignatureInt == 2)
        return 3;
    return 4;
}

XMLString QRVForm::xmlString() const
{
    XMLString xml;
    xml.openTag(QStringLiteral("f"));
    for (const auto& element : list)
        xml.addCompleteTag(QStringLiteral("b"), element->encodedString());
    xml.closeTag(QStringLiteral("f"));
    return xml;
}

void QRVForm::copyElements(const QRVForm& from)
{
    std::vector<std::shared_ptr<QRVFormElement>> copies;
    copies.reserve(from.list.size());
    for (const auto& element : from.list)
        copies.push_back(element->copy());
    list = std::move(copies);
}

void QRVForm::prepareEndings(qint64 endRepeatIndex)
{
    const qint64 e = endRepeatIndex;
    // From bar 1 on an end repeat can have endings (bar 0 is the bar before
    // a first ending on bar 1).
    if (e < 1 || e < previousEndRepeatIndex + 1 || e >= static_cast<qint64>(list.size()))
        return;
    QRVFormElement& endBar = *list[static_cast<size_t>(e)];
    for (qint64 n = previousEndRepeatIndex + 1; n <= e; ++n) {
        const QRVFormElement& bar = *list[static_cast<size_t>(n)];
        if (bar.hasFirstEndingLeft) {
            QRVFormElement& before = *list[static_cast<size_t>(n - 1)];
            // The next ending of a chain (endings 1, 2, 3 each with its end
            // repeat) goes back where the ending before it went; the bar
            // before it keeps the landing of its own end repeat.
            const bool chainLink = n - 1 == previousEndRepeatIndex && before.endRepeatCount > 0 && before.inFirstEnding;
            if (chainLink)
                endBar.landingIndex = before.landingIndex;
            before.endingCountRight = endBar.endRepeatCount;
            if (!chainLink)
                before.landingIndex = e + 1;
            before.hasFirstEndingRight = true;
            before.fineInFirstEnding = false;
            for (qint64 k = n; k <= e; ++k) {
                QRVFormElement& inside = *list[static_cast<size_t>(k)];
                inside.inFirstEnding = true;
                before.fineInFirstEnding = before.fineInFirstEnding || inside.hasFineRight;
            }
        }
        if (bar.hasStartRepeatLeft)
            endBar.landingIndex = n;
    }
}

void QRVForm::resetRepeatState(bool keepLandings)
{
    if (!keepLandings) {
        segnoLanding = 0;
        codaLanding = 0;
        isCodaActive = false;
        isFinalStop = false;
    }
    previousEndRepeatIndex = 0;
    for (qint64 i = 0; i < static_cast<qint64>(list.size()); ++i) {
        QRVFormElement& bar = *list[static_cast<size_t>(i)];
        bar.curRepeatLeft = 0;
        bar.inFirstEnding = false;
        bar.fineInFirstEnding = false;
        if (bar.endRepeatCount > 0) {
            prepareEndings(i);
            previousEndRepeatIndex = i;
        }
        if (bar.hasCodaLeft || bar.hasFineRight)
            codaLanding = i;
        if (bar.hasSegnoLeft)
            segnoLanding = i;
    }
}

void QRVForm::unroll(bool repeatAgainOnSegno, qint64 repeatCount)
{
    barIndexArray.clear();
    barNumbersStringArray.clear();
    formHasAnError = false;
    curRepeatCount = repeatCount;
    this->repeatAgainOnSegno = repeatAgainOnSegno;
    if (list.empty())
        return;

    const qint64 last = static_cast<qint64>(list.size()) - 1;
    const qint64 tail = closingBarsStart();
    qint64 i = 0;
    while (true) {
        if (static_cast<qint64>(barIndexArray.size()) >= maxPlayedBars) {
            formHasAnError = true;
            return;
        }
        barIndexArray.push_back(i);
        if (i < 0 || i > last) {
            formHasAnError = true;
            return;
        }
        QRVFormElement& bar = *list[static_cast<size_t>(i)];
        const qint64 repeatsBefore = bar.curRepeatLeft;
        const bool codaWasActive = isCodaActive;
        auto [next, coda, final] = bar.nextBarIndex(i, segnoLanding, codaLanding, isCodaActive, isFinalStop);
        // Every chorus but the last plays the whole form: after its D.S. (or
        // D.C.) it passes the To Coda by and plays on to the D.S. bar, which
        // closes the chorus, as a Fine does. The coda is the ending of the
        // last chorus only.
        if (curRepeatCount >= 2 && codaWasActive) {
            if (bar.hasToCodaRight && !final && next == codaLanding) {
                if (bar.curRepeatLeft < bar.endRepeatCount) {
                    bar.curRepeatLeft += 1;
                    next = bar.landingIndex;
                } else {
                    next = bar.hasFirstEndingRight ? bar.landingIndex : i + 1;
                }
            } else if (bar.curRepeatLeft == repeatsBefore && !bar.hasFirstEndingRight &&
                       (final || bar.hasDSalCodaRight || bar.hasDSalFineRight)) {
                startNextChorus();
                i = 0;
                continue;
            }
        }
        // From the bar before a first ending a pass goes on to the ending
        // of that pass: endings 1, 2, 3 each with an end repeat of its own.
        if (bar.hasFirstEndingRight && next == bar.landingIndex && next != i + 1)
            next = isCodaActive || coda ? endingOfThisPass(i + 1, true) : endingOfThisPass(next, false);
        // A first ending closed by the jump itself (no end repeat: its D.S.
        // or D.C. sends the players back) is passed by after the jump.
        if (isCodaActive && next == i + 1 && next <= last && list[static_cast<size_t>(next)]->hasFirstEndingLeft &&
            !bar.hasFirstEndingRight) {
            qint64 k = next;
            while (k <= last && !list[static_cast<size_t>(k)]->hasDSalCodaRight &&
                   !list[static_cast<size_t>(k)]->hasDSalFineRight && list[static_cast<size_t>(k)]->endRepeatCount <= 0)
                ++k;
            if (k < last && list[static_cast<size_t>(k)]->endRepeatCount <= 0)
                next = k + 1;
        }
        // A closing bar after the last repeat (a tag) closes the last chorus
        // only: the other choruses start again from the top.
        if (tail >= 0 && next == tail && curRepeatCount >= 2) {
            startNextChorus();
            i = 0;
            continue;
        }
        // The first D.S. switches the coda on whatever the flag (otherwise the
        // D.S. would be taken on every pass); the flag decides whether the
        // repeats after the segno are taken again.
        if (!isCodaActive && coda) {
            isCodaActive = true;
            if (repeatAgainOnSegno)
                resetRepeatState(true);
        }
        isFinalStop = final;
        if (i != last && !isFinalStop) {
            i = next;
            continue;
        }
        if (i != last)
            return;
        // The last bar follows its own pending jump (an end repeat still to be
        // taken, or a D.S. not yet taken) before the repetition ends.
        const bool repeatTaken = bar.curRepeatLeft > repeatsBefore;
        const bool dsTaken = !codaWasActive && coda && (bar.hasDSalCodaRight || bar.hasDSalFineRight);
        if (!isFinalStop && (repeatTaken || dsTaken) && next >= 0 && next <= last) {
            i = next;
            continue;
        }
        if (curRepeatCount < 2)
            return;
        startNextChorus();
        i = 0;
    }
}

qint64 QRVForm::endingOfThisPass(qint64 landing, bool afterJump) const
{
    const qint64 count = static_cast<qint64>(list.size());
    while (landing > 0 && landing < count) {
        const QRVFormElement& before = *list[static_cast<size_t>(landing - 1)];
        if (!list[static_cast<size_t>(landing)]->hasFirstEndingLeft || !before.hasFirstEndingRight)
            break;
        // The end repeat that closes this ending.
        qint64 closing = landing;
        while (closing < count && list[static_cast<size_t>(closing)]->endRepeatCount <= 0)
            ++closing;
        if (closing >= count)
            break;
        // Its end repeat still sends passes back: this pass plays it.
        const QRVFormElement& close = *list[static_cast<size_t>(closing)];
        if (!afterJump && close.curRepeatLeft < close.endRepeatCount)
            break;
        // After a jump the endings are passed by, but for the one that holds
        // the Fine, which ends the music there; a To Coda in an ending passed
        // by is taken where the ending would begin.
        if (afterJump) {
            for (qint64 k = landing; k <= closing; ++k) {
                const QRVFormElement& inside = *list[static_cast<size_t>(k)];
                if (inside.hasFineRight && !inside.hasToCodaRight)
                    return landing;
                if (inside.hasToCodaRight)
                    return codaLanding;
            }
        }
        landing = closing + 1;
    }
    return landing;
}

qint64 QRVForm::closingBarsStart() const
{
    // The last end repeat, with the repeat it closes.
    const qint64 count = static_cast<qint64>(list.size());
    qint64 end = -1;
    for (qint64 i = 0; i < count; ++i) {
        const QRVFormElement& bar = *list[static_cast<size_t>(i)];
        if (bar.hasSegnoLeft || bar.hasCodaLeft || bar.hasToCodaRight || bar.hasDSalCodaRight ||
            bar.hasDSalFineRight || bar.hasFirstEndingLeft || (bar.hasFineRight && i + 1 < count))
            return -1;
        if (bar.endRepeatCount > 0)
            end = i;
    }
    if (end < 0 || end + 1 >= count)
        return -1;
    // The repeat covers the whole form before it (no other end repeat, no
    // start repeat after the first bar), and the bars after it are fewer
    // than the repeated ones: a tag or an ending bar, not a new section.
    for (qint64 i = 0; i <= end; ++i) {
        const QRVFormElement& bar = *list[static_cast<size_t>(i)];
        if (bar.endRepeatCount > 0 && i < end)
            return -1;
        if (bar.hasStartRepeatLeft && i > 0)
            return -1;
    }
    const qint64 repeated = end + 1;
    const qint64 closing = count - end - 1;
    return closing < repeated ? end + 1 : -1;
}

void QRVForm::startNextChorus()
{
    // A new chorus starts from the top as the first did: its repeats, first
    // endings and D.S. are taken again.
    isFinalStop = false;
    isCodaActive = false;
    curRepeatCount -= 1;
    resetRepeatState(true);
}

void QRVForm::unrollLoop(qint64 startBar, qint64 endBar, qint64 repeatCount)
{
    barIndexArray.clear();
    barNumbersStringArray.clear();
    formHasAnError = false;
    curRepeatCount = repeatCount;
    if (list.empty())
        return;
    const qint64 count = static_cast<qint64>(list.size());
    qint64 i = startBar;
    while (true) {
        if (static_cast<qint64>(barIndexArray.size()) >= maxPlayedBars) {
            formHasAnError = true;
            return;
        }
        barIndexArray.push_back(i);
        if (i < 0 || i >= count) {
            formHasAnError = true;
            return;
        }
        if (i == endBar && curRepeatCount > 1) {
            curRepeatCount -= 1;
            i = startBar;
        } else if (i < endBar) {
            i += 1;
        } else {
            return;
        }
    }
}

void QRVForm::buildBarNumbersStrings(qint64 firstNumber)
{
    if (barIndexArray.empty())
        return;
    const qint64 highest = *std::max_element(barIndexArray.begin(), barIndexArray.end());
    if (highest <= 0)
        return;
    barNumbersStringArray = QStringList(static_cast<int>(highest + 1), QString());
    for (size_t p = 0; p < barIndexArray.size(); ++p) {
        const qint64 e = barIndexArray[p];
        if (e < 0)
            continue;
        QString& text = barNumbersStringArray[static_cast<int>(e)];
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += QString::number(firstNumber + static_cast<qint64>(p));
    }
}

void QRVForm::collectPlayedNotes(const std::vector<qint64>& noteIndexes, qint64 timeSignatureInt)
{
    noteIndexArray.clear();
    functionListIndexArray.clear();
    // The lowest list position of every note index present.
    std::unordered_map<qint64, qint64> firstPosition;
    for (size_t k = 0; k < noteIndexes.size(); ++k)
        firstPosition.emplace(noteIndexes[k], static_cast<qint64>(k));
    const qint64 s = slotsPerBar(timeSignatureInt);
    for (const qint64 u : barIndexArray) {
        for (qint64 k = 0; k < s; ++k) {
            const auto found = firstPosition.find(s * u + k);
            if (found == firstPosition.end())
                continue;
            noteIndexArray.push_back(found->first);
            functionListIndexArray.push_back(found->second);
        }
    }
}

std::vector<qint64> QRVForm::noteIndexesOf(const QRVFunctionsList& functionsList)
{
    std::vector<qint64> indexes;
    indexes.reserve(functionsList.list.size());
    for (const auto& chord : functionsList.list)
        indexes.push_back(chord->noteIndexFromProgressionXML);
    return indexes;
}

void QRVForm::computeLength(qint64 timeSignatureInt)
{
    QRVGlobalRhythmSettings& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    rhythm.changeTimeSignatureTemporarily(timeSignatureInt);
    durInTicks = static_cast<qint64>(barIndexArray.size()) * rhythm.barInTicks();
    durInSixteenths = rhythm.ticksToSixteenths(durInTicks);
    rhythm.backToPreviousTimeSignature();
}

bool QRVForm::computePlayedOrder(bool repeatAgainOnSegno, qint64 timeSignatureInt,
                                 const QRVFunctionsList& functionsList, qint64 repeatCount)
{
    if (list.empty())
        return false;
    resetRepeatState(false);
    unroll(repeatAgainOnSegno, repeatCount);
    if (formHasAnError)
        return false;
    // Every written bar must be played.
    std::vector<bool> played(list.size(), false);
    for (const qint64 bar : barIndexArray)
        if (bar >= 0 && bar < static_cast<qint64>(list.size()))
            played[static_cast<size_t>(bar)] = true;
    if (std::find(played.begin(), played.end(), false) != played.end()) {
        formHasAnError = true;
        return false;
    }
    collectPlayedNotes(noteIndexesOf(functionsList), timeSignatureInt);
    computeLength(timeSignatureInt);
    mapBeatsToFunctions(timeSignatureInt, functionsList);
    return true;
}

bool QRVForm::computeLoopPlayedOrder(qint64 startBar, qint64 endBar, const QRVFunctionsList& functionsList,
                                     qint64 repeatCount, qint64 timeSignatureInt)
{
    if (list.empty())
        return false;
    const qint64 last = static_cast<qint64>(list.size()) - 1;
    unrollLoop(startBar, std::min(endBar, last), repeatCount);
    if (formHasAnError)
        return false;
    const std::vector<qint64> previousNotes = noteIndexArray;
    const std::vector<qint64> previousFunctions = functionListIndexArray;
    collectPlayedNotes(noteIndexesOf(functionsList), timeSignatureInt);
    if (noteIndexArray.empty()) {
        noteIndexArray = previousNotes;
        functionListIndexArray = previousFunctions;
        return false;
    }
    computeLength(timeSignatureInt);
    mapBeatsToFunctions(timeSignatureInt, functionsList);
    return true;
}
