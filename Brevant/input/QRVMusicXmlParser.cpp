/*
 * Reads a partwise MusicXML score as a stream of start, text and end callbacks from
 * plat::XMLParser, with this object as the delegate. Bars, chord symbols, repeats, endings, jump
 * marks, keys and report lines are gathered into Part and Measure records. A path of open tags
 * gives each callback its context, and plain member fields carry the current part, bar, time
 * position and the harmony or direction being built. parse() loads the file, unpacking an archive
 * if needed, and parseData() takes the first part that holds chord symbols, resolves its form and
 * renders the chart text. If that form cannot be played, it falls back to a plainer form. Because
 * all state lives in the fields and reset() clears them, one instance serves one parse at a time.
 */
#include "Brevant/input/QRVMusicXmlParser.h"

#include "Brevant/input/QRVMusicXmlKinds.h"
#include "Brevant/input/QRVMxlArchive.h"
#include "Brevant/input/QRVTextNote.h"
#include "Brevant/playback/QRVSongStyle.h"
#include "Brevant/playback/QRVSongStyles.h"
#include "Platform/foundation/FileManager.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Tolerance for comparing bar positions and lengths, which are held as doubles in quarter notes;
// 3/4 and 6/8 bars both come out as 3 and match 3 within it.
constexpr double kEpsilon = 1e-6;
// Deepest element nesting accepted, counting the root; it is checked on each start element and
// passed to skipCurrentElement as the room that is left.
constexpr int kMaxDepth = 128;
// Cap, in characters, on the text kept for one element; foundCharactersInPlace drops whatever goes
// past it.
constexpr qsizetype kMaxContent = 4096;
constexpr qsizetype kMaxParts = 256;
// Chord symbols kept per bar; finishHarmony reports and drops the rest.
constexpr qsizetype kMaxHarmoniesPerBar = 64;
// Report lines kept per list by lose() and in the final merged report, which then ends with a
// count of the lines it dropped.
constexpr qsizetype kMaxReportLines = 200;

QString tooDeep()
{
    return QStringLiteral("The file nests its elements too deeply.");
}

QString tooManyBars()
{
    return QStringLiteral("The score has more than 2,000 bars.");
}

// Note letters along the line of fifths.

// A number as MusicXML writes it; absent when it is none.
std::optional<double> number(const QString& text)
{
    // Most numbers of a score are small whole numbers (durations, steps):
    // those are read directly, the rest as doubles.
    const QStringView digits = QStringView(text).trimmed();
    // The minus takes one of the nine characters, so the fast path sees at most nine digits, or
    // eight after a sign, which always fits in an int without overflow.
    const bool negative = !digits.isEmpty() && digits.front() == QLatin1Char('-');
    if (digits.size() > (negative ? 1 : 0) && digits.size() <= 9) {
        int whole = 0;
        qsizetype i = negative ? 1 : 0;
        for (; i < digits.size() && digits[i] >= QLatin1Char('0') && digits[i] <= QLatin1Char('9'); ++i)
            whole = whole * 10 + (digits[i].unicode() - u'0');
        if (i == digits.size())
            return negative ? -double(whole) : double(whole);
    }
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The fifths an interval of the given diatonic steps and semitones spans on
// the line of fifths (a major second is +2, a minor third -3).
int fifthsOfInterval(int diatonic, int chromatic)
{
    // Tries each f from -30 upward, keeping the first whose multiples match both the steps mod 7
    // (a fifth is 4 steps) and the semitones mod 12 (a fifth is 7). The pair only repeats every 84
    // fifths, so a match in range is the only one. A major second (1, 2) gives f = 2; down a major
    // second (-1, -2) means 6 steps and 10 semitones, so f = -2. Octaves drop out.
    for (int f = -30; f <= 30; ++f) {
        const int steps = ((f * 4) % 7 + 7) % 7;
        const int semis = ((f * 7) % 12 + 12) % 12;
        if (steps == ((diatonic % 7) + 7) % 7 && semis == ((chromatic % 12) + 12) % 12)
            return f;
    }
    // No f in range fits, for example diatonic 0 with chromatic 5, so the interval counts as no
    // transposition.
    return 0;
}

QString keyName(int fifths, bool minor)
{
    // The tonic on the line of fifths, from C (0): a minor key's tonic is
    // three fifths above its relative major's.
    const int lof = fifths + (minor ? 3 : 0);
    // The letter index is lof + 1 taken mod 7, and the alteration is the whole sevens in lof + 1.
    // Fifths 7 gives index 1 with alter 1, the same letter as fifths 0 with a sharp; fifths -7
    // gives index 1 with alter -1.
    const int letter = ((lof + 1) % 7 + 7) % 7;
    const int alter = int(std::floor((lof + 1) / 7.0));
    return QRVMusicXmlParser::fifthsLetters().at(letter) + QRVMusicXmlParser::accidental(alter) +
        (minor ? QStringLiteral(" minor") : QStringLiteral(" major"));
}

} // namespace

// Values outside -2..2 give an empty string, as 0 does.
QString QRVMusicXmlParser::accidental(int alter)
{
    switch (alter) {
    case -2:
        return QStringLiteral("bb");
    case -1:
        return QStringLiteral("b");
    case 1:
        return QStringLiteral("#");
    case 2:
        return QStringLiteral("x");
    default:
        return QString();
    }
}

