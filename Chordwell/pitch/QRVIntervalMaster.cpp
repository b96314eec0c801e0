#include "Chordwell/pitch/QRVIntervalMaster.h"

#include "Chordwell/pitch/KMusicElements.h"
#include "Platform/foundation/RandomSource.h"

namespace {

// The left double quotation mark is the "sus" glyph of the chord font.
const QString kSus = QString(QChar(0x201C));

struct IntervalRow {
    const char* code;
    int semitones;
    const char* title;
    const char* display;
    const char* jazz;
};

struct ChordRow {
    QString code;
    std::vector<int> semitones;
    QString title;
    QString display;
    QString jazz;
};

QString joinMidis(const std::vector<int>& midis, bool isHarmonic)
{
    QStringList parts;
    parts.reserve(static_cast<qsizetype>(midis.size()));
    for (int m : midis)
        parts << QString::number(m);
    return parts.join(isHarmonic ? QStringLiteral("-") : QStringLiteral(" "));
}

int drawRoot(int minRoot, int maxRoot)
{
    return static_cast<int>(plat::RandomSource::uniformInRange(minRoot, maxRoot));
}

// One of the codes at random; the unison when there is none to choose from.
QString drawIntervalCode(const QStringList& codes)
{
    if (codes.isEmpty())
        return QStringLiteral("PU");
    return codes.at(static_cast<qsizetype>(plat::RandomSource::uniform(static_cast<quint64>(codes.size()))));
}

} // namespace

QRVIntervalMaster::QRVIntervalMaster()
{
    static const IntervalRow intervals[] = {
        {"PU", 0, "Perfect Unison", "PU", "1"},   {"m2", 1, "minor 2nd", "m2", "b2"},
        {"M2", 2, "Major 2nd", "M2", "2"},        {"m3", 3, "minor 3rd", "m3", "b3"},
        {"M3", 4, "Major 3rd", "M3", "3"},        {"P4", 5, "Perfect 4th", "P4", "4"},
        {"d5", 6, "diminished 5th", "d5", "b5"},  {"P5", 7, "Perfect 5th", "P5", "5"},
        {"m6", 8, "minor 6th", "m6", "b6"},       {"M6", 9, "Major 6th", "M6", "6"},
        {"m7", 10, "minor 7th", "m7", "b7"},      {"M7", 11, "Major 7th", "M7", "Maj7"},
        {"P8", 12, "Perfect Octave", "P8", "P8"},
    };
    for (const IntervalRow& r : intervals) {
        const QString code = QString::fromLatin1(r.code);
        intervalStringToMidiDistanceDict.insert(code, r.semitones);
        intervalStringToTitleDict.insert(code, QString::fromLatin1(r.title));
        intervalStringToDisplayDict.insert(code, QString::fromLatin1(r.display));
        intervalStringToJazzDisplayDict.insert(code, QString::fromLatin1(r.jazz));
    }

    // Jazz texts are in chord-font characters: "." minor, "t" diminished,
    // "&" augmented, "^" major seventh.
    const ChordRow triads[] = {
        {QString(), {4, 7}, "Major", QString(), QString()},
        {"m", {3, 7}, "minor", "m", "."},
        {"o", {3, 6}, "diminished", "o", "t"},
        {"+", {4, 8}, "Augmented", "+", "&"},
        {"sus2", {2, 7}, "sus2", "sus2", kSus + "2"},
        {"sus4", {5, 7}, "sus4", "sus4", kSus + "4"},
    };
    for (const ChordRow& r : triads) {
        triadsStringToMidisDict.insert(r.code, r.semitones);
        triadsStringToTileDict.insert(r.code, r.title);
        triadsStringToDisplayDict.insert(r.code, r.display);
        triadsStringToJazzDisplayDict.insert(r.code, r.jazz);
    }

    const ChordRow sevenths[] = {
        {"maj7", {4, 7, 11}, "Major 7th", "maj7", "^"},
        {"7", {4, 7, 10}, "Dominant 7th", "7", "7"},
        {"m7", {3, 7, 10}, "minor 7th", "m7", ".7"},
        {"mmaj7", {3, 7, 11}, "minor Major 7th", "m(maj7)", ".^"},
        {"m7b5", {3, 6, 10}, "half-dim. (m7b5)", "m7b5", ".7b5"},
        {"+maj7", {4, 8, 11}, "Augmented Major 7th", "+maj7", "+^"},
        {"+7", {4, 8, 10}, "Augmented dominant 7th", "+7", "+7"},
        {"7b5", {4, 6, 10}, "Dominant 7th b5", "7b5", "7b5"},
        {"maj7b5", {4, 6, 11}, "Major Seventh b5", "maj7b5", "^b5"},
        {"omaj7", {3, 6, 11}, "diminished Major 7th", "o(maj7)", "t^"},
        {"7sus4", {5, 7, 10}, "7th sus4", "7sus4", "7" + kSus + "4"},
        {"o7", {3, 6, 9}, "diminished 7th", "o7", "t7"},
    };
    for (const ChordRow& r : sevenths) {
        seventhsStringToMidisDict.insert(r.code, r.semitones);
        seventhsStringToTitleDict.insert(r.code, r.title);
        seventhsStringToDisplayDict.insert(r.code, r.display);
        seventshStringToJazzDisplayDict.insert(r.code, r.jazz);
    }
}

