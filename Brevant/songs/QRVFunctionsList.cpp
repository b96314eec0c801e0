/*
 * Keeps a song's chords as stored functions in start-beat order and writes them into the song as
 * one "c" element, with one "w" record per chord encoded by the shared saver. Chords come in at
 * the end through appendFunction, and removeFunction takes one out by note index and renumbers the
 * later ones. computeArrowsAndBrackets then stamps each chord with the arrow from its predecessor,
 * and after that with the skip arrow over one chord. The skip arrow reads the arrow ids stamped in
 * the first pass.
 */
#include "Brevant/songs/QRVFunctionsList.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVRhythmMaster.h"

QRVFunctionsList::QRVFunctionsList()
    : rm(&QRVRhythmMaster::sharedRhythmMaster())
    , datix(&QRVData::sharedQRVData())
    , fXMLSaver(&QRVStoredFunctionSaver::shared())
{
}

XMLString QRVFunctionsList::xmlElement() const
{
    XMLString xml;
    xml.openTag(QStringLiteral("c"));
    for (const auto& function : list)
        xml.addCompleteTag(QStringLiteral("w"), fXMLSaver->encodedString(*function));
    xml.closeTag(QStringLiteral("c"));
    return xml;
}

// Needs the list sorted by note index: it walks to the first chord at or past atNoteIndex. For
// indices 0, 2, 5, removing 2 erases that chord and 5 becomes 4. Removing 3 erases nothing but
// still moves 5 to 4. A modulation at the index returns before any shift, and an index past every
// chord changes nothing.
void QRVFunctionsList::removeFunction(qint64 atNoteIndex)
{
    size_t i = 0;
    while (i < list.size() && list[i]->noteIndexFromProgressionXML < atNoteIndex)
        ++i;
    if (i == list.size())
        return;
    if (list[i]->noteIndexFromProgressionXML == atNoteIndex) {
        if (list[i]->isModulation)
            return;
        list.erase(list.begin() + qint64(i));
    }
    // After an erase, i already names the chord that followed the removed one, so only later
    // chords shift.
    for (size_t k = i; k < list.size(); ++k)
        list[k]->noteIndexFromProgressionXML -= 1;
}

namespace {

// The qualities of a chord for the arrows: those of its active function's
// current pair on the map.
struct Quality {
    bool isDominant;
    bool isMinor;
    bool isMajor;
};

Quality qualityOf(const QRVStoredFunction& f)
{
    const QRVStoredStructureChordPair pair = f.activeFunction()->currentPair();
    return {pair.isDominant, pair.isMinor, pair.isMajor};
}

// Semitones from from's root up to to's root, always 0 to 11; the second modulo keeps the result
// non-negative even when the difference is below -12. Roots 7 to 0 give 5; roots 0 to 11 give 11.
qint64 rootMotion(const QRVStoredFunction& from, const QRVStoredFunction& to)
{
    return (((to.myRoot - from.myRoot + 12) % 12) + 12) % 12;
}

} // namespace

// The first test that matches wins, and the ids are not tested in number order (9 and 10 before 8
// and 11). So a pair flagged both dominant and major that moves by 5 gets 0, never 8. Returns -1
// when no test matches.
qint64 QRVFunctionsList::arrowBracketID(const QRVStoredFunction& from, const QRVStoredFunction& to) const
{
    const Quality a = qualityOf(from);
    const Quality b = qualityOf(to);
    const qint64 d = rootMotion(from, to);
    if (a.isDominant && d == 5)
        return 0;
    if (a.isDominant && d == 11)
        return 1;
    if (a.isMinor && b.isDominant && d == 5)
        return 2;
    if (a.isMinor && b.isDominant && d == 11)
        return 3;
    if (a.isMajor && b.isMinor && d == 0)
        return 4;
    if (a.isMinor && b.isDominant && d == 0)
        return 5;
    if (a.isMinor && b.isMinor && d == 5)
        return 6;
    if (a.isMinor && b.isMinor && d == 11)
        return 7;
    if (a.isDominant && !b.isDominant && d == 2)
        return 9;
    if (a.isDominant && b.isDominant && d == 6)
        return 10;
    if (a.isMajor && d == 5)
        return 8;
    if (a.isMajor && d == 11)
        return 11;
    return -1;
}

// Only a dominant first chord gets a skip arrow, and only when the middle chord's own arrow is
// neither 0 nor 1. The skip is also dropped when the last chord's direct arrow already has the
// same id, for example when d is 5 and to.arrowBracketID is already 0.
qint64 QRVFunctionsList::skipArrowBracketID(const QRVStoredFunction& from, const QRVStoredFunction& over,
                                            const QRVStoredFunction& to) const
{
    if (!qualityOf(from).isDominant || over.arrowBracketID == 0 || over.arrowBracketID == 1)
        return -1;
    const qint64 d = rootMotion(from, to);
    if (d == 11)
        return to.arrowBracketID == 1 ? -1 : 1;
    if (d == 5)
        return to.arrowBracketID == 0 ? -1 : 0;
    return -1;
}

void QRVFunctionsList::computeArrowsAndBrackets()
{
    // With fewer than two chords nothing is stamped. The first chord's index and ids are never
    // written by either pass.
    if (list.size() < 2)
        return;
    for (size_t k = 1; k < list.size(); ++k) {
        list[k]->indexInFunctionList = qint64(k);
        list[k]->arrowBracketID = arrowBracketID(*list[k - 1], *list[k]);
    }
    if (list.size() < 3)
        return;
    // Must follow the first loop: skipArrowBracketID reads the arrowBracketID just stored on k-1
    // and k.
    for (size_t k = 2; k < list.size(); ++k) {
        list[k]->indexInFunctionList = qint64(k);
        list[k]->skipArrowBracketID = skipArrowBracketID(*list[k - 2], *list[k - 1], *list[k]);
    }
}

// Stores the structure and chord global indices of the function's current pair, and of the pivot's
// current pair when a pivot is given. Both constructor calls take the values in a different order
// from this method's parameters.
void QRVFunctionsList::appendFunction(const std::shared_ptr<QRVSimpleFunction>& simpleFunction, qint64 inversionID,
                                      qint64 durationInTicks, qint64 intervalIDToStartingMapRoot,
                                      qint64 pedalIntervalIDToMyMapRoot,
                                      const std::shared_ptr<QRVSimpleFunction>& pivot, bool isMapInMinor,
                                      bool isModulation, qint64 noteIndex)
{
    const QRVStoredStructureChordPair pair = simpleFunction->currentPair();
    if (pivot) {
        const QRVStoredStructureChordPair pivotPair = pivot->currentPair();
        list.push_back(std::make_shared<QRVStoredFunction>(
            simpleFunction, pair.stGlobalIndex, pair.chGlobalIndex, pivot, pivotPair.stGlobalIndex,
            pivotPair.chGlobalIndex, intervalIDToStartingMapRoot, inversionID, pedalIntervalIDToMyMapRoot, isMapInMinor,
            isModulation, durationInTicks, noteIndex));
    } else {
        list.push_back(std::make_shared<QRVStoredFunction>(
            simpleFunction, pair.stGlobalIndex, pair.chGlobalIndex, intervalIDToStartingMapRoot, inversionID,
            pedalIntervalIDToMyMapRoot, isMapInMinor, isModulation, durationInTicks, noteIndex));
    }
}