// The note's place on the line of fifths is its index - 1, plus seven per sharp, plus the
// interval; it is then split back into a letter and an alteration as in keyName. A letter not in
// fifthsLetters() gives an empty string. With alter 1 and fifths -7, the same letter comes back
// with no accidental.
QString QRVMusicXmlParser::shiftedNote(const QString& letter, int alter, int fifths)
{
    const qsizetype index = fifthsLetters().indexOf(letter);
    if (index < 0)
        return QString();
    const int lof = int(index) - 1 + 7 * alter + fifths;
    const int newLetter = ((lof + 1) % 7 + 7) % 7;
    const int newAlter = int(std::floor((lof + 1) / 7.0));
    return fifthsLetters().at(newLetter) + accidental(newAlter);
}

// One process-wide parser; its state is the member fields, so only one parse may run at a time.
QRVMusicXmlParser& QRVMusicXmlParser::shared()
{
    static QRVMusicXmlParser parser;
    return parser;
}

// parse and parseData both call this first, so nothing from the previous file leaks into the next.
// Divisions 1 and a 4/4 bar of 4 quarters apply until the file gives its own.
void QRVMusicXmlParser::reset()
{
    failure.clear();
    keyLines.clear();
    lossLines.clear();
    songName.clear();
    movementTitle.clear();
    composer.clear();
    styleID = 0;
    mapInt = 1;
    creatorIsComposer = false;
    creatorIsStyle = false;
    path.clear();
    currentContent.clear();
    stopped = false;
    chartPartRead = false;
    rootName.clear();
    parts.clear();
    part = nullptr;
    measure = nullptr;
    divisions = 1;
    position = 0;
    barLength = 4;
    meter = QStringLiteral("4/4");
    timeBeats = 4;
    timeBeatType = 4;
    transposeFifths = transposeChromatic = transposeDiatonic = 0;
    noteIsChord = noteIsGrace = false;
    noteDuration = 0;
    waitingHarmony = 0;
    startRepeatPending = false;
    lastKey.clear();
    keyPending = false;
}

// The size is checked on the open file before anything is read, so an oversized file fails without
// being loaded. The read is still bounded by kMaxFileBytes, since the file can change in between.
// On failure, *failure holds the message and no bytes are returned.
std::optional<QByteArray> QRVMusicXmlParser::fileBytes(const QString& url, QString* failure)
{
    QFile file(url);
    if (!file.open(QIODevice::ReadOnly)) {
        *failure = QStringLiteral("The file could not be opened.");
        return std::nullopt;
    }
    if (file.size() > kMaxFileBytes) {
        *failure = QStringLiteral("The file is larger than 32 MiB.");
        return std::nullopt;
    }
    file.close();
    // The limit is a limit, not a buffer: the bytes read take what the file
    // holds.
    QByteArray bytes;
    if (!plat::FileManager::readBytes(url, &bytes, kMaxFileBytes)) {
        // It grew past the limit since, or could not be read after all.
        *failure = QFileInfo(url).size() > kMaxFileBytes ? QStringLiteral("The file is larger than 32 MiB.")
                                                         : QStringLiteral("The file could not be read.");
        return std::nullopt;
    }
    return bytes;
}

// An archive is recognised by its bytes, not its name, and the score inside is extracted by path,
// so the file is opened again for that. When the score gives no title, the file's base name is
// used.
std::optional<QRVTextProgressionData> QRVMusicXmlParser::parse(const QString& url)
{
    reset();
    std::optional<QByteArray> read = fileBytes(url, &failure);
    if (!read)
        return std::nullopt;
    QByteArray bytes = std::move(*read);
    if (QRVMxlArchive::looksLikeZip(bytes)) {
        QString error;
        QByteArray score;
        if (!QRVMxlArchive::extractScore(url, &score, &error)) {
            failure = error;
            return std::nullopt;
        }
        bytes = std::move(score);
    }
    // parseData calls reset() again, which clears failure; it is only reached after reading and
    // extraction succeeded, so no message from them is lost.
    auto result = parseData(bytes);
    if (result && result->songname.isEmpty())
        result->songname = QFileInfo(url).completeBaseName();
    return result;
}

