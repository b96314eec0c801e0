// Durations to figures: a length on the rhythm grid written as one figure
// where notation allows it, otherwise as tied figures that respect the beats,
// the imaginary barlines (half bars in even meters) and the barlines.
#include "Chordwell/notation/QRVRhythmMaster.h"

#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVNotaFigureWithStartAndLength.h"
#include "Chordwell/notation/QRVPureNote.h"
#include "Chordwell/notation/QRVPureNotesList.h"
#include "Chordwell/notation/QRVRhythmElement.h"

namespace {

bool isMultiple(qint64 value, qint64 unit)
{
    // A zero unit never divides, so a test against an unset length fails instead of dividing by
    // zero.
    return unit != 0 && value % unit == 0;
}

} // namespace

// Runs a fixed sequence of tests and returns a clone of the first figure that writes the whole
// span, or null so that appendSpan splits it. Triplet lengths win before any position test, the
// meter-specific rules come next, and then come the grid tests. A grid test accepts a figure only
// when its length matches exactly, it ends by the next imaginary barline and, for most of them,
// its end lands on a required subdivision.
QRVRhythmMaster::Element QRVRhythmMaster::iCanBeOneFigure(qint64 startInTicks, qint64 lengthInTicks, bool isRest,
                                                          qint64 nextDurInTicks) const
{
    const qint64 a = startInTicks;
    const qint64 b = lengthInTicks;
    const qint64 n = grms_->timeSignatureNominator();
    const qint64 d = grms_->timeSignatureDenominator();
    const bool compound = grms_->isTripleMeter();
    const qint64 beat = grms_->beatInTicks();
    const qint64 halfBeat = compound ? 720 : beat / 2;
    const qint64 quarterBeat = compound ? 360 : beat / 4;
    // This barline lies strictly after the start, so a span that begins on an imaginary barline is
    // measured against the following one.
    const qint64 nextImaginaryBarline = findNextTickOnImaginaryBarline(a, false);
    auto copyOf = [](const Element& element) { return QRVRhythmElement::makeByCloning(*element); };
    auto noteOrRest = [&](const Element& note, const Element& rest) { return copyOf(isRest ? rest : note); };
    // The nearest figure to the length, when it lasts exactly that long.
    auto fittingCandidate = [&]() -> Element {
        const Element candidate = getClosestRhythmicElement(b, isRest, false);
        // The closest search may return a figure of another length, and only an exact match
        // counts: 1000 ticks, nearest the quarter, gives null.
        return candidate && candidate->durationInTicks == b ? copyOf(candidate) : nullptr;
    };
    // Ending exactly on the limit still fits.
    auto fitsBefore = [&](qint64 limit) { return limit >= a + b; };

    // 1. Vetoes.
    if ((n == 9 || n == 12) && d == 8) {
        // In 9/8 and 12/8 these spans are refused and so get split: a half starting on a beat, a
        // quarter starting an eighth before a beat (a = 960 gives 1440), or an eighth starting a
        // sixteenth before one.
        if ((b == 1920 && isMultiple(a, 1440)) || (b == 960 && isMultiple(a + 480, 1440)) ||
            (b == 480 && isMultiple(a + 240, 1440)))
            return nullptr;
    }
    // In any meter with nominator 4, an eighth starting a sixteenth before a quarter boundary is
    // refused: a = 720 gives 960.
    if (n == 4 && b == 480 && isMultiple(a + 240, 960))
        return nullptr;

    // 2. Triplets.
    if (b == 640)
        return copyOf(quarterTriplet);
    // Lengths of 640 and 320 return the triplet note at any position, whether isRest is set or
    // not.
    if (b == 320)
        return copyOf(eighthTriplet);

    // 3. Whole-bar and syncopated figures of particular meters.
    if (n == 4 && d == 4) {
        // Syncopated means one quarter into a bar from tick 960 on: 960 and 4800 qualify, 0 does
        // not, and the bound also rules out a = -2880, where a - 960 is -3840.
        const bool syncopated = a >= 721 && isMultiple(a - 960, 3840);
        if (b == 1920 && syncopated)
            return noteOrRest(half, rhalf);
        if (b == 2880 && (syncopated || isMultiple(a, 3840)))
            return noteOrRest(dhalf, rdhalf);
        if (b == 3840 && isMultiple(a, 3840))
            return noteOrRest(whole, rwhole);
    } else if (n == 2 && d == 4) {
        if (b == 1440 && isMultiple(a, 1920))
            return noteOrRest(dquarter, rdquarter);
        if (b == 1920 && isMultiple(a, 1920))
            return noteOrRest(half, rhalf);
    } else if (n == 6 && d == 8) {
        // In 6/8 a half at a bar start is accepted only when the following note lasts a quarter;
        // nextDurInTicks is -1 for the last note and never matches.
        if (b == 1920 && nextDurInTicks == 960 && isMultiple(a, 2880))
            return noteOrRest(half, rhalf);
        if (b == 2880 && isMultiple(a, 2880))
            return noteOrRest(dhalf, rdhalf);
        if (b == 960 && nextDurInTicks == 960 && isMultiple(a - 960, 2880))
            return noteOrRest(quarter, rquarter);
    } else if (n == 12 && d == 8) {
        // In 12/8 a span of 5760 ticks is a dotted whole for notes at any start; rests go on to
        // the later tests.
        if (b == 5760 && !isRest)
            return copyOf(dwhole);
        if (b == 2880 && isMultiple(a + 4320, 5760))
            return noteOrRest(dhalf, rdhalf);
    }

    // 4. and 6. Grid tests.
    auto gridTest = [&](qint64 remainder) -> Element {
        // Accepts only a span that is a whole number of units, starts on a beat, has an exact
        // figure, fits before the next imaginary barline and ends on a half beat.
        if (remainder != 0 || !isMultiple(a, beat))
            return nullptr;
        const Element candidate = fittingCandidate();
        if (candidate && fitsBefore(nextImaginaryBarline) && isMultiple(a + b, halfBeat))
            return candidate;
        return nullptr;
    };
    // Units run from the quarter down to the sixteenth, with the dotted sixteenth tried later
    // after the imaginary-bar test; the first unit that yields a figure wins.
    for (const qint64 unit : {960, 720, 480, 240})
        if (Element answer = gridTest(b % unit))
            return answer;

    // 5. A whole imaginary bar.
    const qint64 imaginaryBar = grms_->imaginaryBarlineInTicks();
    // A span that starts on an imaginary barline and lasts whole imaginary bars takes an exact
    // figure without the half-beat end test.
    if (grms_->isTickFirstInImaginaryBarline(a) && isMultiple(b, imaginaryBar)) {
        const Element candidate = fittingCandidate();
        if (candidate && fitsBefore(nextImaginaryBarline))
            return candidate;
    }

    // 6.
    if (Element answer = gridTest(b % 360))
        return answer;

    // 7. Off the beat by half a beat.
    if (d <= 4 && a >= beat && isMultiple(b, beat) && isMultiple(a - halfBeat, beat)) {
        // Covers spans of whole beats that start half a beat after a beat, from the second beat
        // on, with a denominator of 4 or less; in 4/4, a = 1440 and b = 960 qualify when an exact
        // figure fits.
        const Element candidate = fittingCandidate();
        if (candidate && fitsBefore(nextImaginaryBarline) && isMultiple(a + b, quarterBeat))
            return candidate;
    }

    // 8. Ending on a beat.
    if (isMultiple(a + b, beat) && b <= beat) {
        // Takes a span of at most one beat that ends on a beat, such as a = 720 and b = 240 in
        // 4/4.
        const Element candidate = fittingCandidate();
        if (candidate && fitsBefore(nextImaginaryBarline))
            return candidate;
    }

    // 9. Shorter than a beat.
    if (b < beat) {
        // Any span shorter than a beat with an exact figure that fits before the imaginary barline
        // is accepted here; anything else returns null.
        const Element candidate = fittingCandidate();
        if (candidate && fitsBefore(nextImaginaryBarline))
            return candidate;
    }
    return nullptr;
}

