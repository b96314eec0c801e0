// The voicing-list reading of a player file: the profile values into the
// master's fields, then every pair's four lists into the voicing table.
#include "Brevant/playback/QRVPairVoicingPlayerProilfeParser.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/FileReadCache.h"

// The fields one read of a player file set, and the file name and table
// size they were read for.
struct QRVPairVoicingsMaster::PlayerFileReading {
    // The file name the reading was made for; loadPlayerFile reuses a kept reading only when it
    // matches, since the profile built during the read carries playersFilename.
    QString filename;
    // The size of the shared chord-pair table at read time; the table is sized to it at "vp", so a
    // reading kept under another size is read again.
    std::size_t pairCount = 0;
    // Bits of the fields this read set; applyReading copies a field back only when its bit is
    // here, and readingSnapshot copies the table only with kReadTable.
    quint32 fieldsSet = 0;
    std::optional<QRVVoicingPlayerProfile> player;
    bool playerSectionRead = false;
    QString currentContent;
    QString name;
    QString desc;
    bool p5Enabled = false;
    bool isGuitar = false;
    qint64 maxMidi = 0;
    qint64 minMidi = 0;
    std::vector<QRVPianoVoicingInPair> rootList;
    std::vector<QRVPianoVoicingInPair> firstList;
    std::vector<QRVPianoVoicingInPair> secondList;
    std::vector<QRVPianoVoicingInPair> thirdList;
    qint64 catID = 0;
    qint64 inversion = 0;
    qint64 tension = 0;
    qint64 priority = 0;
    qint64 distanceAboveRoot = 0;
    std::vector<qint64> midis;
    std::vector<QRVPairPianoVoicings> table;
};

