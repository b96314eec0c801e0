/*
 * Holds one shared table of note and rest figures and reads rhythm strings against it. The
 * constructor builds every figure once, then files some of them under string codes in elementsDict
 * and under lengths in four length maps; lookups hand out those same shared objects unless a
 * method clones them. Every string reader splits on single blanks and resolves each token through
 * elementForCode, whose fallback is the quarter, so a token that is not a code counts as 960
 * ticks. The meter helpers round a tick up to a beat, eighth, imaginary barline or barline,
 * reading beat and bar lengths from the rhythm settings on each call.
 */
#include "Chordwell/notation/QRVRhythmMaster.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVMidiClockMaster.h"
#include "Chordwell/notation/QRVRhythmElement.h"

#include <cmath>

namespace {

using Element = QRVRhythmMaster::Element;

// Converts each C string from UTF-8 and passes all nine values to one new shared element: the
// name, the solo glyphs, the left, center and right beam glyphs, the length in ticks, whether it
// beams, and two further glyph strings.
Element figure(const char* name, const char* solo, const char* left, const char* center, const char* right,
               qint64 ticks, bool beamable, const char* opusSolo, const char* inHarmonySolo)
{
    return std::make_shared<QRVRhythmElement>(QString::fromUtf8(name), QString::fromUtf8(solo), QString::fromUtf8(left),
                                              QString::fromUtf8(center), QString::fromUtf8(right), ticks, beamable,
                                              QString::fromUtf8(opusSolo), QString::fromUtf8(inHarmonySolo));
}

// A figure drawn with the same glyph string in every beam position.
Element figure(const char* name, const char* glyphs, qint64 ticks, const char* opusSolo, const char* inHarmonySolo)
{
    // Passes false for beamable, so every figure built through this shorter form reports itself as
    // not beamable.
    return figure(name, glyphs, glyphs, glyphs, glyphs, ticks, false, opusSolo, inHarmonySolo);
}

QString withoutMinus(const QString& text)
{
    // Strips every '-' in the copy, wherever it stands, and leaves the caller's string unchanged.
    QString result = text;
    result.remove(QLatin1Char('-'));
    return result;
}

QStringList tokensOf(const QString& rString)
{
    // Splits on each single blank and keeps empty pieces: "q  e" gives "q", "", "e", and an empty
    // string gives one empty token; elementForCode reads each empty token as the quarter.
    return rString.split(QLatin1Char(' '));
}

} // namespace

QRVRhythmMaster& QRVRhythmMaster::sharedRhythmMaster()
{
    // A function-local static is built once on the first call, with thread-safe initialization
    // under C++11 and later, and lives until process exit; its constructor in turn takes the
    // shared rhythm settings and MIDI clock.
    static QRVRhythmMaster master;
    return master;
}

