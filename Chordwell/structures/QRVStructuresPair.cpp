// A chord-scale pair record from a scale structure and a chord inside it.
#include "Chordwell/structures/QRVStructures.h"

#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/pitch/QRVNodeNoteAcc.h"
#include "Chordwell/settings/QRVGlobalStructuresSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Chordwell/structures/QRVStructure.h"
#include "Chordwell/structures/QRVUpperStructuresMaster.h"
#include "Platform/foundation/Console.h"

#include <algorithm>

namespace {

// Names of a semitone the scale does not hold, seen from below and from above.
const char* const nameFromBelow[12] = {"1", "#1", "2", "#2", "3", "4", "#4", "5", "#5", "6", "#6", "7"};
// Both tables are indexed by semitone, 0 to 11 above the root.
const char* const nameFromAbove[12] = {"1", "b2", "2", "b3", "3", "4", "b5", "5", "b6", "6", "b7", "7"};

int degreeIndexOf(const QString& name, int semitone)
{
    const QHash<QString, int>& dict = KStoredMaster::degreesIndexDict();
    const auto it = dict.constFind(name);
    if (it != dict.cend())
        return it.value();
    plat::Console::warning(QStringLiteral("Degree name not in the degree table: ") + name);
    // An unknown name falls back to the from-below name of the semitone, so semitone must be 0 to
    // 11 here.
    return dict.value(QString::fromLatin1(nameFromBelow[semitone]));
}

// "b2" -> "b9", "4" -> "11", "b6" -> "b13": a tension's name above the octave.
QString tensionName(QString degree)
{
    // Each digit is replaced wherever it appears: "#4" becomes "#11" and "b6" becomes "b13".
    degree.replace(QLatin1Char('2'), QLatin1Char('9'));
    degree.replace(QLatin1Char('4'), QStringLiteral("11"));
    degree.replace(QLatin1Char('6'), QStringLiteral("13"));
    return degree;
}

// The role of an available tension by its name: the ninth, the eleventh (a
// scale without a perfect fifth names the sharp eleventh "b5": over a chord
// that does not hold it, it is available and listed) or the thirteenth.
QRVStoredDegreeNote* tensionRole(QRVStoredStructureChordPair& pair, const QString& name)
{
    // The checks run in this order, so any name holding a 9 is the ninth; a name that matches none
    // has no role.
    if (name.contains(QLatin1Char('9')))
        return &pair.ninth;
    if (name.contains(QStringLiteral("11")) || name == QStringLiteral("b5"))
        return &pair.eleventh;
    if (name.contains(QStringLiteral("13")))
        return &pair.thirteenth;
    return nullptr;
}

} // namespace

