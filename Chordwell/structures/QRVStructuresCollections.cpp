// The collections the catalogue offers (each makes itself the current one)
// and the filters that reduce the current collection.
#include "Chordwell/structures/QRVStructures.h"

#include "Chordwell/settings/QRVGlobalStructuresSettings.h"
#include "Chordwell/structures/QRVStructure.h"
#include "Chordwell/structures/StructuresK.h"
#include "Platform/foundation/Console.h"

#include <algorithm>
#include <functional>

namespace {

// Appended after the "M n" or "N n" prefix, so a title reads like "M 3  Source Structures".
const QString sourcesSuffix = QStringLiteral("  Source Structures");

} // namespace

QRVStructuresCollection QRVStructures::sectionedByModeCount(const Sts& gathered, int largestModeCount,
                                                            const QString& suffix, bool sortByVector) const
{
    QRVStructuresCollection collection;
    // One section per mode count from 1 to largestModeCount, kept even when empty. Structures
    // whose mode count lies outside that range are dropped.
    for (int m = 1; m <= largestModeCount; ++m) {
        QRVStructuresSection section;
        for (const St& st : gathered)
            if (st->modeCount == m)
                section.structures.push_back(st);
        std::stable_sort(section.structures.begin(), section.structures.end(),
                         [](const St& a, const St& b) { return a->nodeCount < b->nodeCount; });
        // This sort is stable, so it replaces the node-count order, which survives only among
        // structures equal in both vector string and mode index.
        if (sortByVector)
            std::stable_sort(section.structures.begin(), section.structures.end(), [](const St& a, const St& b) {
                if (a->vectorStringComa != b->vectorStringComa)
                    return a->vectorStringComa < b->vectorStringComa;
                return a->modeModeIndex < b->modeModeIndex;
            });
        section.title = QStringLiteral("M ") + QString::number(m) + suffix;
        section.modeCountWhenSortedBymodeCount = m;
        collection.sections.push_back(section);
    }
    return collection;
}

namespace {

// The sources that pass the test, and the largest mode count among their
// families (at least 1).
std::pair<QRVStructures::Sts, int> sourcesWhere(const std::vector<std::shared_ptr<QRVStructureModes>>& families,
                                                const std::function<bool(const QRVStructure&)>& test)
{
    QRVStructures::Sts gathered;
    // largest counts only families whose source passes the test; families without a source are
    // skipped.
    int largest = 1;
    for (const auto& family : families) {
        if (family->sourceStructure && test(*family->sourceStructure)) {
            gathered.push_back(family->sourceStructure);
            largest = std::max(largest, family->modeCount);
        }
    }
    return {gathered, largest};
}

} // namespace

void QRVStructures::colletionSourceStructuresArrayByModeCount()
{
    // Each collection method records its kind in the global settings and then replaces
    // realCurCollection whole.
    gStructuresS->structureCollectionSelection = StructuresK::stCollectionSources;
    const auto [gathered, largest] = sourcesWhere(structureModesArrays, [](const QRVStructure&) { return true; });
    realCurCollection = sectionedByModeCount(gathered, largest, sourcesSuffix, false);
}

void QRVStructures::colletionSymmetricalSourceStructuresArrayByModeCount()
{
    gStructuresS->structureCollectionSelection = StructuresK::stCollectionSources;
    const auto [gathered, largest] =
        sourcesWhere(structureModesArrays, [](const QRVStructure& st) { return st.isSymmetric; });
    realCurCollection = sectionedByModeCount(gathered, largest, sourcesSuffix, false);
}

void QRVStructures::colletionHexatonicSourceStructuresArrayByModeCount()
{
    gStructuresS->structureCollectionSelection = StructuresK::stCollectionSources;
    const auto [gathered, largest] =
        sourcesWhere(structureModesArrays, [](const QRVStructure& st) { return st.isHexatonic; });
    realCurCollection = sectionedByModeCount(gathered, largest, sourcesSuffix, false);
}

void QRVStructures::colletionSuperStructuresArrayByModeCount(const St& stA)
{
    gStructuresS->structureCollectionSelection = StructuresK::stCollectionSuperStructures;
    Sts gathered;
    int largest = 1;
    // The shift is set to 0 first so that shiftedNodesArray gives stA's notes at their unshifted
    // nodes.
    stA->nodeShift = 0;
    const Notes notes = stA->shiftedNodesArray();
    for (const auto& family : structureModesArrays) {
        // The largest mode count is taken over all families, matched or not, so some sections may
        // be empty.
        largest = std::max(largest, family->modeCount);
        for (const St& r : family->structures) {
            // r is kept when it holds every note's node. When stA has no notes, all_of is true and
            // every structure is kept.
            const bool holdsAll = std::all_of(notes.begin(), notes.end(), [&](const auto& note) {
                return note->node() >= 0 && note->node() < int(r->nodeBelongingArray.size()) &&
                    r->nodeBelongingArray[size_t(note->node())];
            });
            if (holdsAll)
                gathered.push_back(r);
        }
    }
    realCurCollection = sectionedByModeCount(gathered, largest, QStringLiteral("  Super Structures"), false);
}

void QRVStructures::collectionAllByModeCount()
{
    gStructuresS->structureCollectionSelection = StructuresK::stCollectionAll;
    int largest = 1;
    for (const auto& family : structureModesArrays)
        largest = std::max(largest, family->modeCount);
    // everyStructure covers modes as well as sources, and these sections are also sorted by vector
    // string.
    realCurCollection = sectionedByModeCount(everyStructure(), largest, QStringLiteral(" Structures & Modes"), true);
}

