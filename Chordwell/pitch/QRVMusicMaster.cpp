/*
 * Spells pitches as letters with accidentals and names intervals, chord tones and tensions from a
 * root plus a node or from MIDI numbers, reading its fixed tables and the shared spelling settings
 * held in gMMs. A node is a pitch class counted from a root, and in midiToNode each odd semitone
 * count is shifted by six, so adding 7 nodes raises a pitch one semitone. Most spellings pass
 * through nodeToLetterAndLAcc, which takes the letter from the interval and then lets
 * letterAndMidiToLAcc fit the accidental to the pitch. Accidentals move between three written
 * forms, with the long word as the form every conversion goes through. One instance is shared
 * process-wide, created lazily under a mutex.
 */
#include "Chordwell/pitch/QRVMusicMaster.h"

#include "Chordwell/pitch/QRVGuitarTabNote.h"
#include "Chordwell/pitch/QRVGuitarTabNotesArray.h"
#include "Chordwell/pitch/QRVMusicMasterSupport.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"

#include <QHash>
#include <mutex>

namespace {

using qrvmm::floorDiv;
using qrvmm::has;
using qrvmm::mod;

// The app-wide settings, below this folder, keep a reference to the shared service.
const bool linkedToMusicSettings = [] {
    // Only a factory is installed here; the shared instance is built the first time the settings
    // call it.
    QRVGlobalMusicSettings::musicMasterLink().install([] { return QRVMusicMaster::sharedMusicMaster(); });
    return true;
}();

// Pitch class of each natural letter, indexed 0-6 for C to B; most spelling arithmetic measures
// accidentals against these values.
constexpr std::array<int, 7> naturalPitchOfLetter{0, 2, 4, 5, 7, 9, 11};

const QString kDobleBemol = QStringLiteral("doblebemol");
const QString kBemol = QStringLiteral("bemol");
const QString kNatural = QStringLiteral("natural");
const QString kSostenido = QStringLiteral("sostenido");
const QString kDobleSostenido = QStringLiteral("doblesostenido");

// Notation-font accidentals, double flat to double sharp.
const QString kOpusDoubleFlat = QString(QChar(0xF0BA));
const QString kOpusFlat = QString(QChar(0xF062));
const QString kOpusSharp = QString(QChar(0xF023));
const QString kOpusDoubleSharp = QString(QChar(0xF0C0));
// The natural written by accLToSOpus; readers also accept U+F06E.
const QString kOpusNaturalWritten = QString(QChar(0xF0AE));
const QString kOpusNaturalRead = QString(QChar(0xF06E));
// The chord font's natural sign.
const QString kPlainNatural = QString(QChar(0x00AA));

// Kept as a function-local static, so the table is built on first use.
const QHash<QString, int>& letterIndexTable()
{
    static const QHash<QString, int> table{{"C", 0}, {"D", 1}, {"E", 2}, {"F", 3}, {"G", 4}, {"A", 5}, {"B", 6}};
    return table;
}

// Letter index of a letter; anything else counts as C.
int letterIndex(const QString& letter)
{
    return letterIndexTable().value(letter, 0);
}

// Any text that is not one of the five long words counts as natural (id 0).
int accIdOfLAcc(const QString& lAcc)
{
    static const QHash<QString, int> table{{kDobleBemol, -2},
                                           {kBemol, -1},
                                           {kNatural, 0},
                                           {kSostenido, 1},
                                           {kDobleSostenido, 2}};
    return table.value(lAcc, 0);
}

// Prefix accidental id and interval number of an interval string such as
// "b3", "#4", "bb7" or "x1"; number 0 when the text is none of them.
std::pair<int, int> parseIntervalString(const QString& s)
{
    // "bb" is tested before "b"; otherwise "bb7" would lose one flat, leave "b7" behind and be
    // refused.
    int acc = 0;
    QString rest = s;
    if (rest.startsWith("bb")) {
        acc = -2;
        rest = rest.mid(2);
    } else if (rest.startsWith("b")) {
        acc = -1;
        rest = rest.mid(1);
    } else if (rest.startsWith("#")) {
        acc = 1;
        rest = rest.mid(1);
    } else if (rest.startsWith("x")) {
        acc = 2;
        rest = rest.mid(1);
    }
    // Only a single digit 1-7 may remain, so "#4" gives (1, 4), while "11" and "b9" both give (0,
    // 0).
    if (rest.size() != 1 || rest[0] < QChar('1') || rest[0] > QChar('7'))
        return {0, 0};
    return {acc, rest[0].unicode() - '0'};
}

// Node of each natural interval number. Each accidental step adds 7 nodes, which is one semitone:
// "b3" gives 4 - 7 = -3, which becomes node 9, and midiToNode maps semitone 3 to node 9.
constexpr std::array<int, 8> naturalNodeOfInterval{0, 0, 2, 4, 11, 1, 3, 5}; // index = number

std::mutex sharedMutex;
std::shared_ptr<QRVMusicMaster> sharedInstance;

} // namespace

