/*
 * Holds a map function's chord pairs and produces its roman labels. addPair fills pairs and an
 * index-aligned slot in pairFunctionalSymbols; symbolsOfPair fills that slot's four label lists
 * under a mutex the first time they are asked for. functionalSymbol picks a list (map or score,
 * jazz or classical) and indexes it by inversion. It then appends the secondary target, rewrites
 * ip/ and Ip/ for the map, and can convert the label to Berklee style through insertChordQuality
 * and berkleeRoman.
 */
#include "Brevant/map/QRVStoredSimpleFunction.h"

#include "Chordwell/structures/QRVRomanMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"

#include <array>
#include <mutex>

QRVStoredSimpleFunction::QRVStoredSimpleFunction(std::shared_ptr<QRVStoredMasterCalculator> sMC,
                                                 QRVStoredStructureChordPairs& scPairs,
                                                 const QRVFunctionInMapData& sMFunction)
    : sMC(std::move(sMC))
    , scPairs(&scPairs)
    , sMFunction(sMFunction)
{
}

void QRVStoredSimpleFunction::addPair(qint64 scaleID, qint64 chordID, bool include, bool isDefault)
{
    // The pair comes from the shared pair database by scale and chord id and is stored in this
    // function's list.
    const QRVStoredStructureChordPair pair = scPairs->getPair(scaleID, chordID);
    pairs.emplace_back(pair, include, isDefault);
    // The roman texts are made when first asked for: a map has hundreds of
    // pairs, and a reader that never shows them (the analysis, the command
    // line) would spend most of its start-up on them.
    pairFunctionalSymbols.emplace_back();

    // The index is computed after the push, so the new pair is in the list that getMapPairIndex
    // searches; a later default pair overwrites an earlier one.
    if (isDefault)
        defaultPairIndexInMyPairs = scPairs->getMapPairIndex(scaleID, chordID, pairs);
}

const storedFunctionalChordSymbols& QRVStoredSimpleFunction::symbolsOfPair(size_t p) const
{
    // The screens and the lead sheets may ask from more than one thread.
    static std::mutex making;
    // One static mutex serialises the filling for every function, not for each instance.
    const std::lock_guard<std::mutex> lock(making);
    storedFunctionalChordSymbols& symbols = pairFunctionalSymbols[p];
    // An empty displayedRomanClassicals marks a slot not yet filled. p must be below
    // pairFunctionalSymbols.size(), which addPair keeps equal to the size of pairs.
    if (!symbols.displayedRomanClassicals.empty() || p >= pairs.size())
        return symbols;
    const QRVStoredStructureChordPair& pair = pairs[p].pair();
    const auto roman = QRVRomanMaster::sharedRomanMaster();
    // All four lists use the function's fixed inversion and f2; functionalSymbol later indexes
    // each list by the requested inversion.
    const int inversion = int(sMFunction.inversionPermited);
    symbols.mapDisplayedRomanClassicals = roman->functionalMapSymbolByInversionsClassical(
        pair.chordSymbol, sMFunction.f, pair.isMinor, pair.isDominant, pair.isTriad, inversion, false, sMFunction.f2);
    symbols.mapDisplayedRomanJazzs = roman->functionalMapSymbolByInversionsJazz(
        pair.chordSymbol, sMFunction.f, pair.isMinor, pair.isDominant, pair.isTriad, inversion, false, sMFunction.f2);
    symbols.displayedRomanClassicals = roman->functionalScoreSymbolByInversionsClassical(
        pair.chordSymbol, sMFunction.f, pair.isMinor, pair.isDominant, pair.isTriad, inversion, false, sMFunction.f2);
    symbols.displayedRomanJazzs = roman->functionalScoreSymbolByInversionsJazz(
        pair.chordSymbol, sMFunction.f, pair.isMinor, pair.isDominant, pair.isTriad, inversion, false, sMFunction.f2);
    return symbols;
}

void QRVStoredSimpleFunction::removeAllPairs()
{
    // Both lists are cleared together to keep them index-aligned, and the default index returns to
    // 0.
    pairs.clear();
    pairFunctionalSymbols.clear();
    defaultPairIndexInMyPairs = 0;
}