QRVStoredStructureChordPair QRVStructures::getStructureChordPair(const St& st, const St& ch)
{
    const std::shared_ptr<QRVNotesCatalogueMaster> catalogue = QRVNotesCatalogueMaster::sharedCatalogMaster();
    // Tensions and avoid notes of the scale are judged against the chord.
    st->realChordSt = ch;
    for (const auto& note : st->nodesArray)
        note->chordSt = ch;
    st->storeData();
    st->setRoot(0);
    ch->setRoot(0);
    const bool rememberedAvoidSetting = gStructuresS->includeAvoidInTensionsInChordSymbols;
    // Forced on while the pair is built and restored just before returning.
    gStructuresS->includeAvoidInTensionsInChordSymbols = true;

    const QStringList degrees = st->degreeStringCalc(false).split(QLatin1Char(' '));
    const QRVStoredDegreeNote invalid = catalogue->invalidDegreeNote;
    QRVStoredStructureChordPair pair;
    // Every role starts as the catalogue's invalid degree note, so any role the scale does not
    // fill stays invalid.
    for (QRVStoredDegreeNote* role :
         {&pair.ctRoot, &pair.ctThirdOrSus4, &pair.add9, &pair.ctSeventhOrSixth, &pair.scaleDegreeSeventhOrSixth,
          &pair.tension7Th, &pair.ninth, &pair.eleventh, &pair.thirteenth, &pair.ctFifth})
        *role = invalid;
    pair.isCtFifthPerfect = false;

    // Every degree note's id is its position in the notes catalogue.
    auto newDegreeNoteID = [&catalogue] {
        // The id is set to the catalogue's size just before the push, so each note's id equals its
        // position there.
        catalogue->curStoredDegreeNoteIndex = qint64(catalogue->allDegreeNotes.size());
        return int(catalogue->curStoredDegreeNoteIndex);
    };
    int r = 0;
    for (int k = 0; k < 12; ++k) {
        // k is the semitone and node is its position in fifths: k = 7 gives node 1, and k = 4
        // gives node 4.
        const int node = (7 * k) % 12;
        if (node >= int(st->nodeBelongingArray.size()) || !st->nodeBelongingArray[size_t(node)]) {
            // A semitone outside the scale gets a foreign note carrying both names, for example
            // semitone 3 as "#2" and "b3". It uses no degree from the list.
            const QRVStoredDegreeNote foreign(
                newDegreeNoteID(), true, degreeIndexOf(QString::fromLatin1(nameFromBelow[k]), k),
                degreeIndexOf(QString::fromLatin1(nameFromAbove[k]), k), QString(), false, false, true, true);
            catalogue->allDegreeNotes.push_back(foreign);
            pair.notas.push_back(foreign);
            continue;
        }
        // r counts member semitones in ascending order, so the r-th degree name and the r-th note
        // go with the r-th member semitone.
        const QString d = degrees.value(r);
        const auto n = st->note(r);
        const bool isTension = n && n->isTension();
        const QString t = isTension ? tensionName(d) : d;
        const int index = degreeIndexOf(d, k);
        const QRVStoredDegreeNote dn(newDegreeNoteID(), true, index, index, t, true, !isTension, isTension,
                                     n && st->isNodeAvoid(n->node()));
        catalogue->allDegreeNotes.push_back(dn);
        // The first matching branch decides the role; a note that matches none is still kept in
        // notas.
        if (k == 0) {
            pair.ctRoot = dn;
            pair.chordTones.push_back(dn);
        } else if (dn.isCtThirdOrSus()) {
            pair.ctThirdOrSus4 = dn;
            pair.chordTones.push_back(dn);
            pair.guideTones.push_back(dn);
        } else if (dn.isChordTone && t == QStringLiteral("9")) {
            pair.add9 = dn;
            pair.chordTones.push_back(dn);
        } else if (dn.isCtSeventhOrSixth()) {
            pair.ctSeventhOrSixth = dn;
            pair.chordTones.push_back(dn);
            pair.guideTones.push_back(dn);
        } else if (dn.isScaleDegreeSeventhOrSixth()) {
            pair.scaleDegreeSeventhOrSixth = dn;
        } else if (QRVStoredDegreeNote* role = tensionRole(pair, t); role && dn.isTension && !dn.isAvoid) {
            *role = dn;
            pair.nonAvoidTensions.push_back(dn);
        } else if (dn.isChordTone && t.contains(QLatin1Char('5'))) {
            pair.ctFifth = dn;
            pair.chordTones.push_back(dn);
            // Only a plain 5 counts as perfect; an altered fifth also becomes a guide tone.
            pair.isCtFifthPerfect = t == QStringLiteral("5");
            if (!pair.isCtFifthPerfect)
                pair.guideTones.push_back(dn);
        }
        pair.notas.push_back(dn);
        ++r;
    }

    pair.stGlobalIndex = st->globalIndex;
    pair.name = st->defaultName();
    pair.chGlobalIndex = ch->globalIndex;
    pair.isMinor = ch->isMinor();
    pair.isMinorButNotDiminished = st->isMinorButNotDiminishedTriad();
    // isMajor is read from the scale, while isMinor and isDominant come from the chord.
    pair.isMajor = !(st->isMinor() || st->isMinorButNotDiminishedTriad());
    pair.isDominant = ch->isDominant();
    pair.isTriad = ch->isTriad;
    pair.chordSymbol = ch->chordSymbol(false, false, true);
    pair.chordSymbolNormalText = ch->chordSymbol(false, true, true);
    QString tensions;
    if (!pair.nonAvoidTensions.empty()) {
        QStringList names;
        for (const QRVStoredDegreeNote& tension : pair.nonAvoidTensions)
            names << tension.cttension;
        // Example: non-avoid tensions 9 and 13 give "(9 13)"; with none, the suffix is empty.
        tensions = QLatin1Char('(') + names.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    pair.chordSymbolWithTensions = pair.chordSymbol + tensions;
    pair.chordSymbolTensionsNormalText = pair.chordSymbolNormalText + tensions;

    // One id per pair: the position the pair takes in the pair database.
    const qint64 pairs = qint64(QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs.size());
    // Example: with the counter at 4 and 10 stored pairs, the id is 10; with the counter at 10 and
    // 10 stored, it becomes 11, so ids never go back.
    catalogue->curStoredStructureChordPair = std::max(catalogue->curStoredStructureChordPair + 1, pairs);
    pair.catMID = catalogue->curStoredStructureChordPair;
    pair.usts = QRVUpperStructuresMaster::shared().calculateUSTs(pair);

    gStructuresS->includeAvoidInTensionsInChordSymbols = rememberedAvoidSetting;
    return pair;
}
