#pragma once
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressionPerformanceHeader.h"
#include "Brevant/songs/QRVTextProgressionData.h"
#include "Platform/foundation/XMLParser.h"

#include <QString>

#include <memory>
#include <optional>

class QRVData;
class QRVFormElement;
class QRVGroove;
class QRVStoredFunction;
class XMLString;
namespace plat {
class SequenceTrack;
}

// One song: header, form, chords and performance settings, written as one XML
// file "<id>.xml" in the storage folder "progressions". Songs delivered with
// the program, and any song while edit mode is off, only ever write their
// performance settings over a file that was read whole.
class QRVProgression : public plat::XMLParserDelegate {
public:
    QRVProgression();
    ~QRVProgression() override;

    QRVData* datix;
    std::shared_ptr<QRVProgressionHeader> progHeader;
    std::shared_ptr<QRVProgressionPerformanceHeader> performanceHeader;
    std::shared_ptr<QRVForm> form;
    std::shared_ptr<QRVFunctionsList> functionsList;
    // The drums, bass and piano grooves the last play-along build used (not
    // stored in the song file).
    std::shared_ptr<QRVGroove> groove;
    std::shared_ptr<QRVGroove> bassGroove;
    std::shared_ptr<QRVGroove> pianoGroove;
    std::shared_ptr<plat::SequenceTrack> bassTrackCalc;
    std::shared_ptr<plat::SequenceTrack> pianoTrackCalc;
    std::shared_ptr<plat::SequenceTrack> patternsTrackCalc;
    bool workoutwascreated = false;
    QString currentContent;
    QString hString;
    std::shared_ptr<QRVFormElement> curFormElement;
    std::shared_ptr<QRVStoredFunction> curFWI;
    QString curPerformanceEncodedString;

    // The folder of the song files.
    static QString songsFolder() { return QStringLiteral("progressions"); }

    virtual void updateMinMapLevel();
    virtual XMLString xmlString(bool captureLivePerformance);
    // Writes the song file by the save rules; true when a file was written.
    virtual bool save(bool captureLivePerformance, bool forceFullSave);
    // The file name a title gives: folder separators, the other characters
    // file systems refuse and control characters each become "-", a run of
    // dots one dot, no leading dot or space, at most kMaxFileNameBytes of
    // UTF-8 cut between whole characters (grapheme clusters), never empty
    // ("song"). The song's export and the playback engine's MIDI export name
    // their files with it.
    static constexpr qsizetype kMaxFileNameBytes = 240;
    static QString sanitizedFileName(const QString& title);
    // Writes the song into Documents/Downloads under its title (made safe as a
    // file name; an existing file is never replaced: a number is added). The
    // path written, or none.
    virtual std::optional<QString> exportToDownloads();
    // Reads the song file of the id (10 to 64 letters and digits; others are
    // refused). True when the whole file was read.
    virtual bool load(const QString& fileName);
    virtual QRVTextProgressionData textProgressionData();
    // Spells every chord in the key given with the display switches the map's
    // chord labels use (the music settings' simpleAccidentals, isTensionsOn,
    // isJazzOn and isBerkleeOn), so that the map, the song's chord list and
    // its text chart name each chord alike.
    void refreshChordTexts(qint64 keyRoot, qint64 keyAccID);

    // Whether the last load read a whole song file ("h" seen, no error).
    bool lastLoadWasWhole() const { return loadedWhole; }
    // Reads a song from XML text as load does from a file; true when whole.
    bool loadFromData(const QByteArray& data);
    // The highest map level among the chord's active function (and its
    // function when it has a pivot), raised from the level given.
    static qint64 raisedMapLevel(qint64 level, const QRVStoredFunction& chord);

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;

private:
    bool headerSeen = false;
    bool loadedWhole = false;
    bool parseWith(plat::XMLParser& parser);
    bool saveWholeSong(bool captureLivePerformance);
    bool savePerformanceOnly(bool captureLivePerformance);
};
