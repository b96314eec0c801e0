/*
 * Builds a chord-symbol dictionary from XML through parser callbacks and answers lookups against
 * it. The parser fills the cur* fields element by element and pushes a finished collection when
 * each chord element closes. rebuildIndexes must follow every load, because lookups reach chords
 * by position through chordIDToIndexDict and each collection's scale index. scoredSymbols rates
 * each symbol of the typed chord's type by its tensions, and readingSymbols caches that list (or
 * clashingSymbols when it is empty) per chord text. candidates matches those symbols against a
 * key's map functions on the typed root, and falls back to substituteReadings for the nearest type
 * the key writes. The reading cache is guarded by a mutex because const lookups fill it.
 */
#include "Brevant/input/QRVTextHarmonyMaster.h"

#include "Brevant/analysis/QRVAnalysisFunctionRoles.h"
#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/analysis/QRVNearestChordType.h"
#include "Brevant/input/QRVTextNote.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/FileManager.h"

#include <algorithm>

namespace roles = QRVAnalysisFunctionRoles;

namespace {

// The typed chord's type without its parenthesised tensions: "m7" of
// "Dm7(9,11)".
QString typeWithoutTensions(QRVTextNote& note)
{
    // A refused reading has no tensions, so a refused type keeps its whole typed text.
    const QString tensions = note.tensionsString();
    QString type = note.chordTypeWithTensions();
    if (!tensions.isEmpty())
        type.remove(QLatin1Char('(') + tensions + QLatin1Char(')'));
    return type;
}

} // namespace

QRVTextHarmonyMaster& QRVTextHarmonyMaster::sharedTextHarmonyMaster()
{
    // A function-local static, so the bundled dictionary is loaded once, on the first call, and
    // the language makes that first initialisation thread-safe.
    static QRVTextHarmonyMaster shared;
    return shared;
}

QRVTextHarmonyMaster::QRVTextHarmonyMaster()
{
    // A missing resource gives no path and leaves the bytes empty, so the dictionary loads empty
    // instead of failing.
    const std::optional<QString> path =
        QRVData::sharedQRVData().bundleURL(QStringLiteral("chordSymbols"), QStringLiteral("xml"), false);
    QByteArray bytes;
    if (path)
        plat::FileManager::readBytes(*path, &bytes);
    load(bytes);
}

QRVTextHarmonyMaster::QRVTextHarmonyMaster(const QByteArray& xml)
{
    load(xml);
}

void QRVTextHarmonyMaster::load(const QByteArray& xml)
{
    // Empty input skips parsing. The indexes are still rebuilt, and chords stays as it was, which
    // is empty for a new object.
    if (!xml.isEmpty()) {
        plat::XMLParser parser(xml);
        parser.setDelegate(this);
        // A parse error discards every chord pushed so far, so a half-read dictionary is never
        // used.
        if (!parser.parse())
            chords.clear();
    }
    // Drops a collection left open by the parse, so that a later load cannot add scales to this
    // file's last chord.
    curChordSymbolCollection.reset();
    rebuildIndexes();
}

void QRVTextHarmonyMaster::rebuildIndexes()
{
    {
        // Cached readings hold ids and points computed from the old chords, so they are dropped.
        // The lock matches the one in readingSymbols, which fills the cache from const calls.
        std::lock_guard<std::mutex> lock(readingsMutex);
        readingsByText.clear();
    }
    // If two chords share an id, insert keeps the index of the later one.
    chordIDToIndexDict.clear();
    for (size_t i = 0; i < chords.size(); ++i) {
        chordIDToIndexDict.insert(chords[i].chordID, qsizetype(i));
        chords[i].rebuildScaleIndex();
    }
}

void QRVTextHarmonyMaster::didStartElement(const QString&, const QMap<QString, QString>&)
{
    // Each element starts with empty text, so the text of a leaf element is what handleEndElement
    // reads.
    currentContent.clear();
}

void QRVTextHarmonyMaster::foundCharacters(const QString& text)
{
    // Line breaks inside a value are dropped, and text that arrives in several callbacks is
    // joined.
    QString piece = text;
    piece.remove(QLatin1Char('\n'));
    piece.remove(QLatin1Char('\r'));
    currentContent += piece;
}

void QRVTextHarmonyMaster::didEndElement(const QString& name)
{
    handleEndElement(name);
    // Clearing after each end keeps a closed child's value out of its parent's text.
    currentContent.clear();
}

