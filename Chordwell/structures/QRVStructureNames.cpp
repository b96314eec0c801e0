// Root spelling, names and descriptive texts of a structure.
#include "Chordwell/structures/QRVStructure.h"

#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"

#include <QStringList>
#include <array>

namespace {

int mod12(int value)
{
    return KStoredMaster::validMidiMod12(value);
}

bool spellsSharp(const LetterAndLAcc& note)
{
    // A spelling counts as sharp when its accidental name contains "sostenido".
    return note.second.contains(QLatin1String("sostenido"));
}

} // namespace

// ---------------------------------------------------------------------------
// Root pitch classes

int QRVStructure::rootMod12UsingNodeShift() const
{
    // Adds the semitones of the node shift, read from nodesInSemitoneOrder, to rootMidi and
    // reduces the sum to a pitch class.
    return mod12(rootMidi + mM->nodesInSemitoneOrder[size_t(mod12(nodeShift))]);
}

int QRVStructure::sourceRootMod12() const
{
    // The same step taken from the plain root, using the source node number instead of the shift.
    return mod12(rootMod12() + mM->nodesInSemitoneOrder[size_t(mod12(sourceNodeNumber))]);
}

int QRVStructure::sourceRootMod12UsingNodeShift() const
{
    return mod12(rootMod12UsingNodeShift() + mM->nodesInSemitoneOrder[size_t(mod12(sourceNodeNumber))]);
}

// ---------------------------------------------------------------------------
// Sharp choices and the root's name

bool QRVStructure::f2IsSharp() const
{
    const auto& settings = mM->gMMs;
    // A root that is not secondary follows the key's own sharp setting.
    if (!isRootSecondary)
        return settings->isSharps();
    // A secondary root is sharp when its f2 interval, spelled from the key root, comes out with a
    // sharp.
    return spellsSharp(
        mM->intervalStringToLetterAndAcc(f2IntervalToMapRoot, settings->rootMod12(), settings->isSharps(), {}));
}

bool QRVStructure::isSharps() const
{
    // Spells the target interval from f2Root with f2's sharpness and reports whether the result is
    // sharp.
    return spellsSharp(mM->intervalStringToLetterAndAcc(fIntervalToTarget, f2Root, f2IsSharp(), {}));
}

QString QRVStructure::rootLSAccFor(int keyRoot, bool keySharp, int target, bool targetSharp) const
{
    LetterAndLAcc name = mM->intervalStringToLetterAndAcc(fIntervalToTarget, keyRoot, keySharp, {});
    if (isRootSecondary) {
        // The interval is counted from the target's spelled letter.
        const LetterAndLAcc targetName = mM->intervalStringToLetterAndAcc(f2IntervalToMapRoot, keyRoot, keySharp, {});
        // The target's letter is passed on, so the root's letter is counted from the target rather
        // than from the key.
        name = mM->intervalStringToLetterAndAcc(fIntervalToTarget, mod12(target), targetSharp,
                                                {targetName.first, QString()});
    }
    const auto& settings = mM->gMMs;
    // Simplification follows the global E-sharp and accidental settings before the name is
    // converted.
    name =
        mM->simplifyAccForLetterAndLAcc(name.first, name.second, settings->simpleESharp, settings->simpleAccidentals);
    return mM->lLAccToLSAcc(name);
}

QString QRVStructure::rootLSAcc() const
{
    const auto& settings = mM->gMMs;
    return rootLSAccFor(settings->rootMod12(), settings->isSharps(), f2Root, f2IsSharp());
}

QString QRVStructure::rootLSAccWithKeySM(const QRVMapKeySharpsMinor& keySM, int f2RootWithKeySM,
                                         bool f2IsSharpWithKeySM) const
{
    // The same spelling, against a given key and f2 root instead of the global settings.
    return rootLSAccFor(mod12(int(keySM.rootMod12)), keySM.isSharps(), f2RootWithKeySM, f2IsSharpWithKeySM);
}

// ---------------------------------------------------------------------------
// Spelled notes

QString QRVStructure::spellNode(int node, int root, bool isInversionSpelling) const
{
    // Inversion spelling applies only when the caller asks for it and this structure is an
    // inversion. Without the request, the inversion root passed on is 0.
    const bool inversion = isInversionSpelling && isInversion;
    const int invRoot = isInversionSpelling ? inversionRootNode : 0;
    const bool isLower = mM->nodeInStructureIsLowerAcc(node, nodeBelongingArray, inversion, invRoot);
    int spelledNode = node;
    int spelledRoot = root;
    // With inversion spelling, the music master replaces the node and root with the actual ones
    // derived from inversionRootNode.
    if (isInversionSpelling)
        std::tie(spelledNode, spelledRoot) = mM->realNodoRootIfInversion(node, root, isInversion, inversionRootNode);
    return mM->lLAccToLSAcc(mM->nodeToLetterAndLAcc(spelledNode, spelledRoot, isSharps(), isLower, {}));
}