int QRVIntervalMaster::intervalStringToMidi(const QString& intervalString, int from) const
{
    return from + intervalStringToMidiDistanceDict.value(intervalString, 0);
}

QString QRVIntervalMaster::melodicIntervalString(const QString& intervalString, int from) const
{
    return intervalCodeStringToMidiString(intervalString, from, false);
}

QString QRVIntervalMaster::harmonicIntervalString(const QString& intervalString, int from) const
{
    return intervalCodeStringToMidiString(intervalString, from, true);
}

QString QRVIntervalMaster::intervalCodeStringToMidiString(const QString& intervalString, int from,
                                                          bool isHarmonic) const
{
    return joinMidis({from, intervalStringToMidi(intervalString, from)}, isHarmonic);
}

QString QRVIntervalMaster::randomMelodicIntervalString(const QStringList& possibleIntervalsStrings, int minRoot,
                                                       int maxRoot) const
{
    const int root = drawRoot(minRoot, maxRoot);
    return melodicIntervalString(drawIntervalCode(possibleIntervalsStrings), root);
}

QString QRVIntervalMaster::randomHarmonicIntervalString(const QStringList& possibleIntervalsStrings, int minRoot,
                                                        int maxRoot) const
{
    const int root = drawRoot(minRoot, maxRoot);
    return harmonicIntervalString(drawIntervalCode(possibleIntervalsStrings), root);
}

QStringList QRVIntervalMaster::randomElementList(int returnCount, const QStringList& codes, bool sameRoot, int minRoot,
                                                 int maxRoot, ListKind kind, bool isHarmonic) const
{
    std::vector<QString> shuffled(codes.begin(), codes.end());
    plat::RandomSource::shuffle(shuffled);
    const int firstRoot = drawRoot(minRoot, maxRoot);
    QStringList result;
    // Positions 0 to returnCount inclusive: one more string than the count.
    for (int i = 0; i <= returnCount && i < static_cast<int>(shuffled.size()); ++i) {
        const int root = sameRoot ? firstRoot : drawRoot(minRoot, maxRoot);
        const QString& code = shuffled[static_cast<std::size_t>(i)];
        if (kind == ListKind::Interval)
            result << intervalCodeStringToMidiString(code, root, isHarmonic);
        else
            result << chordCodeStringToMidiString(code, root, kind == ListKind::Triad, isHarmonic);
    }
    return result;
}

QStringList QRVIntervalMaster::randomHarmonicIntervalsArrayString(int returnCount,
                                                                  const QStringList& possibleIntervalsStrings,
                                                                  bool sameRoot, int minRoot, int maxRoot) const
{
    return randomElementList(returnCount, possibleIntervalsStrings, sameRoot, minRoot, maxRoot, ListKind::Interval,
                             true);
}

