/*
 * Builds the roman-numeral text of a chord function from a numeral, a chord-font chord symbol, the
 * key mode and a style flag. mapRomanText and scoreRomanText join the numeral and the chord
 * quality, and baseFunctionalSymbol adds the inversion figure. finishRomanText then renames the
 * augmented-sixth and tritone-substitute markers and sets the numeral's case, and functionalSymbol
 * adds the secondary "/" part. byInversions builds the five symbols of one chord together and
 * keeps them in a mutex-guarded map shared by the four by-inversion entry points. The numeral
 * tables are const and fixed at construction.
 */
#include "Chordwell/structures/QRVRomanMaster.h"

#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/pitch/QRVMusicMaster.h"

namespace {

// The inversion figure at an index, or no figure outside the table.
QString figureAt(const std::array<QString, 5>& table, int index)
{
    return (index >= 0 && index < int(table.size())) ? table[size_t(index)] : QString();
}

} // namespace

std::shared_ptr<QRVRomanMaster> QRVRomanMaster::sharedRomanMaster()
{
    // Built on the first call, and the language runs this initialisation once even when callers
    // race. Every caller then shares the same instance.
    static const std::shared_ptr<QRVRomanMaster> instance = std::make_shared<QRVRomanMaster>();
    return instance;
}

// The node table counts steps round the circle of fifths from the key: V is 1, II is 2 and VI is
// 3. The Neapolitan, the augmented sixths and "WV" all sit on node 7 with "BII", and all of them
// share its degree text "b2".
QRVRomanMaster::QRVRomanMaster()
    : mm(QRVMusicMaster::sharedMusicMaster())
    , romanToNode{{"I", 0},   {"#I", 7}, {"BII", 7},  {"II", 2}, {"#II", 9},  {"BIII", 9}, {"III", 4},   {"IV", 11},
                  {"#IV", 6}, {"BV", 6}, {"V", 1},    {"#V", 8}, {"BVI", 8},  {"VI", 3},   {"BVII", 10}, {"VII", 5},
                  {"WV", 7},  {"N", 7},  {"GR+6", 7}, {"+6", 7}, {"FR+6", 7}, {"SW+6", 7}, {"WII", 8}}
    , romanToIntervalString{{"I", "1"},     {"#I", "#1"}, {"BII", "b2"},  {"II", "2"},    {"#II", "#2"}, {"BIII", "b3"},
                            {"III", "3"},   {"IV", "4"},  {"#IV", "#4"},  {"BV", "b5"},   {"V", "5"},    {"#V", "#5"},
                            {"BVI", "b6"},  {"VI", "6"},  {"BVII", "b7"}, {"VII", "7"},   {"WV", "b2"},  {"N", "b2"},
                            {"GR+6", "b2"}, {"+6", "b2"}, {"FR+6", "b2"}, {"SW+6", "b2"}, {"WII", "b6"}}
    , intervalStringToRomanNoAug6OrSusV{{"1", "I"},    {"#1", "#I"},   {"b2", "bII"},  {"2", "II"},
                                        {"#2", "#II"}, {"b3", "bIII"}, {"3", "III"},   {"4", "IV"},
                                        {"#4", "#IV"}, {"b5", "bV"},   {"5", "V"},     {"#5", "#V"},
                                        {"b6", "bVI"}, {"6", "VI"},    {"b7", "bVII"}, {"7", "VII"}}
{
}

// Two fallbacks are chained here. A numeral missing from romanToIntervalString is looked up as the
// text "I", and a degree text missing from the dictionary gives 2. Upper-casing first lets "v"
// find "V".
int QRVRomanMaster::romanToIntervalID(const QString& romString) const
{
    const QString degree = romanToIntervalString.value(romString.toUpper(), QStringLiteral("I"));
    return KStoredMaster::degreesIndexDict().value(degree, 2);
}

// When the symbol has a "6" but no "+6", every "6" is dropped, so "69" becomes "9". Every "." is
// also removed, so "ii" with ".7" gives "ii7". The classical renames are case-sensitive.
QString QRVRomanMaster::mapRomanText(const QString& roman, const QString& chordSymbol, bool isJazzOn) const
{
    QString symbol = chordSymbol;
    if (symbol.contains("6") && !symbol.contains("+6"))
        symbol.remove("6");
    QString text = roman + symbol;
    if (!isJazzOn) {
        text.replace("wv", "N");
        text.replace("wii", "bvi");
    }
    text.remove(".");
    return text;
}

