#pragma once
#include "Chordwell/core/XMLString.h"
#include "Chordwell/pitch/QRVStoredDegreeNote.h"
#include "Chordwell/structures/QRVStoredStructureChordPair.h"

#include <QString>
#include <vector>

class QRVData;

// Writes a chord-scale pair as the "pair" element of the stored-notes
// catalogue and rebuilds a pair from the texts of such an element. Degree
// notes are written as their catalogue ids and read back by position in the
// catalogue's degree-note list; -1 (or any id outside the list) stands for the
// invalid degree note.
class QRVStoredStructChordPairSaver {
public:
    QRVStoredStructChordPairSaver();

    QRVData* datix;

    // The "pair" element, one line per element.
    XMLString compressedXML(const QRVStoredStructureChordPair& pair) const;
    // Header: catMID, stGlobalIndex, name, chGlobalIndex, isMinor, isDominant,
    // isTriad and the four chord symbols.
    QString encodeData(const QRVStoredStructureChordPair& pair) const;
    QString encodeNotasData(const QRVStoredStructureChordPair& pair) const;
    QString encodeChordTonesData(const QRVStoredStructureChordPair& pair) const;
    QString encodeCTensionsData(const QRVStoredStructureChordPair& pair) const;
    QString encodeGuideTonesData(const QRVStoredStructureChordPair& pair) const;
    // Also prints the joined triad text as one console line.
    QString encodeUSTData(const QRVStoredStructureChordPair& pair) const;
    // The ten named slots, then isCtFifthPerfect.
    QString encodeCttData(const QRVStoredStructureChordPair& pair) const;

    // Rebuilds a pair. Values never fail: a header number that is not an
    // integer reads 0, an unknown id the invalid degree note. Header and
    // named-slot records shorter than eleven fields read as if padded with
    // empty fields; a triad item of fewer than five parts is left out.
    QRVStoredStructureChordPair loadEncodedData(const QString& headerString, const QString& notasString,
                                                const QString& cttString, const QString& chtString,
                                                const QString& tenString, const QString& gtString,
                                                const QString& ustsString,
                                                const std::vector<QRVStoredDegreeNote>& allDNotes,
                                                const QRVStoredDegreeNote& invalidDNote) const;

    // The degree note whose position is the id written in the text; the
    // invalid note for any other text.
    static const QRVStoredDegreeNote& degreeNote(const QString& forIDText,
                                                 const std::vector<QRVStoredDegreeNote>& allDNotes,
                                                 const QRVStoredDegreeNote& invalidDNote);
    // Chord-font characters of a plain-text symbol turned into text:
    // "t" -> "o", "." -> "m", U+201C -> "sus", "@" -> "add", "^" -> "maj7",
    // "&" -> "aug", in that order.
    static QString chordSymbolGlyphsToText(const QString& symbol);

private:
    QString idList(const std::vector<QRVStoredDegreeNote>& notes) const;
};