// reading lets callbacks skip subtrees while parse() runs and is cleared afterwards. A stop() from
// a callback takes precedence over the reader's result, and the reader's error text is used only
// when nothing stopped.
std::optional<QRVTextProgressionData> QRVMusicXmlParser::parseData(const QByteArray& xml)
{
    reset();
    plat::XMLParser reader(xml);
    reader.setAllowsPlainDocumentType(true);
    reader.setDelegate(this);
    reading = &reader;
    const bool ok = reader.parse();
    reading = nullptr;
    if (stopped)
        return std::nullopt;
    if (!ok) {
        failure = QStringLiteral("The MusicXML file has an error: %1").arg(reader.errorString());
        return std::nullopt;
    }
    // rootName is set by the first start element, so an empty one means the reader saw no element
    // at all.
    if (rootName.isEmpty()) {
        failure = QStringLiteral("The file is not a MusicXML score.");
        return std::nullopt;
    }
    // The chart part is the first part in document order with at least one chord symbol; the same
    // test sets chartPartRead at each part's end, so later parts were only counted.
    auto chosen = std::find_if(parts.begin(), parts.end(), [](const Part& p) { return p.harmonyCount > 0; });
    if (chosen == parts.end()) {
        failure = QStringLiteral("The score holds no chord symbols.");
        return std::nullopt;
    }
    resolveEndings(*chosen);
    resolveCounts(*chosen);
    resolveCodaSigns(*chosen);

    // The chart takes three slotCount a bar when more bars are three quarters
    // long than four, else four; other bars are spread over the slotCount.
    qint64 threes = 0, fours = 0;
    for (const Measure& m : chosen->measures) {
        if (std::abs(m.length - 3) < kEpsilon)
            ++threes;
        else if (std::abs(m.length - 4) < kEpsilon)
            ++fours;
    }
    // Ties go to four. Ten bars of 3/4 and two of 4/4 give threes 10, fours 2 and slotCount 3; a
    // 6/8 bar is 3 quarters long and counts as a three.
    const int slotCount = threes > fours ? 3 : 4;

    // Losses gathered outside parts are set aside so that lossLines collects only what chartText
    // reports. The final report is the shared losses, then the chosen part's, then the chart's.
    const QStringList sharedLosses = lossLines;
    lossLines.clear();
    QString text = chartText(*chosen, slotCount);
    // A form the chart cannot play (a jump that loops, bars never reached)
    // loses its jumps, then its repeats, and plays its bars in order.
    QString stuck = unplayableBar(*chosen);
    // First fallback: clear every jump and sign on all bars and render again, keeping the repeats.
    if (!stuck.isEmpty()) {
        for (Measure& m : chosen->measures) {
            m.segno = m.coda = m.toCoda = m.codaSign = m.fine = false;
            m.dsCoda = m.dsFine = m.dsPlain = m.dcCoda = m.dcFine = m.dcPlain = false;
        }
        lose(stuck + QStringLiteral("; the D.S., D.C., To Coda, coda and Fine marks are left out"));
        text = chartText(*chosen, slotCount);
        stuck = unplayableBar(*chosen);
    }
    // Second fallback, when the form still cannot play: clear repeats and endings and set each
    // bar's count to 2, so bars play in written order. unplayableBar is not consulted after this
    // render.
    if (!stuck.isEmpty()) {
        for (Measure& m : chosen->measures) {
            m.startRepeat = m.endRepeat = m.firstEnding = false;
            m.times = 2;
        }
        lose(stuck + QStringLiteral("; the repeats and endings are left out"));
        text = chartText(*chosen, slotCount);
    }
    keyLines = chosen->keyLines;
    lossLines = sharedLosses + chosen->lossLines + lossLines;
    // Each list alone holds at most 201 lines, but the merge can hold more. It is cut to 200,
    // followed by one line counting the rest.
    if (lossLines.size() > kMaxReportLines) {
        const qsizetype more = lossLines.size() - kMaxReportLines;
        lossLines = lossLines.mid(0, kMaxReportLines);
        lossLines << QStringLiteral("... and %1 more").arg(more);
    }

    QRVTextProgressionData data;
    data.texto = text;
    data.suggestedMapInt1 = mapInt;
    // The work title takes precedence over the movement title; parse() then falls back to the file
    // name.
    data.songname = songName.isEmpty() ? movementTitle : songName;
    data.composer = composer;
    data.styleID = styleID;
    data.beatsPerMeasure = slotCount;
    return data;
}

// Only the first reason is kept, so a later stop in the same parse cannot hide the cause. Once
// stopped, the callbacks return at once.
void QRVMusicXmlParser::stop(const QString& reason)
{
    if (!stopped)
        failure = reason;
    stopped = true;
}

// While a part is open, the line goes to that part, so lines from parts other than the chosen one
// never reach the report. Duplicates are dropped, and the size check lets a list reach one line
// past kMaxReportLines.
void QRVMusicXmlParser::lose(const QString& text)
{
    QStringList& lines = part ? part->lossLines : lossLines;
    if (lines.size() <= kMaxReportLines && !lines.contains(text))
        lines << text;
}

// Searches every open element, not only the parent: a segno anywhere inside a direction counts as
// the direction's.
bool QRVMusicXmlParser::inside(QRVMusicXmlTag::Tag element) const
{
    return std::find(path.begin(), path.end(), element) != path.end();
}

// path ends with the current element, so its parent is one before the end; with only the root
// open, the parent is Other.
QRVMusicXmlTag::Tag QRVMusicXmlParser::parentTag() const
{
    return path.size() >= 2 ? path[path.size() - 2] : QRVMusicXmlTag::Other;
}

void QRVMusicXmlParser::foundCharactersInPlace(QStringView text)
{
    // Only the text of an element the importer reads is kept (the layout
    // between elements is not).
    if (stopped || path.empty() || !QRVMusicXmlTag::holdsText(path.back()) || currentContent.size() >= kMaxContent)
        return;
    // The kept text is capped at kMaxContent in total. Text without line breaks is appended whole;
    // otherwise CR and LF are dropped one by one, so "A\nB" is kept as "AB".
    const QStringView piece = text.left(kMaxContent - currentContent.size());
    if (!piece.contains(QLatin1Char('\n')) && !piece.contains(QLatin1Char('\r'))) {
        currentContent += piece;
        return;
    }
    for (const QChar c : piece)
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            currentContent += c;
}

// A backup longer than the time so far stops at the bar's start instead of going negative.
// contentEnd keeps the furthest point reached, so a backup never shortens it.
void QRVMusicXmlParser::advance(double quarters)
{
    position = std::max(0.0, position + quarters);
    if (measure)
        measure->contentEnd = std::max(measure->contentEnd, position);
}