QString QRVRomanMaster::scoreRomanText(const QString& roman, int inversionPermited, int inversion,
                                       const QString& chordSymbol, bool isJazzOn) const
{
    // An inversion shown without a permitted figure on the map drops the
    // chord quality: only the numeral and the figure are written.
    if (inversion != 0 && inversionPermited == -1)
        return mapRomanText(roman, QString(), isJazzOn);
    return mapRomanText(roman, chordSymbol, isJazzOn);
}

// In a major key, a dominant or a triad has its augmented-sixth marker renamed and its "i" and "v"
// letters upper-cased. In every other case each flat-two form becomes "bII", or "bii" in minor,
// and a minor key lower-cases the numeral.
QString QRVRomanMaster::finishRomanText(const QString& input, bool isMinor, bool isDominant, bool isTriad,
                                        bool isJazzOn, int inversion) const
{
    QString text = input;
    auto upperCase = [&text] {
        text.replace("i", "I");
        text.replace("v", "V");
    };
    if (!isMinor && (isDominant || isTriad)) {
        if (isJazzOn) {
            text.replace("+6", "wv");
        } else {
            // Only the first marker found is replaced; the order matters.
            static const std::array<std::pair<const char*, const char*>, 4> markers{
                {{"+67b5", "FR+6"}, {"+67no5", "Ik+6"}, {"+67", "GR+6"}, {"+6", "N"}}};
            // Worked case: "+67b5" also contains "+67" and "+6". Because it is tried first, it
            // becomes "FR+6" rather than "GR+6b5" or "N7b5".
            for (const auto& [marker, replacement] : markers) {
                if (text.contains(QLatin1String(marker))) {
                    text.replace(QLatin1String(marker), QLatin1String(replacement));
                    break;
                }
            }
        }
        upperCase();
    } else {
        if (text.contains("+6") || text.contains("wv") || text.contains("N")) {
            const QString flatTwo = isMinor ? QStringLiteral("bii") : QStringLiteral("bII");
            text.replace("+6", flatTwo);
            text.replace("wv", flatTwo);
            text.replace("N", flatTwo);
        }
        if (isMinor) {
            text.replace("I", "i");
            text.replace("V", "v");
        } else {
            upperCase();
        }
    }
    // This runs after the case rules because upper-casing turns "iio7" into "IIo7"; this line
    // turns it back.
    text.replace("IIo7", "iio7");
    if (inversion == 4)
        text += "l";
    return text;
}

QString QRVRomanMaster::baseFunctionalSymbol(const QString& chordSymbol, const QString& roman, int inversion,
                                             bool onMap, bool isMinor, bool isDominant, bool isTriad, bool isJazzOn,
                                             int inversionPermited) const
{
    // On the map, the figure follows inversionPermited and always comes from the triad table. Off
    // the map, it follows the actual inversion. Example off the map: "V" with "7" in inversion 1
    // gives "V7" plus seventhsInversionString[1], "}". An index of -1 or any index outside 0 to 4
    // adds no figure.
    const QString m = mapRomanText(roman, chordSymbol, isJazzOn);
    QString text;
    if (onMap) {
        text = m + figureAt(inversionStrings, inversionPermited);
    } else {
        const QString s = scoreRomanText(roman, inversionPermited, inversion, chordSymbol, isJazzOn);
        // The figure follows the chord quality even when the score text left it out.
        text = s + figureAt(m.contains("7") ? seventhsInversionString : inversionStrings, inversion);
    }
    return finishRomanText(text, isMinor, isDominant, isTriad, isJazzOn, inversion);
}

