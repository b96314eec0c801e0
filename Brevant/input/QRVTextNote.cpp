/*
 * Parses one typed chart token into a root, a chord type and a bass, and holds the analysis's
 * choice of function, chord and scale for it. The constructor splits off the bass and turns music
 * signs in the root and bass into keyboard spellings. chordTypeWithTensions then reads the type
 * through QRVChordTypeReader and caches the text and the reading fault that tensionsString,
 * chordTypeWithoutTensions and readingFault depend on, so those methods call it first. Pitch
 * classes come from QRVMusicMaster, and mapFunction and pivotFunction find the chosen function in
 * a map, adding the chosen pair when the function lacks it.
 */
#include "Brevant/input/QRVTextNote.h"

#include "Brevant/input/QRVChordTypeReader.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVSimpleFunction.h"
#include "Chordwell/pitch/QRVMusicMaster.h"

#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace {

// The tensions of every parenthesised group of a chord type, in order.
QStringList groupTensions(const QString& groups)
{
    QStringList tensions;
    // The closing parenthesis is optional, so an unclosed last group still gives its tensions:
    // "7(b9, #9)(13" gives b9, #9 and 13.
    static const QRegularExpression group(QStringLiteral("\\(([^)]*)\\)?"));
    static const QRegularExpression separators(QStringLiteral("[, ]+"));
    if (!groups.contains(QLatin1Char('(')))
        return tensions;
    for (auto it = group.globalMatch(groups); it.hasNext();) {
        for (const QString& piece : it.next().captured(1).split(separators))
            if (!piece.isEmpty())
                tensions << piece;
    }
    return tensions;
}

const QStringList& tensionNames()
{
    // The tensions the dictionary's scoring knows; unknownTensions reports any other.
    static const QStringList names{"9", "b9", "#9", "11", "#11", "13", "b13"};
    return names;
}

// Whether the character is a root letter A-G in either case.
bool isRootLetter(QChar c)
{
    // The upper-case test means "c" counts as C.
    const char16_t u = c.toUpper().unicode();
    return u >= u'A' && u <= u'G';
}

QString upperFirst(const QString& text)
{
    // Most tokens start with an upper-case letter, a digit or "-": they are
    // shared as they are instead of being built again.
    if (text.isEmpty() || (text.front().unicode() < 0x80 && !text.front().isLower()))
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

} // namespace

QRVTextNote::QRVTextNote(const QString& text)
{
    // Each step only when it changes something: a chart holds thousands of
    // tokens, most of them "-" or a plain chord.
    QString cleaned = text;
    if (cleaned.contains(QLatin1Char('\n')))
        cleaned.remove(QLatin1Char('\n'));
    cleaned = std::move(cleaned).trimmed();
    // Every "44" becomes "4", so "sus44" reads as "sus4". The single-character test is a cheap
    // first check.
    if (cleaned.contains(QLatin1Char('4')) && cleaned.contains(u"44"))
        cleaned.replace(QStringLiteral("44"), QStringLiteral("4"));
    originalString = cleaned;
    if (!cleaned.contains(QLatin1Char('/'))) {
        chordString = withAsciiRoot(upperFirst(cleaned));
        return;
    }
    // The bass follows the first "/" that a note name follows; a "/" before
    // anything else belongs to the chord type (6/9, m/maj7).
    const QStringList parts = cleaned.split(QLatin1Char('/'));
    qsizetype bassPart = -1;
    for (qsizetype i = 1; i < parts.size() && bassPart < 0; ++i)
        if (isNoteName(parts[i]))
            bassPart = i;
    // When no "/" is followed by a note name, the whole text is the chord, as in "C6/9".
    if (bassPart < 0) {
        chordString = withAsciiRoot(upperFirst(cleaned));
    } else {
        chordString = withAsciiRoot(upperFirst(parts.mid(0, bassPart).join(QLatin1Char('/'))));
        bassString = asciiNoteName(parts[bassPart]);
        // A chord has one bass: what follows it is never dropped silently.
        if (bassPart + 1 < parts.size())
            faultOfToken = QStringLiteral("\"%1\" follows the bass \"%2\"; a chord has one bass")
                               .arg(QLatin1Char('/') + parts.mid(bassPart + 1).join(QLatin1Char('/')), parts[bassPart]);
    }
}

