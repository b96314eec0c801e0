#pragma once
#include "Chordwell/settings/QRVMapKeySharpsMinor.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

class QRVMapaDataMaster;
class QRVSimpleFunction;

// One slot of a typed chord chart: the continuation mark "-" or a chord symbol
// (root, chord type with tensions, optional bass after "/"). It keeps the
// text as typed, derives the root, the chord type in the dictionary's spelling
// and the tensions, and carries what the analysis and the conversion into a
// song write into it.
class QRVTextNote {
public:
    QString originalString;
    QString chordString = QStringLiteral("-");
    QString bassString;
    qint64 myIndexInMyBar = 0;
    qint64 myIndexInSong = 0;
    qint64 indexOfMyBar = 0;
    qint64 durationInTicks = 0;
    qint64 intervalIDToStartingMapRoot = 2;
    qint64 pedalIntervalIDToMyMapRoot = 2;
    qint64 originalID = 0;
    qint64 mapKey = 0;
    bool isInMinor = false;
    qint64 chordID = 0;
    qint64 scaleID = 0;
    qint64 pivotID = -1;
    qint64 pivotMapKey = 0;
    bool pivotIsInMinor = false;
    qint64 pivotChordID = 0;
    qint64 pivotScaleID = 0;
    bool isModulation = false;
    QString realChordTypeWithTensionsString;

    // A token from one token text of a bar.
    explicit QRVTextNote(const QString& text);

    bool isContinuation() const { return chordString == QLatin1String("-"); }
    // Whether the token counts as a chord for the analysis: not "-" and its
    // upper-cased first character is a root letter A-G.
    bool isChordToken() const;

    int bassAccID() const;
    // The accidental id a note name's accidental text spells: "bb" -2, "b"
    // -1, "#" 1, "x" 2, anything else 0.
    static int accidentalID(const QString& accidental);
    QRVMapKeySharpsMinor mapKeySM() const;
    QRVMapKeySharpsMinor pivotMapKeySM() const;
    // The map function of originalID with the pair (chordID, scaleID)
    // selected; a pair the function lacks is added to it and selected. Null
    // for an id the map does not hold.
    std::shared_ptr<QRVSimpleFunction> mapFunction(const QRVMapaDataMaster& map) const;
    std::shared_ptr<QRVSimpleFunction> pivotFunction(const QRVMapaDataMaster& map) const;
    QString rootString() const;
    // Appends rootString() to the text without building it first.
    void appendRoot(QString& text) const;
    bool rootHasAccidental() const;
    QString chordTypeWithTensions();
    // Why the chord type cannot be read as a chord of the catalogue ("no
    // chord the program knows has the tones 1 3 b5"); empty when it is read,
    // and for a token that is no chord. A refused type stays as typed in
    // chordTypeWithTensions and has no tensions.
    QString readingFault();
    QString tensionsString();
    // The chord type without its parenthesised tensions (what the dictionary
    // matches).
    QString chordTypeWithoutTensions();
    // What the parentheses of the chord type hold that is no tension the
    // dictionary weighs (9, b9, #9, 11, #11, 13, b13).
    QStringList unknownTensions();
    // The pitch class of the bass; -1 without bass or for an unknown name.
    int bassMidiMod12() const;
    // Whether the bass sounds the chord's root ("C/C", "Fb/E").
    bool bassIsRoot() const;
    // 0 no bass, 1 third, 2 fifth, 3 seventh in the bass, 4 any other bass,
    // measured against the token's map function in the key of mapKey.
    int inversionID(const QRVMapaDataMaster& map) const;

    // The Part's replacement rows and whole-type rules.
    static QString normalizeChordType(const QString& type);
    // The accidental id of a key root's spelling (major or minor table).
    static int keyAccID(qint64 root, bool minor);
    // Whether the text is a note name: a letter A-G (either case) with at
    // most one accidental sign or a double flat, typed on a keyboard ("Eb",
    // "F#", "Bbb", "Cx") or with the music signs ("E♭", "F♯", "B𝄫", "C𝄪", "D♮").
    static bool isNoteName(const QString& text);
    // The note name as typed on a keyboard: upper-case letter and "b", "bb",
    // "#" or "x" ("e♭" is "Eb", "D♮" is "D"); empty for a text that is no
    // note name.
    static QString asciiNoteName(const QString& text);
    // How many characters of the text's start spell a root: the letter and
    // its accidental, keyboard or music signs; 0 when it starts with no
    // letter A-G.
    static qsizetype rootSpellingLength(const QString& text);

private:
    QString faultOfReading; // filled with the chord-type cache
    QString faultOfToken;   // what makes the token as a whole no chord (a second bass)
    qsizetype rootLength() const;
    qsizetype rootAccidentalLength() const;
    // The chord text with a root typed with music signs spelled as on a
    // keyboard ("B♭7" is "Bb7"), so that the root reads as any other.
    static QString withAsciiRoot(const QString& chord);
    static std::shared_ptr<QRVSimpleFunction> functionWithPair(const QRVMapaDataMaster& map, qint64 id, qint64 chordID,
                                                               qint64 scaleID);
};
