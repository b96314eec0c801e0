/*
 * Builds one mode of a structure from a comma-separated interval vector and a start position, then
 * keeps its analysis and writes it as catalogue XML. The constructor fills the belonging list and
 * then one shared note per member, so the list must exist before loadNodesArray runs. setChordSt
 * and setChordStIndex link a chord and then rerun storeData. storeData puts the root back to 0 and
 * recomputes every stored value, so callers that need another root call setRoot afterwards, as
 * copy does.
 */
#include "Chordwell/structures/QRVStructure.h"

#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVGlobalStructuresSettings.h"
#include "Chordwell/structures/QRVDataDecoder.h"
#include "Chordwell/structures/QRVHexatonicStructure.h"
#include "Platform/foundation/Console.h"

namespace {

// Names may hold any character; the file must stay readable.
QString escapedXMLText(QString text)
{
    // The ampersand must go first; done later, it would escape the entities added below again,
    // turning "<" into "&amp;lt;".
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    text.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return text;
}

} // namespace

QRVStructure::QRVStructure(const QString& vectorStringSepByComas, int firstNode)
    : QRVSimpleStructure(vectorStringSepByComas)
    , gStructuresS(&QRVGlobalStructuresSettings::sharedGStructuresS())
    , dd(&QRVDataDecoder::shareDataDecoder())
    , mM(QRVMusicMaster::sharedMusicMaster())
{
    n = firstNode;
    nodeBelongingArray = getNodeBelongingArray(firstNode);
    loadNodesArray();
}

std::shared_ptr<QRVStructure> QRVStructure::make(const QString& vectorStringSepByComas, int firstNode)
{
    return std::make_shared<QRVStructure>(vectorStringSepByComas, firstNode);
}

void QRVStructure::loadNodesArray()
{
    nodesArray.clear();
    // Nodes are visited in rising order, so nodesArray holds one note per member from node 0
    // upward, and each note receives the same belonging list.
    for (int i = 0; i < 12; ++i)
        if (nodeBelongingArray[size_t(i)])
            nodesArray.push_back(std::make_shared<QRVNodeNoteAcc>(i, 0, nodeBelongingArray));
}

void QRVStructure::fixInversionsInNodesArray()
{
    // Only meaningful after storeData has set isInversion and sourceNodeNumber; before that the
    // notes receive false and 0.
    for (const Note& note : nodesArray) {
        note->isInversion = isInversion;
        note->inversionRootNode = sourceNodeNumber;
    }
}

void QRVStructure::setChordSt(const std::shared_ptr<QRVStructure>& chord)
{
    realChordSt = chord;
    for (const Note& note : nodesArray)
        note->chordSt = chord;
    // Rerunning the analysis leaves the root at 0, whatever it was before.
    storeData();
}

void QRVStructure::setChordStIndex(int index)
{
    realChordStIndex = index;
    std::shared_ptr<QRVStructure> chord;
    // An out-of-range index leaves the chord null, yet realChordStIndex keeps the given value;
    // with 3 chords, index 5 stores 5 and unlinks the chord.
    if (index >= 0 && index < int(chordStructures.size()))
        chord = chordStructures[size_t(index)];
    realChordSt = chord;
    for (const Note& note : nodesArray)
        note->chordSt = chord;
    storeData();
}

QString QRVStructure::binaryCode() const
{
    QString code;
    int node = 0;
    // Steps by fifths (7 mod 12), reaching all 12 nodes once: 0,7,2,9,4,11,6,1,8,3,10,5. For
    // members {0,2,4,5,7,9,11} the code is "111111000001".
    for (int k = 0; k < 12; ++k) {
        code += nodeBelongingArray[size_t(node)] ? QLatin1Char('1') : QLatin1Char('0');
        node = (node + 7) % 12;
    }
    return code;
}

int QRVStructure::transpositionCount() const
{
    // Integer division: 7 nodes with 7 modes give 12; 8 nodes with 2 modes give 24/8 = 3.
    return nodeCount > 0 ? modeCount * 12 / nodeCount : 0;
}

std::map<QString, int> QRVStructure::intervalWeights() const
{
    return mM->intervalWeightsStructureDictionary(nodeBelongingArray);
}

std::map<QString, int> QRVStructure::intervalWeightsToRoot() const
{
    return mM->intervalWeightsToRootStructureDictionary(nodeBelongingArray);
}

int QRVStructure::rootMod12() const
{
    return KStoredMaster::validMidiMod12(rootMidi);
}

void QRVStructure::setRoot(int value)
{
    rootMidi = value;
    notesArrayByMidi.clear();
    const int pitchClass = KStoredMaster::validMidiMod12(value);
    // The octave count that remains once the pitch class is taken away; for 62 with pitch class 2
    // it is 5.
    const int circle = (value - pitchClass) / 12;
    for (const Note& note : nodesArray) {
        note->setRoot(pitchClass);
        note->setCircle(circle);
    }
    // Copies the pointers, not the notes, so the sorted list and nodesArray share every note and
    // the loop below reaches both.
    notesArrayByMidi = nodesArray;
    sortByMidi(notesArrayByMidi);
    for (const Note& note : notesArrayByMidi) {
        note->isRootSecondary = isRootSecondary;
        note->f2IntervalToMapRoot = f2IntervalToMapRoot;
        note->f2Root = f2Root;
        note->fIntervalToTarget = fIntervalToTarget;
    }
}

