/*
 * Holds the catalogue of structure families as a single shared instance: parseXML() fills the
 * families from the structures file, acting as the parser's delegate, and then runs a fixed chain
 * of index passes. Each pass relies on the ones before it: positions of the families, then global
 * indexes in file order, then source lists, collections and the table by global index. The end of
 * loading is reported to the delegate on the main thread. Structures hold shared pointers back to
 * themselves through their chords, so the families are released by dropping those links, on
 * destruction and on reset. curCollection() is a filtered view computed from realCurCollection on
 * each call.
 */
#include "Chordwell/structures/QRVStructures.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/settings/QRVAppGlobalSettings.h"
#include "Chordwell/settings/QRVGlobalStructuresSettings.h"
#include "Chordwell/pitch/QRVNodeNoteAcc.h"
#include "Chordwell/structures/QRVHexatonicStructure.h"
#include "Chordwell/structures/QRVStructure.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/Dispatch.h"

#include <algorithm>
#include <mutex>

// Points at the shared settings and data objects, which the catalogue does not own.
QRVStructures::QRVStructures()
    : gAppS(&QRVAppGlobalSettings::sharedAppGlobalSettings())
    , datix(&QRVData::sharedQRVData())
    , gStructuresS(&QRVGlobalStructuresSettings::sharedGStructuresS())
{
}

namespace {

// Lets the families go. A chord structure is a chord of itself: its chord
// list, its chord and its notes' chord point back at it, shared pointers in
// a cycle that would keep every structure alive; the links are dropped first.
void releaseFamilies(std::vector<std::shared_ptr<QRVStructureModes>>& families)
{
    for (const auto& family : families)
        for (const std::shared_ptr<QRVStructure>& st : family->structures) {
            st->chordStructures.clear();
            st->realChordSt.reset();
            for (const QRVStructure::Notes* notes :
                 {&st->nodesArray, &st->notesArrayByMidi, &st->degreesArray, &st->ctTensionArray, &st->ctArray})
                for (const QRVStructure::Note& note : *notes)
                    if (note)
                        note->chordSt.reset();
        }
    // Families are cleared only after their links are dropped. Structures still held elsewhere
    // stay alive.
    families.clear();
}

} // namespace

QRVStructures::~QRVStructures()
{
    releaseFamilies(structureModesArrays);
}

std::shared_ptr<QRVStructures> QRVStructures::sharedStructures()
{
    static std::once_flag once;
    static std::shared_ptr<QRVStructures> shared;
    // call_once creates the catalogue exactly once, even when first calls overlap. Creating it
    // through make_shared is what lets parseXML() obtain a shared pointer to it.
    std::call_once(once, [] { shared = std::make_shared<QRVStructures>(); });
    return shared;
}

void QRVStructures::sendStatus(const QString& status) const
{
    // Without a delegate the status is dropped.
    if (delegate)
        delegate->structuresLoadingStatus(status);
}

QRVStructures::Sts QRVStructures::everyStructure() const
{
    Sts all;
    for (const auto& family : structureModesArrays)
        all.insert(all.end(), family->structures.begin(), family->structures.end());
    return all;
}

void QRVStructures::parseXML()
{
    sendStatus(QStringLiteral("Loading structures..."));
    // The file is read only while no families are loaded, so a second call reruns the passes on
    // the families it already has.
    if (structureModesArrays.empty()) {
        const std::optional<QString> path = datix->bundleURL(gAppS->structuresXMLName, QStringLiteral("xml"), true);
        // The parser is null when the file path is missing or the file cannot be opened.
        std::unique_ptr<plat::XMLParser> parser = path ? plat::XMLParser::fromFile(*path) : nullptr;
        if (!parser) {
            plat::Console::warning(QStringLiteral("Structures file not found: ") + gAppS->structuresXMLName +
                                   QStringLiteral(".xml"));
        } else {
            parser->setDelegate(this);
            // On a damaged file the families read before the error stay.
            if (!parser->parse())
                plat::Console::warning(QStringLiteral("Structures file is damaged: ") + parser->errorString());
        }
    }
    sendStatus(QStringLiteral("Assigning Modes..."));
    assignMainIndexesToModes();
    sendStatus(QStringLiteral("Building Cross Indexes..."));
    assignCrossIndexesReferencesToStructures();
    sendStatus(QStringLiteral("Creating Triads and Sevenths Chords..."));
    loadTriadsAndSeventhSourcesArray();
    sendStatus(QStringLiteral("Creating collections..."));
    colletionSourceStructuresArrayByModeCount();
    sendStatus(QStringLiteral("Loading Indexes..."));
    loadAllStructuresArrayByGlobalIndex();
    sendStatus(QStringLiteral("Almost Done..."));
    // The task keeps a shared catalogue alive and asks for the delegate set
    // when it runs; a catalogue destroyed meanwhile is not called.
    std::shared_ptr<QRVStructures> keepAlive = weak_from_this().lock();
    std::weak_ptr<char> alive = aliveToken;
    plat::Dispatch::mainAsync([keepAlive, alive, this] {
        if (alive.expired())
            return;
        if (delegate)
            delegate->structuresDidFinishLoading();
    });
}