// ---------------------------------------------------------------------------
// Creation

std::shared_ptr<QRVMusicMaster> QRVMusicMaster::sharedMusicMaster()
{
    // The lock makes the check and the creation one step, so two first callers cannot build two
    // instances.
    std::lock_guard<std::mutex> lock(sharedMutex);
    if (!sharedInstance)
        sharedInstance = std::make_shared<QRVMusicMaster>();
    return sharedInstance;
}

void QRVMusicMaster::resetShared()
{
    std::lock_guard<std::mutex> lock(sharedMutex);
    // Callers still holding the old pointer keep it alive; only later calls see the new instance.
    sharedInstance.reset();
}

QRVMusicMaster::~QRVMusicMaster() = default;

bool QRVMusicMaster::keyIsSharps() const
{
    return gMMs->isSharps();
}

void QRVMusicMaster::crearMidiNotesGuitarArray()
{
    // Entries are appended after any already present, and positions are written relative to base,
    // so a second call builds a separate full set instead of adding to the first.
    const size_t base = midiNotesGuitarArray.size();
    for (int m = 52; m <= 97; ++m)
        midiNotesGuitarArray.push_back(std::make_shared<QRVGuitarTabNotesArray>(m));
    for (int s = 1; s <= 6; ++s) {
        for (int f = 0; f <= 21; ++f) {
            // The index m - 52 expects every open string plus 21 frets to land within 52 to 97.
            const int m = guitarOpenStringsMidiNotes[size_t(s - 1)] + f;
            midiNotesGuitarArray[base + size_t(m - 52)]->tabNotesArray.push_back(
                std::make_shared<QRVGuitarTabNote>(s, f));
        }
    }
}

// ---------------------------------------------------------------------------
// Accidental forms

QString QRVMusicMaster::indexToLAcc(int indice) const
{
    // Any id outside -2 to 2 falls to natural, the same as 0.
    switch (indice) {
    case -2:
        return kDobleBemol;
    case -1:
        return kBemol;
    case 1:
        return kSostenido;
    case 2:
        return kDobleSostenido;
    default:
        return kNatural;
    }
}

int QRVMusicMaster::lAccToIndex(const QString& lAcc) const
{
    return accIdOfLAcc(lAcc);
}

QString QRVMusicMaster::accSToL(const QString& acc, bool isOpus) const
{
    if (isOpus) {
        if (acc == kOpusDoubleFlat)
            return kDobleBemol;
        if (acc == kOpusFlat)
            return kBemol;
        if (acc == kOpusSharp)
            return kSostenido;
        if (acc == kOpusDoubleSharp)
            return kDobleSostenido;
        // The natural glyph is not matched on its own; it reaches natural through this fallback.
        return kNatural; // the empty text, U+F06E and anything unrecognised
    }
    if (acc == "bb")
        return kDobleBemol;
    if (acc == "b")
        return kBemol;
    if (acc == "#")
        return kSostenido;
    if (acc == "x")
        return kDobleSostenido;
    return kNatural; // the empty text, U+00AA and anything unrecognised
}