void QRVRhythmMaster::appendSpan(Elements& into, qint64 from, qint64 to, bool isRest, qint64 nextDurInTicks) const
{
    qint64 s = from;
    const qint64 e = to;
    // Writes figures from `from` to `to`, moving forward by each accepted figure's length. When no
    // single figure fits, it splits at an imaginary barline inside the span and recurses on both
    // halves; failing that, it writes up to three pieces around the next beat and stops.
    while (s < e) {
        if (Element answer = iCanBeOneFigure(s, e - s, isRest, nextDurInTicks)) {
            into.push_back(answer);
            s += answer->durationInTicks;
            continue;
        }
        // Splitting at the imaginary barline first keeps tied figures from straddling a half bar,
        // and each half may split again.
        const qint64 imaginary = findNextTickOnImaginaryBarline(s, false);
        if (imaginary < e) {
            appendSpan(into, s, imaginary, isRest, nextDurInTicks);
            appendSpan(into, imaginary, e, isRest, nextDurInTicks);
            return;
        }
        qint64 o = findNextTickOnBeat(s, false);
        // When the span ends before the next beat, or the meter is compound, the split point moves
        // to the next eighth instead.
        if (e < o || grms_->isTripleMeter())
            o = findNextTickOnBeat8(s, false);
        // Pieces off the sixteenth grid have no figure short enough; they are
        // left out rather than written longer than they last.
        qint64 secondTicks = 0;
        // Each of the first two pieces takes the longest figure no longer than it; for example,
        // 1000 ticks gives a quarter.
        if (Element first = getClosestRhythmicElement(o - s, isRest, true))
            into.push_back(QRVRhythmElement::makeByCloning(*first));
        if (Element second = getClosestRhythmicElement(e - o, isRest, true)) {
            into.push_back(QRVRhythmElement::makeByCloning(*second));
            secondTicks = second->durationInTicks;
        }
        // Any ticks the second piece leaves before e get one more nearest figure, and the loop
        // ends after this split.
        if (o + secondTicks < e) {
            if (Element third = getClosestRhythmicElement(e - o - secondTicks, isRest, false))
                into.push_back(QRVRhythmElement::makeByCloning(*third));
        }
        return;
    }
}

