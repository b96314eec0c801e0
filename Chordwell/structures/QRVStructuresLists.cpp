// The chord-source lists the other searches use, the hexatonic triads, and
// the listings built from a loaded catalogue.
#include "Chordwell/structures/QRVStructures.h"

#include "Chordwell/structures/QRVHexatonicStructure.h"
#include "Chordwell/structures/QRVStructure.h"
#include "Platform/foundation/Console.h"

namespace {

constexpr int quartalFamilyId = 18;

} // namespace

void QRVStructures::loadTriadsAndQuartalsOnly()
{
    // Rebuilt from scratch on each call.
    triadsForUSTArray.clear();
    for (const auto& family : structureModesArrays) {
        const St& s = family->sourceStructure;
        if (!s)
            continue;
        // From the quartal family, only modes whose default name contains "Quartal" become
        // candidates.
        if (s->originalId == quartalFamilyId) {
            for (const St& st : family->structures)
                if (st->defaultName().contains(QStringLiteral("Quartal")))
                    triadsForUSTArray.push_back(st);
            continue;
        }
        const QString ct = s->ctStringCalc(false);
        // A three-node source counts when its chord-tone string has a third or fourth preceded by
        // a space and a 5 anywhere. The 5 test also matches altered fifths such as b5.
        if ((ct.contains(QStringLiteral(" 3")) || ct.contains(QStringLiteral(" b3")) ||
             ct.contains(QStringLiteral(" 4"))) &&
            ct.contains(QStringLiteral("5")) && s->nodeCount == 3)
            triadsForUSTArray.push_back(s);
    }
}

void QRVStructures::loadTriadsAndSeventhSourcesArray()
{
    // This runs first so the upper-structure candidates are ready. Every list is then cleared and
    // refilled, so repeated calls don't duplicate entries.
    loadTriadsAndQuartalsOnly();
    triadSourcesArray.clear();
    add9sSourcesArray.clear();
    seventhSourcesArray.clear();
    sixthChordsArray.clear();
    hexatonicArray.clear();
    for (const auto& family : structureModesArrays) {
        const St& s = family->sourceStructure;
        if (!s)
            continue;
        if (s->isTriadCalc()) {
            if (s->originalId == quartalFamilyId)
                triadSourcesArray.insert(triadSourcesArray.end(), family->structures.begin(), family->structures.end());
            else
                triadSourcesArray.push_back(s);
        }
        if (s->isSeventhCalc())
            seventhSourcesArray.push_back(s);
        if (s->isAdd9Calc())
            add9sSourcesArray.push_back(s);
        // Sixth chords come from every mode of the family, not only its source, and any with a #5
        // degree are left out.
        for (const St& t : family->structures)
            if (t->isSixthCalc() && !t->degreeStringCalc(false).contains(QStringLiteral("#5")))
                sixthChordsArray.push_back(t);
    }
    // Hexatonic pairs are resolved against triadSourcesArray, so that list must already be filled
    // here.
    loadHPairTriads();
    addAllChordsStructuresToStructures();
}

void QRVStructures::loadHPairTriads()
{
    for (const auto& family : structureModesArrays) {
        for (const St& st : family->structures) {
            if (!st->isHexatonic)
                continue;
            for (const auto& pair : st->hexatonicPairsArray) {
                // Each pair's global indexes are resolved to triads. An index with no match leaves
                // that side as it was, and when several triads match, the last one wins.
                for (const St& triad : triadSourcesArray) {
                    if (triad->globalIndex == pair->triadAGlobalIndex)
                        pair->triadA = triad;
                    if (triad->globalIndex == pair->triadBGlobalIndex)
                        pair->triadB = triad;
                }
            }
        }
    }
}

QStringList QRVStructures::getAllExistingChordNames() const
{
    QStringList names;
    // Names come in list order (triads, add9s, sevenths, sixths), with duplicates kept.
    for (const Sts* list : {&triadSourcesArray, &add9sSourcesArray, &seventhSourcesArray, &sixthChordsArray})
        for (const St& st : *list)
            names << st->defaultName();
    return names;
}

QString QRVStructures::chordsAsText(const QRVStructure& st, const Sts& chords) const
{
    QString text;
    for (const St& chord : chords)
        text += st.rootLSAcc() + chord->chordSymbol(false, false, true) + QStringLiteral("     ");
    return text;
}

QString QRVStructures::triadsListAsText(const St& st)
{
    return chordsAsText(*st, triadsArrayForStructure(st));
}

QString QRVStructures::add9sListAsText(const St& st)
{
    return chordsAsText(*st, add9sArrayForStructure(st));
}

QString QRVStructures::seventhsListAsText(const St& st)
{
    return chordsAsText(*st, seventhsArrayForStructure(st));
}

QString QRVStructures::sixthsListAsText(const St& st)
{
    return chordsAsText(*st, sixthsArrayForStructure(st));
}

void QRVStructures::printListByGlobalIndex() const
{
    for (const St& st : allStructuresArrayByGlobalIndex)
        plat::Console::log(QString::number(st->globalIndex) + QLatin1Char(' ') + st->defaultName());
}

void QRVStructures::printBinaryCodes() const
{
    for (const St& st : allStructuresArrayByGlobalIndex)
        plat::Console::log(st->defaultName() + QStringLiteral("<tab>") + st->binaryCode());
}

QString QRVStructures::createCSVDatabase() const
{
    QString csv;
    for (const St& st : allStructuresArrayByGlobalIndex) {
        // Only structures that isUnnamed reports as unnamed are written, one line each as
        // globalIndex,vector-n,halfWhole with a trailing comma.
        if (!st->isUnnamed())
            continue;
        csv += QString::number(st->globalIndex) + QLatin1Char(',') + st->vectorStringJustNumbers + QLatin1Char('-') +
            QString::number(st->n) + QLatin1Char(',') + st->halfWholeString + QStringLiteral(",\n");
    }
    return csv;
}