namespace {

// The accidentals a root or bass may carry, longest first, each with its
// keyboard spelling: "bb" before "b", the music signs beside their letters.
const std::vector<std::pair<QString, QString>>& accidentalSpellings()
{
    // Lookup takes the first prefix that matches, so each double form must come before its single
    // form. The natural sign spells as no accidental.
    static const std::vector<std::pair<QString, QString>> spellings{
        {QStringLiteral("bb"), QStringLiteral("bb")},
        {QString::fromUtf16(u"\u266D\u266D"), QStringLiteral("bb")},
        {QString::fromUtf16(u"\U0001D12B"), QStringLiteral("bb")},
        {QStringLiteral("b"), QStringLiteral("b")},
        {QString::fromUtf16(u"\u266D"), QStringLiteral("b")},
        {QStringLiteral("#"), QStringLiteral("#")},
        {QString::fromUtf16(u"\u266F"), QStringLiteral("#")},
        {QStringLiteral("x"), QStringLiteral("x")},
        {QString::fromUtf16(u"\U0001D12A"), QStringLiteral("x")},
        {QString::fromUtf16(u"\u266E"), QString()},
    };
    return spellings;
}

// The spelling of the accidental at the text's position 1; null for none.
const std::pair<QString, QString>* accidentalAfterLetter(const QString& text)
{
    for (const auto& spelling : accidentalSpellings())
        if (QStringView(text).mid(1).startsWith(spelling.first))
            return &spelling;
    return nullptr;
}

} // namespace

qsizetype QRVTextNote::rootSpellingLength(const QString& text)
{
    // Only an ASCII letter A-G, in either case, starts a root. The length counts the accidental in
    // UTF-16 units, so a sign outside the BMP adds 2.
    if (text.isEmpty() || text.front().unicode() >= 0x80 || !isRootLetter(text.front()))
        return 0;
    const auto* accidental = accidentalAfterLetter(text);
    return 1 + (accidental ? accidental->first.size() : 0);
}

QString QRVTextNote::asciiNoteName(const QString& text)
{
    const qsizetype length = rootSpellingLength(text);
    // Only text that is a whole note name converts: "f#" gives "F#", while "Bbm" gives an empty
    // string.
    if (length == 0 || length != text.size())
        return QString();
    const auto* accidental = accidentalAfterLetter(text);
    return text.left(1).toUpper() + (accidental ? accidental->second : QString());
}

QString QRVTextNote::withAsciiRoot(const QString& chord)
{
    // Most roots are typed on a keyboard already: only a music sign makes
    // a new text.
    const qsizetype length = rootSpellingLength(chord);
    // Roots with no sign or with an ASCII sign come back unchanged; a flat sign after B turns
    // "B♭7" into "Bb7".
    if (length < 2 || chord.at(1).unicode() < 0x80)
        return chord;
    return asciiNoteName(chord.left(length)) + chord.mid(length);
}

bool QRVTextNote::isNoteName(const QString& text)
{
    return !asciiNoteName(text).isEmpty();
}

bool QRVTextNote::isChordToken() const
{
    // The first character must be A-G in either case; the constructor has already upper-cased it.
    return !isContinuation() && !chordString.isEmpty() && isRootLetter(chordString.front());
}

bool QRVTextNote::rootHasAccidental() const
{
    // Only ASCII signs count here, which are the signs the constructor leaves in the chord.
    if (isContinuation() || chordString.size() < 2)
        return false;
    const QChar second = chordString.at(1);
    return second == QLatin1Char('#') || second == QLatin1Char('b') || second == QLatin1Char('x');
}

QString QRVTextNote::rootString() const
{
    if (chordString.isEmpty())
        return chordString;
    QString root;
    appendRoot(root);
    return root;
}

void QRVTextNote::appendRoot(QString& text) const
{
    if (chordString.isEmpty())
        return;
    const QChar first = chordString.front();
    // An ASCII letter is upper-cased as one character; any other goes through a string, because
    // case mapping can change its length.
    if (first.unicode() < 0x80)
        text += first.toUpper();
    else
        text += QStringView(chordString).left(1).toString().toUpper();
    if (rootHasAccidental())
        text += chordString.mid(1, rootAccidentalLength());
}

qsizetype QRVTextNote::rootAccidentalLength() const
{
    if (!rootHasAccidental())
        return 0;
    // "bb" is the only two-character accidental, so "Cbb7" has the root "Cbb".
    return QStringView(chordString).mid(1, 2) == u"bb" ? 2 : 1;
}

qsizetype QRVTextNote::rootLength() const
{
    if (chordString.isEmpty())
        return 0;
    // Counts the same characters that appendRoot copies.
    const qsizetype first = chordString.front().unicode() < 0x80 ? 1 : chordString.left(1).toUpper().size();
    return first + rootAccidentalLength();
}