// Lengths use 960 ticks to the quarter: a sixteenth is 240, a triplet eighth 320 (two thirds of
// 480) and a triplet quarter 640. The dictionaries are filled in the body, after every member
// initializer has run, so each entry refers to a figure that already exists.
QRVRhythmMaster::QRVRhythmMaster()
    : quarter(figure("quarter", "q", 960, "q", "y"))
    , quarterTriplet(figure("quarterTriplet", "q", 640, "q", "y"))
    , half(figure("half", "h", 1920, "h", "i"))
    , halfTriplet(figure("halfTriplet", "h", 1280, "h", "i"))
    , whole(figure("whole", "w", 3840, "w", "w"))
    , eighth(figure("eighth", "e", "r", "t", "y", 480, true, "e", "y"))
    , eighthTriplet(figure("eighthTriplet", "e", "r", "t", "y", 320, true, "e", "y"))
    , sixteenth(figure("sixteenth", "s", "d", "f", "g", 240, true, "x", "y"))
    , dquarter(figure("dquarter", "q.", 1440, "q.", "y."))
    , ddquarter(figure("ddquarter", "q..", 2450, "q..", "y.."))
    , sixteenthQuarter(figure("sixteenthquarter", "s_q", 1800, "x_q", "x_q"))
    , dhalf(figure("dhalf", "h.", 2880, "h.", "i."))
    , dwhole(figure("dwhole", "w.", 5760, "w.", "w."))
    , deighth(figure("deighth", "e.", "r.", "t.", "y.", 720, true, "e.", "y."))
    , dsixteenth(figure("dsixteenth", "s.", "d.", "f.", "g.", 360, true, "x.", "y."))
    , dddhalf(figure("dddhalf", "h...", 3600, "h...", "i..."))
    , rquarter(figure("rquarter", "Q", 960, "k", "K"))
    , rquarterTriplet(figure("rquarterTriplet", "Q", 640, "k", "K"))
    , rhalf(figure("rhalf", "H", 1920, "g", "g"))
    , rhalfTriplet(figure("rhalfTriplet", "H", 1280, "g", "g"))
    , rwhole(figure("rwhole", "W", 3840, "f", "f"))
    , reighth(figure("reighth", "E", 480, "!", "!"))
    , reighthTriplet(figure("reighthTriplet", "E", 320, "!", "!"))
    , rsixteenth(figure("rsixteenth", "S", 240, ";", ";"))
    , rdquarter(figure("rdquarter", "Q.", 1440, "k.", "k."))
    , rdhalf(figure("rdhalf", "H.", 2880, "g.", "g."))
    , rdwhole(figure("rdwhole", "W.", 5760, "f.", "f."))
    , rdeighth(figure("rdeighth", "E.", 720, "!.", "!."))
    , rdsixteenth(figure("rdsixteenth", "S.", 360, ";.", ";."))
    , rsixteenthQuarter(figure("rsixteenthquarter", "S Q", 1800, "S Q", "S Q"))
    , rddquarter(figure("rddquarter", "Q..", 2450, "Q..", "Q.."))
    , rdddhalf(figure("rdddhalf", "H...", 3600, "H...", "H..."))
    , grms_(&QRVGlobalRhythmSettings::sharedGlobalRhythmSettings())
    , mClock_(&QRVMidiClockMaster::sharedMidiClockMaster())
{
    // Only 25 of the 32 figures get a code: halfTriplet, dddhalf, the three rest triplets,
    // rddquarter and rdddhalf have none, so elementForCode can never return them.
    const std::pair<const char*, Element> codes[] = {
        {"q", quarter},
        {"h", half},
        {"w", whole},
        {"e", eighth},
        {"s", sixteenth},
        {"dq", dquarter},
        {"dh", dhalf},
        {"dw", dwhole},
        {"de", deighth},
        {"ds", dsixteenth},
        {"Q", rquarter},
        {"H", rhalf},
        {"W", rwhole},
        {"E", reighth},
        {"S", rsixteenth},
        {"dQ", rdquarter},
        {"dH", rdhalf},
        {"dW", rdwhole},
        {"dE", rdeighth},
        {"dS", rdsixteenth},
        {"ddq", ddquarter},
        {"s_q", sixteenthQuarter},
        {"S_Q", rsixteenthQuarter},
        {"qt", quarterTriplet},
        {"et", eighthTriplet},
    };
    for (const auto& [code, element] : codes) {
        elementsDict[QString::fromUtf8(code)] = element;
        // Writes the code onto the shared element itself, so every holder of that table object
        // sees it.
        element->symbolInDictionary = QString::fromUtf8(code);
    }

    // Each row gives a length in sixteenths and the note and rest filed under it. The tick key is
    // that count times 240, taken from the count and not from the element's own durationInTicks: 6
    // gives 1440 for the dotted quarter, 15 gives 3600 for dddhalf.
    const std::tuple<qint64, Element, Element> lengths[] = {
        {1, sixteenth, rsixteenth},
        {2, eighth, reighth},
        {3, deighth, rdeighth},
        {4, quarter, rquarter},
        {5, sixteenthQuarter, rsixteenthQuarter},
        {6, dquarter, rdquarter},
        {7, ddquarter, rddquarter},
        {8, half, rhalf},
        {15, dddhalf, rdddhalf},
    };
    for (const auto& [sixteenths, note, rest] : lengths) {
        sixteenthsLengthNotesRhythmElementDict[sixteenths] = note;
        rSixteenthsLengthNotesRhythmElementDict[sixteenths] = rest;
        ticksLengthNotesRhythmElementDict[sixteenths * 240] = note;
        rTicksLengthNotesRhythmElementDict[sixteenths * 240] = rest;
    }
    // Triplets go only into the note tick map: 640 and 320 are not whole numbers of sixteenths,
    // and the rest maps get no triplet entry.
    ticksLengthNotesRhythmElementDict[640] = quarterTriplet;
    ticksLengthNotesRhythmElementDict[320] = eighthTriplet;

    // Twelve rhythm strings in the same blank-separated code format the readers split.
    beatFiguresArray = QStringList{"q",    "e e",    "dq e",  "q s s s s", "s s s s", "e s s",
                                   "de s", "dq s s", "e s e", "s s e",     "e e e",   "de s e"};
}