QString QRVMusicMaster::accLToSOpus(const QString& acc, bool useNaturals) const
{
    if (acc == kDobleBemol)
        return kOpusDoubleFlat;
    if (acc == kBemol)
        return kOpusFlat;
    if (acc == kSostenido)
        return kOpusSharp;
    if (acc == kDobleSostenido)
        return kOpusDoubleSharp;
    // A natural yields a glyph only when useNaturals is set; otherwise, like any unknown word, it
    // gives the empty text.
    if (acc == kNatural && useNaturals)
        return kOpusNaturalWritten;
    return QString();
}

QString QRVMusicMaster::accLToS(const QString& acc, bool isOpus, bool useNaturals) const
{
    if (isOpus)
        return accLToSOpus(acc, useNaturals);
    if (acc == kDobleBemol)
        return QStringLiteral("bb");
    if (acc == kBemol)
        return QStringLiteral("b");
    if (acc == kSostenido)
        return QStringLiteral("#");
    if (acc == kDobleSostenido)
        return QStringLiteral("x");
    if (acc == kNatural && useNaturals)
        return kPlainNatural;
    return QString();
}

QString QRVMusicMaster::lLAccToLSAcc(const LetterAndLAcc& llacc) const
{
    // Always plain short text with no natural sign, so ("E", "bemol") gives "Eb" and ("E",
    // "natural") gives "E".
    return llacc.first + accLToS(llacc.second, false, false);
}

// ---------------------------------------------------------------------------
// Interval strings, degrees and chord tones

int QRVMusicMaster::chordToneTensionIndex(const QString& ctt) const
{
    static const QHash<QString, int> table{{"1", 0},   {"b2", 1},   {"2", 2},    {"#2", 3},   {"b3", 4},  {"3", 5},
                                           {"4", 6},   {"#4", 7},   {"b5", 8},   {"5", 9},    {"#5", 10}, {"b6", 11},
                                           {"6", 12},  {"bb7", 13}, {"b7", 14},  {"7", 15},   {"b9", 16}, {"9", 17},
                                           {"#9", 18}, {"11", 19},  {"#11", 20}, {"b13", 21}, {"13", 22}, {"#6", 23}};
    // An unknown text answers 0, the same index as "1".
    return table.value(ctt, 0);
}

int QRVMusicMaster::degreesIndex(const QString& degree) const
{
    static const QHash<QString, int> table{{"1", 0},   {"#1", 1}, {"b2", 2},   {"2", 3},   {"#2", 4}, {"b3", 5},
                                           {"3", 6},   {"4", 7},  {"#4", 8},   {"b5", 9},  {"5", 10}, {"#5", 11},
                                           {"b6", 12}, {"6", 13}, {"bb7", 14}, {"b7", 15}, {"7", 16}, {"#6", 17}};
    // An unknown degree answers 0, the same index as "1".
    return table.value(degree, 0);
}

int QRVMusicMaster::degreesToRelativeLineNumber(const QString& degree) const
{
    const auto [acc, number] = parseIntervalString(degree);
    // The accidental is ignored; only the number moves the line, so "b3" and "3" both give 2, and
    // an unreadable text gives 0.
    return number > 0 ? number - 1 : 0;
}

int QRVMusicMaster::intervalStringToNode(const QString& intervalString) const
{
    const auto [acc, number] = parseIntervalString(intervalString);
    // Texts outside the 35 interval strings answer the root's node.
    return mod(naturalNodeOfInterval[size_t(number)] + 7 * acc, 12);
}

