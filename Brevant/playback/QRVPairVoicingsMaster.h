#pragma once
#include "Brevant/playback/QRVMapPlayersProfiles.h"
#include "Brevant/playback/QRVPairPianoVoicings.h"
#include "Brevant/playback/QRVVoicingPlayerProfile.h"
#include "Brevant/songs/QRVEnhanceVoicingInfo.h"
#include "Platform/foundation/XMLParser.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace plat {
template <typename Value>
class FileReadCache;
}

// The voicing players of the ten map styles and the choice of every chord's
// voicing. It keeps each map's player files and chosen player, the profile of
// every player, the voicing table of the player in use, and a short memory of
// what it played (the previous voicing and counters of recent top notes) that
// steers the next choice towards smooth, varied voice leading.
// One shared instance, created on first use and kept; main thread only.
class QRVPairVoicingsMaster : public plat::XMLParserDelegate {
public:
    // One candidate of the near choice with its weighted distance.
    struct vDistance {
        qint64 targetIndexInArray = 0;
        float absDistance = 0;
    };
    // A neighbour step: the voicing, its place in the candidates and their count.
    struct NeighbourVoicing {
        QRVEnhanceVoicingInfo voicing;
        qint64 position = 0;
        qint64 count = 0;
    };

    QRVPairVoicingsMaster();
    static std::shared_ptr<QRVPairVoicingsMaster> sharedPairVoicingsMaster();
    // The shared master if something asked for it already, else null (its
    // 35 player files are read on first use, not at start-up).
    static std::shared_ptr<QRVPairVoicingsMaster> sharedIfCreated();
    // Replaces the shared instance (tests); nullptr makes the next use create one.
    static void setShared(std::shared_ptr<QRVPairVoicingsMaster> master);

    QStringList jazzStandardsPlayers;
    QStringList bluesPlayers;
    QStringList baroquePlayers;
    QStringList classicalPlayers;
    QStringList romanticPlayers;
    QStringList popRockPlayers;
    QStringList gospelPlayers;
    QStringList contemporaryPlayers;
    QStringList quartalPlayers;
    QStringList allPossibilitesPlayers;
    std::vector<QStringList> playersNamesArrayByMap;
    std::vector<qint64> curPlayersIndexes;
    std::optional<QRVVoicingPlayerProfile> curPlayer;
    std::vector<QRVPairPianoVoicings> pairsPianoVoicings;
    // Every map's player profiles, for the player menus: read from the 35
    // player files on first use (start-up needs only the current player).
    std::vector<QRVMapPlayersProfiles>& playerProfilesByMap();
    bool playerProfilesRead() const { return profilesByMap.has_value(); }
    QString curName;
    QString curDesc;
    bool curP5Enabled = false;
    bool curIsGuitar = false;
    std::vector<QRVPianoVoicingInPair> curRootVArray;
    std::vector<QRVPianoVoicingInPair> curFirstVArray;
    std::vector<QRVPianoVoicingInPair> curSecondVArray;
    std::vector<QRVPianoVoicingInPair> curThirdVArray;
    qint64 curCatID = -1;
    qint64 curInversion = -1;
    qint64 curMaxMidi = 84;
    qint64 curMinMidi = 46;
    QString playersFilename;
    qint64 curTensionAmont = 0;
    qint64 curPriorityValue = 0;
    qint64 curDistanceAboveRoot = 0;
    std::vector<qint64> curMidis;
    QString currentContent;
    // Set at the end of a file's first "vp": what follows that section is not
    // read, as the profile reader does, so that profile and voicing lists
    // come from the same section.
    bool playerSectionRead = false;
    QString lastMidiStringNoBassPlayed;
    std::vector<qint64> accumulatedHighNotes4090;

    // Players
    void loadCurrentPlayers();
    void setPlayer(qint64 mapIndex, qint64 playerIndex);
    qint64 playerIndex(const QString& forFilename) const;
    void loadPlayer(qint64 index);
    // Reads the voicing lists of one player file into the table; false when
    // the file cannot be read or holds no player.
    bool loadPlayerFile(const QString& path, const QString& filename);
    void readVoicingAttributes(const QString& text);
    void readVoicingMidis(const QString& text);