QRVRhythmMaster::Elements QRVRhythmMaster::allElements() const
{
    // Returns the table's own shared pointers, not clones, in declaration order.
    return {quarter,     quarterTriplet,    half,       halfTriplet,      whole,  eighth,       eighthTriplet,
            sixteenth,   dquarter,          ddquarter,  sixteenthQuarter, dhalf,  dwhole,       deighth,
            dsixteenth,  dddhalf,           rquarter,   rquarterTriplet,  rhalf,  rhalfTriplet, rwhole,
            reighth,     reighthTriplet,    rsixteenth, rdquarter,        rdhalf, rdwhole,      rdeighth,
            rdsixteenth, rsixteenthQuarter, rddquarter, rdddhalf};
}

QRVRhythmMaster::Element QRVRhythmMaster::elementForCode(const QString& code) const
{
    // Delegates with the quarter as fallback, the default every string reader here relies on for
    // unknown tokens.
    return elementForCode(code, quarter);
}

QRVRhythmMaster::Element QRVRhythmMaster::elementForCode(const QString& code, const Element& fallback) const
{
    const auto found = elementsDict.find(code);
    // The lookup is exact and case-sensitive: "q" finds the quarter note and "Q" the quarter rest,
    // while a surrounding blank or a '-' makes a token unknown.
    return found == elementsDict.end() ? fallback : found->second;
}

// Rhythm strings.

QRVRhythmMaster::Element QRVRhythmMaster::getEquivalentRest(const QRVRhythmElement& re) const
{
    // Searches by ticks among rest candidates only, which hold no triplets, with lessThan off so a
    // result always exists. A triplet eighth of 320 ticks maps to the sixteenth rest: a distance
    // of 80 beats the 160 of the eighth rest.
    const Element rest = getClosestRhythmicElement(re.durationInTicks, true, false);
    // Clones the rest so the caller can change its flags without touching the shared table
    // element.
    return QRVRhythmElement::makeByCloning(*rest);
}

qint64 QRVRhythmMaster::totalDurationInTicksForRhythmsString(const QString& rString) const
{
    // Sums the token lengths: "q e e" gives 960 + 480 + 480 = 1920, and each unknown token adds
    // 960.
    qint64 total = 0;
    for (const QString& token : tokensOf(rString))
        total += elementForCode(token)->durationInTicks;
    return total;
}

QRVRhythmMaster::Elements QRVRhythmMaster::closestCandidates(bool isRest, bool withTriplets) const
{
    // Rests: nine plain and dotted figures with no triplets, whatever withTriplets says.
    if (isRest)
        return {rquarter, rhalf, rwhole, reighth, rsixteenth, rdquarter, rdhalf, rdwhole, rdeighth};
    Elements notes{quarter, half, whole, eighth, sixteenth, dquarter, dhalf, dwhole, deighth};
    // Triplets are appended last, so on an equal distance the plain figure listed earlier wins.
    if (withTriplets)
        notes.insert(notes.end(), {quarterTriplet, eighthTriplet});
    return notes;
}

QRVRhythmMaster::Element QRVRhythmMaster::getClosestRhythmicElement(float to, bool isRest) const
{
    const Elements candidates = closestCandidates(isRest, false);
    // Seconds per sixteenth from the settings. A candidate lasts its ticks over 240 times this, so
    // at 0.125 s a quarter lasts 4 × 0.125 = 0.5 s.
    const double sixteenthSeconds = grms_->sixteenthInSeconds();
    Element closest = candidates.front();
    // Starting from the first candidate with a bound of 10000 means a target farther than that
    // from every candidate returns the quarter or quarter rest.
    double best = 10000;
    for (const Element& candidate : candidates) {
        const double distance = std::abs(double(to) - double(candidate->durationInTicks) / 240.0 * sixteenthSeconds);
        // The comparison is strict, so of equal distances the earlier candidate stays.
        if (distance < best) {
            best = distance;
            closest = candidate;
        }
    }
    return closest;
}

