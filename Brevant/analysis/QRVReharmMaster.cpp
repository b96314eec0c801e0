/*
 * Reharmonizes a chord progression by rewriting a list of chords. The substitution tables come
 * from `QRVReharmTables` text and are parsed once into rows, in the single instance's constructor.
 * `reharmonize` copies the caller's chords and runs fifteen steps over them, in fixed or shuffled
 * order, each step feeding the next. Each step is a driver that walks the list and, when a
 * per-chord random draw at the step's level allows it, calls a worker that compares the chord with
 * the one before it. Some workers shorten the chord or its predecessor in place. A final pass
 * merges repeated chords and drops leading chords that do not resolve.
 */
#include "Brevant/analysis/QRVReharmMaster.h"

#include "Brevant/analysis/QRVReharmTables.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Chordwell/core/QRVRandomBool.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/foundation/RandomSource.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace {

// Tick lengths: a whole is four quarters and a half is two.
constexpr qint64 whole = 3840;
constexpr qint64 half = 1920;
constexpr qint64 quarter = 960;

// The time-signature numerator. Later steps test it for 3 and 4 and treat any other value as the
// non-4 case.
qint64 numerator()
{
    return QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().timeSignatureNominator();
}

// Only chords that are not modulations and whose `inversionID` is zero are rewritten or used as
// the previous chord of a rewrite.
bool eligible(const QRVStoredFunction& chord)
{
    return !chord.isModulation && chord.inversionID == 0;
}

