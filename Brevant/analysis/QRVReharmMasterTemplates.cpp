// The rhythm templates of the line clichés and the generators that expand them.
#include "Brevant/analysis/QRVReharmMaster.h"

#include "Brevant/songs/QRVStoredFunctionSaver.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"

#include <map>

namespace {

// One chord per template in the song file's chord record: "ID" stands for the
// replaced chord's function, "IR" for its key, "M" for its minor-key flag.
QStringList chord6571Texts(int ticks)
{
    // Each text has 13 comma fields; field 9 is the length `ticks`, the one templateTicks reads
    // back, so the four texts span 4 x ticks.
    const QString t = QString::number(ticks);
    return {"ID,0,65,-1,,,IR,0,2," + t + ",M,0,0", "ID,0,71,-1,,,IR,0,2," + t + ",M,2,0",
            "ID,19,21,-1,,,IR,0,2," + t + ",M,4,0", "ID,0,71,-1,,,IR,0,2," + t + ",M,6,0"};
}

QStringList scale2SetTexts(int ticks)
{
    const QString t = QString::number(ticks);
    return {"ID,2,56,-1,,,IR,0,2," + t + ",M,0,0", "ID,7,128,-1,,,IR,0,2," + t + ",M,2,0",
            "ID,2,69,-1,,,IR,0,2," + t + ",M,4,0", "ID,2,75,-1,,,IR,0,2," + t + ",M,6,0"};
}

QStringList bassScale2SetTexts(int ticks)
{
    const QString t = QString::number(ticks);
    return {"ID,2,56,-1,,,IR,0,2," + t + ",M,0,0", "ID,7,128,-1,,,IR,3,2," + t + ",M,2,0",
            "ID,2,69,-1,,,IR,3,2," + t + ",M,4,0", "ID,2,75,-1,,,IR,3,2," + t + ",M,6,0"};
}

// The sets of each chord length, built once.
const QStringList& cached(QStringList (*make)(int), int ticks)
{
    // The key is the building function plus the length, so each set is built on its first request
    // only; std::map keeps its elements in place when others are inserted, so the returned
    // references stay valid afterwards.
    static std::map<std::pair<QStringList (*)(int), int>, QStringList> sets;
    auto found = sets.find({make, ticks});
    if (found == sets.end())
        found = sets.emplace(std::pair{make, ticks}, make(ticks)).first;
    return found->second;
}

const QStringList& chord6571(int ticks)
{
    return cached(&chord6571Texts, ticks);
}

const QStringList& scale2Set(int ticks)
{
    return cached(&scale2SetTexts, ticks);
}

const QStringList& bassScale2Set(int ticks)
{
    return cached(&bassScale2SetTexts, ticks);
}

const QStringList& scale3Set()
{
    // The lengths 1920, 1920 and 3840 sum to 7680, two bars of 3840 ticks; scale3Cliche keeps only
    // the third text and takes the first two from its caller.
    static const QStringList set{"ID,3,56,-1,,,IR,0,2,1920,M,0,0", "ID,7,128,-1,,,IR,0,2,1920,M,2,0",
                                 "ID,3,69,-1,,,IR,0,2,3840,M,4,0"};
    return set;
}

const QStringList& bassScale3Set()
{
    static const QStringList set{"ID,3,69,-1,,,IR,0,2,1920,M,0,0", "ID,7,128,-1,,,IR,3,2,1920,M,2,0",
                                 "ID,3,69,-1,,,IR,0,2,3840,M,4,0"};
    return set;
}

const QStringList& scale4Set()
{
    static const QStringList set{"ID,4,56,-1,,,IR,0,2,1920,M,0,0", "ID,7,128,-1,,,IR,0,2,1920,M,2,0",
                                 "ID,4,69,-1,,,IR,0,2,3840,M,4,0"};
    return set;
}

// Mixolydian 7, Mixolydian hexatonic 7sus4, whole-tone 7b5, half-whole 7; the
// last always in the major-key map (its minor flag is a literal 0).
const QStringList& dominantSet()
{
    // Four texts of 1920 ticks each, 7680 in all, the span that dominantCliche needs for two bars
    // of 3840.
    static const QStringList set{"ID,1,77,-1,,,IR,0,2,1920,M,0,0", "ID,146,124,-1,,,IR,0,2,1920,M,2,0",
                                 "ID,25,99,-1,,,IR,0,2,1920,M,4,0", "ID,137,77,-1,,,IR,0,2,1920,0,6,0"};
    return set;
}

const QString& scale2TripleFirst()
{
    static const QString first = QStringLiteral("ID,2,56,-1,,,IR,0,2,2880,M,0,0");
    return first;
}

enum class Test { chord6571, scale };

// What a generator demands of a chord: its length in bars, whether a bar must have four beats, and
// which pair test applies; scaleID is read only by Test::scale.
struct Rule {
    qint64 bars;
    bool numeratorFour;
    Test test;
    qint64 scaleID;
};

qint64 templateTicks(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    // A text without exactly 13 fields counts 0 ticks, and so does a field 9 that is not a number;
    // the sum in qualifies then falls short and the generator declines.
    return fields.size() == 13 ? fields[9].toLongLong() : 0;
}

// Whether the chord qualifies for a generator: the stated number of whole
// bars, on a bar line, root position, no modulation, the pair test, and
// templates that fill the chord's span exactly (in other meters they would
// change the song's length).
bool qualifies(const QRVStoredFunction& chord, const Rule& rule, const QStringList& templates)
{
    const auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    const qint64 n = rhythm.timeSignatureNominator();
    // Only scale3Cliche, scale4Cliche and dominantCliche set numeratorFour; the other generators
    // rely on the span test alone.
    if (rule.numeratorFour && n != 4)
        return false;
    // n <= 0 is tested before the modulo, so a zero numerator returns false instead of dividing by
    // zero; with n 4 a start of 8 passes and 6 fails.
    if (chord.durationInTicks != rule.bars * rhythm.barInTicks() || n <= 0 ||
        chord.noteIndexFromProgressionXML % n != 0)
        return false;
    if (chord.isModulation || chord.inversionID != 0)
        return false;
    // Test::chord6571 wants chord id 65 or 71 whatever the scale; Test::scale wants the rule's
    // scale id whatever the chord.
    if (rule.test == Test::chord6571 ? (chord.realChordID != 65 && chord.realChordID != 71)
                                     : chord.realScaleID != rule.scaleID)
        return false;
    // Example: the four 1920-tick texts of lineClicheTwoBars sum to 7680, so only a two-bar chord
    // of 7680 ticks passes, that is only where a bar is 3840 ticks.
    qint64 total = 0;
    for (const QString& t : templates)
        total += templateTicks(t);
    return total == chord.durationInTicks;
}

QRVReharmMaster::Generated generate(const QRVStoredFunction& chord, const Rule& rule, const QStringList& templates,
                                    qint64 beatStep)
{
    if (!qualifies(chord, rule, templates))
        return std::nullopt;
    return QRVReharmMaster::expandTemplates(templates, chord, beatStep);
}

} // namespace

