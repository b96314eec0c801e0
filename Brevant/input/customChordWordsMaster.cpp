/*
 * Holds the chord-spelling tables used to read recognised chart text, and derives word lists from
 * them. The constructor fills the tables. built() combines letters, accidentals and kinds into
 * three lists on the first request, under std::call_once, so concurrent callers of the list
 * getters wait for a single build and then share the same lists. corrected() uses the look-alike
 * tables to rewrite a recognised word into chord spelling.
 */
#include "Brevant/input/customChordWordsMaster.h"

std::shared_ptr<customChordWordsMaster> customChordWordsMaster::shared()
{
    // A function-local static is initialised once, even with concurrent first calls, so every
    // caller shares this one instance.
    static const std::shared_ptr<customChordWordsMaster> master = std::make_shared<customChordWordsMaster>();
    return master;
}

customChordWordsMaster::customChordWordsMaster()
{
    letters = {"A", "B", "C", "D", "E", "F", "G"};
    lettersExpanded = {"A", "B", "C", "c", "D", "E", "F", "G", "N"};
    accidentals = {"", "#", "b"};
    tipos = {"",      "-",     "m",       "Mi",     "mi",     "MI",   "7",       "m7",      "Mi7",
             "-7",    "mi7",   "M7",      "MA7",    "M",      "MA",   "^7",      "Maj7",    "maj7",
             "MI7",   "7b5",   "7(b5)",   "6",      "9",      "13",   "7(#9)",   "7(#5)",   "13sus",
             "7sus",  "7sus4", "13(#11)", "7#11",   "7(#11)", "7b9",  "7(b9)",   "7(alt.)", "7alt",
             "alt",   "alt.",  "9sus",    "sus",    "mi9",    "-9",   "Mi9",     "MA9",     "M9",
             "mi11",  "m11",   "-11",     "m7(b5)", "-7b5",   "o",    "o7",      "mi7(b5)", "mi(maj)",
             "mmaj7", "mMA7",  "m(^7)",   "-maj7",  "9(#11)", "6(9)", "7#5(b9)", "7#5(#9)", "7b5(#9)"};
    simpleTipos = {"",    "m",   "7",    "m7", "maj7", "7b5",  "7#11",  "6",  "7sus4",
                   "7b9", "7#9", "7alt", "o",  "o7",   "m7b5", "mmaj7", "7#5"};
    fractions = {QString(QChar(0x2158)), QString(QChar(0x00BD)), QString(QChar(0x215E)), QString(QChar(0x215B)),
                 QString(QChar(0x215C))};
    lG = {"G", "G-", "G.", "Gr"};
    lB = {"B", "3", "8"};
    lb = {"b", "h", "5", "6", "e", "l"};
    l7 = {"7", "r", "1", "i", "T"};
    l9 = {"9", "4", "g", "q", "a"};
    l5 = {"5", "s", "?"};
    lminus = {"-", "."};
    lMaj7 = {"maj7", "rmi7", "ni3",  "nui3", "ni?",  "nui?", "nu;?", "nu;3",
             "nuj3", "moj7", "moi7", "mei7", "me;7", "ms;7", "mi,7"};
    ldim = {"o", QString(QChar(0x00B0)), "dim", "0", "O"};
}

const customChordWordsMaster::Built& customChordWordsMaster::built() const
{
    // words is mutable so that const getters can fill it. The references handed out stay valid for
    // the object's lifetime.
    std::call_once(buildOnce, [this] {
        for (const QString& letter : letters) {
            for (const QString& accidental : accidentals) {
                words.rootWords << letter + accidental;
                for (const QString& kind : tipos) {
                    // A bare root such as "C" is left out of customWords, though "C#" and "Cm" go
                    // in. The bare root still appears in rootWords and in simpleCustomWords.
                    if (accidental.isEmpty() && kind.isEmpty())
                        continue;
                    const QString word = letter + accidental + kind;
                    words.customWords << word;
                    // Each kind adds the word and its 21 slash forms (7 letters × 3 accidentals),
                    // 22 words in all. 21 roots × 63 kinds, minus the 7 skipped, is 1,316 words; ×
                    // 22 is 28,952, and "N.C." makes 28,953.
                    for (const QString& bassLetter : letters)
                        for (const QString& bassAccidental : accidentals)
                            words.customWords << word + "/" + bassLetter + bassAccidental;
                }
                // No skip here, so the empty simple kind adds the bare roots: 21 × 17 = 357 words.
                for (const QString& kind : simpleTipos)
                    words.simpleCustomWords << letter + accidental + kind;
            }
        }
        words.customWords << "N.C.";
    });
    return words;
}

const QStringList& customChordWordsMaster::rootWords() const
{
    return built().rootWords;
}

const QStringList& customChordWordsMaster::customWords() const
{
    return built().customWords;
}

const QStringList& customChordWordsMaster::simpleCustomWords() const
{
    return built().simpleCustomWords;
}

QString customChordWordsMaster::corrected(const QString& word) const
{
    if (word.isEmpty())
        return word;
    QString text = word;
    // The root: a figure read for B (a figure alone is a number), a small
    // c for the capital of like shape.
    if (text.size() >= 2 && lB.mid(1).contains(text.left(1)))
        text.replace(0, 1, QStringLiteral("B"));
    // "c" is the only lower-case entry of lettersExpanded, so this turns "cm7" into "Cm7".
    if (text.size() >= 2 && lettersExpanded.contains(text.left(1)) && text.at(0).isLower())
        text[0] = text.at(0).toUpper();
    // Returns the untouched input, not text, so the root changes above are dropped for any word
    // that still has no A–G root (e.g. "N.C.").
    if (!letters.contains(text.left(1)))
        return word;
    // A long kind the recognition garbled.
    for (const QString& variant : lMaj7.mid(1)) {
        // Only a garble starting right after the root, or after root plus accidental, is replaced.
        // The first entry of the list that matches wins: "Gnui3" becomes "Gmaj7" and "Fbni3"
        // becomes "Fbmaj7".
        const int at = text.indexOf(variant, 1);
        if (at >= 1 && at <= 2) {
            text.replace(at, variant.size(), lMaj7.front());
            break;
        }
    }
    // A flat read as a look-alike letter right after the root ("Eh7"); the
    // figures stay ("C6" is a sixth chord).
    if (text.size() >= 2 && QStringList{lb[1], lb[4], lb[5]}.contains(text.mid(1, 1)))
        text.replace(1, 1, QStringLiteral("b"));
    // A ninth read as "g" or "q" closing the word, right after the root, its
    // accidental or a minor "m" ("Fmg", "Cg").
    if (text.size() >= 2 && QStringList{l9[2], l9[3]}.contains(text.right(1)) &&
        QStringLiteral("ABCDEFG#bm").contains(text.at(text.size() - 2)))
        text.replace(text.size() - 1, 1, l9.front());
    // A seventh read as "r", "1" or "T" closing the word ("i" closes "mi").
    if (text.size() >= 2 && QStringList{l7[1], l7[2], l7[4]}.contains(text.right(1)) &&
        !text.endsWith(QStringLiteral("11")))
        text.replace(text.size() - 1, 1, QStringLiteral("7"));
    return text;
}
