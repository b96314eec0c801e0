#pragma once
#include "Brevant/input/QRVMusicXmlTag.h"
#include "Brevant/songs/QRVTextProgressionData.h"
#include "Platform/foundation/XMLParser.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class QRVSongStyles;

// Reads a MusicXML lead sheet or score (.musicxml, .xml, or compressed .mxl)
// into a chord chart in the text notation: the chord symbols of the first
// part that has any, placed by their time position in the bar (symbols side
// by side at one position share the note or rest they sit on), with repeats
// and their counts (also in words, "4x"), first endings, sections, segno,
// coda, To Coda, D.S., D.C., Fine, double barlines and system breaks, plus
// the title, composer and a song style chosen from the lyricist text. The
// chart's form is played through once: jumps that cannot be played are left
// out. What the chart cannot hold is listed in report() with its bar. The
// file itself is only read.
class QRVMusicXmlParser : public plat::XMLParserDelegate {
public:
    static constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;
    static constexpr qint64 kMaxBars = 2000;

    static QRVMusicXmlParser& shared();

    // The chart of the file; none when the file cannot be read or is no
    // MusicXML score with chords, with the reason in failureReason().
    std::optional<QRVTextProgressionData> parse(const QString& url);
    // The bytes of the file as stored (a compressed file not unpacked); none
    // when it cannot be read or holds more than kMaxFileBytes, with the
    // reason in `failure`.
    static std::optional<QByteArray> fileBytes(const QString& url, QString* failure);
    // Reads a score already in memory (the same rules; nothing unpacked).
    std::optional<QRVTextProgressionData> parseData(const QByteArray& xml);

    QString failureReason() const { return failure; }
    // Lines for under the chart: the keys and their changes, then what could
    // not be kept, each naming its bar.
    QStringList report() const { return keyLines + lossLines; }

    // The styles the lyricist text is matched against (the shared list by
    // default).
    void setSongStyles(QRVSongStyles* styles) { songStyles = styles; }

    // Note letters along the line of fifths, and accidental texts.
    static const QString& fifthsLetters()
    {
        static const QString letters = QStringLiteral("FCGDAEB");
        return letters;
    }
    static QString accidental(int alter);
    // A note moved along the line of fifths (a major second is +2).
    static QString shiftedNote(const QString& letter, int alter, int fifths);

    // Parser events.
    void didStartElementInPlace(QStringView name, const plat::XMLAttributes& attributes) override;
    void foundCharactersInPlace(QStringView text) override;
    void foundCharacters(const QString& text) override { foundCharactersInPlace(text); }
    void didEndElementInPlace(QStringView name) override;

    struct Harmony {
        double position = 0; // quarters from the start of the bar
        QString symbol;      // root, type with tensions, "/" bass
        // The length of the note or rest the harmony sits on (quarters); 0
        // when no note starts where it stands.
        double noteLength = 0;
    };
    struct Measure {
        QString number;
        double length = 4;     // quarters, from the time signature
        double contentEnd = 0; // the furthest position its notes reach
        QString meter = QStringLiteral("4/4");
        bool implicit = false;
        std::vector<Harmony> harmonies;
        bool startRepeat = false;
        bool endRepeat = false;
        int times = 2;
        bool timesWritten = false; // the count comes from the file
        bool firstEnding = false;
        // The numbers of the ending bracket that starts on this bar ("1, 2");
        // empty when none starts here.
        QList<int> endingNumbers;
        bool endingStops = false;   // a bracket ends on this bar
        // A count in words ("4x", "3 times") seen on this bar, and its words.
        int countInWords = 0;
        QString countWords;
        QString section;
        bool newSystem = false;
        bool segno = false, coda = false, toCoda = false, codaSign = false;
        bool dsCoda = false, dsFine = false, dsPlain = false;
        bool dcCoda = false, dcFine = false, dcPlain = false;
        bool fine = false, doubleBar = false;
        // The D.S. or D.C. stands at the start of the bar, before its first
        // note: on its left barline.
        bool jumpAtStart = false;
        // The bar holds a D.S. or D.C.
        bool jumps() const { return dsCoda || dsFine || dsPlain || dcCoda || dcFine || dcPlain; }
        // Exchanges the D.S. and D.C. marks with another bar.
        void swapJumps(Measure& other)
        {
            std::swap(dsCoda, other.dsCoda);
            std::swap(dsFine, other.dsFine);
            std::swap(dsPlain, other.dsPlain);
            std::swap(dcCoda, other.dcCoda);
            std::swap(dcFine, other.dcFine);
            std::swap(dcPlain, other.dcPlain);
        }
    };
    struct Part {
        QString id;
        std::vector<Measure> measures;
        qint64 harmonyCount = 0;
        QStringList keyLines;
        QStringList lossLines;
    };

private:
    void reset();
    void startMeasure(const plat::XMLAttributes& attributes);
    void startElement(QRVMusicXmlTag::Tag tag, const plat::XMLAttributes& attributes);
    // Reads past the element just started: only its nesting, and the number
    // of its children named `countedChild`, are checked.
    void skipElement(QLatin1StringView countedChild = {}, qint64 maxCounted = 0);
    void endElement(QRVMusicXmlTag::Tag tag, const QString& content);
    void finishHarmony();
    void finishDirection();
    void readWords(const QString& words);
    void readSound(const plat::XMLAttributes& attributes);
    void readKey();
    void advance(double quarters);
    // The harmonies waiting at `start` sit on a note or rest of that length.
    void settleHarmonies(double start, double length);
    bool inside(QRVMusicXmlTag::Tag element) const;
    // The element around the one just started or ended.
    QRVMusicXmlTag::Tag parentTag() const;
    void lose(const QString& text);
    void stop(const QString& reason);
    QString spelledNote(const QString& step, int alter) const;
    QString chordText();
    void chooseStyle(const QString& lyricist);