// Fills each text's placeholders from the replaced chord (function id, minor flag as 1 or 0, key
// interval), parses the record into a new chord and starts the i-th one at the chord's start plus
// i x beatStep.
QRVReharmMaster::Chords QRVReharmMaster::expandTemplates(const QStringList& templates, const QRVStoredFunction& chord,
                                                         qint64 beatStep)
{
    Chords made;
    const qint64 start = chord.noteIndexFromProgressionXML;
    for (int i = 0; i < templates.size(); ++i) {
        QString text = templates[i];
        text.replace(QStringLiteral("ID"), QString::number(functionID(chord)));
        text.replace(QStringLiteral("M"), chord.isMapInMinor ? QStringLiteral("1") : QStringLiteral("0"));
        text.replace(QStringLiteral("IR"), QString::number(chord.intervalIDToStartingMapRoot));
        auto c = QRVStoredFunctionSaver::shared().storedFunction(text);
        // Example: a chord starting at 8 with beatStep 2 yields chords at 8, 10, 12 and 14; their
        // lengths come from the texts, not from beatStep.
        c->noteIndexFromProgressionXML = start + i * beatStep;
        made.push_back(c);
    }
    return made;
}

QRVReharmMaster::Generated QRVReharmMaster::lineClicheTwoBars(const QRVStoredFunction& chord)
{
    return generate(chord, {2, false, Test::chord6571, 0}, chord6571(1920), 2);
}

QRVReharmMaster::Generated QRVReharmMaster::lineClicheFourBars(const QRVStoredFunction& chord)
{
    // Four texts of 3840 ticks, 15360 in all, fit a four-bar chord only where a bar is 3840 ticks;
    // the starts lie 4 apart.
    return generate(chord, {4, false, Test::chord6571, 0}, chord6571(3840), 4);
}

QRVReharmMaster::Generated QRVReharmMaster::lineClicheTripleMeter(const QRVStoredFunction& chord)
{
    return generate(chord, {4, false, Test::chord6571, 0}, chord6571(2880), 3);
}