// Harmonies added since the last call that sit exactly at start and have no length yet get this
// length. waitingHarmony then moves past all of them, so a harmony at another position, such as
// one with a nonzero offset, keeps its length unset. With divisions 1, a symbol at 0 before a half
// note gets noteLength 2.
void QRVMusicXmlParser::settleHarmonies(double start, double length)
{
    if (!measure)
        return;
    auto& harmonies = measure->harmonies;
    for (size_t i = waitingHarmony; i < harmonies.size(); ++i)
        if (std::abs(harmonies[i].position - start) < kEpsilon && harmonies[i].noteLength <= 0)
            harmonies[i].noteLength = length;
    waitingHarmony = harmonies.size();
}

// Bars are counted in every part against kMaxBars, which stops the parse when reached. measure
// points into part->measures and is set again for each new bar, because emplace_back can move the
// earlier bars.
void QRVMusicXmlParser::startMeasure(const plat::XMLAttributes& attributes)
{
    if (qint64(part->measures.size()) >= kMaxBars) {
        stop(tooManyBars());
        return;
    }
    part->measures.emplace_back();
    // The parts after the one the chart is read from are only counted.
    if (chartPartRead)
        return;
    measure = &part->measures.back();
    measure->number = attributes.value(QLatin1StringView("number")).toString();
    // A missing number, or one longer than 12 characters, is replaced by the bar's 1-based index
    // in its part, which the report lines then show.
    if (measure->number.isEmpty() || measure->number.size() > 12)
        measure->number = QString::number(part->measures.size());
    measure->implicit = attributes.value(QLatin1StringView("implicit")).toString().toLower() == QLatin1String("yes");
    measure->length = barLength;
    measure->meter = meter;
    // A forward repeat found on the previous bar's right barline lands here and is used up.
    measure->startRepeat = startRepeatPending;
    startRepeatPending = false;
    // Time restarts at 0 in each bar, while the bar length and meter carry over from the last time
    // signature.
    waitingHarmony = 0;
    position = 0;
}

// currentContent is cleared even when stopped, so an enclosing element's text never mixes with a
// child's.
void QRVMusicXmlParser::didStartElementInPlace(QStringView name, const plat::XMLAttributes& attributes)
{
    currentContent.clear();
    if (stopped)
        return;
    // The depth check comes before the push, so path never holds more than kMaxDepth tags.
    if (path.size() >= size_t(kMaxDepth)) {
        stop(tooDeep());
        return;
    }
    const QRVMusicXmlTag::Tag tag = QRVMusicXmlTag::of(name);
    path.push_back(tag);
    // The root decides the format: a timewise score or any root other than score-partwise stops
    // the parse, and the root itself needs no further handling.
    if (path.size() == 1) {
        rootName = name.toString();
        if (name == QLatin1String("score-timewise"))
            stop(QStringLiteral("The file is a timewise MusicXML score; only partwise scores (what notation "
                                "programs write) can be read."));
        else if (tag != QRVMusicXmlTag::ScorePartwise)
            stop(QStringLiteral("The file is not a MusicXML score."));
        return;
    }
    startElement(tag, attributes);
}

// Hands the rest of this element to the reader to pass over unread. The reader may count a named
// child up to maxCounted, and going over it is reported with the too-many-bars message.
void QRVMusicXmlParser::skipElement(QLatin1StringView countedChild, qint64 maxCounted)
{
    // The element just started is the innermost open one: what lies inside
    // it may go as deep as the file may nest.
    switch (reading->skipCurrentElement(kMaxDepth - int(path.size()), countedChild, maxCounted)) {
    case plat::XMLParser::Skipped::TooDeep:
        stop(tooDeep());
        break;
    case plat::XMLParser::Skipped::TooManyChildren:
        stop(tooManyBars());
        break;
    case plat::XMLParser::Skipped::Whole:
        break;
    }
}

