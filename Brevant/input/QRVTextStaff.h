#pragma once
#include "Brevant/analysis/fNodeCandidatePivotPair.h"
#include "Brevant/input/QRVTextBar.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QRVAnalysisStyleMap;
class QRVForm;
class QRVFunctionsList;
class QRVMapaDataMaster;
class QRVProgression;

// A chord chart read from the text notation: bars separated by "|", each with
// space-separated chord symbols and continuation marks "-", repeats ":",
// first endings "1", section letters "RA", line breaks and the form marks in
// braces. Writes the chart back as normalised text with every faulty bar
// marked, and turns an analysed chart into a song.
class QRVTextStaff {
public:
    QString originalString;
    std::vector<std::shared_ptr<QRVTextBar>> textBars;
    std::vector<std::shared_ptr<QRVTextNote>> textNotes;
    qint64 notesPerBar = 4;

    static constexpr qint64 ticksPerSlot = 960;

    // Reads a chart; never fails: faults are kept per bar.
    QRVTextStaff(const QString& text, qint64 notesPerBar);

    QString decodedText() const;
    void numberNotes();
    void mergeRepeatedChords();
    bool hasErrors() const;
    // One line per faulty bar: its number (from 1), the reason and the chord
    // at fault.
    QStringList faultDescriptions() const;
    // The chord tokens the analysis reads, in chart order.
    std::vector<std::shared_ptr<QRVTextNote>> chordNotes() const;

    // The mark the writer puts at the start of a faulty bar.
    static const QString& errorMark();
    // Every parenthesised group of tensions becomes one token: spaces inside
    // become commas.
    static QString joinParenthesisedTensions(const QString& text);

    // Writes an analysis result (one reading per chord token, in chart order)
    // into the chord tokens; false, with nothing written, when it does not
    // hold one reading per chord. A chord keeps its type as typed, and one
    // typed with tensions takes, for its analysed function and chord, the
    // scale that holds them when the analysis chose one that names others
    // (A7(b9) read on a scale whose symbol is 7#9): among equally fitting
    // scales, one the function offers on the map the analysis read.
    bool applyAnalysis(const std::vector<fNodeCandidatePivotPair>& result, const QRVAnalysisStyleMap& analysedOn);
    // The analysed chart as the loaded song: the token passes, the title mark
    // " (A)" and a new id for a chart not converted before, the map, the key,
    // the form and the chords; writes the song file. Returns the song's id;
    // ok (when given) tells whether the file was written.
    QString saveAsAnalysedSong(QRVProgression& song, const QRVMapaDataMaster& map, const QString& mapXMLName,
                               qint64 keyRoot, qint64 keyAccID, bool keyIsMinor, bool* ok = nullptr);
    void markModulations();
    void computeDurations();
    // With the map, a bass that is a chord tone (third, fifth, seventh) is
    // measured as the chord spells it, so that "D/Gb" and "D/F#" store the
    // same song; without it, as typed.
    void computeIntervals(const QRVMapaDataMaster* map = nullptr);
    std::shared_ptr<QRVForm> buildForm() const;
    std::shared_ptr<QRVFunctionsList> buildFunctionsList(const QRVMapaDataMaster& map) const;
    // Stores the key, the form and the chords into the song and writes its
    // file; false when the file could not be written.
    bool writeSong(QRVProgression& song, const QRVMapaDataMaster& map, qint64 keyRoot, qint64 keyAccID,
                   bool keyIsMinor) const;
};
