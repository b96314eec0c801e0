#pragma once
#include "Platform/foundation/XMLParser.h"

#include <QString>

#include <optional>

// Tells files handed over by other programs apart: a MusicXML score (it holds
// an element "measure") or a song book. Keeps a MusicXML file until the
// chord-chart input screen takes it.
class QRVMusicXMLDetector : public plat::XMLParserDelegate {
public:
    static QRVMusicXMLDetector& sharedMusicXMLDetector();

    bool isMusicXML = false;
    // A private copy of the MusicXML file (or chord chart text) waiting to be
    // imported, and the name of the file it was copied from (without its
    // extension).
    std::optional<QString> urlToImport;
    QString nameToImport;
    // Set by a screen that opens the chord-chart input on the current song
    // ("Edit current song"): the next chart input shows that song and leaves
    // a waiting file for its own hand-over. The chart input clears it.
    bool chartInputShowsCurrentSong = false;

    // The largest file from outside that is kept for the chart input: a
    // chord chart typed as text, a MusicXML score (plain or compressed).
    static constexpr qint64 kMaxChartTextBytes = 1024 * 1024;
    static constexpr qint64 kMaxScoreBytes = 32 * 1024 * 1024;

    // Sets isMusicXML from the file: true when an element "measure" starts
    // before any error. A file that cannot be read stays false.
    bool examine(const QString& path);
    // Why a file from outside is not kept for the chart input, checked
    // before anything is copied: it is no ordinary file, it is larger than
    // its kind may be (kMaxChartTextBytes for ".txt", else kMaxScoreBytes),
    // or a ".txt" chart that is no UTF-8 text. Empty when it may be kept.
    static QString refusalToKeep(const QString& path);
    // Copies the file into the private folder "inbox" of the storage while it
    // can still be read, and keeps the copy in urlToImport (replacing a copy
    // that waited). The copy keeps the file's kind (".mxl", ".txt", else
    // ".xml"). False, leaving nothing in the inbox, when the file is refused
    // (refusalToKeep) or the copy cannot be made; a file that grows past its
    // limit while it is copied is refused as well.
    bool keepForImport(const QString& path);
    // Removes every file in the inbox. At start nothing waits any more: a
    // copy left there was read or refused, or belongs to a run that ended
    // before the chart input took it.
    static void emptyInbox();
    // The chord-chart input takes the waiting file: it is removed from
    // urlToImport; its copy is deleted once imported (discardImportedFile).
    std::optional<QString> takeURLToImport();
    // Whether the file is a compressed MusicXML score (an .mxl zip archive).
    static bool isCompressedMusicXML(const QString& path);
    static void discardImportedFile(const QString& path);
    // Handles a file opened from another program: a MusicXML file waits for
    // the chord-chart input; anything else is imported as a song book, then
    // the catalogue is rebuilt silently on the main queue.
    void openFile(const QString& path);

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
};