void QRVMusicXmlParser::startElement(QRVMusicXmlTag::Tag tag, const plat::XMLAttributes& attributes)
{
    const QRVMusicXmlTag::Tag parent = parentTag();
    // Elements without a tag of their own are ignored; inside parents marked by skipsWholeInside,
    // the reader skips them together with everything they hold.
    if (tag == QRVMusicXmlTag::Other) {
        if (reading && QRVMusicXmlTag::skipsWholeInside(parent))
            skipElement();
        return;
    }
    // A creator of type lyricist is read as the style name; both flags are cleared when the
    // creator ends.
    if (tag == QRVMusicXmlTag::Creator) {
        creatorIsComposer = attributes.value(QLatin1StringView("type")) == QLatin1String("composer");
        creatorIsStyle = attributes.value(QLatin1StringView("type")) == QLatin1String("lyricist");
    }
    if (tag == QRVMusicXmlTag::Part && parent == QRVMusicXmlTag::ScorePartwise) {
        if (qsizetype(parts.size()) >= kMaxParts) {
            stop(QStringLiteral("The score has too many parts."));
            return;
        }
        // Each part starts with default timing, no transposition and no key, so nothing carries
        // over from the previous part; part is set again because emplace_back can move earlier
        // parts.
        parts.emplace_back();
        part = &parts.back();
        part->id = attributes.value(QLatin1StringView("id")).toString();
        divisions = 1;
        position = 0;
        barLength = 4;
        meter = QStringLiteral("4/4");
        transposeFifths = 0;
        startRepeatPending = false;
        lastKey.clear();
        keyPending = false;
        // The parts after the one the chart is read from are only counted
        // and checked, not read.
        if (chartPartRead && reading)
            skipElement(QLatin1StringView("measure"), kMaxBars);
        return;
    }
    // Everything below needs an open part, and from the measure check on, an open bar of the part
    // being read.
    if (!part)
        return;
    if (tag == QRVMusicXmlTag::Measure && parent == QRVMusicXmlTag::Part) {
        startMeasure(attributes);
        return;
    }
    if (!measure)
        return;
    // A note's flags and duration are reset at its start and read at its end; chord and grace are
    // child elements that only mark it.
    if (tag == QRVMusicXmlTag::Note) {
        noteIsChord = noteIsGrace = false;
        noteDuration = 0;
    } else if (tag == QRVMusicXmlTag::Chord && parent == QRVMusicXmlTag::Note) {
        noteIsChord = true;
    } else if (tag == QRVMusicXmlTag::Grace && parent == QRVMusicXmlTag::Note) {
        noteIsGrace = true;
    } else if (tag == QRVMusicXmlTag::Harmony) {
        // Every per-harmony field is cleared, so a harmony that lacks an element never inherits
        // the previous one's value.
        curRoot.clear();
        curRootAlter = 0;
        curKindValue.clear();
        curKindText.clear();
        curKindHasText = false;
        curDegrees.clear();
        curInversion = 0;
        curBassRoot.clear();
        curBassAlter = 0;
        curOffset = 0;
    } else if (tag == QRVMusicXmlTag::Kind) {
        // Presence is kept apart from the value, so an explicit empty text attribute differs from
        // having no text attribute.
        curKindHasText = attributes.contains(QLatin1StringView("text"));
        curKindText = attributes.value(QLatin1StringView("text")).toString().trimmed();
    } else if (tag == QRVMusicXmlTag::Degree) {
        curDegreeValue.clear();
        curDegreeAlt = 0;
        curDegreeType.clear();
    } else if (tag == QRVMusicXmlTag::Barline) {
        // A barline without a location is a right barline; the value is kept for the repeat and
        // bar-style elements inside it.
        barlineLocation = attributes.contains(QLatin1StringView("location"))
            ? attributes.value(QLatin1StringView("location")).toString().toLower()
            : QStringLiteral("right");
    } else if (tag == QRVMusicXmlTag::Repeat) {
        const QString direction = attributes.value(QLatin1StringView("direction")).toString().toLower();
        if (direction == QLatin1String("forward")) {
            // Some programs write the start repeat on the bar line that
            // closes the bar before.
            if (barlineLocation == QLatin1String("right"))
                startRepeatPending = true;
            else
                measure->startRepeat = true;
        } else if (direction == QLatin1String("backward")) {
            measure->endRepeat = true;
            const auto times = number(attributes.value(QLatin1StringView("times")).toString());
            // A times value below 2, or one that cannot be read, leaves the bar's count as it was.
            // Larger counts are capped at 9, and the report shows at most a million so the int
            // cast cannot overflow.
            if (times && *times >= 2) {
                measure->timesWritten = true;
                measure->times = int(std::min(*times, 9.0));
                if (*times > 9)
                    lose(QStringLiteral("Bar %1: a repeat played %2 times is kept as played 9 times")
                             .arg(measure->number)
                             .arg(int(std::min(*times, 1e6))));
            }
        }
    } else if (tag == QRVMusicXmlTag::Ending) {
        const QString type = attributes.value(QLatin1StringView("type")).toString().toLower();
        if (type == QLatin1String("start")) {
            // "1, 2", "1.", "1 2": the passes the bracket is played on.
            static const QRegularExpression separators(QStringLiteral("[,.\\s]+"));
            // "1, 2." splits into 1 and 2, "1 1" keeps a single 1, and words or numbers outside
            // 1..99 are dropped.
            const QStringList numbers =
                attributes.value(QLatin1StringView("number")).toString().split(separators, Qt::SkipEmptyParts);
            measure->endingNumbers.clear();
            for (const QString& n : numbers) {
                bool ok = false;
                const int value = n.toInt(&ok);
                if (ok && value >= 1 && value <= 99 && !measure->endingNumbers.contains(value))
                    measure->endingNumbers << value;
            }
            if (measure->endingNumbers.isEmpty())
                lose(QStringLiteral("Bar %1: the ending \"%2\" names no pass and is left out")
                         .arg(measure->number, attributes.value(QLatin1StringView("number")).toString().left(20)));
        } else if (type == QLatin1String("stop") || type == QLatin1String("discontinue")) {
            // Both stop and discontinue close the bracket; which of the two it was is not kept.
            measure->endingStops = true;
        }
    } else if (tag == QRVMusicXmlTag::Segno) {
        // A segno inside a direction waits for finishDirection, which weighs it together with the
        // direction's words.
        if (inside(QRVMusicXmlTag::Direction))
            directionSegno = true;
        else
            measure->segno = true;
    } else if (tag == QRVMusicXmlTag::Coda) {
        if (inside(QRVMusicXmlTag::Direction))
            directionCoda = true;
        else
            measure->codaSign = true;
    } else if (tag == QRVMusicXmlTag::Sound) {
        readSound(attributes);
    } else if (tag == QRVMusicXmlTag::Print) {
        // A new page counts as a new system.
        if (attributes.value(QLatin1StringView("new-system")).toString().toLower() == QLatin1String("yes") ||
            attributes.value(QLatin1StringView("new-page")).toString().toLower() == QLatin1String("yes"))
            measure->newSystem = true;
    } else if (tag == QRVMusicXmlTag::Direction) {
        directionWords.clear();
        directionSegno = directionCoda = false;
    }
}