QString QRVStructure::noteToLSAcc(int node) const
{
    return spellNode(node, rootMod12(), true);
}

QString QRVStructure::nodeLSAcc(int at, bool /*isInkPen*/) const
{
    return noteToLSAcc(at);
}

QString QRVStructure::sourceRootLSAcc() const
{
    return noteToLSAcc(sourceNodeNumber);
}

QString QRVStructure::rootLSAccUsingNodeShift() const
{
    // Node 0 is the root, here spelled from the shifted root.
    return spellNode(0, rootMod12UsingNodeShift(), true);
}

QString QRVStructure::sourceRootLSAccUsingNodeShift() const
{
    // Spells the source node without any inversion adjustment.
    return spellNode(sourceNodeNumber, rootMod12UsingNodeShift(), false);
}

bool QRVStructure::rootForNextModeOverCircleIsSharp() const
{
    // Only an accidental exactly equal to "sostenido" counts, unlike spellsSharp, which accepts
    // any name containing it. Returns false with fewer than two nodes.
    return nodesArray.size() > 1 && nodesArray[1]->letterAndLAcc().second == QLatin1String("sostenido");
}

bool QRVStructure::rootForPrevModeOverCircleIsSharp() const
{
    // Reads the last node; false for a structure without nodes.
    return !nodesArray.empty() && nodesArray.back()->letterAndLAcc().second == QLatin1String("sostenido");
}

// ---------------------------------------------------------------------------
// Names and texts

QString QRVStructure::defaultName() const
{
    // An index outside names yields an empty string.
    if (defaulNameIndex < 0 || defaulNameIndex >= int(names.size()))
        return QString();
    return names[size_t(defaulNameIndex)];
}

QString QRVStructure::abbreviateName(const QString& name) const
{
    // Names under 30 characters are returned unchanged.
    if (name.size() < 30)
        return name;
    // Applied in this order, so that the result does not depend on chance.
    static const std::array<std::pair<const char*, const char*>, 26> table{{
        {"Omit ", "O"},           {"Augmented ", "Aug "},     {" add", " A"},
        {" Trichord", " Tri- "},  {" Tetrachord", " Tetra-"}, {" Pentachord", " Penta-"},
        {" Hexachord", " Hexa-"}, {" Heptachord", " Hepta-"}, {" Octachord", " Octa-"},
        {" Nonachord", " Nona-"}, {" Decachord", " Deca-"},   {"1st Inv.", "1i"},
        {"2nd Inv.", "2i"},       {"3rd Inv.", "3i"},         {"Dominant", "Dom"},
        {"Mode ", "M"},           {" Inverse", " Inv."},      {"Chromatic", "Chrom"},
        {"Messiaen", "Messn."},   {"Major", "Maj"},           {"Minor", "Min"},
        {"Bebop", "BBop"},        {"Truncated", "Trunc."},    {"Diatonic", "Diat."},
        {"Harmonic", "Harm."},    {"Septatonic", "Setpa."},
    }};
    QString abbreviated = name;
    for (const auto& [from, to] : table)
        abbreviated.replace(QLatin1String(from), QLatin1String(to));
    return abbreviated;
}

QString QRVStructure::namesList() const
{
    QStringList listed;
    for (const QString& name : names)
        if (!name.isEmpty())
            listed << abbreviateName(name);
    return listed.join(QStringLiteral(" \u2022 "));
}

bool QRVStructure::isUnnamed() const
{
    // Only the first slot is checked: it is unnamed when empty or when it carries the "Unnamed"
    // placeholder.
    return names.empty() || names.front().isEmpty() || names.front().contains(QLatin1String("Unnamed"));
}

QString QRVStructure::getInfoText() const
{
    QString text = "The " + defaultName() + " is ";
    if (isSource) {
        text += "a Source Structure";
    } else {
        const std::shared_ptr<QRVStructure> source = sourceStructure();
        text +=
            "mode " + QString::number(modeModeIndex + 1) + " of the " + (source ? source->defaultName() : QString());
    }
    text += " which has " + QString::number(modeCount) + " possible " + (modeCount == 1 ? "mode" : "modes");
    text += ". It is composed of " + QString::number(nodeCount) +
        " notes and can be transposed without repeating notes, into " + QString::number(transpositionCount()) +
        " different keys. ";
    text += isSymmetric ? "This is a symmetrical structure with a limited amount of transpositions."
                        : "This structure does not present any transpositional symmetry.";
    text += " ";
    if (isHexatonic)
        text += "This is a bi-triadic hexatonic structure that can be formed by " +
            QString::number(hexatonicPairsArray.size()) + " triadic pair/s. ";
    else
        text += "This structure is not a bi-triadic hexatonic.";
    return text;
}