QString QRVTextNote::chordTypeWithTensions()
{
    if (isContinuation())
        return QString();
    // The cached text spares a second reading. An empty result is not cached, so the reader runs
    // again on each call.
    if (!realChordTypeWithTensionsString.isEmpty())
        return realChordTypeWithTensionsString;
    // Only the leading root is the root: "A7alt" keeps its "a". A type the
    // reader refuses stays as typed, so that the chart shows it as written.
    const QString typed = chordString.mid(rootLength());
    const QRVChordTypeReader::Reading reading = QRVChordTypeReader::read(typed);
    // A token refused as a whole (a second bass) keeps its type as typed.
    faultOfReading = faultOfToken.isEmpty() ? reading.fault : faultOfToken;
    QString type = faultOfReading.isEmpty() ? reading.text() : typed;
    // Spaces in the read text become commas: "7(b9 #9)" becomes "7(b9,#9)".
    type.replace(QLatin1Char(' '), QLatin1Char(','));
    realChordTypeWithTensionsString = type;
    return type;
}

QString QRVTextNote::readingFault()
{
    if (!isChordToken())
        return QString();
    if (!faultOfToken.isEmpty())
        return faultOfToken;
    chordTypeWithTensions();
    return faultOfReading;
}

QString QRVTextNote::tensionsString()
{
    const QString type = chordTypeWithTensions();
    // A refused type has no tensions, so its text is never split into symbols.
    if (!faultOfReading.isEmpty())
        return QString();
    const qsizetype open = type.indexOf(QLatin1Char('('));
    // Only the first parenthesised group counts, and a group without ")" gives no tensions.
    const qsizetype close = open < 0 ? -1 : type.indexOf(QLatin1Char(')'), open);
    if (close < 0)
        return QString();
    QString tensions = type.mid(open + 1, close - open - 1);
    tensions.replace(QLatin1Char(' '), QLatin1Char(','));
    return tensions;
}

QString QRVTextNote::chordTypeWithoutTensions()
{
    QString type = chordTypeWithTensions();
    if (!faultOfReading.isEmpty())
        return type;
    const QString tensions = tensionsString();
    if (!tensions.isEmpty())
        type.remove(QLatin1Char('(') + tensions + QLatin1Char(')'));
    return type;
}

QStringList QRVTextNote::unknownTensions()
{
    QStringList unknown;
    if (isContinuation())
        return unknown;
    // groupTensions sees every group, unlike tensionsString, and each unknown name is listed once.
    for (const QString& t : groupTensions(chordTypeWithTensions()))
        if (!tensionNames().contains(t) && !unknown.contains(t))
            unknown << t;
    return unknown;
}

QString QRVTextNote::normalizeChordType(const QString& typed)
{
    // Each row replaces throughout the text already changed by the rows before it. "sus4" becomes
    // "sus44" through "sus" and then "sus4" again through "sus44". "7+5" becomes "7+", then
    // "7aug", and after the loop "aug7".
    static const std::pair<const char*, const char*> rows[] = {
        {"7+5", "7+"},
        {"-", "m"},
        {"^7", "maj7"},
        {"MAJ", "maj"},
        {"dim", "o"},
        {"+", "aug"},
        {"7(b5)", "7b5"},
        {"#5", "aug"},
        {"maj9", "maj7(9)"},
        {"9sus4", "7sus4(9)"},
        {"7#11", "7(#11)"},
        {"69", "6(9)"},
        {"7b9b13", "7(b9,b13)"},
        {"7b9", "7(b9)"},
        {"7#9", "7(#9)"},
        {"713", "7(13)"},
        {"7b13", "7(b13)"},
        {"m9", "m7(9)"},
        {"m11", "m7(11)"},
        {"m13", "m7(13)"},
        {"79", "7(9)"},
        {"maj7aug", "augmaj7"},
        {"sus", "sus4"},
        {"sus44", "sus4"},
        {"^", "maj7"},
        {"7sus44", "7sus4"},
        {"7alt", "7b5(b9,#9,b13)"},
        {"7ALT", "7b5(b9,#9,b13)"},
        {"7Alt", "7b5(b9,#9,b13)"},
        {"7b5(b9,#9,b13)(b5,#9)", "7b5(b9,#9,b13)"},
        {"7alt(b5,#9)", "7b5(b9,#9,b13)"},
    };
    static const std::vector<std::pair<QString, QString>> replacements = [] {
        std::vector<std::pair<QString, QString>> texts;
        for (const auto& [from, to] : rows)
            texts.emplace_back(QString::fromUtf8(from), QString::fromUtf8(to));
        return texts;
    }();
    QString type = typed;
    for (const auto& [from, to] : replacements)
        type.replace(from, to);
    static const std::pair<const char*, const char*> wholeTypes[] = {{"13", "7(13)"},
                                                                     {"9", "7(9)"},
                                                                     {"b9", "7(b9)"},
                                                                     {"#9", "7(#9)"}};
    // A bare tension name becomes a dominant type only when it is the whole text: "9" becomes
    // "7(9)".
    for (const auto& [from, to] : wholeTypes)
        if (type == QLatin1String(from)) {
            type = QString::fromUtf8(to);
            break;
        }
    type.replace(QStringLiteral("7aug"), QStringLiteral("aug7"));
    // Collapses any "44" that the replacements made.
    type.replace(QStringLiteral("44"), QStringLiteral("4"));
    return type;
}