QString QRVMusicMaster::intervalStringToLetter(const QString& rootLetter, const QString& intervalString) const
{
    // The root's letter index plus the line offset, wrapped mod 7: root "A" (5) with "b3" (2)
    // gives index 0.
    return notasLetrasArray[size_t(mod(letterIndex(rootLetter) + degreesToRelativeLineNumber(intervalString), 7))];
}

bool QRVMusicMaster::isIntervalStringLowerSpelling(const QString& intervalString) const
{
    // Strings carrying their own accidental are never lower spelling; plain numbers follow the
    // current key's sharp choice.
    if (intervalString.contains('b') || intervalString.contains('#'))
        return false;
    return keyIsSharps();
}

QString QRVMusicMaster::midiToIntervalString(int midi, int rootMidi, bool fromAbove) const
{
    static const std::array<QString, 12> sharpSide{"1", "#1", "2", "#2", "3", "4", "#4", "5", "#5", "6", "#6", "7"};
    static const std::array<QString, 12> flatSide{"1", "b2", "2", "b3", "3", "4", "b5", "5", "b6", "6", "b7", "7"};
    // The +120 lets a note up to ten octaves below the root still reduce into 0-11. For midi 63
    // over root 60, s is 3, which gives "b3" fromAbove and "#2" otherwise.
    const int s = mod(midi - rootMidi + 120, 12);
    return fromAbove ? flatSide[size_t(s)] : sharpSide[size_t(s)];
}

LetterAndLAcc QRVMusicMaster::intervalStringToLetterAndAcc(const QString& intSt, int root, bool usingSharps,
                                                           const LetterAndLAcc& rootLetterAndLACC) const
{
    const int n = intervalStringToNode(intSt);
    const int rootPc = mod(root, 12);
    // A given root letter takes priority over the sharp or flat table.
    const int rootLetter = !rootLetterAndLACC.first.isEmpty()
        ? letterIndex(rootLetterAndLACC.first)
        : (usingSharps ? sharpLineByRoot[size_t(rootPc)] : flatLineByRoot[size_t(rootPc)]);
    const int letter = mod(rootLetter + degreesToRelativeLineNumber(intSt), 7);
    // The letter follows the degree, and the pitch is root plus the node's semitone offset;
    // letterAndMidiToLAcc then picks the accidental, moving to a neighbouring letter if more than
    // a double would be needed.
    return letterAndMidiToLAcc(notasLetrasArray[size_t(letter)], root + nodesInSemitoneOrder[size_t(n)]);
}

QString QRVMusicMaster::getHalfWholeString(int from, int to) const
{
    // Both ends are reduced to pitch classes first, so only the rising distance 0-11 selects the
    // entry.
    return halfWholeArray[size_t(mod(mod(to, 12) - mod(from, 12) + 12, 12))];
}

// ---------------------------------------------------------------------------
// Letters, lines and simplification

int QRVMusicMaster::noteLetterNumber(const QString& letra) const
{
    return letterIndex(letra);
}

int QRVMusicMaster::letterToStaffLineMode7(const QString& letter) const
{
    return letterIndex(letter);
}

int QRVMusicMaster::noteMod12ByLine(int line) const
{
    return naturalPitchOfLetter[size_t(mod(line, 7))];
}

int QRVMusicMaster::staffLineByNaturalNoteNumber(int note) const
{
    const int pc = mod(note, 12);
    // Only pitch classes of natural letters match; a pitch class such as 1 falls through to 0.
    for (int i = 0; i < 7; ++i)
        if (naturalPitchOfLetter[size_t(i)] == pc)
            return i;
    return 0;
}

QString QRVMusicMaster::previousLetter(const QString& letter) const
{
    return notasLetrasArray[size_t(mod(letterIndex(letter) - 1, 7))];
}

QString QRVMusicMaster::nextLetter(const QString& letter) const
{
    return notasLetrasArray[size_t(mod(letterIndex(letter) + 1, 7))];
}

