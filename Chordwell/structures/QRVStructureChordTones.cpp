// Chord tones, tensions, avoid notes, chord-type tests, degrees and the three
// note orders of a structure.
#include "Chordwell/structures/QRVStructure.h"

#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Platform/foundation/RandomSource.h"

#include <algorithm>

namespace {

// Derives the chord-tone, tension and degree views of a structure from its notes, and tests its
// chord type by substring checks on the joined names. Every list starts from notesArrayByMidi, so
// notes with equal keys keep their pitch order under the stable sorts. notesLinkedToChord first
// points each note at realChordSt, because a note reads its chord-tone and tension answers through
// that chord. The role finders and type tests then read names such as "b3" or "#5". Avoid notes
// are judged per node against nodeBelongingArray, and two finders draw from plat::RandomSource, so
// they can differ between calls.
template <typename Key>
void stableSortBy(QRVStructure::Notes& notes, Key key)
{
    // Stable, so notes with equal keys keep the order they came in, which for the callers here is
    // ascending pitch.
    std::stable_sort(notes.begin(), notes.end(),
                     [&key](const QRVStructure::Note& a, const QRVStructure::Note& b) { return key(*a) < key(*b); });
}

bool has(const QString& text, const char* part)
{
    // A plain substring test: "5" also matches "b5" and "#5", and "3" matches "13", so callers add
    // exclusions where that matters.
    return text.contains(QLatin1String(part));
}

} // namespace

// ---------------------------------------------------------------------------
// Note orders

void QRVStructure::sortByMidi(Notes& notes)
{
    stableSortBy(notes, [](const QRVNodeNoteAcc& note) { return note.midi(); });
}

void QRVStructure::sortByChordToneTension(Notes& notes)
{
    stableSortBy(notes, [](const QRVNodeNoteAcc& note) { return note.ctTensionIndex(); });
}

void QRVStructure::sortByDegree(Notes& notes)
{
    stableSortBy(notes, [](const QRVNodeNoteAcc& note) { return note.degreeIndex(); });
}

// ---------------------------------------------------------------------------
// Chord tones and tensions

QRVStructure::Notes QRVStructure::notesLinkedToChord() const
{
    // Writes through the shared note pointers even though the method is const, so the roles asked
    // for next are those of realChordSt.
    for (const Note& note : notesArrayByMidi)
        note->chordSt = realChordSt;
    // The vector is copied; the notes it points to are not.
    return notesArrayByMidi;
}

QString QRVStructure::joinedCtTensionNames(const Notes& notes, bool isOpus) const
{
    QStringList parts;
    for (const Note& note : notes)
        parts << note->ctTension(isOpus);
    return parts.join(QLatin1Char(' '));
}

QRVStructure::Notes QRVStructure::ctTensionArrayCalc() const
{
    Notes notes = notesLinkedToChord();
    sortByChordToneTension(notes);
    return notes;
}

QRVStructure::Notes QRVStructure::ctArrayCalc() const
{
    Notes chordTones;
    for (const Note& note : notesLinkedToChord())
        if (note->isChordTone())
            chordTones.push_back(note);
    // Chord tones only, in the same order that ctTensionArrayCalc gives them.
    sortByChordToneTension(chordTones);
    return chordTones;
}

QString QRVStructure::ctTensionStringCalc(bool isOpus) const
{
    return joinedCtTensionNames(ctTensionArrayCalc(), isOpus);
}

QString QRVStructure::ctStringCalc(bool isOpus) const
{
    return joinedCtTensionNames(ctArrayCalc(), isOpus);
}

QRVStructure::Notes QRVStructure::tensionsArray() const
{
    Notes tensions;
    // Reads the stored ctTensionArray member rather than recomputing it, so the result follows
    // that member's last value.
    for (const Note& note : ctTensionArray)
        if (note->isTension())
            tensions.push_back(note);
    return tensions;
}