QStringList QRVIntervalMaster::randomMelodicIntervalsArrayString(int returnCount,
                                                                 const QStringList& possibleIntervalsStrings,
                                                                 bool sameRoot, int minRoot, int maxRoot) const
{
    return randomElementList(returnCount, possibleIntervalsStrings, sameRoot, minRoot, maxRoot, ListKind::Interval,
                             false);
}

QString QRVIntervalMaster::intervalTitle(const QString& intervalString) const
{
    return intervalStringToTitleDict.value(intervalString);
}

QString QRVIntervalMaster::intervalDisplay(const QString& intervalString) const
{
    return intervalStringToDisplayDict.value(intervalString);
}

QString QRVIntervalMaster::intervalDisplayJazz(const QString& intervalString) const
{
    return intervalStringToJazzDisplayDict.value(intervalString);
}

std::vector<int> QRVIntervalMaster::chordStringToMidis(const QString& chordString, int from, bool isTriads,
                                                       bool includeRoot) const
{
    std::vector<int> result;
    if (includeRoot)
        result.push_back(0);
    const auto& table = isTriads ? triadsStringToMidisDict : seventhsStringToMidisDict;
    const auto found = table.constFind(chordString);
    if (found != table.constEnd())
        result.insert(result.end(), found->begin(), found->end());
    else if (isTriads)
        result.insert(result.end(), {4, 7});
    else
        result.insert(result.end(), {4, 7, 11});
    for (int& m : result)
        m += from;
    return result;
}

QString QRVIntervalMaster::chordCodeStringToMidiString(const QString& chordString, int from, bool isTriads,
                                                       bool isHarmonic) const
{
    return joinMidis(chordStringToMidis(chordString, from, isTriads, true), isHarmonic);
}

QString QRVIntervalMaster::triadTitle(const QString& code) const
{
    return triadsStringToTileDict.value(code);
}

QString QRVIntervalMaster::triadDisplay(const QString& code) const
{
    return triadsStringToDisplayDict.value(code);
}

QString QRVIntervalMaster::triadDisplayJazz(const QString& code) const
{
    return triadsStringToJazzDisplayDict.value(code);
}

QString QRVIntervalMaster::seventhTitle(const QString& code) const
{
    return seventhsStringToTitleDict.value(code);
}

QString QRVIntervalMaster::seventhDisplay(const QString& code) const
{
    return seventhsStringToDisplayDict.value(code);
}

QString QRVIntervalMaster::seventhDisplayJazz(const QString& code) const
{
    return seventshStringToJazzDisplayDict.value(code);
}

QStringList QRVIntervalMaster::randomHarmonicChordsArrayString(int returnCount,
                                                               const QStringList& possibleIntervalsStrings,
                                                               bool sameRoot, int minRoot, int maxRoot,
                                                               bool isTriads) const
{
    return randomElementList(returnCount, possibleIntervalsStrings, sameRoot, minRoot, maxRoot,
                             isTriads ? ListKind::Triad : ListKind::Seventh, true);
}

QStringList QRVIntervalMaster::randomMelodicChordsArrayString(int returnCount,
                                                              const QStringList& possibleIntervalsStrings,
                                                              bool sameRoot, int minRoot, int maxRoot,
                                                              bool isTriads) const
{
    return randomElementList(returnCount, possibleIntervalsStrings, sameRoot, minRoot, maxRoot,
                             isTriads ? ListKind::Triad : ListKind::Seventh, false);
}

QString QRVIntervalMaster::elementMidiString(const QString& code, int eType, int root, bool isHarmonic) const
{
    if (eType == KMusicElements::kInterval)
        return intervalCodeStringToMidiString(code, root, isHarmonic);
    if (eType == KMusicElements::kTriad)
        return chordCodeStringToMidiString(code, root, true, isHarmonic);
    return chordCodeStringToMidiString(code, root, false, isHarmonic);
}