namespace {

// Bit of the list an inversion fills: inversions 0 to 3 give bits 6 to 9 (inversion 2 gives 1u <<
// 8), and any other inversion gives 0, so it marks nothing.
quint32 listField(qint64 inversion)
{
    static constexpr quint32 fields[] = {1u << 6, 1u << 7, 1u << 8, 1u << 9};
    return inversion >= 0 && inversion < 4 ? fields[inversion] : 0;
}

// Bit for a header element name, matched exactly; 0 for a name outside the six, so setInRead then
// marks nothing.
quint32 headerField(const QString& name)
{
    static const std::pair<QLatin1StringView, quint32> fields[] = {
        {QLatin1StringView("name"), 1u << 0}, {QLatin1StringView("desc"), 1u << 1},
        {QLatin1StringView("p5"), 1u << 2},   {QLatin1StringView("g"), 1u << 3},
        {QLatin1StringView("max"), 1u << 4},  {QLatin1StringView("min"), 1u << 5},
    };
    for (const auto& [element, field] : fields)
        if (name == element)
            return field;
    return 0;
}

// The master's list being filled for an inversion from 0 to 3, else null; didEndElement tests the
// result before use.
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

// Inversion for a list element: r, f, s and t give 0 to 3, and -1 marks any other element so
// didStartElement passes it over.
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

// One cache for the whole process, built on the first call and shared by every master.
plat::FileReadCache<QRVPairVoicingsMaster::PlayerFileReading>& QRVPairVoicingsMaster::keptReadings()
{
    static plat::FileReadCache<PlayerFileReading> readings(4);
    return readings;
}

bool QRVPairVoicingsMaster::loadPlayerFile(const QString& path, const QString& filename)
{
    QByteArray bytes;
    if (!plat::FileManager::readBytes(path, &bytes, plat::XMLParser::kDefaultMaxBytes))
        return false;
    // Set before parsing, because the element callbacks build the profile from playersFilename.
    playersFilename = filename;
    const std::size_t pairCount = QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs.size();
    // A kept reading is found by path and identical bytes, and is used only when the file name and
    // pair count also match; applying it stands in for the parse.
    if (const auto kept = keptReadings().find(path, bytes);
        kept && kept->filename == filename && kept->pairCount == pairCount) {
        applyReading(*kept);
        return curPlayer.has_value();
    }
    // Clears only what a parse decides afresh; header values, lists and the table keep earlier
    // values until the file sets them.
    curPlayer.reset();
    playerSectionRead = false;
    fieldsSetInRead = 0;
    readUsedEarlierValues = false;
    plat::XMLParser parser(bytes);
    parser.setDelegate(this);
    parser.parse();
    // A read that relied on values from before it is not kept, as the snapshot records only what
    // this read set.
    if (!readUsedEarlierValues)
        keptReadings().keep(path, bytes, std::make_shared<const PlayerFileReading>(readingSnapshot(filename, pairCount)));
    return curPlayer.has_value();
}

QRVPairVoicingsMaster::PlayerFileReading QRVPairVoicingsMaster::readingSnapshot(const QString& filename,
                                                                                std::size_t pairCount) const
{
    PlayerFileReading r;
    r.filename = filename;
    r.pairCount = pairCount;
    r.fieldsSet = fieldsSetInRead;
    r.player = curPlayer;
    r.playerSectionRead = playerSectionRead;
    r.currentContent = currentContent;
    r.name = curName;
    r.desc = curDesc;
    r.p5Enabled = curP5Enabled;
    r.isGuitar = curIsGuitar;
    r.maxMidi = curMaxMidi;
    r.minMidi = curMinMidi;
    r.rootList = curRootVArray;
    r.firstList = curFirstVArray;
    r.secondList = curSecondVArray;
    r.thirdList = curThirdVArray;
    r.catID = curCatID;
    r.inversion = curInversion;
    r.tension = curTensionAmont;
    r.priority = curPriorityValue;
    r.distanceAboveRoot = curDistanceAboveRoot;
    r.midis = curMidis;
    // The table is copied only when this read rebuilt it at "vp"; otherwise the kept reading
    // leaves the current table alone.
    if (fieldsSetInRead & kReadTable)
        r.table = pairsPianoVoicings;
    return r;
}

void QRVPairVoicingsMaster::applyReading(const PlayerFileReading& r)
{
    curPlayer = r.player;
    playerSectionRead = r.playerSectionRead;
    currentContent = r.currentContent;
    const quint32 set = r.fieldsSet;
    // Copies a field only when the kept read set it, so an unset field keeps the master's current
    // value, as the parse would have left it.
    auto take = [set](quint32 field, auto& target, const auto& value) {
        if (set & field)
            target = value;
    };
    take(kReadName, curName, r.name);
    take(kReadDesc, curDesc, r.desc);
    take(kReadP5, curP5Enabled, r.p5Enabled);
    take(kReadGuitar, curIsGuitar, r.isGuitar);
    take(kReadMax, curMaxMidi, r.maxMidi);
    take(kReadMin, curMinMidi, r.minMidi);
    take(kReadRootList, curRootVArray, r.rootList);
    take(kReadFirstList, curFirstVArray, r.firstList);
    take(kReadSecondList, curSecondVArray, r.secondList);
    take(kReadThirdList, curThirdVArray, r.thirdList);
    take(kReadCatID, curCatID, r.catID);
    take(kReadInversion, curInversion, r.inversion);
    // One bit covers the three values a data element sets together.
    take(kReadVoicingData, curTensionAmont, r.tension);
    take(kReadVoicingData, curPriorityValue, r.priority);
    take(kReadVoicingData, curDistanceAboveRoot, r.distanceAboveRoot);
    take(kReadMidis, curMidis, r.midis);
    take(kReadTable, pairsPianoVoicings, r.table);
}

void QRVPairVoicingsMaster::didStartElement(const QString& name, const QMap<QString, QString>&)
{
    // Text is gathered per element: each start drops what was gathered before.
    currentContent.clear();
    if (playerSectionRead)
        return;
    if (name == QLatin1String("vp")) {
        // One empty entry per stored chord pair, so a pvi's catID indexes the table directly.
        pairsPianoVoicings.assign(QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs.size(),
                                  QRVPairPianoVoicings{});
        setInRead(kReadTable);
    } else if (name == QLatin1String("pvis")) {
        useInRead(kReadHeader);
        // The profile from the header values read so far; the end of "vp" rebuilds it with the
        // final ones.
        curPlayer = QRVVoicingPlayerProfile{playersFilename, curName,    curDesc,   curP5Enabled,
                                            curIsGuitar,     curMaxMidi, curMinMidi};
    } else if (const qint64 inversion = inversionOfElement(name); inversion >= 0) {
        curInversion = inversion;
        // inversionOfElement gave 0 to 3 here, so the list pointer is never null; during a parse a
        // list is emptied only when its own element starts.
        listOfInversion(*this, inversion)->clear();
        setInRead(kReadInversion | listField(inversion));
    }
}

void QRVPairVoicingsMaster::foundCharacters(const QString& text)
{
    // Appended because the text of one element may arrive in several pieces.
    currentContent += text;
}

void QRVPairVoicingsMaster::didEndElement(const QString& name)
{
    if (playerSectionRead) {
        currentContent.clear();
        return;
    }
    // A header element is parsed into the referenced fields by the profile reader, and its bit is
    // then set.
    if (QRVPairVoicingPlayerProilfeParser::readHeaderElement(
            name, currentContent, {curName, curDesc, curP5Enabled, curIsGuitar, curMaxMidi, curMinMidi})) {
        setInRead(headerField(name));
    } else if (name == QLatin1String("vp")) {
        // The profile as the section ends, as the profile reader takes it (a
        // section without voicing lists still gives no player).
        if (curPlayer) {
            useInRead(kReadHeader);
            curPlayer = QRVVoicingPlayerProfile{playersFilename, curName,    curDesc,   curP5Enabled,
                                                curIsGuitar,     curMaxMidi, curMinMidi};
        }
        playerSectionRead = true;
    } else if (name == QLatin1String("catID")) {
        // Content that is not a strict integer gives catID 0.
        curCatID = QRVPairVoicingPlayerProilfeParser::strictInteger(currentContent).value_or(0);
        setInRead(kReadCatID);
    } else if (name == QLatin1String("data")) {
        readVoicingAttributes(currentContent);
        setInRead(kReadVoicingData);
    } else if (name == QLatin1String("m")) {
        readVoicingMidis(currentContent);
        setInRead(kReadMidis);
    } else if (name == QLatin1String("v")) {
        // Marks which earlier-set values this voicing depends on, under the same tests as the
        // append below, so only values actually used are marked.
        useInRead(kReadInversion);
        if (listOfInversion(*this, curInversion))
            useInRead(kReadMidis);
        if (listOfInversion(*this, curInversion) && !curMidis.empty())
            useInRead(kReadCatID | kReadVoicingData | listField(curInversion));
        // A voicing outside any list, or without notes, is dropped.
        if (auto* list = listOfInversion(*this, curInversion); list && !curMidis.empty()) {
            QRVPianoVoicingInPair voicing;
            voicing.pairCatID = curCatID;
            voicing.tensionAmount = curTensionAmont;
            voicing.priorityValue = curPriorityValue;
            voicing.relativeMidis = curMidis;
            voicing.distanceAboveRoot = curDistanceAboveRoot;
            voicing.myInversionID = curInversion;
            // Its place in its list: the first voicing appended gets 0, the third gets 2.
            voicing.myIndexInPVI = static_cast<qint64>(list->size());
            list->push_back(std::move(voicing));
        }
    } else if (name == QLatin1String("pvi")) {
        // A pair index outside the table is no valid content; it is passed over.
        useInRead(kReadCatID | kReadTable);
        // A catID below 0 or at or past the table size fills nothing: with 100 pairs, only 0 to 99
        // fill an entry.
        if (curCatID >= 0 && curCatID < static_cast<qint64>(pairsPianoVoicings.size())) {
            useInRead(kReadLists);
            QRVPairPianoVoicings& entry = pairsPianoVoicings[static_cast<std::size_t>(curCatID)];
            entry.pairCatID = curCatID;
            // Copies, so the working lists can be cleared for the next pair without touching this
            // entry.
            entry.pianoVoicingsRoot = curRootVArray;
            entry.pianoVoicingsFirst = curFirstVArray;
            entry.pianoVoicingsSecond = curSecondVArray;
            entry.pianoVoicingsThird = curThirdVArray;
        }
    }
    currentContent.clear();
}