QRVStructure::Notes QRVStructure::nonAvoidTensionsArray() const
{
    Notes tensions;
    for (const Note& note : tensionsArray())
        if (!isNodeAvoid(note->node()))
            tensions.push_back(note);
    return tensions;
}

QRVStructure::Note QRVStructure::nonAvoidNinth() const
{
    Note first;
    for (const Note& note : nonAvoidTensionsArray()) {
        // Matches any name containing "9", such as "b9" or "#9".
        if (!note->isTension() || isNodeAvoid(note->node()) || !note->ctTension(false).contains(QLatin1Char('9')))
            continue;
        if (!first) {
            first = note;
            continue;
        }
        // Only the first two ninths in tension order count. With one ninth it is returned; with
        // two, a draw below 21 from uniformInRange(0, 99) picks the first and any other draw picks
        // the second. Later ninths are never reached.
        return plat::RandomSource::uniformInRange(0, 99) < 21 ? first : note;
    }
    return first;
}

QRVStructure::Note QRVStructure::nonAvoidEleventh() const
{
    // The first match in tension order wins, and "11" also matches "#11".
    for (const Note& note : nonAvoidTensionsArray())
        if (note->isTension() && !isNodeAvoid(note->node()) && has(note->ctTension(false), "11"))
            return note;
    return nullptr;
}

QRVStructure::Note QRVStructure::nonAvoidThirteen() const
{
    for (const Note& note : nonAvoidTensionsArray())
        if (note->isTension() && !isNodeAvoid(note->node()) && has(note->ctTension(false), "13"))
            return note;
    return nullptr;
}

std::vector<int> QRVStructure::ctMidiArray() const
{
    std::vector<int> pitchClasses;
    // Pitch classes reduced by KStoredMaster::validMidiMod12, in the stored ctArray's order.
    for (const Note& note : ctArray)
        pitchClasses.push_back(KStoredMaster::validMidiMod12(note->midi()));
    return pitchClasses;
}

// ---------------------------------------------------------------------------
// Role finders: each keeps the last (highest) note that passes.

QRVStructure::Note QRVStructure::ctRoot() const
{
    // The lowest-pitched note; null when there are no notes.
    return notesArrayByMidi.empty() ? nullptr : notesArrayByMidi.front();
}

QRVStructure::Note QRVStructure::ctThirdOrSus4() const
{
    Note third, sus4, sus2;
    for (const Note& note : notesArrayByMidi) {
        const QString name = note->ctTension(false);
        // Any third, "b3" included but "13" excluded; unlike the sus checks below, this one does
        // not require a chord tone.
        if (has(name, "3") && !has(name, "13"))
            third = note;
        if (note->isChordTone() && has(name, "4"))
            sus4 = note;
        if (note->isChordTone() && has(name, "2"))
            sus2 = note;
    }
    // A third beats a sus4, which beats a sus2.
    return third ? third : (sus4 ? sus4 : sus2);
}

QRVStructure::Note QRVStructure::ctFifth() const
{
    Note fifth;
    for (const Note& note : notesArrayByMidi)
        if (note->isChordTone() && has(note->ctTension(false), "5"))
            fifth = note;
    return fifth;
}

bool QRVStructure::isCtFifthPerfect() const
{
    const Note fifth = ctFifth();
    if (!fifth)
        return false;
    const QString name = fifth->ctTension(false);
    // Neither raised nor lowered; false when there is no fifth at all.
    return !has(name, "#5") && !has(name, "b5");
}

QRVStructure::Note QRVStructure::ctSeventhOrSixth() const
{
    Note seventh, sixth;
    for (const Note& note : notesArrayByMidi) {
        if (!note->isChordTone())
            continue;
        const QString name = note->ctTension(false);
        if (has(name, "7"))
            seventh = note;
        if (has(name, "6"))
            sixth = note;
    }
    return seventh ? seventh : sixth;
}

