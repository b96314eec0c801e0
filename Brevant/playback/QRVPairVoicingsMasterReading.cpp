// The voicing-list reading of a player file: the profile values into the
// master's fields, then every pair's four lists into the voicing table.
#include "Brevant/playback/QRVPairVoicingPlayerProilfeParser.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"

namespace {

std::vector<QRVPianoVoicingInPair>* listOfInversion(QRVPairVoicingsMaster& m, qint64 inversion)
{
    switch (inversion) {
    case 0:
        return &m.curRootVArray;
    case 1:
        return &m.curFirstVArray;
    case 2:
        return &m.curSecondVArray;
    case 3:
        return &m.curThirdVArray;
    default:
        return nullptr;
    }
}

qint64 inversionOfElement(const QString& name)
{
    if (name == QLatin1String("r"))
        return 0;
    if (name == QLatin1String("f"))
        return 1;
    if (name == QLatin1String("s"))
        return 2;
    if (name == QLatin1String("t"))
        return 3;
    return -1;
}

} // namespace

void QRVPairVoicingsMaster::didStartElement(const QString& name, const QMap<QString, QString>&)
{
    currentContent.clear();
    if (playerSectionRead)
        return;
    if (name == QLatin1String("vp")) {
        pairsPianoVoicings.assign(QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs.size(),
                                  QRVPairPianoVoicings{});
    } else if (name == QLatin1String("pvis")) {
        curPlayer = QRVVoicingPlayerProfile{playersFilename, curName,    curDesc,   curP5Enabled,
                                            curIsGuitar,     curMaxMidi, curMinMidi};
    } else if (const qint64 inversion = inversionOfElement(name); inversion >= 0) {
        curInversion = inversion;
        listOfInversion(*this, inversion)->clear();
    }
}

void QRVPairVoicingsMaster::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVPairVoicingsMaster::didEndElement(const QString& name)
{
    if (playerSectionRead) {
        currentContent.clear();
        return;
    }
    if (QRVPairVoicingPlayerProilfeParser::readHeaderElement(
            name, currentContent, {curName, curDesc, curP5Enabled, curIsGuitar, curMaxMidi, curMinMidi})) {
        // a profile value
    } else if (name == QLatin1String("vp")) {
        // The profile as the section ends, as the profile reader takes it (a
        // section without voicing lists still gives no player).
        if (curPlayer)
            curPlayer = QRVVoicingPlayerProfile{playersFilename, curName,    curDesc,   curP5Enabled,
                                                curIsGuitar,     curMaxMidi, curMinMidi};
        playerSectionRead = true;
    } else if (name == QLatin1String("catID")) {
        curCatID = QRVPairVoicingPlayerProilfeParser::strictInteger(currentContent).value_or(0);
    } else if (name == QLatin1String("data")) {
        readVoicingAttributes(currentContent);
    } else if (name == QLatin1String("m")) {
        readVoicingMidis(currentContent);
    } else if (name == QLatin1String("v")) {
        // A voicing outside any list, or without notes, is dropped.
        if (auto* list = listOfInversion(*this, curInversion); list && !curMidis.empty()) {
            QRVPianoVoicingInPair voicing;
            voicing.pairCatID = curCatID;
            voicing.tensionAmount = curTensionAmont;
            voicing.priorityValue = curPriorityValue;
            voicing.relativeMidis = curMidis;
            voicing.distanceAboveRoot = curDistanceAboveRoot;
            voicing.myInversionID = curInversion;
            voicing.myIndexInPVI = static_cast<qint64>(list->size());
            list->push_back(std::move(voicing));
        }
    } else if (name == QLatin1String("pvi")) {
        // A pair index outside the table is no valid content; it is passed over.
        if (curCatID >= 0 && curCatID < static_cast<qint64>(pairsPianoVoicings.size())) {
            QRVPairPianoVoicings& entry = pairsPianoVoicings[static_cast<std::size_t>(curCatID)];
            entry.pairCatID = curCatID;
            entry.pianoVoicingsRoot = curRootVArray;
            entry.pianoVoicingsFirst = curFirstVArray;
            entry.pianoVoicingsSecond = curSecondVArray;
            entry.pianoVoicingsThird = curThirdVArray;
        }
    }
    currentContent.clear();
}
