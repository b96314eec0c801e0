/*
 * Builds a mode family from one interval vector. The constructor makes one structure per possible
 * first node and marks the one at sourceFirstNode as source. loadStructuresInfo then links every
 * mode to that source, sets each mode's starting note and stores its data. It also fills the two
 * orders and writes their indexes nodeModeIndex and modeModeIndex, which the four stepping methods
 * rely on. makeSource reruns it for a new source.
 */
#include "Chordwell/structures/QRVStructureModes.h"

#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/structures/QRVSimpleStructure.h"
#include "Chordwell/structures/QRVStructure.h"
#include "Platform/foundation/Console.h"

#include <algorithm>

namespace {

// The mode `step` places from position `index` of an ordering, wrapping
// around at either end.
std::shared_ptr<QRVStructure> stepped(const std::vector<std::shared_ptr<QRVStructure>>& order, int index, int step)
{
    const int count = int(order.size());
    // The double modulo keeps negative steps in range: index 0, step -1, count 5 gives (-1 % 5 +
    // 5) % 5 = 4. Count is not 0 here, because callers only step a mode the family holds.
    return order[size_t(((index + step) % count + count) % count)];
}

} // namespace

QRVStructureModes::QRVStructureModes(int id, const QString& vectorStringSepByComas, int sourceFirstNode)
    : mM(QRVMusicMaster::sharedMusicMaster())
    , originalId(id)
    , vectorString(vectorStringSepByComas, sourceFirstNode)
{
    const std::vector<int> firstNodes = vectorString.possibleVectorsFirstNodes();
    nodeCount = int(vectorString.nodeCount());
    // One mode per possible first node, so a refused vector yields none.
    modeCount = int(firstNodes.size());
    sourceN = sourceFirstNode;
    for (int f : firstNodes) {
        auto mode = QRVStructure::make(vectorStringSepByComas, f);
        structures.push_back(mode);
        // If no first node equals sourceFirstNode, no mode is marked and sourceStructure stays
        // null.
        if (f == sourceFirstNode) {
            sourceStructure = mode;
            mode->isSource = true;
        }
    }
    loadStructuresInfo(sourceFirstNode);
}

int QRVStructureModes::transpositions() const
{
    // Seven modes of seven nodes give 12, and three modes of six nodes give 6.
    return nodeCount > 0 ? modeCount * 12 / nodeCount : 0;
}

void QRVStructureModes::loadStructuresInfo(int sourceFirstNode)
{
    const int c = int(vectorString.possibleVectorsFirstNodes().size());
    for (const std::shared_ptr<QRVStructure>& mode : structures) {
        mode->setSourceStructure(sourceStructure);
        // The mode's offset from the source, wrapped into 0 to c-1: c=7, n=2 and source 5 give (2
        // - 5 + 7) % 7 = 4. c equals the number of modes, so this loop never runs when c is 0.
        const int k = ((mode->n - sourceFirstNode + c) % c + c) % c;
        mode->startingCNode =
            k < int(vectorString.startingNodesArray.size()) ? vectorString.startingNodesArray[size_t(k)] : nullptr;
        mode->originalId = originalId;
        // isInversion and sourceNodeNumber are read only after this first store, and the second
        // store runs once every note carries them.
        mode->storeData();
        for (const auto& note : mode->nodesArray) {
            note->isInversion = mode->isInversion;
            note->inversionRootNode = mode->sourceNodeNumber;
        }
        mode->storeData();
    }
    auto startMidi = [](const std::shared_ptr<QRVStructure>& mode) {
        return mode->startingCNode ? mode->startingCNode->midi() : 0;
    };
    auto startNode = [](const std::shared_ptr<QRVStructure>& mode) {
        return mode->startingCNode ? mode->startingCNode->node() : 0;
    };
    structuresByModeNumber = structures;
    // Stable sorts, so modes with equal keys keep their creation order; the indexes written after
    // each sort are what the stepping methods use.
    std::stable_sort(structuresByModeNumber.begin(), structuresByModeNumber.end(),
                     [&](const auto& a, const auto& b) { return startMidi(a) < startMidi(b); });
    for (size_t i = 0; i < structuresByModeNumber.size(); ++i)
        structuresByModeNumber[i]->modeModeIndex = int(i);
    std::stable_sort(structures.begin(), structures.end(),
                     [&](const auto& a, const auto& b) { return startNode(a) < startNode(b); });
    for (size_t i = 0; i < structures.size(); ++i)
        structures[i]->nodeModeIndex = int(i);
}

bool QRVStructureModes::holds(const std::shared_ptr<QRVStructure>& st) const
{
    // Compares shared-pointer identity, not equal content.
    return st && std::find(structures.begin(), structures.end(), st) != structures.end();
}

std::shared_ptr<QRVStructure> QRVStructureModes::getNextModeOverCircle(const std::shared_ptr<QRVStructure>& st) const
{
    return holds(st) ? stepped(structures, st->nodeModeIndex, 1) : st;
}

std::shared_ptr<QRVStructure> QRVStructureModes::getPrevModeOverCircle(const std::shared_ptr<QRVStructure>& st) const
{
    return holds(st) ? stepped(structures, st->nodeModeIndex, -1) : st;
}

std::shared_ptr<QRVStructure> QRVStructureModes::getNextModeByNumber(const std::shared_ptr<QRVStructure>& st) const
{
    return holds(st) ? stepped(structuresByModeNumber, st->modeModeIndex, 1) : st;
}

std::shared_ptr<QRVStructure> QRVStructureModes::getPrevModeByNumber(const std::shared_ptr<QRVStructure>& st) const
{
    return holds(st) ? stepped(structuresByModeNumber, st->modeModeIndex, -1) : st;
}

void QRVStructureModes::makeSource(const std::shared_ptr<QRVStructure>& st)
{
    if (!st)
        return;
    // The starting notes are reloaded for the new source before loadStructuresInfo reads them.
    vectorString.loadStartingNodesArray(st->n);
    sourceStructure = st;
    sourceN = st->n;
    loadStructuresInfo(st->n);
    for (const std::shared_ptr<QRVStructure>& mode : structures)
        mode->isSource = mode->n == sourceN;
}

void QRVStructureModes::createModeXML()
{
    modeXml.startXml();
    modeXml.openTag(QStringLiteral("mMode"));
    modeXml.addCompleteTag(QStringLiteral("originalId"), QString::number(originalId));
    modeXml.addCompleteTag(QStringLiteral("vector"), vectorString.vectorString);
    modeXml.addCompleteTag(QStringLiteral("sourceN"), QString::number(sourceN));
    modeXml.openTag(QStringLiteral("mStructures"));
    for (const std::shared_ptr<QRVStructure>& mode : structures) {
        // Gives an unnamed mode a placeholder name that stays in names after writing.
        if (mode->names.empty())
            mode->names.push_back("Unnamed: " + vectorString.vectorString);
        mode->createStructureXML();
        // Each mode rebuilds its own XML, which is appended verbatim inside mStructures.
        modeXml.xmlString += mode->structureXML.xmlString;
    }
    modeXml.closeTag(QStringLiteral("mStructures"));
    modeXml.closeTag(QStringLiteral("mMode"));
}

void QRVStructureModes::demo()
{
    plat::Console::log(QStringLiteral("MODEStructure Demo"));
    plat::Console::log("nodeCount = " + QString::number(nodeCount) + " modeCount = " + QString::number(modeCount) +
                       " transposition = " + QString::number(transpositions()));
    for (const std::shared_ptr<QRVStructure>& mode : structures)
        mode->demo();
}