void QRVTextHarmonyMaster::handleEndElement(const QString& name)
{
    // Values are trimmed, and integer() gives 0 for text that is not a number, such as an empty
    // chordID.
    const QString text = currentContent.trimmed();
    auto integer = [&text] {
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        return ok ? value : 0;
    };
    if (name == QLatin1String("chord")) {
        // A chord that closes before any simpleChordString pushes nothing. Otherwise the
        // collection is copied, and the pointer stays set until the next simpleChordString
        // replaces it.
        if (curChordSymbolCollection)
            chords.push_back(*curChordSymbolCollection);
    } else if (name == QLatin1String("chordID")) {
        curChordID = integer();
    } else if (name == QLatin1String("simpleChordString")) {
        curSimpleChordString = text;
        // The collection is created here, so within a chord the chordID must come before
        // simpleChordString, and scales read before it have no collection to join.
        curChordSymbolCollection = std::make_unique<QRVChordSymbolCollection>(curChordID, text);
    } else if (name == QLatin1String("scale")) {
        // A scale takes the cur* values last read, which are not reset between scales, so a scale
        // that lacks a field takes the previous scale's value.
        if (curChordSymbolCollection)
            curChordSymbolCollection->chordScaleSymbols.push_back(
                {curCatID, curScaleID, curScalename, curChordSymbolWTensions, curTensions});
    } else if (name == QLatin1String("catID")) {
        curCatID = integer();
    } else if (name == QLatin1String("scaleID")) {
        curScaleID = integer();
    } else if (name == QLatin1String("scaleName")) {
        curScalename = text;
    } else if (name == QLatin1String("chordSymbolWithTensions")) {
        curChordSymbolWTensions = text;
    } else if (name == QLatin1String("tenstionsString")) {
        curTensions = text;
    }
}

QString QRVTextHarmonyMaster::typeOfChord(qint64 chordID) const
{
    const auto it = chordIDToIndexDict.constFind(chordID);
    // An unknown id gives an empty string.
    return it == chordIDToIndexDict.constEnd() ? QString() : chords[size_t(it.value())].simpleChordString;
}

std::vector<QRVTextHarmonyMaster::Scored> QRVTextHarmonyMaster::clashingSymbols(QRVTextNote& note) const
{
    std::vector<Scored> list;
    // Continuations and tokens that do not start with A-G get no symbols.
    if (!note.isChordToken())
        return list;
    const QString type = typeWithoutTensions(note);
    // Every scale of every chord whose type matches gets 1 point, whatever its tensions.
    for (const QRVChordSymbolCollection& chord : chords)
        if (chord.simpleChordString == type)
            for (const chordScaleSymbol& symbol : chord.chordScaleSymbols)
                list.push_back({chord.chordID, symbol.scaleID, 1});
    return list;
}

bool QRVTextHarmonyMaster::mapWritesChord(const std::vector<Scored>& scored, const QRVAnalysisStyleMap& map,
                                          bool everyPair)
{
    // Returns on the first map pair that matches both the chord and the scale of any scored entry.
    for (const auto& pair : map.rootPositionPairs(everyPair))
        for (const Scored& entry : scored)
            if (entry.chordID == pair.chordID && entry.scaleID == pair.scaleID)
                return true;
    return false;
}

bool QRVTextHarmonyMaster::writesTyped(const std::vector<Scored>& scored, const QRVAnalysisStyleMap& map,
                                       bool everyPair)
{
    // mapWritesChord without building the list of pairs: it runs for every
    // chord in every key.
    for (const QRVAnalysisStyleMap::Function& f : map.functions) {
        // Functions with a fixed inversion are skipped: only root-position writings count.
        if (f.inversionPermited != -1)
            continue;
        // With everyPair set, pairs the map does not include count as well.
        for (const QRVAnalysisStyleMap::Pair& pair : f.pairs)
            if (pair.include || everyPair)
                for (const Scored& entry : scored)
                    if (entry.chordID == pair.chordID && entry.scaleID == pair.scaleID)
                        return true;
    }
    return false;
}