void QRVStructures::colletionSourceStructuresArrayByNoteCount()
{
    gStructuresS->structureCollectionSelection = StructuresK::stCollectionSources;
    Sts gathered;
    // Starting at 3 guarantees at least sections N 1 to N 3. Families without a source still raise
    // the largest note count.
    int largest = 3;
    for (const auto& family : structureModesArrays) {
        if (family->sourceStructure)
            gathered.push_back(family->sourceStructure);
        largest = std::max(largest, family->nodeCount);
    }
    QRVStructuresCollection collection;
    for (int n = 1; n <= largest; ++n) {
        QRVStructuresSection section;
        for (const St& st : gathered)
            if (st->nodeCount == n)
                section.structures.push_back(st);
        std::stable_sort(section.structures.begin(), section.structures.end(),
                         [](const St& a, const St& b) { return a->modeCount < b->modeCount; });
        section.title = QStringLiteral("N ") + QString::number(n) + sourcesSuffix;
        section.nodeCountWhenSortedByNoteCount = n;
        collection.sections.push_back(section);
    }
    realCurCollection = collection;
}

namespace {

QRVStructuresCollection oneSection(std::vector<std::shared_ptr<QRVStructure>> structures, const QString& title)
{
    QRVStructuresCollection collection;
    QRVStructuresSection section;
    section.structures = std::move(structures);
    section.title = title;
    collection.sections.push_back(section);
    return collection;
}

} // namespace

void QRVStructures::colletionTriadsStructuresArrayByModeCount()
{
    gStructuresS->structureCollectionSelection = StructuresK::stCollectionTriads;
    Sts gathered;
    for (const auto& family : structureModesArrays) {
        const St& s = family->sourceStructure;
        if (!s || !s->isTriad)
            continue;
        // Family 18, the id that loadTriadsAndQuartalsOnly treats as quartal, contributes all its
        // modes; any other triad family contributes only its source.
        if (family->originalId == 18)
            gathered.insert(gathered.end(), family->structures.begin(), family->structures.end());
        else
            gathered.push_back(s);
    }
    realCurCollection = oneSection(gathered, QStringLiteral("Source Triads"));
}

void QRVStructures::colletionSeventhsStructuresArrayByModeCount()
{
    gStructuresS->structureCollectionSelection = StructuresK::stCollectionSevenths;
    Sts gathered;
    for (const auto& family : structureModesArrays)
        if (family->sourceStructure && family->sourceStructure->isSeventh)
            gathered.push_back(family->sourceStructure);
    realCurCollection = oneSection(gathered, QStringLiteral("Seventh Chords Sources"));
}

void QRVStructures::colletionSixthsStructuresArrayByModeCount()
{
    gStructuresS->structureCollectionSelection = StructuresK::stCollectionSixths;
    Sts gathered;
    // Unlike sevenths, sixths are sought in every structure, modes included.
    for (const St& st : everyStructure())
        if (st->isSixth)
            gathered.push_back(st);
    realCurCollection = oneSection(gathered, QStringLiteral("Sixth Chords Sources"));
}

QRVStructuresCollection QRVStructures::getModesOfSourceCollection(const St& st) const
{
    // modeIndexInStructures indexes structureModesArrays. A null structure or an out-of-range
    // index yields one empty section with the same title.
    const int j = st ? st->modeIndexInStructures : -1;
    Sts modes;
    if (j >= 0 && j < int(structureModesArrays.size()))
        modes = structureModesArrays[size_t(j)]->structures;
    return oneSection(modes, QStringLiteral("Related Modes and Source"));
}

void QRVStructures::colletionModesOfOneSource(const St& st)
{
    gStructuresS->structureCollectionSelection = StructuresK::stCollectionModesOfSource;
    realCurCollection = getModesOfSourceCollection(st);
}

QRVStructuresCollection QRVStructures::refreshUnnamedStructuresFilter() const
{
    QRVStructuresCollection view;
    // With no current collection the view is empty. Sections left with nothing after
    // passesStructureFilter are dropped rather than shown empty.
    if (!realCurCollection)
        return view;
    for (const QRVStructuresSection& section : realCurCollection->sections) {
        QRVStructuresSection kept;
        for (const St& st : section.structures)
            if (passesStructureFilter(*st))
                kept.structures.push_back(st);
        if (kept.structures.empty())
            continue;
        kept.title = section.title + QStringLiteral(" Showing Only Named Structures");
        view.sections.push_back(kept);
    }
    return view;
}

QRVStructuresCollection QRVStructures::filterCollectionByName(const QString& filtro) const
{
    QRVStructuresCollection result;
    // This works on the filtered view, so structures that passesStructureFilter rejects are never
    // matched.
    for (const QRVStructuresSection& section : refreshUnnamedStructuresFilter().sections) {
        QRVStructuresSection kept;
        for (const St& st : section.structures) {
            // The name test ignores case, but the fallback text test does not. An empty filtro is
            // contained in every string, so everything in the view matches.
            bool matches = st->defaultName().toLower().contains(filtro.toLower());
            if (!matches) {
                // tensionDegreeWholeHalf picks the text to search: 0 gives the chord-tone and
                // tension string, 1 the degree string, and any other value the half-whole string.
                const qint64 shown = st->gStructuresS->tensionDegreeWholeHalf;
                const QString text = shown == 0 ? st->ctTensionStringCalc(false)
                    : shown == 1                ? st->degreeStringCalc(false)
                                                : st->halfWholeString;
                matches = text.contains(filtro);
            }
            if (matches)
                kept.structures.push_back(st);
        }
        if (kept.structures.empty())
            continue;
        kept.title = section.title + QStringLiteral(" with name containing ") + filtro;
        result.sections.push_back(kept);
    }
    return result;
}

void QRVStructures::printStructureArrayNames(const Sts& structures) const
{
    // Writes one log line per structure, in the given order.
    for (const St& st : structures)
        plat::Console::log(st->defaultName());
}