void QRVStructures::loadCurModeStructures(QRVStructureModes& curMode)
{
    sendStatus(QStringLiteral("Loading Mode Structures...") + QString::number(curMode.originalId) +
               QStringLiteral(" of 344"));
    for (const St& s : curMode.structures) {
        // Records are matched on n, and the first matching record wins.
        const auto record = std::find_if(curStructures.begin(), curStructures.end(),
                                         [&](const QRVStructureInfo& r) { return r.n == s->n; });
        // A structure without a record keeps its defaults (no names).
        if (record == curStructures.end())
            continue;
        s->isFavorite = record->isFavorite;
        s->isHexatonic = record->isHexatonic;
        s->defaulNameIndex = record->defaultIndex;
        // Pairs and names are appended rather than replaced, so loading the same mode twice adds
        // them twice.
        if (record->isHexatonic)
            for (const auto& info : record->hexatonicPairsInfoArray)
                s->hexatonicPairsArray.push_back(std::make_shared<QRVHexatonicStructure>(
                    info.triadAIndex, info.triadAShift, info.triadBIndex, info.triadBShift));
        s->names.insert(s->names.end(), record->namesArray.begin(), record->namesArray.end());
    }
}

void QRVStructures::assignMainIndexesToModes()
{
    for (std::size_t j = 0; j < structureModesArrays.size(); ++j)
        structureModesArrays[j]->indexInMainStructuresArray = int(j);
}

void QRVStructures::assignCrossIndexesReferencesToStructures()
{
    int g = 0;
    // g runs across all families in order. With families of sizes 7 and 3, the second family's
    // structures get global indexes 7, 8 and 9, indexes in modes 0..2 and a modeCount of 3.
    // storeData() runs after these fields are set.
    for (std::size_t j = 0; j < structureModesArrays.size(); ++j) {
        const auto& family = structureModesArrays[j];
        for (std::size_t k = 0; k < family->structures.size(); ++k) {
            const St& st = family->structures[k];
            st->indexInModes = int(k);
            st->modeIndexInStructures = int(j);
            st->modeCount = int(family->structures.size());
            st->globalIndex = g++;
            st->storeData();
        }
    }
}

void QRVStructures::addAllChordsStructuresToStructures()
{
    // These chord lists are among the links that releaseFamilies() drops.
    for (const St& st : everyStructure())
        st->chordStructures = allChordsInStructure(st);
}

void QRVStructures::loadAllStructuresArrayByGlobalIndex()
{
    allStructuresArrayByGlobalIndex = everyStructure();
    // When this runs right after the cross-index pass, each position equals its global index. The
    // hash maps a global index to its position.
    std::sort(allStructuresArrayByGlobalIndex.begin(), allStructuresArrayByGlobalIndex.end(),
              [](const St& a, const St& b) { return a->globalIndex < b->globalIndex; });
    // Emptied first, so that no index of an earlier loading is left behind.
    globalIndexToSortedIndex.clear();
    for (std::size_t i = 0; i < allStructuresArrayByGlobalIndex.size(); ++i) {
        allStructuresArrayByGlobalIndex[i]->indexInAllStructuresByGlobalIndex = int(i);
        globalIndexToSortedIndex.insert(allStructuresArrayByGlobalIndex[i]->globalIndex, int(i));
    }
}

bool QRVStructures::passesStructureFilter(const QRVStructure& st) const
{
    // Each setting narrows the view only when it is switched on; with all of them off, every named
    // structure passes.
    return (!st.isUnnamed() || gStructuresS->includeUnnamedStructures) &&
        (st.isHexatonic || !gStructuresS->showOnlyHexatonic) && (st.isSymmetric || !gStructuresS->showOnlySymmetric) &&
        (st.isFavorite || !gStructuresS->showOnlyFavorite);
}

QRVStructuresCollection QRVStructures::curCollection() const
{
    return refreshUnnamedStructuresFilter();
}

void QRVStructures::resetToDefaults(bool useUSerXML)
{
    // Unless the user's file is kept, the bundled structures file is copied into data storage.
    if (!useUSerXML)
        datix->copyFileToDataStorage(gAppS->structuresXMLName, QStringLiteral("xml"), QString(), true, true);
    currentContent.clear();
    QRVStructuresCollection emptied = curCollection();
    emptied.sections.clear();
    setCurCollection(emptied);
    // Emptying the families makes the next parseXML() read the file again.
    releaseFamilies(structureModesArrays);
    // realCurCollection holds a value here, because setCurCollection() has just assigned it.
    realCurCollection->sections.clear();
}