// A strict decimal integer: an optional sign and at least one digit.
std::optional<qint64> decimal(const QString& text)
{
    // The anchors reject surrounding spaces and trailing text, so " 12" and "12a" fail.
    // `toLongLong` still catches digit runs too long for 64 bits, such as a twenty-digit string,
    // and those give `nullopt`.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

// Built once on first use; every caller shares the parsed tables.
QRVReharmMaster& QRVReharmMaster::sharedReharmMaster()
{
    static QRVReharmMaster master;
    return master;
}

// Each raw table string is kept as a member and then parsed into substitution rows tagged with its
// own `tipo`.
QRVReharmMaster::QRVReharmMaster()
    : subvArray(QString::fromUtf8(QRVReharmTables::subvArray))
    , interpolationIIArray(QString::fromUtf8(QRVReharmTables::interpolationIIArray))
    , interpolationSus4Array(QString::fromUtf8(QRVReharmTables::interpolationSus4Array))
    , interpolationMinorSus4Array(QString::fromUtf8(QRVReharmTables::interpolationMinorSus4Array))
    , secondaryVNormalArray(QString::fromUtf8(QRVReharmTables::secondaryVNormalArray))
    , secondaryVIIDimNormalArray(QString::fromUtf8(QRVReharmTables::secondaryVIIDimNormalArray))
    , modalInterchangeArray(QString::fromUtf8(QRVReharmTables::modalInterchangeArray))
{
    subVSubstitutes = parseSubstitutions(subvArray, subVTipo);
    interpolationIISubstitues = parseSubstitutions(interpolationIIArray, interpolationIITipo);
    interpolationSus4Substitues = parseSubstitutions(interpolationSus4Array, interpolationSus4Tipo);
    interpolationMinorSus4Substitues = parseSubstitutions(interpolationMinorSus4Array, interpolationMinorSus4Tipo);
    secondaryVNormalSubstitutes = parseSubstitutions(secondaryVNormalArray, secondaryVTipo);
    modalInterchangeSubstitutes = parseSubstitutions(modalInterchangeArray, modalInterchangeTipo);
    secondaryVIIDimNormalSubstitutes = parseSubstitutions(secondaryVIIDimNormalArray, secondaryVIIDimTipo);
}

// Entries are separated by ':' and each has the form "originals,substitute", where the originals
// are joined by '-'. For example "3-5,7" yields the rows (tipo,3,7) and (tipo,5,7). A bad entry is
// skipped whole and, when `problems` is non-null, reported there, so the rows always hold only
// fully parsed entries.
std::vector<QRVReharmSubstitution> QRVReharmMaster::parseSubstitutions(const QString& text, qint64 tipo,
                                                                       QStringList* problems)
{
    std::vector<QRVReharmSubstitution> rows;
    const auto problem = [problems](const QString& line) {
        if (problems)
            *problems << line;
    };
    // Empty text, or a trailing ':', gives an empty entry, which has one piece and is reported as
    // malformed.
    for (const QString& entry : text.split(QLatin1Char(':'))) {
        const QStringList pieces = entry.split(QLatin1Char(','));
        if (pieces.size() != 2) {
            problem(QStringLiteral("entry \"%1\" is not \"originals,substitute\"").arg(entry));
            continue;
        }
        const auto substitute = decimal(pieces[1]);
        if (!substitute) {
            problem(QStringLiteral("entry \"%1\": substitute is not a number").arg(entry));
            continue;
        }
        std::vector<qint64> originals;
        bool good = true;
        // Because '-' is the separator, an original written with a minus sign splits off an empty
        // piece, which fails `decimal` and rejects the entry.
        for (const QString& piece : pieces[0].split(QLatin1Char('-'))) {
            const auto original = decimal(piece);
            if (!original) {
                good = false;
                break;
            }
            originals.push_back(*original);
        }
        if (!good) {
            problem(QStringLiteral("entry \"%1\": an original is not a number").arg(entry));
            continue;
        }
        // Every original in an entry maps to the same substitute.
        for (qint64 original : originals)
            rows.push_back({tipo, original, *substitute});
    }
    return rows;
}

// Linear search; the first row with a matching original wins. When no row matches, the ID itself
// comes back, and callers read "substitute equals own ID" as "no substitution".
qint64 QRVReharmMaster::lookup(qint64 functionID, const std::vector<QRVReharmSubstitution>& table)
{
    for (const auto& row : table)
        if (row.originalFunctionID == functionID)
            return row.substituteFunctionID;
    return functionID;
}

// Each call makes a fresh random draw. Levels 0–2 give rising odds of true, 3 and above always
// allow, and negative levels never do.
bool QRVReharmMaster::levelAllows(int level)
{
    const QRVRandomBool coin;
    switch (level) {
    case 0:
        return coin.falseBiased();
    case 1:
        return coin.evenOdds();
    case 2:
        return coin.trueBiased();
    default:
        return level >= 3;
    }
}

// Starts from the identity order 0..count-1. A negative count or zero gives an empty vector, and a
// single element is returned unshuffled.
std::vector<int> QRVReharmMaster::shuffledOrder(int count)
{
    std::vector<int> order(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        order[size_t(i)] = i;
    if (count < 2)
        return order;
    // 5*count+1 random swaps, so 76 for the fifteen steps. A swap may pick the same slot twice and
    // leave the order unchanged.
    for (int swap = 0; swap < 5 * count + 1; ++swap) {
        const auto a = size_t(plat::RandomSource::uniform(quint64(count)));
        const auto b = size_t(plat::RandomSource::uniform(quint64(count)));
        std::swap(order[a], order[b]);
    }
    return order;
}

// A chord without `realf` has function ID 0.
qint64 QRVReharmMaster::functionID(const QRVStoredFunction& chord)
{
    return chord.realf ? chord.realf->storedFunction->sMFunction.originalID : 0;
}

// For a pivot chord the pivot's function is what neighbours compare against; otherwise it is the
// chord's own function.
qint64 QRVReharmMaster::referenceID(const QRVStoredFunction& chord)
{
    if (chord.realPivotF)
        return chord.realPivotF->storedFunction->sMFunction.originalID;
    return functionID(chord);
}

// Builds a new chord for function `id` that takes its interval to the map root and its minor flag
// from `from`. The other fields are zero or false, and the duration and start are the ones given.
QRVReharmMaster::Chord QRVReharmMaster::makeChord(qint64 id, const QRVStoredFunction& from, qint64 durationInTicks,
                                                  qint64 start, std::optional<std::pair<qint64, qint64>> scaleAndChord)
{
    auto function = QRVMapaDataMaster::sharedMapaDataMaster()->simpleFunction(id);
    // With no explicit scale and chord pair, the function's default pair is used when its index is
    // within `pairs`; otherwise the function's current pair is used.
    if (!scaleAndChord) {
        const auto& stored = *function->storedFunction;
        const qint64 d = stored.defaultPairIndexInMyPairs;
        if (d >= 0 && d < qint64(stored.pairs.size())) {
            const auto& pair = stored.pairs[size_t(d)].pair();
            scaleAndChord = {pair.stGlobalIndex, pair.chGlobalIndex};
        } else {
            const auto pair = function->currentPair();
            scaleAndChord = {pair.stGlobalIndex, pair.chGlobalIndex};
        }
    }
    return std::make_shared<QRVStoredFunction>(function, scaleAndChord->first, scaleAndChord->second,
                                               from.intervalIDToStartingMapRoot, 0, 0, from.isMapInMinor, false,
                                               durationInTicks, start);
}

std::shared_ptr<QRVFunctionsList> QRVReharmMaster::newList(Chords chords)
{
    auto list = std::make_shared<QRVFunctionsList>();
    list->list = std::move(chords);
    return list;
}

// Steps 5–8 share `lineClichesLevel` and steps 10–13 share `domLineClichesLevel`. Each step
// replaces `work`, so later steps see chords that earlier ones inserted or replaced.
std::shared_ptr<QRVFunctionsList> QRVReharmMaster::reharmonize(const QRVFunctionsList& functions, int iiLevel,
                                                               int secondaryVLevel, int secondaryVIIDimLevel,
                                                               int subVLevel, int modalInterchangeLevel,
                                                               int lineClichesLevel, int bassLineClichesLevel,
                                                               int domLineClichesLevel, bool randomizeOrder) const
{
    // Without randomization, `shuffledOrder(0)` is empty and the loop below fills it with 0..14 in
    // order.
    constexpr int steps = 15;
    std::vector<int> order = randomizeOrder ? shuffledOrder(steps) : shuffledOrder(0);
    if (!randomizeOrder)
        for (int i = 0; i < steps; ++i)
            order.push_back(i);
    // The steps lengthen, shorten and move kept chords in place, so they work
    // on copies: the caller's chords (the song as the lead sheet shows it)
    // keep their lengths and starts whatever the result.
    Chords copies;
    copies.reserve(functions.list.size());
    for (const Chord& chord : functions.list)
        copies.push_back(chord->copy());
    auto work = newList(std::move(copies));
    for (int step : order) {
        switch (step) {
        case 0:
            work = applyIIInterpolation(*work, iiLevel);
            break;
        case 1:
            work = applySecondaryV(*work, secondaryVLevel);
            break;
        case 2:
            work = applySecondaryVIIDim(*work, secondaryVIIDimLevel);
            break;
        case 3:
            work = applySubV(*work, subVLevel);
            break;
        case 4:
            work = applyModalInterchange(*work, modalInterchangeLevel);
            break;
        case 5:
            work = applyCliche(*work, lineClichesLevel, [](const QRVStoredFunction& c) {
                return numerator() == 3 ? lineClicheTripleMeter(c) : lineClicheTwoBars(c);
            });
            break;
        case 6:
            work = applyCliche(*work, lineClichesLevel, [](const QRVStoredFunction& c) {
                return numerator() == 3 ? lineClicheTripleMeter(c) : lineClicheFourBars(c);
            });
            break;
        case 7:
            work = applyScaleCliche(*work, lineClichesLevel);
            break;
        case 8:
            work = applyCliche(*work, lineClichesLevel, &QRVReharmMaster::scale2ClicheFourBars);
            break;
        case 9:
            // The bass cliche runs first and its output feeds the four-bar bass cliche; each makes
            // its own draws at the same level.
            work = applyBassClicheFourBars(*applyBassCliche(*work, bassLineClichesLevel), bassLineClichesLevel);
            break;
        case 10:
            // Picks variant 0 or 1 at random for each call of `reharmonize`.
            work = applyDominantCliche(*work, domLineClichesLevel, int(plat::RandomSource::uniform(2)));
            break;
        case 11:
            work = applySus4Interpolation(*work, domLineClichesLevel);
            break;
        case 12:
            work = applyMinorSus4Interpolation(*work, domLineClichesLevel);
            break;
        case 13:
            work = applyScale101(*work, domLineClichesLevel);
            break;
        default:
            break; // step 14 does nothing
        }
    }
    // Merging runs before resolution, so a repeated leading chord is judged as one chord with the
    // combined length.
    return removeUnresolvedLeadingChords(*mergeRepeatedChords(*work));
}

// --- Drivers ---------------------------------------------------------------

std::shared_ptr<QRVFunctionsList> QRVReharmMaster::applyInterpolation(const QRVFunctionsList& fl, int level,
                                                                      const Worker& worker) const
{
    // The inserted chord goes before the current one, and the worker's `previous` is always taken
    // from the input list, never from an inserted chord.
    Chords out;
    for (size_t i = 0; i < fl.list.size(); ++i) {
        const Chord& chord = fl.list[i];
        // `levelAllows` is evaluated first, so a random draw is used for every chord, including
        // the first.
        if (levelAllows(level) && i > 0 && eligible(*chord) && eligible(*fl.list[i - 1])) {
            const WorkerResult result = worker(chord, fl.list[i - 1]);
            if (result.isNew)
                out.push_back(result.chord);
        }
        // The current chord is always kept; an interpolation worker may already have shortened it
        // and moved its start.
        out.push_back(chord);
    }
    return newList(std::move(out));
}

std::shared_ptr<QRVFunctionsList> QRVReharmMaster::applySecondary(const QRVFunctionsList& fl, int level,
                                                                  bool diminished) const
{
    return applyInterpolation(fl, level, [this, diminished](const Chord& chord, const Chord& previous) {
        return secondaryChord(chord, previous, diminished);
    });
}

// The worker's chord takes the current chord's place. When the worker declines, its chord is the
// original, so the list is unchanged at that index.
std::shared_ptr<QRVFunctionsList> QRVReharmMaster::applyReplacement(const QRVFunctionsList& fl, int level,
                                                                    const Worker& worker,
                                                                    bool keepWhenPreviousHasIt) const
{
    Chords out;
    for (size_t i = 0; i < fl.list.size(); ++i) {
        const Chord& chord = fl.list[i];
        if (levelAllows(level) && i > 0 && eligible(*chord) && eligible(*fl.list[i - 1])) {
            const WorkerResult result = worker(chord, fl.list[i - 1]);
            // With `keepWhenPreviousHasIt`, a substitute whose function equals the previous
            // chord's function is refused, so two equal functions are never made to sit side by
            // side.
            if (keepWhenPreviousHasIt && functionID(*result.chord) == functionID(*fl.list[i - 1]))
                out.push_back(chord);
            else
                out.push_back(result.chord);
            continue;
        }
        out.push_back(chord);
    }
    return newList(std::move(out));
}

std::shared_ptr<QRVFunctionsList> QRVReharmMaster::applyIIInterpolation(const QRVFunctionsList& fl, int level) const
{
    return applyInterpolation(fl, level, [this](const Chord& c, const Chord& p) { return iiInterpolation(c, p); });
}

std::shared_ptr<QRVFunctionsList> QRVReharmMaster::applySus4Interpolation(const QRVFunctionsList& fl, int level) const
{
    return applyInterpolation(fl, level, [this](const Chord& c, const Chord& p) { return sus4Interpolation(c, p); });
}

std::shared_ptr<QRVFunctionsList> QRVReharmMaster::applyMinorSus4Interpolation(const QRVFunctionsList& fl,
                                                                               int level) const
{
    return applyInterpolation(fl, level,
                              [this](const Chord& c, const Chord& p) { return minorSus4Interpolation(c, p); });
}

std::shared_ptr<QRVFunctionsList> QRVReharmMaster::applySecondaryV(const QRVFunctionsList& fl, int level) const
{
    return applySecondary(fl, level, false);
}

std::shared_ptr<QRVFunctionsList> QRVReharmMaster::applySecondaryVIIDim(const QRVFunctionsList& fl, int level) const
{
    return applySecondary(fl, level, true);
}

// Unlike `applyReplacement`, only the current chord must be eligible; the previous chord may be a
// modulation or an inversion.
std::shared_ptr<QRVFunctionsList> QRVReharmMaster::applySubV(const QRVFunctionsList& fl, int level) const
{
    Chords out;
    for (size_t i = 0; i < fl.list.size(); ++i) {
        const Chord& chord = fl.list[i];
        // The first chord has no predecessor to compare with and is kept without a draw.
        if (i == 0) {
            out.push_back(chord);
            continue;
        }
        if (levelAllows(level) && eligible(*chord)) {
            const WorkerResult result = subVSubstitute(chord, fl.list[i - 1]);
            // A substitute with the same function as the previous chord is refused.
            out.push_back(functionID(*result.chord) == functionID(*fl.list[i - 1]) ? chord : result.chord);
            continue;
        }
        out.push_back(chord);
    }
    return newList(std::move(out));
}

std::shared_ptr<QRVFunctionsList> QRVReharmMaster::applyModalInterchange(const QRVFunctionsList& fl, int level) const
{
    return applyReplacement(
        fl, level, [this](const Chord& c, const Chord& p) { return modalInterchangeSubstitute(c, p); }, false);
}

std::shared_ptr<QRVFunctionsList> QRVReharmMaster::applyScale101(const QRVFunctionsList& fl, int level) const
{
    return applyReplacement(
        fl, level, [this](const Chord& c, const Chord& p) { return scale101Substitute(c, p); }, true);
}

// A generator may turn one chord into several. When it returns `nullopt`, the chord is kept as it
// was.
std::shared_ptr<QRVFunctionsList> QRVReharmMaster::applyCliche(const QRVFunctionsList& fl, int level,
                                                               const Generator& generator) const
{
    Chords out;
    for (const Chord& chord : fl.list) {
        if (levelAllows(level) && eligible(*chord)) {
            if (Generated made = generator(*chord)) {
                out.insert(out.end(), made->begin(), made->end());
                continue;
            }
        }
        out.push_back(chord);
    }
    return newList(std::move(out));
}

std::shared_ptr<QRVFunctionsList> QRVReharmMaster::applyDominantCliche(const QRVFunctionsList& fl, int level,
                                                                       int variant) const
{
    if (variant == 0)
        return applyCliche(fl, level, &QRVReharmMaster::dominantCliche);
    // Variant 1: a Mixolydian dominant becomes a 7b9 on the half-whole
    // diminished scale (mostly) or on the Phrygian dominant.
    return applyCliche(fl, level, [](const QRVStoredFunction& chord) -> Generated {
        // The scale of the pivot is tested when the chord has one. Any scale ID other than 1
        // leaves the chord unchanged.
        const qint64 scale = chord.realPivotF ? chord.realPivotScaleID : chord.realScaleID;
        if (scale != 1)
            return std::nullopt;
        // The function, timing and start stay the same; only the scale (137 on a true-biased draw,
        // else 15) and chord ID 77 are set.
        const qint64 newScale = QRVRandomBool().trueBiased() ? 137 : 15;
        auto made = std::make_shared<QRVStoredFunction>(chord.realf, newScale, 77, chord.intervalIDToStartingMapRoot, 0,
                                                        0, chord.isMapInMinor, false, chord.durationInTicks,
                                                        chord.noteIndexFromProgressionXML);
        return Chords{made};
    });
}

// --- Workers ---------------------------------------------------------------

QRVReharmMaster::WorkerResult QRVReharmMaster::replace(const Chord& chord, const Chord& previous,
                                                       const std::vector<QRVReharmSubstitution>& table) const
{
    // Shared by SubV and modal interchange: the chord is swapped for its table substitute and
    // keeps its duration and start.
    const qint64 substitute = lookup(functionID(*chord), table);
    // Refused for a modulation, for a chord with no table row, or when the substitute would repeat
    // the previous chord's reference function.
    if (chord->isModulation || substitute == functionID(*chord) || substitute == referenceID(*previous))
        return {chord, false};
    return {makeChord(substitute, *chord, chord->durationInTicks, chord->noteIndexFromProgressionXML), true};
}

QRVReharmMaster::WorkerResult QRVReharmMaster::subVSubstitute(const Chord& chord, const Chord& previous) const
{
    return replace(chord, previous, subVSubstitutes);
}

QRVReharmMaster::WorkerResult QRVReharmMaster::modalInterchangeSubstitute(const Chord& chord,
                                                                          const Chord& previous) const
{
    return replace(chord, previous, modalInterchangeSubstitutes);
}

// Keeps the chord's function but re-voices it with scale 101 and chord 77.
QRVReharmMaster::WorkerResult QRVReharmMaster::scale101Substitute(const Chord& chord, const Chord& previous) const
{
    const qint64 reference = referenceID(*chord);
    // Applies only to a non-modulating chord with scale 1 and chord 77 whose reference function is
    // 0 or 2.
    if (chord->isModulation || chord->realScaleID != 1 || (reference != 0 && reference != 2) ||
        chord->realChordID != 77)
        return {chord, false};
    auto made = makeChord(functionID(*chord), *chord, chord->durationInTicks, chord->noteIndexFromProgressionXML,
                          std::pair<qint64, qint64>{101, 77});
    // Refused when the previous chord's reference function is the new chord's function.
    if (referenceID(*previous) == functionID(*made))
        return {chord, false};
    return {made, true};
}

// Splits the chord in two. The substitute takes the first half at the chord's old start, and the
// chord itself keeps the second half.
QRVReharmMaster::WorkerResult QRVReharmMaster::interpolate(const Chord& chord, const Chord& previous,
                                                           const std::vector<QRVReharmSubstitution>& table,
                                                           const std::vector<qint64>& durations,
                                                           std::optional<std::pair<qint64, qint64>> pair) const
{
    const qint64 substitute = lookup(functionID(*chord), table);
    if (substitute == referenceID(*previous) || chord->isModulation || substitute == functionID(*chord))
        return {chord, false};
    // Only chords whose length is one of `durations` are split, so every split is exact.
    if (std::find(durations.begin(), durations.end(), chord->durationInTicks) == durations.end())
        return {chord, false};
    // For example, 3840 ticks gives two chords of 1920, and 5760 gives two chords of 2880.
    const qint64 halfLength = chord->durationInTicks / 2;
    auto made = makeChord(substitute, *chord, halfLength, chord->noteIndexFromProgressionXML, pair);
    // The chord is changed in place through the shared pointer. Its start moves forward by the
    // beats of the removed half, so it follows the inserted chord with no gap.
    chord->durationInTicks = halfLength;
    chord->noteIndexFromProgressionXML +=
        qint64(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().ticksToBeats(halfLength));
    return {made, true};
}

// In 4/4, one, two or four wholes qualify; in any other meter, a whole plus a half or three
// wholes.
QRVReharmMaster::WorkerResult QRVReharmMaster::iiInterpolation(const Chord& chord, const Chord& previous) const
{
    const std::vector<qint64> lengths = numerator() == 4 ? std::vector<qint64>{whole, 2 * whole, 4 * whole}
                                                         : std::vector<qint64>{whole + half, 3 * whole};
    return interpolate(chord, previous, interpolationIISubstitues, lengths, std::nullopt);
}

QRVReharmMaster::WorkerResult QRVReharmMaster::sus4Interpolation(const Chord& chord, const Chord& previous) const
{
    const std::vector<qint64> lengths =
        numerator() == 4 ? std::vector<qint64>{whole, 2 * whole} : std::vector<qint64>{whole + half, 3 * whole};
    return interpolate(chord, previous, interpolationSus4Substitues, lengths, std::nullopt);
}

// The lengths are one or two wholes in every meter. The new chord is forced to the minor-sus4
// scale and chord pair rather than the function's default pair.
QRVReharmMaster::WorkerResult QRVReharmMaster::minorSus4Interpolation(const Chord& chord, const Chord& previous) const
{
    return interpolate(chord, previous, interpolationMinorSus4Substitues, {whole, 2 * whole},
                       std::pair<qint64, qint64>{minorSus4ScaleID, minorSus4ChordID});
}

// Inserts a secondary dominant, or a leading diminished chord, into the tail of the previous chord
// instead of splitting the current one.
QRVReharmMaster::WorkerResult QRVReharmMaster::secondaryChord(const Chord& chord, const Chord& previous,
                                                              bool diminished) const
{
    const qint64 substitute =
        lookup(functionID(*chord), diminished ? secondaryVIIDimNormalSubstitutes : secondaryVNormalSubstitutes);
    // Needs the chord to start at index 3 or later and the previous chord to last at least three
    // quarters (2880 ticks). The substitute is checked against the previous chord's own function,
    // not its reference function.
    if (chord->noteIndexFromProgressionXML < 3 || chord->isModulation || previous->durationInTicks < 3 * quarter ||
        substitute == functionID(*chord) || substitute == functionID(*previous))
        return {chord, false};
    // A half or a quarter at even odds; triple meter always takes a quarter.
    qint64 length = QRVRandomBool().evenOdds() ? half : quarter;
    if (numerator() == 3)
        length = quarter;
    // The start is counted back in quarters: 2 for a half and 1 for a quarter.
    auto made = makeChord(substitute, *chord, length, chord->noteIndexFromProgressionXML - length / quarter);
    // The previous chord gives up exactly the inserted length, so the total stays the same. For
    // example, 3840 becomes 1920 followed by a 1920-tick secondary chord.
    previous->durationInTicks -= length;
    return {made, true};
}

// --- Merge and resolution ---------------------------------------------------

std::shared_ptr<QRVFunctionsList> QRVReharmMaster::mergeRepeatedChords(const QRVFunctionsList& fl)
{
    // Adjacent chords merge into the earlier one by adding durations. The earlier chord is changed
    // in place.
    Chords out;
    if (fl.list.empty())
        return newList({});
    Chord current = fl.list.front();
    for (size_t i = 1; i < fl.list.size(); ++i) {
        const Chord& chord = fl.list[i];
        // A chord merges only when its function, interval to the root and `catMID` all match the
        // run it follows and it has no pivot. A pivot chord always starts a new entry.
        if (functionID(*chord) == functionID(*current) &&
            chord->intervalIDToStartingMapRoot == current->intervalIDToStartingMapRoot &&
            chord->realPair.catMID == current->realPair.catMID && !chord->realPivotF) {
            current->durationInTicks += chord->durationInTicks;
            continue;
        }
        out.push_back(current);
        current = chord;
    }
    out.push_back(current);
    return newList(std::move(out));
}

// Slides a window a, b, x over the list. When b is a leading function and x's entry in
// `resolutions` is missing or names another function, b is dropped and its length is added to a.
// For example, [A, B, X] with B unresolved gives [A+B, X].
std::shared_ptr<QRVFunctionsList> QRVReharmMaster::removeUnresolvedLeadingChords(const QRVFunctionsList& fl)
{
    // Empty and one-chord lists are returned as new lists of the same chords.
    if (fl.list.size() <= 1)
        return newList(fl.list);
    const auto& leading = QRVReharmTables::leadingFunctions();
    const auto& resolutions = QRVReharmTables::resolutions();
    Chords out;
    Chord a;
    Chord b;
    for (size_t i = 0; i < fl.list.size(); ++i) {
        const Chord& x = fl.list[i];
        const bool last = i + 1 == fl.list.size();
        if (!a) {
            a = x;
            continue;
        }
        if (!b) {
            if (last) {
                out.push_back(a);
                out.push_back(x);
            }
            b = x;
            continue;
        }
        const qint64 bID = functionID(*b);
        const auto allowed = resolutions.find(functionID(*x));
        // Only b is ever tested, so the first and last chords are always kept.
        const bool unresolved = std::find(leading.begin(), leading.end(), bID) != leading.end() &&
            (allowed == resolutions.end() || allowed->second != bID);
        // After a drop, x becomes the new a and the window refills, so a chord straight after a
        // dropped one is never tested as b.
        if (unresolved) {
            a->durationInTicks += b->durationInTicks;
            out.push_back(a);
            if (last)
                out.push_back(x);
            a = x;
            b.reset();
        } else {
            out.push_back(a);
            if (last) {
                out.push_back(b);
                out.push_back(x);
            }
            a = b;
            b = x;
        }
    }
    return newList(std::move(out));
}