    // Choices
    NeighbourVoicing neighbourVoicing(const QRVEnhanceVoicingInfo& of, bool forward, qint64 maxMidi, qint64 minMidi,
                                      bool addBass) const;
    QRVEnhanceVoicingInfo pickVoicing(qint64 rootMidi, qint64 bassMidi, qint64 pairIndex, qint64 inversionID,
                                      const QString& scaleName, const QString& chordSymbol, qint64 maxMidi,
                                      qint64 minMidi, bool addBass);
    float voicingDistance(const std::vector<qint64>& previous, const std::vector<qint64>& candidate) const;
    QRVEnhanceVoicingInfo pickVoicingNear(qint64 rootMidi, qint64 bassMidi, qint64 pairIndex, qint64 inversionID,
                                          const QString& previousMidiString, const QString& scaleName,
                                          const QString& chordSymbol, qint64 maxMidi, qint64 minMidi, bool addBass);
    // Empties the top-note counters (before a song's sequence is built).
    void resetAccumulatedHighNotes();

    // The voicing-list reading of a player file.
    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;

private:
    // Map index m, or 0 when it lies outside the lists.
    qint64 validMapIndex(qint64 mapIndex) const;
    // Loads the current map's player when no player is loaded yet.
    void ensurePlayerLoaded();
    // The voicings a choice picks from: the candidates of the asked inversion,
    // else those of the root-position list, else a close voicing of the
    // pair's chord tones; none for a pair outside the table.
    std::vector<QRVPianoVoicingInPair> choiceCandidates(qint64 rootMidi, qint64 pairIndex, qint64 inversionID,
                                                        qint64 maxMidi, qint64 minMidi) const;
    void countTopNote(const QRVEnhanceVoicingInfo& chosen);

private:
    std::optional<std::vector<QRVMapPlayersProfiles>> profilesByMap;

    // Reading a player file sets the fields below from the file alone, unless
    // the file uses a value before it sets it (a voicing before its pair's
    // number, a list a pair leaves out): then the value of the file read
    // before carries over. What a read from the file alone set is kept with
    // the file's bytes, and the same bytes read again set the same fields
    // without parsing (a player loads at start-up and again when the song
    // opens).
    struct PlayerFileReading;
    enum ReadField : quint32 {
        kReadName = 1u << 0,
        kReadDesc = 1u << 1,
        kReadP5 = 1u << 2,
        kReadGuitar = 1u << 3,
        kReadMax = 1u << 4,
        kReadMin = 1u << 5,
        kReadRootList = 1u << 6,
        kReadFirstList = 1u << 7,
        kReadSecondList = 1u << 8,
        kReadThirdList = 1u << 9,
        kReadCatID = 1u << 10,
        kReadInversion = 1u << 11,
        kReadVoicingData = 1u << 12, // tension, priority, distance above the root
        kReadMidis = 1u << 13,
        kReadTable = 1u << 14,
        kReadHeader = kReadName | kReadDesc | kReadP5 | kReadGuitar | kReadMax | kReadMin,
        kReadLists = kReadRootList | kReadFirstList | kReadSecondList | kReadThirdList,
    };
    quint32 fieldsSetInRead = 0;
    bool readUsedEarlierValues = false;
    // Notes that the read uses these fields (values from before the read
    // when it has not set them yet).
    void useInRead(quint32 fields)
    {
        if ((fields & ~fieldsSetInRead) != 0)
            readUsedEarlierValues = true;
    }
    void setInRead(quint32 fields) { fieldsSetInRead |= fields; }
    // The readings of the player files read last (a table each, a few
    // megabytes at most), shared by every master.
    static plat::FileReadCache<PlayerFileReading>& keptReadings();
    PlayerFileReading readingSnapshot(const QString& filename, std::size_t pairCount) const;
    void applyReading(const PlayerFileReading& reading);
};
