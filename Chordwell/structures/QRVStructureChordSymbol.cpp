// Chord-symbol suffix, tension and half-whole strings of a structure.
#include "Chordwell/structures/QRVStructure.h"

#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVGlobalStructuresSettings.h"

#include <QStringList>

namespace {

const QChar kSus(0x201C); // the chord font's "sus" sign

bool has(const QString& text, const QString& part)
{
    return text.contains(part);
}

} // namespace

// Turns the chord font's signs into letters: ".7" becomes "m7", "t7" becomes "o7" and "^" becomes
// "maj7".
QString QRVStructure::chordSymbolAsNormalText(const QString& symbol)
{
    QString text = symbol;
    text.replace(QLatin1Char('t'), QLatin1Char('o'));
    text.replace(QLatin1Char('.'), QLatin1Char('m'));
    text.replace(kSus, QLatin1String("sus"));
    text.replace(QLatin1Char('@'), QLatin1String("add"));
    text.replace(QLatin1Char('^'), QLatin1String("maj7"));
    text.replace(QLatin1Char('&'), QLatin1String("aug"));
    return text;
}

QString QRVStructure::chordSymbol(std::optional<bool> includeTensions, bool asNormalText, bool isJazzOn) const
{
    const bool withTensions = includeTensions.value_or(gStructuresS->showTensionsInChordSymbols);

    // An inversion is named by the chord it inverts, never with tensions.
    if (isInversion) {
        if (const std::shared_ptr<QRVStructure> source = sourceStructure()) {
            const QString suffix = source->chordSymbol(false, false, isJazzOn);
            return asNormalText ? chordSymbolAsNormalText(suffix) : suffix;
        }
    }

    QString suffix;
    // Delegates only when the chosen chord is a different catalogue entry; a chord with the same
    // originalId falls through to this structure's own chord tones.
    if (realChordStIndex >= 0 && realChordSt && realChordSt->originalId != originalId) {
        // Named by the chord chosen inside it.
        suffix = realChordSt->chordSymbol(realChordSt->gStructuresS->showTensionsInChordSymbols, false, true);
    } else {
        // The leading spaces keep the tests apart: " b7" does not match " 7". For "1 b3 5 b7" the
        // suffix is ".7", shown as "m7".
        const QString ct = ctStringCalc(false);
        if (has(ct, " 2") && !isAdd9)
            suffix += kSus + QStringLiteral("2");
        if (has(ct, " b3"))
            suffix += ".";
        if (has(ct, " 4"))
            suffix += has(ct, "5") ? kSus + QStringLiteral("4") : QStringLiteral("4");
        if (has(ct, " b5"))
            suffix += "(b5)";
        if (has(ct, " #5"))
            suffix += "&";
        if (has(ct, " bb7"))
            suffix += "t7";
        if (has(ct, " 6"))
            suffix += "6";
        if (has(ct, " b7"))
            suffix += "7";
        if (has(ct, " 7"))
            suffix += "^";
        // The "no3" mark is added when there is no third, second or fourth.
        if (!has(ct, "3") && !has(ct, "2") && !has(ct, " 4"))
            suffix += "no3";
        // A major third with b6 reads as augmented; "b5" still holds a "5", so a flat fifth gets
        // no "no5".
        if (has(ct, "1 3 b6"))
            suffix += "&";
        else if (!has(ct, "5") && !has(ct, "4"))
            suffix += "no5";

        if (isAdd9) {
            suffix += "@9";
        } else {
            // Here "1 b3 b5 b7" first gives ".(b5)7", which becomes ".7b5" (m7b5).
            suffix.replace("(b5)7", "7b5");
            // Here "1 b3 b5 bb7" gives ".(b5)t7", which collapses to "t7" (o7).
            suffix.replace(".(b5)t7", "t7");
            suffix.replace(".(b5)", "t");
            // Moves the 7 ahead of the sus sign, giving "7sus4".
            suffix.replace(kSus + QStringLiteral("47"), QStringLiteral("7") + kSus + QStringLiteral("4"));
            // A sus2 followed by the minor sign becomes "m@9" (madd9).
            suffix.replace(kSus + QStringLiteral("2."), QStringLiteral("m@9"));
            suffix.replace("7&", "&7");
        }
    }

    if (!isJazzOn)
        suffix.remove(QLatin1Char('.'));
    // The space is added even when the tension list is empty.
    if (withTensions) {
        suffix += " ";
        if (!tensionsString.isEmpty())
            suffix += "(" + tensionsString + ")";
    }
    return asNormalText ? chordSymbolAsNormalText(suffix) : suffix;
}

QString QRVStructure::chordSymbol() const
{
    return chordSymbol(gStructuresS->showTensionsInChordSymbols, false, true);
}

QString QRVStructure::chordSymbolNormalText() const
{
    return chordSymbol(gStructuresS->showTensionsInChordSymbols, true, true);
}

QString QRVStructure::chordSymbolTriadsPlainText() const
{
    QString text;
    if (has(ctString, " b3") && !has(ctString, " b5"))
        text += "m";
    if (has(ctString, " b5"))
        text += "o";
    if (has(ctString, " #5"))
        text += "+";
    return text;
}

QString QRVStructure::curIntervalStringByGMS() const
{
    // Setting 0 selects chord tones and tensions, 1 selects degrees, and any other value selects
    // half-whole steps.
    switch (gStructuresS->tensionDegreeWholeHalf) {
    case 0:
        return ctTensionStringCalc(false);
    case 1:
        return degreeStringCalc(false);
    default:
        return halfWholeString;
    }
}

// ---------------------------------------------------------------------------
// Tension and half-whole strings

QString QRVStructure::tensionsStringCalc(bool isOpus) const
{
    // An add9 chord lists no tensions, since "@9" already names its ninth.
    if (isAdd9)
        return QString();
    Notes tensions;
    for (const Note& note : notesArrayByMidi)
        if (note->isTension())
            tensions.push_back(note);
    sortByChordToneTension(tensions);
    QString result;
    for (const Note& note : tensions) {
        // Avoid notes are dropped unless the settings ask for them.
        if (isNodeAvoid(note->node()) && !gStructuresS->includeAvoidInTensionsInChordSymbols)
            continue;
        if (!result.isEmpty())
            result += " ";
        result += note->ctTension(isOpus);
    }
    // A natural seventh among the tensions reads as the major-seventh sign.
    result.replace("b7", "jugar");
    result.replace("7", "^7");
    result.replace("jugar", "b7");
    return result;
}

QString QRVStructure::halfWholeStringCalc() const
{
    if (notesArrayByMidi.empty())
        return QString();
    // Each step is the rise mod 12 between neighbours in pitch order; the last step wraps from the
    // top note to the first, so n notes give n step names.
    auto stepName = [this](int from, int to) {
        const int steps = KStoredMaster::validMidiMod12(to - from);
        return mM->halfWholeArray[size_t(steps)];
    };
    QStringList names;
    for (size_t i = 1; i < notesArrayByMidi.size(); ++i)
        names << stepName(notesArrayByMidi[i - 1]->midi(), notesArrayByMidi[i]->midi());
    names << stepName(notesArrayByMidi.back()->midi(), notesArrayByMidi.front()->midi());
    return names.join(QLatin1Char(' '));
}

int QRVStructure::inversionRootNodeCalc() const
{
    // Non-inversions, and structures without notes, give 0.
    if (!isInversion || nodesArray.empty())
        return 0;
    return nodesArray.front()->inversionRootNode;
}