QRVRhythmMaster::Element QRVRhythmMaster::getClosestRhythmicElement(qint64 to, bool isRest, bool lessThan) const
{
    const Elements candidates = closestCandidates(isRest, true);
    // Starts null and is set only when a candidate comes within 10000 ticks.
    Element closest;
    qint64 best = 10000;
    for (const Element& candidate : candidates) {
        // With lessThan, longer candidates are skipped; a target of 200 ticks skips them all and
        // the result stays null.
        if (lessThan && candidate->durationInTicks > to)
            continue;
        // Example for notes with to = 800: the quarter and the quarter triplet both lie 160 away,
        // and the quarter wins by coming first.
        const qint64 distance = std::abs(to - candidate->durationInTicks);
        if (distance < best) {
            best = distance;
            closest = candidate;
        }
    }
    // A length far beyond the longest figure keeps the first candidate.
    if (!closest && !lessThan)
        closest = candidates.front();
    return closest;
}

QString QRVRhythmMaster::getDurationStringInTicks(const QString& rString) const
{
    // "q e e" gives "960 480 480"; an unknown token gives "960".
    QStringList counts;
    for (const QString& token : tokensOf(rString))
        counts << QString::number(elementForCode(token)->durationInTicks);
    return counts.join(QLatin1Char(' '));
}

QString QRVRhythmMaster::getDurationStringInTicksWithShift(const QString& rString) const
{
    // A '-' anywhere makes every count negative, not only the token that holds it: "e -e" gives
    // "-480 -480".
    const bool negative = rString.contains(QLatin1Char('-'));
    const QString sign = negative ? QStringLiteral("-") : QString();
    QStringList counts;
    for (const QString& token : tokensOf(withoutMinus(rString)))
        counts << sign + QString::number(elementForCode(token)->durationInTicks);
    return counts.join(QLatin1Char(' '));
}

QString QRVRhythmMaster::getDurationStringInBeats(const QString& rString) const
{
    const bool negative = rString.contains(QLatin1Char('-'));
    const QString sign = negative ? QStringLiteral("-") : QString();
    // Beats are token ticks over the metronome click, read from the settings at each call; with a
    // 960-tick click "dq" gives 1.5.
    const double click = double(grms_->metronomeClickInTicks());
    QStringList beats;
    for (const QString& token : tokensOf(withoutMinus(rString)))
        beats << sign + QRVData::cgFloatText(double(elementForCode(token)->durationInTicks) / click);
    return beats.join(QLatin1Char(' '));
}

QRVRhythmMaster::Elements QRVRhythmMaster::rhythmStringArrayAsRhythmElementArray(const QStringList& rStringArray) const
{
    // Holds the shared table elements themselves, so changing one changes it for every caller.
    Elements elements;
    for (const QString& code : rStringArray)
        elements.push_back(elementForCode(code));
    return elements;
}

QString QRVRhythmMaster::getSoloFigureStringForRhythmString(const QString& rString) const
{
    // Uses each element's solo glyph whatever its neighbours are; beamed glyphs come from
    // getFigureStringForRhythmString.
    QStringList glyphs;
    for (const QString& token : tokensOf(rString))
        glyphs << elementForCode(token)->soloSymbol;
    return glyphs.join(QLatin1Char(' '));
}

void QRVRhythmMaster::crearRhythmElementArrayWithRhythmString(const QString& rString)
{
    // Clears first, so copies from the previous call are dropped even when the string is empty.
    curRhythmElementsArray.clear();
    const QStringList tokens = tokensOf(rString);
    // An empty string splits into one empty token, which would otherwise read as a quarter; a
    // string that begins with a blank also returns here with nothing filled.
    if (tokens.isEmpty() || tokens.front().isEmpty())
        return;
    // A token that is not a code is read as a quarter, as the other readers do.
    for (const QString& token : tokens)
        curRhythmElementsArray.push_back(QRVRhythmElement::makeByCloning(*elementForCode(token)));
}