QRVStructure::Note QRVStructure::scaleDegreeSeventhOrSixth() const
{
    Note seventh, sixth;
    for (const Note& note : notesArrayByMidi) {
        // Uses the scale-degree name instead of the chord-tone name, so tensions take part as
        // well.
        const QString degree = note->degree(false);
        if (has(degree, "7"))
            seventh = note;
        if (has(degree, "6"))
            sixth = note;
    }
    return seventh ? seventh : sixth;
}

QRVStructure::Note QRVStructure::add9() const
{
    // Null unless the stored isAdd9 flag is set; the added ninth is then looked for as a "2" chord
    // tone.
    if (!isAdd9)
        return nullptr;
    Note ninth;
    for (const Note& note : notesArrayByMidi)
        if (note->isChordTone() && has(note->ctTension(false), "2"))
            ninth = note;
    return ninth;
}

QRVStructure::Note QRVStructure::tension7Th() const
{
    Note seventh;
    for (const Note& note : notesArrayByMidi)
        if (note->isTension() && has(note->ctTension(false), "7"))
            seventh = note;
    return seventh;
}

int QRVStructure::getRandomCtMidi(int r, int t, int f, int s) const
{
    // h is drawn from 0 to r + t + f + s, widened to qint64 before the addition, and each role
    // owns a band as wide as its weight. With r=2, t=1, f=1, s=1, an h of 0 or 1 gives the root, 2
    // the third or sus, 3 the fifth, and anything above the seventh or sixth.
    const int h = int(plat::RandomSource::uniformInRange(0, qint64(r) + t + f + s));
    // A role the structure lacks falls back to rootMidi.
    auto midiOf = [this](const Note& note) { return note ? note->midi() : rootMidi; };
    // A weight below 1 skips its role, so with r=0 an h of 0 moves on to the third test.
    if (r >= 1 && h < r)
        return rootMidi;
    if (t >= 1 && h < r + t)
        return midiOf(ctThirdOrSus4());
    if (f >= 1 && h < r + t + f)
        return midiOf(ctFifth());
    return midiOf(ctSeventhOrSixth());
}

// ---------------------------------------------------------------------------
// Avoid notes

bool QRVStructure::isMemberNoteChordTone(int node) const
{
    // Out-of-range or absent nodes count as not a chord tone.
    if (node < 0 || node > 11 || !nodeBelongingArray[size_t(node)])
        return false;
    const Note note = noteAtNode(node);
    return note && note->isChordTone();
}

bool QRVStructure::isNodeAvoid(int node) const
{
    // Nodes outside 0 to 11, nodes not in the structure and nodes without a note all count as
    // avoid.
    if (node < 0 || node > 11 || !nodeBelongingArray[size_t(node)])
        return true;
    const Note note = noteAtNode(node);
    if (!note)
        return true;
    // A chord tone is never avoided, except node 0, which is avoided when node 5 belongs and its
    // note is a chord-tone seventh.
    if (note->isChordTone()) {
        if (node != 0)
            return false;
        const Note seventh = noteAtNode(5);
        return nodeBelongingArray[5] && seventh && seventh->isCtSeventh();
    }
    // A tension is avoided when a related node is a chord tone. Most cases test one node; node 7
    // needs either 5 or 9, node 8 needs both 1 and 9, and node 10 needs 5 as a chord tone with
    // node 3 merely present.
    switch (node) {
    case 1:
        return isMemberNoteChordTone(6);
    case 2:
        return isMemberNoteChordTone(7);
    case 4:
        return isMemberNoteChordTone(9);
    case 5:
        return isMemberNoteChordTone(10);
    case 6:
        return isMemberNoteChordTone(11);
    case 7:
        return isMemberNoteChordTone(5) || isMemberNoteChordTone(9);
    case 8:
        return isMemberNoteChordTone(1) && isMemberNoteChordTone(9);
    case 9:
        return isMemberNoteChordTone(2);
    case 10:
        return isMemberNoteChordTone(5) && nodeBelongingArray[3];
    case 11:
        return isMemberNoteChordTone(4);
    default:
        return false; // nodes 0 and 3
    }
}