int QRVStructure::sourceNodeNumberCalc() const
{
    if (nodesArray.empty())
        return 0;
    // The same case that overrideChordSymbolSource tests counts its own first member as the source
    // node.
    if (originalId == 18)
        return nodesArray[0]->node();
    const std::shared_ptr<QRVStructure> source = sourceStructure();
    if (!source)
        return 0;
    const int count = int(nodesArray.size());
    // The outer "+ count, % count" keeps the index in 0..count-1 when the sum is negative: with
    // count 3 and a sum of -1, -1 % 3 = -1, then +3 = 2 and 2 % 3 = 2.
    const int index = (((nodeCount + source->n - n) % count) + count) % count;
    return nodesArray[size_t(index)]->node();
}

void QRVStructure::storeData()
{
    // Once set, isSource stays true.
    isSource = isSource || originalId == 18;
    isSymmetric = modeCount < nodeCount;
    sourceNodeNumber = sourceNodeNumberCalc();
    isMajorThirdInStructure = nodeBelongingArray[4];
    // Every later calculation sees the notes at root 0.
    setRoot(0);
    notesArrayByMidi = nodesArray;
    sortByMidi(notesArrayByMidi);

    ctTensionArray = ctTensionArrayCalc();
    degreesArray = degreesArrayCalc();
    degreeString = degreeStringCalc(false);
    ctTensionString = ctTensionStringCalc(false);
    ctArray = ctArrayCalc();
    ctString = ctStringCalc(false);
    isTriad = isTriadCalc();
    isQuartal = isQuartalCalc();
    isAdd9 = isAdd9Calc();
    isSeventh = isSeventhCalc();
    isSixth = isSixthCalc();
    isInversion = isInversionCalc();
    inversionRootNode = inversionRootNodeCalc();
    // tensionsStringCalc reads isAdd9, so it has to come after isAdd9Calc, just as
    // inversionRootNodeCalc reads the isInversion set on the line above it.
    tensionsString = tensionsStringCalc(false);
    halfWholeString = halfWholeStringCalc();
}

void QRVStructure::addName(const QString& cual, bool setAsDefault)
{
    names.push_back(cual);
    // The default becomes the name just added, at the last index.
    if (setAsDefault)
        defaulNameIndex = int(names.size()) - 1;
}

void QRVStructure::createStructureXML()
{
    structureXML.startXml();
    structureXML.openTag(QStringLiteral("mStructure"));
    structureXML.addCompleteTag(QStringLiteral("n"), QString::number(n));
    structureXML.addCompleteTag(QStringLiteral("isFavorite"), isFavorite ? "1" : "0");
    structureXML.openTag(QStringLiteral("names"));
    // Every name gets d="1" only at defaulNameIndex; every other name gets "0".
    for (int i = 0; i < int(names.size()); ++i)
        structureXML.addCompleteTagWithOneAttribute(QStringLiteral("name"), QStringLiteral("d"),
                                                    i == defaulNameIndex ? "1" : "0", escapedXMLText(names[size_t(i)]));
    structureXML.closeTag(QStringLiteral("names"));
    structureXML.addCompleteTag(QStringLiteral("isHexatonic"), isHexatonic ? "1" : "0");
    if (isHexatonic) {
        structureXML.openTag(QStringLiteral("hpairs"));
        for (const std::shared_ptr<QRVHexatonicStructure>& pair : hexatonicPairsArray) {
            // A pair whose triads were never resolved has no index to write.
            if (!pair || !pair->triadA || !pair->triadB) {
                plat::Console::warning("Hexatonic pair without its triads left out of structure " +
                                       QString::number(globalIndex));
                continue;
            }
            structureXML.openTag(QStringLiteral("hpair"));
            // Triads are written by globalIndex, with the node shift as an attribute, so reading
            // them back needs the catalogue in the same order.
            structureXML.addCompleteTagWithOneAttribute(QStringLiteral("triadA"), QStringLiteral("shiftA"),
                                                        QString::number(pair->triadANodeShift),
                                                        QString::number(pair->triadA->globalIndex));
            structureXML.addCompleteTagWithOneAttribute(QStringLiteral("triadB"), QStringLiteral("shiftB"),
                                                        QString::number(pair->triadBNodeShift),
                                                        QString::number(pair->triadB->globalIndex));
            structureXML.closeTag(QStringLiteral("hpair"));
        }
        structureXML.closeTag(QStringLiteral("hpairs"));
    }
    structureXML.closeTag(QStringLiteral("mStructure"));
}

std::shared_ptr<QRVStructure> QRVStructure::copy() const
{
    // make rebuilds the belonging list and notes from the vector and n; the fields copied
    // afterwards feed storeData.
    auto copied = make(vectorStringComa, n);
    copied->setSourceStructure(sourceStructure());
    copied->startingCNode = startingCNode;
    copied->chordStructures = chordStructures;
    copied->realChordSt = realChordSt;
    copied->realChordStIndex = realChordStIndex;
    copied->modeModeIndex = modeModeIndex;
    copied->nodeModeIndex = nodeModeIndex;
    copied->originalId = originalId;
    copied->indexInModes = indexInModes;
    copied->names = names;
    copied->modeIndexInStructures = modeIndexInStructures;
    copied->modeCount = modeCount;
    copied->globalIndex = globalIndex;
    copied->storeData();
    // Comes last because storeData has just put the root back to 0.
    copied->setRoot(rootMidi);
    return copied;
}