std::pair<qint64, qint64> QRVTextHarmonyMaster::typedPair(QRVTextNote& note, qint64 chordID, qint64 scaleID) const
{
    const auto found = readingSymbols(note);
    const std::vector<Scored>& scored = *found;
    // With no reading, or when the analysis already used the typed chord's best id, the given pair
    // stands.
    if (scored.empty() || scored.front().chordID == chordID)
        return {chordID, scaleID};
    const qint64 typed = scored.front().chordID;
    const auto index = chordIDToIndexDict.constFind(typed);
    // The typed chord keeps the analysis's scale where its collection lists that scale. For
    // example, a substitute read on scale 3 stays on scale 3 if the typed chord has scale 3, and
    // otherwise takes the typed chord's best-scored scale.
    if (index != chordIDToIndexDict.constEnd() && chords[size_t(index.value())].scaleIDToIndexDict.contains(scaleID))
        return {typed, scaleID};
    return {typed, scored.front().scaleID};
}

qint64 QRVTextHarmonyMaster::symbolPoints(const QStringList& typed, const QStringList& symbol)
{
    const bool b9 = typed.contains(QStringLiteral("b9"));
    const bool s9 = typed.contains(QStringLiteral("#9"));
    const bool n9 = typed.contains(QStringLiteral("9"));
    // A symbol starts at 30 points. Tensions it names that the typed chord lacks cost 2, matching
    // tensions add points, and a direct clash sets 0. Traces: typed "b9" against symbol "b9,b13"
    // gives 30+2=32; against "#9" it gives 31; against "9" it gives 0. Typed nothing against
    // "b9,#9" gives 30-2-2=26.
    qint64 points = 30;
    for (const QString& s : symbol) {
        if (s == QLatin1String("9")) {
            if (b9 || s9)
                points = 0;
        } else if (s == QLatin1String("b9")) {
            if (n9) {
                points = 0;
                // Skips the b9 adjustments below, so this clash stays at 0 for this tension.
                continue;
            }
            if (!b9 && !s9)
                points -= 2;
            if (b9)
                points += 2;
        } else if (s == QLatin1String("#9")) {
            if (n9 && !b9 && !s9)
                points = 0;
            if (!b9 && !s9)
                points -= 2;
            if (s9)
                points += 2;
            if (b9)
                points += 1;
        } else if (s == QLatin1String("11")) {
            if (typed.contains(QStringLiteral("#11")))
                points = 0;
        } else if (s == QLatin1String("#11")) {
            if (typed.contains(QStringLiteral("11")))
                points = 0;
            if (!typed.contains(QStringLiteral("#11")))
                points -= 2;
        } else if (s == QLatin1String("13")) {
            if (typed.contains(QStringLiteral("b13")))
                points = 0;
        } else if (s == QLatin1String("b13")) {
            if (typed.contains(QStringLiteral("b13")))
                points += 2;
            else if (typed.contains(QStringLiteral("13")))
                points = 0;
        }
    }
    return points;
}

std::vector<QRVTextHarmonyMaster::Scored> QRVTextHarmonyMaster::scoredSymbols(QRVTextNote& note) const
{
    std::vector<Scored> list;
    // A refused chord type is no chord: it must not match one by a part of
    // its text.
    if (!note.isChordToken() || !note.readingFault().isEmpty())
        return list;
    const QString type = typeWithoutTensions(note);
    // An untensioned chord splits to one empty string, which matches no tension name.
    const QStringList typed = note.tensionsString().split(QLatin1Char(','));
    for (size_t c = 0; c < chords.size(); ++c) {
        const QRVChordSymbolCollection& chord = chords[c];
        if (chord.simpleChordString != type)
            continue;
        for (const chordScaleSymbol& symbol : chord.chordScaleSymbols) {
            const qint64 points = symbolPoints(typed, symbol.tenstionsString.split(QLatin1Char(',')));
            // Symbols below 1 point are left out. A zero-point entry is kept only when the
            // matching chord is the dictionary's last entry and nothing has scored yet; otherwise
            // readingSymbols falls back to clashingSymbols.
            if (points >= 1)
                list.push_back({chord.chordID, symbol.scaleID, points});
            else if (c + 1 == chords.size() && list.empty())
                list.push_back({chord.chordID, symbol.scaleID, 0});
        }
    }
    // The sort is stable, so among equal points the dictionary's order decides and the first
    // listed symbol wins the tie.
    std::stable_sort(list.begin(), list.end(), [](const Scored& a, const Scored& b) { return a.points > b.points; });
    return list;
}