// ---------------------------------------------------------------------------
// Degrees and chord-type tests

bool QRVStructure::isMajorThirdInStructureCalc() const
{
    // Whether node 4 belongs decides it alone.
    return nodeBelongingArray[4];
}

QRVStructure::Notes QRVStructure::degreesArrayCalc() const
{
    Notes notes = notesArrayByMidi;
    sortByDegree(notes);
    return notes;
}

QString QRVStructure::degreeStringCalc(bool isOpus) const
{
    QStringList parts;
    for (const Note& note : degreesArrayCalc())
        parts << note->degree(isOpus);
    return parts.join(QLatin1Char(' '));
}

bool QRVStructure::isTriadCalc() const
{
    const QString ct = ctStringCalc(false);
    // The leading space in " 3", " b3" and " 4" means that name must follow another entry, so it
    // cannot be the first. "5" matches any fifth, altered or not. originalId 18 counts as a triad
    // whatever its notes.
    if ((has(ct, " 3") || has(ct, " b3") || has(ct, " 4")) && has(ct, "5") && nodeCount == 3)
        return true;
    return originalId == 18;
}

bool QRVStructure::isSeventhCalc() const
{
    const QString ct = ctStringCalc(false);
    // The triad test's shape plus a seventh of any kind, over four nodes.
    return has(ct, "7") && (has(ct, " 3") || has(ct, " b3") || has(ct, " 4")) && has(ct, "5") && nodeCount == 4;
}

bool QRVStructure::isSixthCalc() const
{
    const QString ct = ctStringCalc(false);
    return has(ct, "6") && (has(ct, " 3") || has(ct, " b3")) && has(ct, "5") && !has(ct, "b5") && nodeCount == 4;
}

bool QRVStructure::isAdd9Calc() const
{
    const QString deg = degreeStringCalc(false);
    // Tests degree names rather than chord-tone names, and any name containing 7 rules the chord
    // out.
    return (has(deg, " 3") || has(deg, " b3")) && has(deg, " 2") && has(deg, " 5") && !has(deg, "7") && nodeCount == 4;
}

bool QRVStructure::isQuartalCalc() const
{
    const QString ct = ctStringCalc(false);
    return has(ct, "4") && has(ct, "b7") && nodeCount == 3;
}

bool QRVStructure::isInversionCalc() const
{
    if (originalId == 18 || isSource)
        return false;
    const std::shared_ptr<QRVStructure> source = sourceStructure();
    if (!source)
        return false; // a mode never linked to its family has nothing to invert
    // The source decides: modes of a triad, seventh or add9 source are inversions unless this mode
    // itself reads as a sixth chord.
    if (source->isTriadCalc() || source->isSeventhCalc() || source->isAdd9Calc())
        return !isSixthCalc();
    return false;
}

bool QRVStructure::isDominant() const
{
    const QString ct = ctStringCalc(false);
    // A 3 or a 4 ("13" also satisfies it) together with a b7, and never a minor third.
    return (has(ct, "3") || has(ct, "4")) && !has(ct, "b3") && has(ct, "b7");
}

bool QRVStructure::containsMajorTriad() const
{
    const QString ct = ctStringCalc(false);
    return has(ct, "3") && !has(ct, "b3") && has(ct, "5");
}

bool QRVStructure::isMinor() const
{
    const QString ct = ctStringCalc(false);
    // A chord containing "bb7" is not counted as minor even when it has a b3.
    return has(ct, "b3") && !has(ct, "bb7");
}

bool QRVStructure::isMinorButNotDiminishedTriad() const
{
    const QString ct = ctStringCalc(false);
    // Either b3 with b7 and b5 but no bb7, or b3 with a fifth that is not b5; "#5" passes the
    // second branch.
    return has(ct, "b3") && ((has(ct, "b7") && has(ct, "b5") && !has(ct, "bb7")) || (has(ct, "5") && !has(ct, "b5")));
}