// These attributes mark the bar by their presence alone, except dacapo, which must be yes; their
// values are not read.
void QRVMusicXmlParser::readSound(const plat::XMLAttributes& attributes)
{
    if (attributes.contains(QLatin1StringView("segno")))
        measure->segno = true;
    if (attributes.contains(QLatin1StringView("coda")))
        measure->coda = true;
    if (attributes.contains(QLatin1StringView("tocoda")))
        measure->toCoda = true;
    if (attributes.contains(QLatin1StringView("dalsegno")))
        measure->dsPlain = true;
    if (attributes.value(QLatin1StringView("dacapo")).toString().toLower() == QLatin1String("yes"))
        measure->dcPlain = true;
    if (attributes.contains(QLatin1StringView("fine")))
        measure->fine = true;
}

// One words element is reduced step by step: a repeat count is taken out, then filler words and
// punctuation, then spaces, dots and non-breaking spaces. What is left is a key that is compared
// with the known jump spellings. "3 times D.C." gives countInWords 3 and key "dc", so dcPlain;
// "D.S. al Coda" gives "dsalcoda", so dsCoda.
void QRVMusicXmlParser::readWords(const QString& words)
{
    QString lower = words.toLower();
    // A count of passes: "4x", "x4", "3 times", "3 repeats", "play 3 times".
    static const QRegularExpression count(
        QStringLiteral("(?:^|[^0-9])([1-9][0-9]?)\\s*(?:x|\\x{00d7}|times|time|repeats|repeat)(?![a-z])|"
                       "(?:^|[^a-z])(?:x|\\x{00d7})\\s*([1-9][0-9]?)(?![0-9])"));
    const QRegularExpressionMatch counted = count.match(lower);
    if (counted.hasMatch()) {
        // Group 1 holds a number before the mark ("4x", "3 times") and group 2 one after it
        // ("x4").
        const int n = (counted.captured(1).isEmpty() ? counted.captured(2) : counted.captured(1)).toInt();
        measure->countInWords = n;
        measure->countWords = words.simplified().left(40);
        // The count is cut out so that its "x" or "times" cannot be read as part of a jump.
        lower.remove(counted.capturedStart(0), counted.capturedLength(0));
    }
    // Words that join the marks ("then D.C.", "(play repeats)").
    static const QRegularExpression filler(
        QStringLiteral("\\b(?:then|and|play|with|repeats|repeat|take|takes|the)\\b|[,;:!()\\[\\]]"));
    lower.remove(filler);
    QString key = lower;
    static const QRegularExpression noise(QStringLiteral("[\\s.\\x{00a0}]"));
    key.remove(noise);
    if (key.isEmpty())
        return;
    auto any = [&](std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            if (key.contains(QLatin1String(k)))
                return true;
        return false;
    };
    // The al Coda and al Fine forms are tested first as substrings, while plain D.S. and D.C. need
    // the whole key, so "dsalcoda" never reads as a plain D.S.
    if (any({"dsalcoda", "dalsegnoalcoda"}))
        measure->dsCoda = true;
    else if (any({"dsalfine", "dalsegnoalfine"}))
        measure->dsFine = true;
    else if (any({"dcalcoda", "dacapoalcoda"}))
        measure->dcCoda = true;
    else if (any({"dcalfine", "dacapoalfine"}))
        measure->dcFine = true;
    else if (key == QLatin1String("ds") || key == QLatin1String("dalsegno") || key.startsWith(QLatin1String("ds(")))
        measure->dsPlain = true;
    else if (key == QLatin1String("dc") || key == QLatin1String("dacapo"))
        measure->dcPlain = true;
    else if (key.startsWith(QLatin1String("tocoda")))
        measure->toCoda = true;
    else if (key == QLatin1String("fine"))
        measure->fine = true;
    else if (key == QLatin1String("coda"))
        measure->coda = true;
    else if (key == QLatin1String("segno"))
        measure->segno = true;
    // Other words that send the players somewhere ("GO TO B", "back to the
    // top", "last time only") are not followed: they are reported.
    else if (any({"coda", "segno", "fine", "dacapo", "dalsegno", "goto", "jumpto", "backto", "fromthetop", "totop",
                  "tobar", "tomeasure", "tosign", "lasttime", "1sttime", "2ndtime", "3rdtime", "firsttime",
                  "secondtime", "onlyonce", "vamp", "oncue", "tillcue", "untilcue", "alsigno", "dalsigno"}) ||
             words.contains(QStringLiteral("D.C.")) || words.contains(QStringLiteral("D.S.")))
        lose(QStringLiteral("Bar %1: the direction \"%2\" is not read").arg(measure->number, words.simplified().left(40)));
}

// Runs at the direction's end, once all its words and signs are in, so the order of children
// inside a direction does not matter.
void QRVMusicXmlParser::finishDirection()
{
    for (const QString& words : directionWords)
        readWords(words);
    if (directionSegno)
        measure->segno = true;
    // A coda sign beside "To Coda" words is that jump's sign.
    if (directionCoda && !measure->toCoda && !measure->coda)
        measure->codaSign = true;
    directionWords.clear();
    directionSegno = directionCoda = false;
    // A jump read before the bar's first note stands on its left barline.
    if (measure->jumps() && position < kEpsilon && measure->contentEnd < kEpsilon)
        measure->jumpAtStart = true;
}

// Names the sounding key, which is the written fifths plus the part's transposition. Written 2
// fifths in a part transposed down a major second (-2) reads as fifths 0. Only a change of name
// adds a line, so a key repeated at every system adds one line.
void QRVMusicXmlParser::readKey()
{
    QString name = keyName(keyFifths + transposeFifths, keyMode == QLatin1String("minor"));
    if (name == lastKey)
        return;
    if (part->keyLines.size() < kMaxReportLines)
        part->keyLines << (lastKey.isEmpty()
                               ? QStringLiteral("Key: %1").arg(name)
                               : QStringLiteral("Bar %1: the key changes to %2").arg(measure->number, name));
    lastKey = name;
}