QString QRVStoredSimpleFunction::insertChordQuality(const QString& text, qint64 pairIndex) const
{
    // The pair that gives the quality: the asked one, else the first.
    QString q;
    // With no pairs the quality is empty, so the markers below are simply removed.
    if (pairIndex >= 0 && pairIndex < qint64(pairs.size()))
        q = pairs[size_t(pairIndex)].pair().chordSymbolNormalText;
    else if (!pairs.empty())
        q = pairs.front().pair().chordSymbolNormalText;
    // Every m becomes -, so maj7 turns into -aj7, which berkleeRoman later rewrites as ^.
    q.replace("m", "-");

    QString result = text;
    // Replaces every occurrence of the marker with the quality and appends the suffix. Only the
    // first marker found, in the order u, p, }, {, |, is handled. Example: Vu with quality 7 gives
    // V7/J.
    auto replaceMarker = [&](const QString& marker, const QString& suffix) {
        result.replace(marker, q);
        result += suffix;
        return result;
    };
    if (result.contains("u"))
        return replaceMarker("u", "/J");
    if (result.contains("p"))
        return replaceMarker("p", "/K");
    if (result.contains("}"))
        return replaceMarker("}", "/J");
    if (result.contains("{"))
        return replaceMarker("{", "/K");
    // The | marker takes /6 when the quality contains 6, and /L otherwise.
    if (result.contains("|"))
        return replaceMarker("|", q.contains("6") ? "/6" : "/L");
    // With no marker, a quality that contains 6 is appended: ii with m6 gives ii-6.
    if (q.contains("6"))
        return result + q;
    return result;
}

QString QRVStoredSimpleFunction::berkleeRoman(const QString& text, qint64 pairIndex) const
{
    QString result = insertChordQuality(text, pairIndex);
    // Order matters. Longer lowercase numerals come before their prefixes, so iii is not read as
    // ii plus i, and -- then collapses the dash doubled by a minor quality. Example: ii-7 becomes
    // II--7, then II-7.
    static const std::array<std::pair<const char*, const char*>, 11> rewrites{{{"iii", "III-"},
                                                                               {"vii", "VII-"},
                                                                               {"vi", "VI-"},
                                                                               {"iv", "IV-"},
                                                                               {"ii", "II-"},
                                                                               {"i", "I-"},
                                                                               {"v", "V-"},
                                                                               {"--", "-"},
                                                                               {"o", "t"},
                                                                               {"-aj7", "^"},
                                                                               {"aug7", "7#5"}}};
    for (const auto& [from, to] : rewrites)
        result.replace(QLatin1String(from), QLatin1String(to));
    return result;
}

QString QRVStoredSimpleFunction::functionalSymbol(qint64 pairIndex, bool jazz, bool forMap, qint64 inversion,
                                                  bool showOfWhat, bool berklee) const
{
    if (pairFunctionalSymbols.empty())
        return QString();
    // An empty symbol list gives an empty label, and an out-of-range pair index falls back to the
    // first pair.
    const qint64 p = (pairIndex >= 0 && pairIndex < qint64(pairFunctionalSymbols.size())) ? pairIndex : 0;
    const storedFunctionalChordSymbols& record = symbolsOfPair(size_t(p));
    const std::vector<QString>& list = forMap
        ? (jazz ? record.mapDisplayedRomanJazzs : record.mapDisplayedRomanClassicals)
        : (jazz ? record.displayedRomanJazzs : record.displayedRomanClassicals);
    // An inversion outside the list gives empty text, to which the suffixes below can still be
    // added.
    QString text = (inversion >= 0 && inversion < qint64(list.size())) ? list[size_t(inversion)] : QString();

    if (showOfWhat && !sMFunction.f2.isEmpty()) {
        // A classical root-position augmented sixth (f containing +6) takes no /target suffix.
        const bool classicalRootAug6 = !jazz && inversion == 0 && sMFunction.f.contains("+6");
        if (!classicalRootAug6)
            text += "/" + sMFunction.f2;
    }
    // A label containing N returns here, without the map rewrites or the Berklee conversion.
    if (text.contains("N"))
        return text;
    if (forMap) {
        // On the map, an ip/ or Ip/ is removed from the text and -p or p is appended at the end.
        if (text.contains("ip/")) {
            text.remove("ip/");
            text += "-p";
        }
        if (text.contains("Ip/")) {
            text.remove("Ip/");
            text += "p";
        }
    }
    // berkleeRoman gets the raw pairIndex; insertChordQuality falls back to the first pair when it
    // is out of range.
    return berklee ? berkleeRoman(text, pairIndex) : text;
}