    // After reading: the chart of the chosen part.
    QString chartText(const Part& part, int slotCount);
    void resolveCodaSigns(Part& part);
    // Endings and counts in words made into what the chart holds: a first
    // ending with the count of its passes, the bars after the repeat as the
    // last ending; what it cannot hold is reported with its bar.
    void resolveEndings(Part& part);
    void resolveCounts(Part& part);
    // Names the bar where the chart's jumps cannot be played (a loop, or
    // bars never reached); empty when it plays.
    static QString unplayableBar(const Part& part);

    QRVSongStyles* songStyles = nullptr;
    // The reader of the file, while it is read.
    plat::XMLParser* reading = nullptr;
    QString failure;
    QStringList keyLines;
    QStringList lossLines;

    QString songName;
    QString movementTitle;
    QString composer;
    qint64 styleID = 0;
    qint64 mapInt = 1;
    bool creatorIsComposer = false;
    bool creatorIsStyle = false;

    // The open elements, outermost first.
    std::vector<QRVMusicXmlTag::Tag> path;
    // The text of the innermost open element, when it is one the importer
    // reads.
    QString currentContent;
    bool stopped = false;
    // A part with chord symbols has been read: the parts after it are not
    // the chart's.
    bool chartPartRead = false;
    QString rootName;
    std::vector<Part> parts;
    Part* part = nullptr;
    Measure* measure = nullptr;

    // Time in the current part, in quarters.
    double divisions = 1;
    double position = 0;
    double barLength = 4;
    QString meter = QStringLiteral("4/4");
    int timeBeats = 4;
    int timeBeatType = 4;
    int transposeFifths = 0;
    int transposeChromatic = 0;
    int transposeDiatonic = 0;
    bool noteIsChord = false;
    bool noteIsGrace = false;
    double noteDuration = 0;
    // The first harmony of the bar still waiting for the note it sits on.
    size_t waitingHarmony = 0;
    // A start repeat written on the right barline opens the next bar.
    bool startRepeatPending = false;

    // The harmony being read.
    QString curRoot;
    int curRootAlter = 0;
    QString curKindValue;
    QString curKindText;
    bool curKindHasText = false;
    QString curDegreeValue;
    int curDegreeAlt = 0;
    QString curDegreeType;
    struct Degree {
        int value = 0;
        int alter = 0;
        QString type;
    };
    std::vector<Degree> curDegrees;
    int curInversion = 0;
    QString curBassRoot;
    int curBassAlter = 0;
    double curOffset = 0;

    // The direction or barline being read.
    QStringList directionWords;
    bool directionSegno = false;
    bool directionCoda = false;
    QString barlineLocation;
    int keyFifths = 0;
    QString keyMode;
    QString lastKey;
    bool keyPending = false;
};