// The step text is trimmed, upper-cased and moved by the part's transposition; anything other than
// one character gives an empty string.
QString QRVMusicXmlParser::spelledNote(const QString& step, int alter) const
{
    const QString letter = step.trimmed().toUpper();
    if (letter.size() != 1)
        return QString();
    return shiftedNote(letter, alter, transposeFifths);
}

// An empty chordText adds nothing and is not counted, so such harmonies cannot make their part the
// chart part.
void QRVMusicXmlParser::finishHarmony()
{
    const QString text = chordText();
    if (text.isEmpty())
        return;
    if (qsizetype(measure->harmonies.size()) >= kMaxHarmoniesPerBar) {
        lose(QStringLiteral("Bar %1: too many chord symbols, the rest are left out").arg(measure->number));
        return;
    }
    // The chord stands at the current time plus its offset in quarters; settleHarmonies fills in
    // its length later.
    measure->harmonies.push_back({position + curOffset, text});
    ++part->harmonyCount;
}

// The text is trimmed once it is complete. endElement runs before the pop, so parentTag still sees
// this element's parent.
void QRVMusicXmlParser::didEndElementInPlace(QStringView)
{
    const QString content = currentContent.trimmed();
    currentContent.clear();
    if (stopped || path.empty())
        return;
    // The reader matches every end with its start: the element that ends is
    // the innermost open one.
    const QRVMusicXmlTag::Tag tag = path.back();
    endElement(tag, content);
    path.pop_back();
}