QString QRVRomanMaster::functionalSymbol(const QString& chordSymbol, const QString& roman, int inversion, bool onMap,
                                         bool isMinor, bool isDominant, bool isTriad, bool isJazzOn,
                                         int inversionPermited, bool includeOf, const QString& f2Roman) const
{
    // Example: with includeOf set and f2Roman "ii", the base text gets "/ii". An empty f2Roman
    // adds nothing.
    QString text = baseFunctionalSymbol(chordSymbol, roman, inversion, onMap, isMinor, isDominant, isTriad, isJazzOn,
                                        inversionPermited);
    // A classical augmented sixth in root position names no target.
    const bool rootPositionAug6 = inversion == 0 && roman.contains("+6") && !isJazzOn;
    if (includeOf && !f2Roman.isEmpty() && !rootPositionAug6)
        text += "/" + f2Roman;
    return text;
}

std::vector<QString> QRVRomanMaster::byInversions(const QString& chordSymbol, const QString& roman, bool onMap,
                                                  bool isMinor, bool isDominant, bool isTriad, bool isJazzOn,
                                                  int inversionPermited) const
{
    // Each flag takes one bit, so the five flags fit in one int. For example, onMap and isMinor in
    // jazz style give 1 | 2 | 16 = 19.
    InversionsKey key{chordSymbol, roman,
                      int(onMap) | int(isMinor) << 1 | int(isDominant) << 2 | int(isTriad) << 3 | int(isJazzOn) << 4,
                      inversionPermited};
    {
        std::lock_guard<std::mutex> guard(inversionsLock);
        // The lock is held only for the lookup and the insert. Two threads may therefore build the
        // same key at once; their vectors are equal, and the later insert replaces the earlier.
        auto kept = keptInversions.constFind(key);
        if (kept != keptInversions.cend())
            return *kept;
    }
    std::vector<QString> result;
    result.reserve(5);
    for (int i = 0; i < 5; ++i)
        result.push_back(baseFunctionalSymbol(chordSymbol, roman, i, onMap, isMinor, isDominant, isTriad, isJazzOn,
                                              inversionPermited));
    // Chord symbols come from the chord catalogue and numerals from the map,
    // so the arguments are few; the bound only guards against the unforeseen.
    constexpr qsizetype kMostKept = 20000;
    std::lock_guard<std::mutex> guard(inversionsLock);
    // Reaching the bound empties the whole map, so later calls rebuild their entries.
    if (keptInversions.size() >= kMostKept)
        keptInversions.clear();
    keptInversions.insert(std::move(key), result);
    return result;
}

std::vector<QString> QRVRomanMaster::functionalMapSymbolByInversionsClassical(const QString& chordSymbol,
                                                                              const QString& roman, bool isMinor,
                                                                              bool isDominant, bool isTriad,
                                                                              int inversionPermited, bool /*includeOf*/,
                                                                              const QString& /*f2Roman*/) const
{
    // Map symbols in classical style: onMap is set and isJazzOn is clear.
    return byInversions(chordSymbol, roman, true, isMinor, isDominant, isTriad, false, inversionPermited);
}

std::vector<QString> QRVRomanMaster::functionalMapSymbolByInversionsJazz(const QString& chordSymbol,
                                                                         const QString& roman, bool isMinor,
                                                                         bool isDominant, bool isTriad,
                                                                         int inversionPermited, bool /*includeOf*/,
                                                                         const QString& /*f2Roman*/) const
{
    // Map symbols in jazz style.
    return byInversions(chordSymbol, roman, true, isMinor, isDominant, isTriad, true, inversionPermited);
}

std::vector<QString> QRVRomanMaster::functionalScoreSymbolByInversionsClassical(
    const QString& chordSymbol, const QString& roman, bool isMinor, bool isDominant, bool isTriad,
    int inversionPermited, bool /*includeOf*/, const QString& /*f2Roman*/) const
{
    // Score symbols in classical style: onMap is clear.
    return byInversions(chordSymbol, roman, false, isMinor, isDominant, isTriad, false, inversionPermited);
}

std::vector<QString> QRVRomanMaster::functionalScoreSymbolByInversionsJazz(const QString& chordSymbol,
                                                                           const QString& roman, bool isMinor,
                                                                           bool isDominant, bool isTriad,
                                                                           int inversionPermited, bool /*includeOf*/,
                                                                           const QString& /*f2Roman*/) const
{
    // Score symbols in jazz style.
    return byInversions(chordSymbol, roman, false, isMinor, isDominant, isTriad, true, inversionPermited);
}