// Meter.

namespace {

// The first multiple of `unit` at or after `from` (after it without include).
qint64 nextMultiple(qint64 from, bool includeSent, qint64 unit)
{
    // A non-positive unit returns the start unchanged instead of dividing by zero.
    if (unit <= 0)
        return from;
    // Without includeSent the search starts one tick later, so a tick already on a multiple moves
    // on to the next one.
    const qint64 start = includeSent ? from : from + 1;
    // Adding unit and taking the remainder again keeps it in [0, unit) for negative starts, since
    // C++ % keeps the dividend's sign: start -100 and unit 960 give 860, and the result is -100 +
    // 960 - 860 = 0.
    const qint64 remainder = ((start % unit) + unit) % unit;
    // Example: start 1000 and unit 960 leave a remainder of 40, so the result is 1000 + 960 - 40 =
    // 1920.
    return remainder == 0 ? start : start + unit - remainder;
}

} // namespace

qint64 QRVRhythmMaster::findNextTickOnBeat(qint64 from, bool includeSent) const
{
    return nextMultiple(from, includeSent, grms_->beatInTicks());
}

qint64 QRVRhythmMaster::findNextTickOnBeat8(qint64 from, bool includeSent) const
{
    // 480 ticks is an eighth, fixed whatever the meter.
    return nextMultiple(from, includeSent, 480);
}

qint64 QRVRhythmMaster::stepToMultiple(qint64 from, bool includeSent, qint64 unit) const
{
    // Begins on the next beat, so the result always lies on a beat, then walks forward until it is
    // also a multiple of unit.
    qint64 tick = findNextTickOnBeat(from, includeSent);
    if (unit <= 0)
        return tick;
    // A half-time click in 4/4 (1920) steps from an odd beat over every half
    // bar; the beat then serves as the step, which reaches every multiple.
    const qint64 step = std::min(grms_->metronomeClickInTicks(), grms_->beatInTicks());
    // A step of zero could never move the loop below forward.
    if (step <= 0)
        return tick;
    // Example in 4/4 with beat and click of 960 and a 3840-tick bar: from 1000 the beat is 1920,
    // then 2880, then 3840, which divides evenly and is returned.
    while (tick % unit != 0)
        tick += step;
    return tick;
}

qint64 QRVRhythmMaster::findNextTickOnImaginaryBarline(qint64 ticksCount, bool includeSent) const
{
    const qint64 bar = grms_->barInTicks();
    // An even nominator halves the bar, so a 3840-tick bar gives an imaginary barline every 1920
    // ticks; an odd nominator keeps the whole bar.
    const qint64 imaginary = grms_->timeSignatureNominator() % 2 == 0 ? bar / 2 : bar;
    return stepToMultiple(ticksCount, includeSent, imaginary);
}

qint64 QRVRhythmMaster::findNextTickOnBarline(qint64 tickCount, bool includeSent) const
{
    return stepToMultiple(tickCount, includeSent, grms_->barInTicks());
}

bool QRVRhythmMaster::crossesImaginaryBarline(qint64 startInTicks, qint64 lengthInTicks) const
{
    // The search starts after startInTicks and the comparison is strict, so a span ending exactly
    // on the imaginary barline does not cross it: in 4/4, start 960 and length 960 reach 1920,
    // which is not below 1920.
    return findNextTickOnImaginaryBarline(startInTicks, false) < startInTicks + lengthInTicks;
}

bool QRVRhythmMaster::crossesNextBeat(qint64 startInTicks, qint64 lengthInTicks) const
{
    // The same test against the next beat: in 4/4, start 0 and length 1440 cross the beat at 960.
    return findNextTickOnBeat(startInTicks, false) < startInTicks + lengthInTicks;
}

bool QRVRhythmMaster::endsInMultiple(qint64 of, qint64 startInTicks, qint64 lengthInTicks) const
{
    // A zero unit answers false instead of dividing by zero.
    return of != 0 && (startInTicks + lengthInTicks) % of == 0;
}