int QRVTextNote::keyAccID(qint64 root, bool minor)
{
    // The signs follow accidentalID: -1 is flat and 1 is sharp. For example, root 6 gives 1 in
    // major, and root 8 gives 1 in minor.
    static const int major[12] = {0, -1, 0, -1, 0, 0, 1, 0, -1, 0, -1, 0};
    static const int minorTable[12] = {0, 1, 0, -1, 0, 0, 1, 0, 1, 0, -1, 0};
    // Negative roots wrap around, so -1 reads as 11.
    const qint64 r = ((root % 12) + 12) % 12;
    return minor ? minorTable[r] : major[r];
}

int QRVTextNote::accidentalID(const QString& accidental)
{
    // The first test that matches wins, so "bb" gives -2 before "b" is tried, and text with no
    // sign gives 0.
    if (accidental.contains(QStringLiteral("bb")))
        return -2;
    if (accidental.contains(QLatin1Char('b')))
        return -1;
    if (accidental.contains(QLatin1Char('#')))
        return 1;
    if (accidental.contains(QLatin1Char('x')))
        return 2;
    return 0;
}

int QRVTextNote::bassAccID() const
{
    // A bass without a sign takes the accidental of the chord's key.
    const int accidental = accidentalID(bassString.mid(1));
    return accidental != 0 ? accidental : int(mapKeySM().accID);
}

QRVMapKeySharpsMinor QRVTextNote::mapKeySM() const
{
    return QRVMapKeySharpsMinor(mapKey, keyAccID(mapKey, isInMinor), isInMinor);
}

QRVMapKeySharpsMinor QRVTextNote::pivotMapKeySM() const
{
    return QRVMapKeySharpsMinor(pivotMapKey, keyAccID(pivotMapKey, pivotIsInMinor), pivotIsInMinor);
}

int QRVTextNote::bassMidiMod12() const
{
    // An empty or unreadable bass gives -1.
    if (!isNoteName(bassString))
        return -1;
    // The music master reads upper-case letters with plain accidentals.
    return QRVMusicMaster::sharedMusicMaster()->letterWithSAccToNoteMod12(
        bassString.left(1).toUpper() + bassString.mid(1), false);
}

std::shared_ptr<QRVSimpleFunction> QRVTextNote::functionWithPair(const QRVMapaDataMaster& map, qint64 id,
                                                                 qint64 chordID, qint64 scaleID)
{
    std::shared_ptr<QRVSimpleFunction> function = map.simpleFunction(id);
    // With no function, or no stored function, the result is null and no pair is added.
    if (!function || !function->storedFunction)
        return nullptr;
    auto& pairs = function->storedFunction->pairs;
    for (size_t i = 0; i < pairs.size(); ++i)
        if (pairs[i].pair().chGlobalIndex == chordID && pairs[i].pair().stGlobalIndex == scaleID) {
            function->curPairIndex = qint64(i);
            return function;
        }
    // The function lacks the pair: add it and select the pair just added.
    function->storedFunction->addPair(scaleID, chordID, true, false);
    function->curPairIndex = qint64(pairs.size()) - 1;
    return function;
}

std::shared_ptr<QRVSimpleFunction> QRVTextNote::mapFunction(const QRVMapaDataMaster& map) const
{
    return functionWithPair(map, originalID, chordID, scaleID);
}

std::shared_ptr<QRVSimpleFunction> QRVTextNote::pivotFunction(const QRVMapaDataMaster& map) const
{
    // -1 means the token has no pivot.
    if (pivotID == -1)
        return nullptr;
    return functionWithPair(map, pivotID, pivotChordID, pivotScaleID);
}

bool QRVTextNote::bassIsRoot() const
{
    // Compares pitch classes rather than spellings.
    return !bassString.isEmpty() && isChordToken() &&
        bassMidiMod12() == QRVMusicMaster::sharedMusicMaster()->letterWithSAccToNoteMod12(rootString(), false);
}

int QRVTextNote::inversionID(const QRVMapaDataMaster& map) const
{
    // A bass on the chord's own root ("C/C", "Fb/E") is the root position.
    if (bassString.isEmpty() || bassIsRoot())
        return 0;
    const std::shared_ptr<QRVSimpleFunction> function = mapFunction(map);
    const int bass = bassMidiMod12();
    // 4 when the function or the bass pitch class is unknown, the same value candidates uses for a
    // bass that matches no inversion.
    if (!function || bass < 0)
        return 4;
    // Tried in the order 2, 1, 3, as candidates does; the first match wins.
    for (int inversion : {2, 1, 3})
        if (function->bassMidiMod12(int(mapKey), inversion, 0) == bass)
            return inversion;
    return 4;
}