QRVRhythmMaster::Figures QRVRhythmMaster::getFiguraWSLArray(const QRVPureNotesList& from) const
{
    Figures figures;
    // An empty list gives no figures and no completing rest.
    if (from.list.empty())
        return figures;
    // Every figure takes the staff style of the first note.
    const qint64 staffStyle = from.list.front()->realStaffStyle;
    for (std::size_t i = 0; i < from.list.size(); ++i) {
        const QRVPureNote& note = *from.list[i];
        const qint64 start = note.startInTicks;
        const qint64 end = start + note.durationInTicks;
        // The last note gets -1, a length that none of the next-length rules in iCanBeOneFigure
        // matches.
        const qint64 nextLength = i + 1 < from.list.size() ? from.list[i + 1]->durationInTicks : -1;
        const bool isRest = note.isRestNote();
        // This is the next barline strictly after the start; a note that crosses it is written as
        // two tied lists, the left up to the barline and the right after it.
        const qint64 barline = findNextTickOnBarline(start, false);
        Elements left;
        Elements right;
        appendSpan(left, start, std::min(barline, end), isRest, nextLength);
        if (barline < end)
            appendSpan(right, barline, end, isRest, nextLength);
        figures.push_back(std::make_shared<QRVNotaFigureWithStartAndLength>(left, right, start, staffStyle));
    }
    // The completing rest is added before loadBeaming, so it gets beat and neighbour flags too.
    if (Figure rest = getRestThatCompletesLastMeasure(figures))
        figures.push_back(rest);
    loadBeaming(figures);
    return figures;
}

QRVRhythmMaster::Figure QRVRhythmMaster::getRestThatCompletesLastMeasure(const Figures& fwslArray) const
{
    if (fwslArray.empty())
        return nullptr;
    const qint64 end = fwslArray.back()->endInTicks();
    // With includeSent, an end already on a barline is its own barline, so no rest is made.
    const qint64 barline = findNextTickOnBarline(end, true);
    if (barline - end < 1)
        return nullptr;
    Elements rests;
    // The completing rest is written with no following note length.
    appendSpan(rests, end, barline, true, -1);
    return std::make_shared<QRVNotaFigureWithStartAndLength>(rests, Elements{}, end, fwslArray.front()->realStaffStyle);
}

QRVRhythmMaster::Figure QRVRhythmMaster::getNotaStaffFigureAndStartAndLength(const QString& forRString,
                                                                             qint64 atRhythmNoteIndex,
                                                                             qint64 staffStyleID) const
{
    QString pattern = forRString;
    pattern.remove(QLatin1Char('-'));
    const QStringList codes = pattern.split(QLatin1Char(' '));
    // A split always yields at least one token, so the divisions below never divide by zero.
    const qint64 count = codes.size();
    // A negative index counts as the first note.
    const qint64 index = std::max<qint64>(atRhythmNoteIndex, 0);
    qint64 start = getRhythmShiftInTicks();
    qint64 patternTicks = 0;
    for (const QString& code : codes)
        patternTicks += elementForCode(code)->durationInTicks;
    // The pattern repeats: for "q e e" (1920 ticks) and index 4, start is shift + 1 × 1920 + 960,
    // and the element is "e".
    start += (index / count) * patternTicks;
    for (qint64 i = 0; i < index % count; ++i)
        start += elementForCode(codes[i])->durationInTicks;
    // Puts the shared table element, not a clone, into the figure.
    return std::make_shared<QRVNotaFigureWithStartAndLength>(Elements{elementForCode(codes[index % count])}, Elements{},
                                                             start, staffStyleID);
}

QRVRhythmMaster::Figure QRVRhythmMaster::getRestNotaStaffFigureAndStartAndLength(const QString& forCode,
                                                                                 qint64 staffStyleID) const
{
    QString code = forCode;
    code.remove(QLatin1Char('-'));
    // An unknown or empty code falls back to the eighth rest instead of the quarter.
    return std::make_shared<QRVNotaFigureWithStartAndLength>(Elements{elementForCode(code, reighth)}, Elements{}, 0,
                                                             staffStyleID);
}