std::shared_ptr<const std::vector<QRVTextHarmonyMaster::Scored>> QRVTextHarmonyMaster::readingSymbols(
    QRVTextNote& note) const
{
    // A chart names the same few chords again and again, and each is looked
    // up in twelve keys: the dictionary is walked once per chord text.
    if (!note.isChordToken())
        return std::make_shared<const std::vector<Scored>>();
    // The key records whether the reading was refused, together with the type and tension text, so
    // a refused token and a read token never share an entry.
    const QString text = (note.readingFault().isEmpty() ? QStringLiteral("read:") : QStringLiteral("refused:")) +
        typeWithoutTensions(note) + QLatin1Char('(') + note.tensionsString() + QLatin1Char(')');
    // The lock is held through the scoring, so each chord text is scored once even across threads.
    // scoredSymbols and clashingSymbols take no lock, so they cannot deadlock here.
    std::lock_guard<std::mutex> lock(readingsMutex);
    const auto it = readingsByText.constFind(text);
    if (it != readingsByText.constEnd())
        return it.value();
    auto scored = std::make_shared<std::vector<Scored>>(scoredSymbols(note));
    // With every symbol clashing, each symbol of the type is taken at 1 point, so a chord such as
    // C7(9,b9) still has readings.
    if (scored->empty())
        *scored = clashingSymbols(note);
    // Typed text is outside input: the memory stays bounded however many
    // different chords a chart names.
    if (readingsByText.size() >= 4096)
        readingsByText.clear();
    readingsByText.insert(text, scored);
    return scored;
}

std::vector<fOidChChScPoints> QRVTextHarmonyMaster::candidates(QRVTextNote& note, int keyRoot, qint64 mapInt,
                                                               bool allowim7, const QRVAnalysisStyleMap& map) const
{
    std::vector<fOidChChScPoints> records;
    if (keyRoot < 0 || keyRoot > 11)
        return records;
    const auto found = readingSymbols(note);
    const std::vector<Scored>& scored = *found;
    if (scored.empty())
        return records;
    // The note keeps the last key it was read in: bassAccID and mapKeySM read mapKey.
    note.mapKey = keyRoot;
    // The typed root as a pitch class: every spelling of the function's
    // chord root sounds it.
    const int typedRoot = [&note] {
        QRVTextNote root(note.rootString());
        root.bassString = note.rootString();
        return root.bassMidiMod12();
    }();
    const int bass = note.bassString.isEmpty() ? -1 : note.bassMidiMod12();
    // The functions of this key on the typed root that the typed bass allows.
    std::vector<const QRVAnalysisStyleMap::Function*> onRoot;
    for (const QRVAnalysisStyleMap::Function& f : map.functions) {
        // Functions are matched by pitch class. For example, rootAboveTonic 7 in key 5 gives
        // (7+5)%12 = 0, the typed root C.
        if ((f.rootAboveTonic + keyRoot) % 12 != typedRoot)
            continue;
        if (f.inversionPermited != -1) {
            // The typed bass measured against this function's own chord.
            // A bass on the typed root ("C/C", "Fb/E") is the root position.
            int inversion = note.bassString.isEmpty() || bass == typedRoot ? 0 : 4;
            if (bass >= 0)
                for (int inv : {2, 1, 3})
                    if (f.bassAboveTonicByInversion[inv] >= 0 &&
                        (f.bassAboveTonicByInversion[inv] + keyRoot) % 12 == bass) {
                        inversion = inv;
                        break;
                    }
            // A fixed-inversion function needs exactly its inversion, while a root-position
            // function (-1) takes any bass.
            if (inversion != f.inversionPermited)
                continue;
        }
        onRoot.push_back(&f);
    }
    // mapInt 0 offers every pair; any other value offers only the pairs the map includes.
    auto offered = [mapInt](const QRVAnalysisStyleMap::Pair& pair) { return pair.include || mapInt == 0; };
    auto add = [&](const QRVAnalysisStyleMap::Function& f, const QRVAnalysisStyleMap::Pair& pair, qint64 points,
                   qint64 distance) {
        // For minor-tonic functions, chord id 69 is never offered on scale 2, and is offered on no
        // scale unless allowim7 is set.
        if (roles::isMinorTonic(f.originalID) && pair.chordID == 69 && (pair.scaleID == 2 || !allowim7))
            return;
        records.push_back({f.originalID, pair.chordID, pair.scaleID, points, distance});
    };
    for (const QRVAnalysisStyleMap::Function* f : onRoot)
        for (const QRVAnalysisStyleMap::Pair& pair : f->pairs) {
            if (!offered(pair))
                continue;
            for (const Scored& entry : scored) {
                if (entry.chordID != pair.chordID || entry.scaleID != pair.scaleID)
                    continue;
                // Default pairs weigh four times as much: a 32-point symbol on a default pair
                // records 128. The major tonic with chord 71 gets that weight on any pair.
                qint64 points = pair.isDefault ? 4 * entry.points : entry.points;
                if (f->originalID == roles::majorTonic && entry.chordID == 71)
                    points = 4 * entry.points;
                add(*f, pair, points, 0);
            }
        }
    // Substitutes are sought only when no exact reading exists, taking the best-scored chord as
    // the typed one. The everyPair choice follows mapInt, just as offered does.
    if (records.empty())
        substituteReadings(note, scored.front().chordID, writesTyped(scored, map, mapInt == 0), onRoot, offered, add);
    // The sort is stable, so records with equal points keep the map's function-then-pair order.
    std::stable_sort(records.begin(), records.end(),
                     [](const fOidChChScPoints& a, const fOidChChScPoints& b) { return a.points > b.points; });
    return records;
}