std::pair<QString, QString> QRVMusicMaster::splitNoteLetterSAcc(const QString& nota) const
{
    // The first character is the letter and the rest is the short accidental; an empty name gives
    // two empty texts, which later read as C natural.
    return {nota.left(1), nota.mid(1)};
}

bool QRVMusicMaster::isNoteAccEmpty(const QString& nota) const
{
    return nota.size() <= 1;
}

int QRVMusicMaster::letterWithSAccToNoteMod12(const QString& nota, bool isOpus) const
{
    const auto [letter, acc] = splitNoteLetterSAcc(nota);
    // "Bb" gives 11 - 1 = 10; the +12 keeps a flattened C, which gives -1, positive before the
    // mod.
    return mod(naturalPitchOfLetter[size_t(letterIndex(letter))] + accIdOfLAcc(accSToL(acc, isOpus)) + 12, 12);
}

LetterAndLAcc QRVMusicMaster::simplifyAccForLetterAndLAcc(const QString& letter, const QString& lAcc,
                                                          bool simplifyESharp, bool simplifyNaturals) const
{
    // Normalises the letter through the table, so an unknown letter becomes index 0.
    const QString l = notasLetrasArray[size_t(letterIndex(letter))];
    const int acc = accIdOfLAcc(lAcc);
    // simplifyESharp turns E#, B#, Cb and Fb into the neighbouring natural letter.
    if (acc == 1 && simplifyESharp && (l == "E" || l == "B"))
        return {nextLetter(l), kNatural};
    if (acc == -1 && simplifyESharp && (l == "C" || l == "F"))
        return {previousLetter(l), kNatural};
    // simplifyNaturals moves double accidentals to the neighbouring letter: G double sharp becomes
    // A natural, but E double sharp becomes F sharp because E to F is a half step.
    if (acc == 2 && simplifyNaturals)
        return {nextLetter(l), (l == "E" || l == "B") ? kSostenido : kNatural};
    if (acc == -2 && simplifyNaturals)
        return {previousLetter(l), (l == "C" || l == "F") ? kBemol : kNatural};
    // Anything not simplified keeps its letter, and an unknown long word comes back as natural.
    return {l, indexToLAcc(acc)};
}

QString QRVMusicMaster::simplifyAccForNoteLetterSAcc(const QString& noteSAcc, bool simplifyESharp,
                                                     bool simplifyNaturals, bool isOpus) const
{
    const auto [letter, acc] = splitNoteLetterSAcc(noteSAcc);
    const LetterAndLAcc s = simplifyAccForLetterAndLAcc(letter, accSToL(acc, isOpus), simplifyESharp, simplifyNaturals);
    return s.first + accLToS(s.second, isOpus, false);
}

QString QRVMusicMaster::simpleNoteLSAcc(int root, bool usingSharps, bool asMinorKey, bool inRegularFont) const
{
    const size_t pc = size_t(mod(root, 12));
    // Lower-case minor names are used only for the chord font; in the regular font a minor key
    // uses the major-case names.
    if (asMinorKey && !inRegularFont)
        return usingSharps ? simpleMinorNotesLSACCInSharps[pc] : simpleMinorNotesLSACCInFlats[pc];
    return usingSharps ? simpleNotesLSACCInSharps[pc] : simpleNotesLSACCInFlats[pc];
}

QString QRVMusicMaster::simpleMapLSAcc(bool asMinorKey) const
{
    // The root comes from the current key in the settings, and the sharp choice is read from them
    // at each call.
    return simpleNoteLSAcc(int(gMMs->curKeySM.rootMod12), keyIsSharps(), asMinorKey, false);
}

bool QRVMusicMaster::bestEnharmonicForKeyIsSharp(int midi, bool isMinor) const
{
    const size_t pc = size_t(mod(midi, 12));
    return isMinor ? minorKeysBestEnharmonicIsSharp[pc] : majorKeysBestEnharmonicIsSharp[pc];
}