// Header elements and part ends are handled with no bar open. Everything after the measure check
// needs a bar, so divisions or time given outside a bar are not read.
void QRVMusicXmlParser::endElement(QRVMusicXmlTag::Tag tag, const QString& content)
{
    const QRVMusicXmlTag::Tag parent = parentTag();

    if (tag == QRVMusicXmlTag::WorkTitle) {
        songName = content;
    } else if (tag == QRVMusicXmlTag::MovementTitle) {
        movementTitle = content;
    } else if (tag == QRVMusicXmlTag::Creator) {
        if (creatorIsStyle)
            chooseStyle(content);
        else if (creatorIsComposer && composer.isEmpty())
            composer = content;
        creatorIsStyle = creatorIsComposer = false;
    } else if (tag == QRVMusicXmlTag::Part) {
        // The chart is read from the first part with chord symbols.
        chartPartRead = chartPartRead || (part && part->harmonyCount > 0);
        // chartPartRead, once set, stays set for the rest of the parse, so later parts are skipped
        // at their start; with part cleared, later losses go to the shared list.
        part = nullptr;
        measure = nullptr;
    }
    if (!measure)
        return;

    // Reads an alteration. A fraction (quarter tone) or a value outside -2..2 is reported and read
    // as 0; text that cannot be read is 0 with no report.
    auto whole = [&](const QString& what) -> int {
        const auto value = number(content);
        if (!value)
            return 0;
        if (*value != std::floor(*value)) {
            lose(QStringLiteral("Bar %1: the quarter-tone %2 is read as natural").arg(measure->number, what));
            return 0;
        }
        if (*value < -2 || *value > 2) {
            lose(
                QStringLiteral("Bar %1: the %2 alteration %3 is ignored").arg(measure->number, what, content.left(12)));
            return 0;
        }
        return int(*value);
    };
    // Converts divisions to quarters: with divisions 480, a value of 240 gives 0.5. A magnitude
    // past 1e7 or text that cannot be read gives 0.
    auto quarters = [&]() -> double {
        const auto value = number(content);
        if (!value || *value < -1e7 || *value > 1e7)
            return 0;
        return *value / divisions;
    };

    if (tag == QRVMusicXmlTag::Divisions) {
        const auto value = number(content);
        // Divisions must be positive and below 1e7; otherwise the last value stays, which also
        // keeps quarters() from dividing by zero.
        if (value && *value > 0 && *value < 1e7)
            divisions = *value;
        else
            lose(QStringLiteral("Bar %1: divisions \"%2\" are not a number; the last ones are kept")
                     .arg(measure->number, content.left(12)));
    } else if (tag == QRVMusicXmlTag::Duration) {
        if (parent == QRVMusicXmlTag::Note)
            noteDuration = std::max(0.0, quarters());
        else if (parent == QRVMusicXmlTag::Backup)
            advance(-std::max(0.0, quarters()));
        else if (parent == QRVMusicXmlTag::Forward) {
            // A forward moves time like a rest, and harmonies at its start take its length.
            settleHarmonies(position, std::max(0.0, quarters()));
            advance(std::max(0.0, quarters()));
        }
    } else if (tag == QRVMusicXmlTag::Note) {
        // Chord notes sound with the note before them; grace notes take no
        // time.
        if (!noteIsChord && !noteIsGrace) {
            settleHarmonies(position, noteDuration);
            advance(noteDuration);
        }
    } else if (tag == QRVMusicXmlTag::Offset && parent == QRVMusicXmlTag::Harmony) {
        curOffset = quarters();
    } else if (tag == QRVMusicXmlTag::RootStep) {
        curRoot = content;
    } else if (tag == QRVMusicXmlTag::RootAlter) {
        curRootAlter = whole(QStringLiteral("root"));
    } else if (tag == QRVMusicXmlTag::Kind) {
        curKindValue = content;
    } else if (tag == QRVMusicXmlTag::DegreeValue) {
        curDegreeValue = content;
    } else if (tag == QRVMusicXmlTag::DegreeAlter) {
        curDegreeAlt = whole(QStringLiteral("degree"));
    } else if (tag == QRVMusicXmlTag::DegreeType) {
        curDegreeType = content.toLower();
    } else if (tag == QRVMusicXmlTag::Degree) {
        // A degree is kept only when its value is a whole number from 1 to 15; its alter and type
        // come from its own children, cleared at its start.
        const auto value = number(curDegreeValue);
        if (value && *value >= 1 && *value <= 15 && *value == std::floor(*value))
            curDegrees.push_back({int(*value), curDegreeAlt, curDegreeType});
    } else if (tag == QRVMusicXmlTag::Inversion) {
        const auto value = number(content);
        // The inversion is clamped to 0..9, and text that cannot be read gives 0.
        curInversion = value ? int(std::clamp(*value, 0.0, 9.0)) : 0;
    } else if (tag == QRVMusicXmlTag::BassStep) {
        curBassRoot = content;
    } else if (tag == QRVMusicXmlTag::BassAlter) {
        curBassAlter = whole(QStringLiteral("bass"));
    } else if (tag == QRVMusicXmlTag::Harmony) {
        finishHarmony();
    } else if (tag == QRVMusicXmlTag::Beats && parent == QRVMusicXmlTag::Time) {
        // Compound beats are summed, so "3+2" gives 5. A piece that is not a number from 1 to 99
        // adds nothing, and a sum of 0 leaves the time unread.
        int sum = 0;
        for (const QString& piece : content.split(QLatin1Char('+'))) {
            const auto value = number(piece);
            sum += value && *value > 0 && *value < 100 ? int(*value) : 0;
        }
        timeBeats = sum;
    } else if (tag == QRVMusicXmlTag::BeatType) {
        const auto value = number(content);
        timeBeatType = value && *value > 0 && *value <= 64 ? int(*value) : 0;
    } else if (tag == QRVMusicXmlTag::Time) {
        if (timeBeats > 0 && timeBeatType > 0) {
            // The bar length is in quarters: 3/4 gives 3, 6/8 gives 3 and 7/8 gives 3.5. It
            // applies to the current bar and carries into later ones.
            barLength = timeBeats * 4.0 / timeBeatType;
            meter = QStringLiteral("%1/%2").arg(timeBeats).arg(timeBeatType);
            measure->length = barLength;
            measure->meter = meter;
        }
    } else if (tag == QRVMusicXmlTag::Fifths) {
        const auto value = number(content);
        // A fifths value beyond ±7 reads as 0. The mode is cleared, so a key without a mode reads
        // as major.
        keyFifths = value && std::abs(*value) <= 7 ? int(*value) : 0;
        keyMode.clear();
    } else if (tag == QRVMusicXmlTag::Mode) {
        keyMode = content.toLower();
    } else if (tag == QRVMusicXmlTag::Key) {
        // The key is named at the end of the attributes, not here, because a transpose later in
        // the same attributes changes the sounding key.
        keyPending = true;
    } else if (tag == QRVMusicXmlTag::Attributes) {
        // A transposing part gives its interval after the key.
        if (keyPending)
            readKey();
        keyPending = false;
    } else if (tag == QRVMusicXmlTag::Chromatic && parent == QRVMusicXmlTag::Transpose) {
        const auto value = number(content);
        transposeChromatic = value && std::abs(*value) < 100 ? int(*value) : 0;
    } else if (tag == QRVMusicXmlTag::Diatonic && parent == QRVMusicXmlTag::Transpose) {
        const auto value = number(content);
        transposeDiatonic = value && std::abs(*value) < 100 ? int(*value) : 0;
    } else if (tag == QRVMusicXmlTag::Transpose) {
        // Written pitch to sounding pitch.
        transposeFifths = fifthsOfInterval(transposeDiatonic, transposeChromatic);
        // Both halves of the interval are cleared once they are combined, so a later transpose
        // that lacks one child reads that half as 0.
        transposeChromatic = transposeDiatonic = 0;
    } else if (tag == QRVMusicXmlTag::Words) {
        // At most 16 words elements per direction are read.
        if (directionWords.size() < 16)
            directionWords << content;
    } else if (tag == QRVMusicXmlTag::Direction) {
        finishDirection();
    } else if (tag == QRVMusicXmlTag::Rehearsal) {
        // Accepts a letter A to G followed only by digits or prime marks, so "A", "b2" and "C'"
        // give A, B and C. Only the first such mark in a bar is kept.
        static const QRegularExpression letter(QStringLiteral("^([A-Ga-g])[0-9'\\x{2019}\\x{2032}]*$"));
        const QRegularExpressionMatch match = letter.match(content);
        if (match.hasMatch() && measure->section.isEmpty())
            measure->section = match.captured(1).toUpper();
        else if (!match.hasMatch())
            lose(QStringLiteral("Bar %1: the rehearsal mark \"%2\" is no section A to G and is left out")
                     .arg(measure->number, content.left(40)));
    } else if (tag == QRVMusicXmlTag::BarStyle) {
        // A double bar counts only at the bar's right end.
        if (content == QLatin1String("light-light") && barlineLocation != QLatin1String("left"))
            measure->doubleBar = true;
    } else if (tag == QRVMusicXmlTag::Measure) {
        measure = nullptr;
    }
}