void QRVTextHarmonyMaster::substituteReadings(
    QRVTextNote& note, qint64 typedChordID, bool mapWritesTyped, const std::vector<const QRVAnalysisStyleMap::Function*>& onRoot,
    const std::function<bool(const QRVAnalysisStyleMap::Pair&)>& offered,
    const std::function<void(const QRVAnalysisStyleMap::Function&, const QRVAnalysisStyleMap::Pair&, qint64, qint64)>&
        add)
    const
{
    // The key writes no function on this root with the typed chord: the
    // chord is read as the nearest type the key's functions on its root do
    // write (G as G7 on V where the map writes V only as G7), scored below
    // every exact reading so that a key which writes the chord as typed
    // still comes first where the rest of the chart fits it as well. The
    // typed type on a scale its tensions clash with reads it only on a map
    // that writes it on no other scale: C7(b9) is no mixolydian chord where
    // the map has a dominant scale for it.
    const QString typedType = typeOfChord(typedChordID);
    QStringList types;
    for (const QRVAnalysisStyleMap::Function* f : onRoot)
        for (const QRVAnalysisStyleMap::Pair& pair : f->pairs)
            if (offered(pair) && chordIDToIndexDict.contains(pair.chordID)) {
                const QString type = typeOfChord(pair.chordID);
                // When the map writes the typed type on a scale its tensions allow, that type is
                // left out here, so it is not read again on a scale that clashes.
                if (mapWritesTyped && type == typedType)
                    continue;
                if (!types.contains(type))
                    types << type;
            }
    // Several equally near types may come back, and every one of them is read.
    const QStringList nearest = QRVNearestChordType::nearest(typedType, types);
    if (nearest.isEmpty())
        return;
    // The distance is measured to the first nearest type and used for all of them.
    const qint64 distance = QRVNearestChordType::distance(typedType, nearest.front());
    const QStringList typed = note.tensionsString().split(QLatin1Char(','));
    for (const QRVAnalysisStyleMap::Function* f : onRoot)
        for (const QRVAnalysisStyleMap::Pair& pair : f->pairs) {
            if (!offered(pair) || !nearest.contains(typeOfChord(pair.chordID)))
                continue;
            // The typed tensions against the pair's own symbol; a pair whose
            // scale clashes with them still reads the chord, last.
            qint64 points = 1;
            const QRVChordSymbolCollection& chord = chords[size_t(chordIDToIndexDict.value(pair.chordID))];
            const auto at = chord.scaleIDToIndexDict.constFind(pair.scaleID);
            if (at != chord.scaleIDToIndexDict.constEnd())
                points = symbolPoints(typed, chord.chordScaleSymbols[size_t(at.value())].tenstionsString.split(
                                                 QLatin1Char(','))) -
                    distance;
            // Both values are clamped to at least 1, so a clashing scale still records 1 point and
            // no substitute carries distance 0.
            add(*f, pair, std::max<qint64>(1, points), std::max<qint64>(1, distance));
        }
}