std::vector<QString> QRVMusicMaster::enharmonics(const QString& noteLSAcc) const
{
    std::vector<QString> result;
    for (size_t i = 0; i < 12; ++i) {
        // Stops at the first pitch class whose four names include the given one and collects that
        // pitch class's names once each.
        if (noteLSAcc == simpleNotesLSACCInFlats[i] || noteLSAcc == simpleNotesLSACCInSharps[i] ||
            noteLSAcc == notesLSACCInDoubleFlats[i] || noteLSAcc == notesLSACCInDoubleSharps[i]) {
            for (const QString& name : {simpleNotesLSACCInFlats[i], simpleNotesLSACCInSharps[i],
                                        notesLSACCInDoubleFlats[i], notesLSACCInDoubleSharps[i]}) {
                if (std::find(result.begin(), result.end(), name) == result.end())
                    result.push_back(name);
            }
            break;
        }
    }
    return result;
}

// ---------------------------------------------------------------------------
// Node names

int QRVMusicMaster::nodeToInterval(int node, bool isLower) const
{
    const size_t n = size_t(mod(node, 12));
    return isLower ? intervalsNodesLowerArray[n] : intervalsNodesUpperArray[n];
}

int QRVMusicMaster::nodeToChordToneTension(int node, bool isTension, bool isLower) const
{
    if (isTension)
        return tensionNodesArray[size_t(mod(node, 12))];
    return nodeToInterval(node, isLower);
}

QString QRVMusicMaster::nodeToIntervalWithSAcc(int node, bool isLower, bool isOpus) const
{
    const size_t n = size_t(mod(node, 12));
    const QString& lAcc = isLower ? intervalLAccNodesLowerArray[n] : intervalLAccNodesUpperArray[n];
    // The accidental is written before the number in plain or glyph form, never as a natural sign.
    return accLToS(lAcc, isOpus, false) + QString::number(nodeToInterval(node, isLower));
}

QString QRVMusicMaster::nodeToChordToneTensionWithSAcc(int node, bool isTension, bool isLower, bool isOpus) const
{
    if (!isTension)
        return nodeToIntervalWithSAcc(node, isLower, isOpus);
    const size_t n = size_t(mod(node, 12));
    return accLToS(tensionLAccNodesArray[n], isOpus, false) + QString::number(tensionNodesArray[n]);
}

int QRVMusicMaster::midiToNode(int midi, int root) const
{
    const int s = mod(midi + 12000 - root, 12);
    // Even semitone counts keep their value and odd ones are shifted by six: midi 67 over root 60
    // gives s = 7, so the node is 1.
    return s % 2 == 0 ? s : (s + 6) % 12;
}

int QRVMusicMaster::nodeToNoteNumberMod12(int node, int root) const
{
    // The +1200 keeps a negative root positive before the reduction.
    return mod(root + nodesInSemitoneOrder[size_t(mod(node, 12))] + 1200, 12);
}

int QRVMusicMaster::nodeToMidi(int node, int root) const
{
    // Whole twelves of the node count as octaves, so node 14 sounds a twelve-semitone octave above
    // node 2.
    return root + nodesInSemitoneOrder[size_t(mod(node, 12))] + 12 * floorDiv(node, 12);
}

// ---------------------------------------------------------------------------
// Interval weights

int QRVMusicMaster::intervalWeight(int nodedif, const std::vector<bool>& belongingArray) const
{
    int count = 0;
    for (int j = 0; j < 12; ++j) {
        // For each member j, counts members d above j and d below j, so each pair of members is
        // counted from both ends. With members at 0, 4 and 7 and d = 3, the pairs 4-7 and 7-4 give
        // 2.
        if (!has(belongingArray, j))
            continue;
        if (has(belongingArray, mod(j + nodedif, 12)))
            ++count;
        // At 6 both directions reach the same pitch class, so the second check would count it
        // again.
        if (nodedif != 6 && has(belongingArray, mod(j - nodedif + 12, 12)))
            ++count;
    }
    return count;
}