QRVReharmMaster::Generated QRVReharmMaster::scale2Cliche(const QRVStoredFunction& chord)
{
    return generate(chord, {2, false, Test::scale, 2}, scale2Set(1920), 2);
}

QRVReharmMaster::Generated QRVReharmMaster::scale2ClicheFourBars(const QRVStoredFunction& chord)
{
    return generate(chord, {4, false, Test::scale, 2}, scale2Set(3840), 4);
}

QRVReharmMaster::Generated QRVReharmMaster::scale2ClicheTripleMeter(const QRVStoredFunction& chord,
                                                                    const QString& second, const QString& third,
                                                                    const QString& fourth)
{
    // The fixed 2880-tick first text comes before the three given; with the last three of
    // scale2Set(2880) or bassScale2Set(2880) they total 11520, four bars of 2880.
    return generate(chord, {4, false, Test::scale, 2}, {scale2TripleFirst(), second, third, fourth}, 3);
}

QRVReharmMaster::Generated QRVReharmMaster::scale3Cliche(const QRVStoredFunction& chord, const QString& first,
                                                         const QString& second)
{
    // Requires four beats per bar and scale id 3; the third text is always the 3840-tick one of
    // scale3Set.
    return generate(chord, {2, true, Test::scale, 3}, {first, second, scale3Set()[2]}, 2);
}

QRVReharmMaster::Generated QRVReharmMaster::scale4Cliche(const QRVStoredFunction& chord)
{
    return generate(chord, {2, true, Test::scale, 4}, scale4Set(), 2);
}

QRVReharmMaster::Generated QRVReharmMaster::bassClicheTwoBars(const QRVStoredFunction& chord)
{
    return generate(chord, {2, false, Test::scale, 2}, bassScale2Set(1920), 2);
}

QRVReharmMaster::Generated QRVReharmMaster::bassClicheFourBars(const QRVStoredFunction& chord)
{
    return generate(chord, {4, false, Test::scale, 2}, bassScale2Set(3840), 4);
}

QRVReharmMaster::Generated QRVReharmMaster::dominantCliche(const QRVStoredFunction& chord)
{
    return generate(chord, {2, true, Test::scale, 1}, dominantSet(), 2);
}

std::shared_ptr<QRVFunctionsList> QRVReharmMaster::applyScaleCliche(const QRVFunctionsList& fl, int level) const
{
    return applyCliche(fl, level, [](const QRVStoredFunction& chord) -> Generated {
        // Scale ids 3 and 4 go to their own generators before the meter is read, so in triple
        // meter such chords get nothing, as both generators demand four beats.
        if (chord.realScaleID == 3)
            return scale3Cliche(chord, scale3Set()[0], scale3Set()[1]);
        if (chord.realScaleID == 4)
            return scale4Cliche(chord);
        // Any other scale id reaches a scale-2 generator, which declines unless the scale id is 2.
        if (QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().timeSignatureNominator() == 3) {
            const QStringList& set = scale2Set(2880);
            return scale2ClicheTripleMeter(chord, set[1], set[2], set[3]);
        }
        return scale2Cliche(chord);
    });
}

std::shared_ptr<QRVFunctionsList> QRVReharmMaster::applyBassCliche(const QRVFunctionsList& fl, int level) const
{
    // There is no scale-4 branch here: such a chord reaches bassClicheTwoBars, whose scale-2 test
    // refuses it.
    return applyCliche(fl, level, [](const QRVStoredFunction& chord) -> Generated {
        if (chord.realScaleID == 3)
            return scale3Cliche(chord, bassScale3Set()[0], bassScale3Set()[1]);
        if (QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().timeSignatureNominator() == 3) {
            const QStringList& set = bassScale2Set(2880);
            return scale2ClicheTripleMeter(chord, set[1], set[2], set[3]);
        }
        return bassClicheTwoBars(chord);
    });
}

std::shared_ptr<QRVFunctionsList> QRVReharmMaster::applyBassClicheFourBars(const QRVFunctionsList& fl, int level) const
{
    // The four-bar bass set is used in every meter, yet it fits only where a bar is 3840 ticks.
    return applyCliche(fl, level, &QRVReharmMaster::bassClicheFourBars);
}

QStringList QRVReharmMaster::allTemplates()
{
    QStringList all;
    for (int ticks : {1920, 2880, 3840})
        all << chord6571(ticks) << scale2Set(ticks) << bassScale2Set(ticks);
    all << scale3Set() << bassScale3Set() << scale4Set() << dominantSet() << scale2TripleFirst();
    return all;
}