int QRVMusicMaster::intervalWeightToRoot(int nodedif, const std::vector<bool>& belongingArray) const
{
    // Only differences 0-11 are weighed; anything else gives 0.
    if (nodedif > 11 || nodedif < 0)
        return 0;
    int count = has(belongingArray, nodedif) ? 1 : 0;
    // Also counts the inversion of the difference below the root. With members at 0, 4 and 7, d =
    // 5 finds no 5 but finds 7, giving 1.
    if (nodedif != 0 && nodedif != 6 && has(belongingArray, 12 - nodedif))
        ++count;
    return count;
}

int QRVMusicMaster::intervalWeight(const QString& intervalName, const std::vector<bool>& belongingArray) const
{
    const auto it = intervalNameToNodeDifDict.find(intervalName);
    // A name missing from the dictionary weighs 0.
    return it == intervalNameToNodeDifDict.end() ? 0 : intervalWeight(it->second, belongingArray);
}

int QRVMusicMaster::intervalWeightToRoot(const QString& intervalName, const std::vector<bool>& belongingArray) const
{
    const auto it = intervalNameToNodeDifDict.find(intervalName);
    return it == intervalNameToNodeDifDict.end() ? 0 : intervalWeightToRoot(it->second, belongingArray);
}

std::map<QString, int> QRVMusicMaster::intervalWeightsStructureDictionary(const std::vector<bool>& belongingArray) const
{
    std::map<QString, int> result;
    // One entry per name in intervalNamesArray, whether or not its weight is 0.
    for (const QString& name : intervalNamesArray)
        result[name] = intervalWeight(name, belongingArray);
    return result;
}

std::map<QString, int>
QRVMusicMaster::intervalWeightsToRootStructureDictionary(const std::vector<bool>& belongingArray) const
{
    std::map<QString, int> result;
    for (const QString& name : intervalNamesArray)
        result[name] = intervalWeightToRoot(name, belongingArray);
    return result;
}

// ---------------------------------------------------------------------------
// Spelling notes

int QRVMusicMaster::midiRootToLetterNum(int midi, bool usingSharps) const
{
    const size_t pc = size_t(mod(midi, 12));
    return usingSharps ? sharpLineByRoot[pc] : flatLineByRoot[pc];
}

QString QRVMusicMaster::midiRootToLetter(int midi, bool usingSharps) const
{
    return notasLetrasArray[size_t(midiRootToLetterNum(midi, usingSharps))];
}

QString QRVMusicMaster::midiRootToLAcc(int midi, bool usingSharps) const
{
    // Spells node 0, which is the root itself, and keeps only the accidental; the sharp choice
    // also selects the lower or upper interval table.
    return nodeToLetterAndLAcc(0, midi, usingSharps, usingSharps).second;
}

QString QRVMusicMaster::intervalToLetter(int interval, int rootLetterNum) const
{
    // Interval 1 gives the root's own letter: (1 + r + 6) mod 7 = r, and interval 3 over letter 4
    // gives 6.
    return notasLetrasArray[size_t(mod(interval + rootLetterNum + 6, 7))];
}

LetterAndLAcc QRVMusicMaster::nodeToLetterAndLAcc(int node, int root, bool usingSharps, bool isLower,
                                                  const LetterAndLAcc& rootLetterAndLACC) const
{
    const int rootPc = mod(root, 12);
    int rootLetter;
    // A root whose accidental is a double one is ignored and its letter is taken from the table
    // instead.
    if (!rootLetterAndLACC.first.isEmpty() && !rootLetterAndLACC.second.contains("doble"))
        rootLetter = letterIndex(rootLetterAndLACC.first);
    else
        rootLetter = usingSharps ? sharpLineByRoot[size_t(rootPc)] : flatLineByRoot[size_t(rootPc)];
    const int interval = nodeToInterval(node, isLower);
    const int letter = mod(rootLetter + interval - 1, 7);
    const int p = mod(root + nodesInSemitoneOrder[size_t(mod(node, 12))], 12);
    // Folding into -8 to 8 picks the nearer wrap: letter index 6 (pitch 11) sounding pitch 0 gives
    // -11, then +12 = 1, which is a sharp on that letter.
    int a = p - naturalPitchOfLetter[size_t(letter)];
    if (a > 8)
        a -= 12;
    if (a < -8)
        a += 12;
    if (a >= -2 && a <= 2)
        return {notasLetrasArray[size_t(letter)], indexToLAcc(a)};
    // Needing three or more semitones up, the next letter is tried; needing three or more down,
    // the previous one.
    if (a >= 3)
        return letterAndMidiToLAcc(notasLetrasArray[size_t(mod(letter + 1, 7))], p);
    return letterAndMidiToLAcc(notasLetrasArray[size_t(mod(letter - 1, 7))], p);
}

LetterAndLAcc QRVMusicMaster::letterAndMidiToLAcc(const QString& letter, int midi) const
{
    const int p = mod(midi, 12);
    int l = letterIndex(letter);
    // Each step toward the pitch shrinks the accidental; seven steps always suffice.
    for (int step = 0; step < 7; ++step) {
        // Letter index 0 sounding pitch 4 gives 4, so the letter moves up to index 1 (pitch 2),
        // where 2 makes a double sharp.
        int a = p - naturalPitchOfLetter[size_t(l)];
        if (a > 8)
            a -= 12;
        if (a < -8)
            a += 12;
        if (a >= -2 && a <= 2)
            return {notasLetrasArray[size_t(l)], indexToLAcc(a)};
        l = a >= 3 ? mod(l + 1, 7) : mod(l - 1, 7);
    }
    // Reached only if no letter within seven steps fits; the last letter tried is returned as
    // natural.
    return {notasLetrasArray[size_t(l)], kNatural};
}

QString QRVMusicMaster::nodeToLetterWithSAcc(int node, int root, bool usingSharps, bool isLower, bool isOpus) const
{
    const LetterAndLAcc s = nodeToLetterAndLAcc(node, root, usingSharps, isLower);
    return s.first + accLToS(s.second, isOpus, false);
}

QString QRVMusicMaster::rootToSAcc(int root, bool usingSharps) const
{
    static const std::vector<bool> majorScale{true,  true,  true,  true,  true,  true,
                                              false, false, false, false, false, true};
    // The note is the root itself, spelled as a member of the fixed belonging list above, without
    // inversion.
    return midiToSAcc(root, root, usingSharps, majorScale, false, 0);
}

int QRVMusicMaster::lowestMidiKeyAboveNote(int minMidi, int forKey) const
{
    // The first pitch of class forKey at or above minMidi: minMidi 62 and key 0 give 62 + 10 = 72.
    return minMidi + mod(mod(forKey, 12) - minMidi, 12);
}

int QRVMusicMaster::highestMidiKeyBelowNote(int maxMidi, int forKey) const
{
    // Starts twenty octaves above forKey and steps down an octave at a time, so the result never
    // exceeds maxMidi; forKey is not reduced first.
    int v = forKey + 240;
    while (v > maxMidi)
        v -= 12;
    return v;
}

int QRVMusicMaster::closestRootToMidi(int midi, int rootMod12, int maxMidi, int minMidi, bool preferLower) const
{
    const int upper = lowestMidiKeyAboveNote(midi, rootMod12);
    const int lower = upper - 12;
    // An occurrence outside the range is pushed 1000 further away, so an in-range one wins. For
    // midi 62 and root class 0 within 36-96, 60 is 2 away and 72 is 10 away, so 60 is returned.
    const int du = upper - midi + (upper > maxMidi ? 1000 : 0);
    const int dl = midi - lower + (lower < minMidi ? 1000 : 0);
    if (dl < du || (dl == du && preferLower))
        return lower;
    return upper;
}
