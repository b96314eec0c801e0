/*
 * Builds the layers of one slash note and decides what its figure, accidental and modulation label
 * show. The constructor creates every layer, styles it and hangs it under containerLayer. The
 * highlight band goes in at index 0 and the rest are appended. The figure rules read the shared
 * slash-staff settings and the note's chord (functionWI) or, on an empty beat, an earlier chord
 * reached through previousNonNilNota. linkChordNeighbours must therefore run over the sheet before
 * those rules give a carried-over note. The layout code reads the rules' results; removeAllLayers
 * detaches everything and frees the guitar chord.
 */
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"

#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/instruments/QRVGuitarChord.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/core/K.h"
#include "Chordwell/core/KStaff.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

namespace {

QRVSlashStaffViewSettigs& settings()
{
    return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
}

// The registered font name when there is one, else the given fallback name.
QString fontOr(const std::optional<QString>& font, const char* fallback)
{
    return font.value_or(QString::fromLatin1(fallback));
}

// The slash glyph of the chord font: an opening bracket and two spaces.
const QString slashGlyph = QStringLiteral("[  ");

} // namespace

QRVSlashNotaStaff::QRVSlashNotaStaff(qint64 globalIndex, qint64 indexInBar, qint64 indexOfMyBar)
    : mm(QRVMusicMaster::sharedMusicMaster())
    , mColor(QRVColor::sharedQRVColor())
    , appColors(QRVAppColors::sharedAppColors())
    , gms(QRVGlobalMusicSettings::sharedGlobalMusicSettings())
    , gusts(QRVUSTGlobalPreferences::sharedUSTGlobalPreferences())
    , containerLayer(std::make_shared<plat::Layer>())
    , highlightLayer(std::make_shared<plat::Layer>())
    , figuraLayer(std::make_shared<plat::TextLayer>())
    , ledgerLayer(std::make_shared<plat::ShapeLayer>())
    , chordLayer(std::make_shared<plat::TextLayer>())
    , functionLayer(std::make_shared<plat::TextLayer>())
    , scaleLayer(std::make_shared<plat::TextLayer>())
    , modulationLayer(std::make_shared<plat::TextLayer>())
    , modulationIntervalLayer(std::make_shared<plat::TextLayer>())
    , modulationBracket(std::make_shared<plat::ShapeLayer>())
    , accidentalLayer(std::make_shared<plat::TextLayer>())
    , ustLayer(std::make_shared<plat::TextLayer>())
    , ustLineLayer(std::make_shared<plat::ShapeLayer>())
    , guitarChord(std::make_unique<QRVGuitarChord>())
    , indexInBar(indexInBar)
    , indexOfMyBar(indexOfMyBar)
    , globalIndex(globalIndex)
{
    // The colour switch is read once here; later changes reach the layers only through
    // applyColors.
    const double scale = iOSX().screenContentScale();
    const QColor clear = mColor.clear();
    const QColor ink = appColors.normalNoteStaffCGColor();
    const bool colorIsOn = settings().colorIsOn;
    const QString inkpen = fontOr(K::inkpenCGFont(), "Inkpen2Chords-Normal");
    const QString times = fontOr(K::timesCGFont(), "Times New Roman");
    const QString opus = fontOr(KStaff::opusCGFont(), "Opus");

    containerLayer->setContentsScale(scale);
    containerLayer->setBackgroundColor(clear);
    containerLayer->setValue(QStringLiteral("globalIndex"), globalIndex);

    // Shared setup for each text layer; the anchor decides which point of the layer setPosition
    // places.
    const auto text = [&](const std::shared_ptr<plat::TextLayer>& layer, const QString& font, QPointF anchor,
                          plat::TextLayer::Alignment alignment, const QColor& color) {
        layer->setContentsScale(scale);
        layer->setBackgroundColor(clear);
        layer->setFontName(font);
        layer->setAnchorPoint(anchor);
        layer->setAlignmentMode(alignment);
        layer->setForegroundColor(color);
    };
    using A = plat::TextLayer::Alignment;

    highlightLayer->setContentsScale(scale);
    highlightLayer->setAnchorPoint(QPointF(0, 0));
    highlightLayer->setBackgroundColor(clear);
    highlightLayer->setMasksToBounds(true);
    // Index 0 puts the highlight band beneath every layer added after it.
    containerLayer->insertSublayer(highlightLayer, 0);

    text(figuraLayer, opus, QPointF(0, 0.5), A::left, ink);
    containerLayer->addSublayer(figuraLayer);
    ledgerLayer->setContentsScale(scale);
    ledgerLayer->setStrokeColor(ink);
    ledgerLayer->setFillColor(clear);
    containerLayer->addSublayer(ledgerLayer);
    // Anchored and aligned on its right edge, so the accidental's position marks where it ends, to
    // the left of the head.
    text(accidentalLayer, opus, QPointF(1, 0.5), A::right, ink);
    containerLayer->addSublayer(accidentalLayer);
    text(chordLayer, inkpen, QPointF(0, 0), A::left, ink);
    containerLayer->addSublayer(chordLayer);
    text(ustLayer, inkpen, QPointF(0, 0), A::left, ink);
    containerLayer->addSublayer(ustLayer);
    text(functionLayer, inkpen, QPointF(0, 0), A::left, functionColor(colorIsOn));
    containerLayer->addSublayer(functionLayer);
    text(modulationLayer, inkpen, QPointF(0, 0), A::left, functionColor(colorIsOn));
    modulationLayer->setMasksToBounds(false);
    containerLayer->addSublayer(modulationLayer);
    // Right-anchored like the accidental, so layout places the interval by where it ends.
    text(modulationIntervalLayer, times, QPointF(1, 0), A::right, functionColor(colorIsOn));
    modulationIntervalLayer->setMasksToBounds(false);
    containerLayer->addSublayer(modulationIntervalLayer);

    modulationBracket->setContentsScale(scale);
    modulationBracket->setBackgroundColor(QColor::fromRgbF(0.5, 0.5, 0.5));
    modulationBracket->setStrokeColor(ink);
    modulationBracket->setLineWidth(2);
    modulationBracket->setFillColor(clear);
    // Stays hidden until layoutModulationBracket finds a pivot chord to join.
    modulationBracket->setHidden(true);
    containerLayer->addSublayer(modulationBracket);
    ustLineLayer->setContentsScale(scale);
    ustLineLayer->setBackgroundColor(clear);
    ustLineLayer->setStrokeColor(ink);
    ustLineLayer->setLineWidth(2);
    ustLineLayer->setFillColor(clear);
    ustLineLayer->setHidden(true);
    containerLayer->addSublayer(ustLineLayer);

    containerLayer->addSublayer(guitarChord->guitarContainerLayer);

    text(scaleLayer, times, QPointF(0, 0), A::left, scaleColor(colorIsOn));
    containerLayer->addSublayer(scaleLayer);
}

QRVSlashNotaStaff::~QRVSlashNotaStaff() = default;

QColor QRVSlashNotaStaff::functionColor(bool colorIsOn)
{
    return colorIsOn ? QColor::fromRgbF(0, 0, 0.5) : QColor(Qt::black);
}

QColor QRVSlashNotaStaff::scaleColor(bool colorIsOn) const
{
    return colorIsOn ? QColor::fromRgbF(0.1, 0.5, 0.1) : appColors.normalNoteStaffCGColor();
}

// When on, the playing colour wins over the selection colour.
void QRVSlashNotaStaff::setHighlighted(bool on, bool playing)
{
    if (!on)
        highlightLayer->setBackgroundColor(mColor.clear());
    else
        highlightLayer->setBackgroundColor(playing ? appColors.slashPlaying() : appColors.slashSelected());
}

// Re-reads the ink and the colour switch, so calling this after a settings change recolours every
// layer; guitarChord is null once removeAllLayers has run.
void QRVSlashNotaStaff::applyColors()
{
    const QColor ink = appColors.normalNoteStaffCGColor();
    const bool colorIsOn = settings().colorIsOn;
    for (const auto& shape : {modulationBracket, ustLineLayer, ledgerLayer})
        shape->setStrokeColor(ink);
    for (const auto& t : {figuraLayer, accidentalLayer, chordLayer, ustLayer})
        t->setForegroundColor(ink);
    for (const auto& t : {functionLayer, modulationLayer, modulationIntervalLayer})
        t->setForegroundColor(functionColor(colorIsOn));
    scaleLayer->setForegroundColor(scaleColor(colorIsOn));
    if (guitarChord)
        guitarChord->applyColors();
}

// The guitar chord is freed as well as detached, so the guitar layout steps check it for null
// afterwards; the other layers stay owned by their const pointers.
void QRVSlashNotaStaff::removeAllLayers()
{
    if (guitarChord) {
        guitarChord->guitarContainerLayer->removeFromSuperlayer();
        guitarChord.reset();
    }
    const std::shared_ptr<plat::Layer> layers[] = {scaleLayer,
                                                   chordLayer,
                                                   ustLayer,
                                                   ustLineLayer,
                                                   functionLayer,
                                                   modulationLayer,
                                                   modulationIntervalLayer,
                                                   modulationBracket,
                                                   ledgerLayer,
                                                   figuraLayer,
                                                   accidentalLayer,
                                                   highlightLayer,
                                                   containerLayer};
    for (const auto& layer : layers)
        layer->removeFromSuperlayer();
}

// --- Figure rules ------------------------------------------------------

bool QRVSlashNotaStaff::targetNotesOn() const
{
    // A targetNoteID of 0 or less means plain slashes everywhere.
    return settings().targetNoteID >= 1;
}

int QRVSlashNotaStaff::clefClass() const
{
    // 0 for clefInt 0, which staffStepY treats as treble; every other value is treated as bass.
    return settings().clefInt == 0 ? 0 : 1;
}

// Stemless target notes are never carried over, so an empty beat then has no note.
std::optional<QRVStoredExactNote> QRVSlashNotaStaff::effectiveTargetNote() const
{
    if (functionWI)
        return functionWI->curTargetExactNote;
    if (settings().isTargetNotesStemless)
        return std::nullopt;
    // Walk back through the earlier chords (a loop, so a long run of empty
    // beats costs no stack).
    std::shared_ptr<QRVSlashNotaStaff> previous = previousNonNilNota.lock();
    // Links made by linkChordNeighbours point at a note with a chord, so the first step usually
    // returns. The walk goes on only where that chord has since been cleared, and the guard ends
    // it after 100000 steps even if the links form a cycle.
    int guard = 0;
    while (previous && guard++ < 100000) {
        if (previous->functionWI)
            return previous->functionWI->curTargetExactNote;
        previous = previous->previousNonNilNota.lock();
    }
    return std::nullopt;
}

// Targets off: always a slash. Stemless: a slash only on an empty beat. Otherwise an empty beat
// draws a slash except at the bar's first beat, which shows the carried-over note.
bool QRVSlashNotaStaff::drawsSlash() const
{
    if (!targetNotesOn())
        return true;
    if (settings().isTargetNotesStemless)
        return !functionWI;
    return !functionWI && indexInBar != 0;
}

int QRVSlashNotaStaff::targetStaffStep() const
{
    const auto note = effectiveTargetNote();
    if (!note)
        return 0;
    // A line value of 35 maps to step 0; for example, 39 gives step 4.
    return note->noteLineRelativeToLowestC(gms->simpleAccidentals()) - 35;
}

// Treble staff lines are steps 2 to 10, so ledger lines start at 12 above and 0 below; bass lines
// are -10 to -2, so they start at 0 and -12. Example, treble step 15: (15-12)/2+1 = 2 lines (at 12
// and 14); step -1: (0+1)/2+1 = 1 line, at 0.
int QRVSlashNotaStaff::ledgerLineCount() const
{
    const int s = targetStaffStep();
    const int upper = clefClass() == 0 ? 12 : 0;
    const int lower = clefClass() == 0 ? 0 : -12;
    if (s <= lower)
        return (lower - s) / 2 + 1;
    if (s >= upper)
        return (s - upper) / 2 + 1;
    return 0;
}

// Depends on noteInkPenFactor, which layoutFigure sets before it calls this.
double QRVSlashNotaStaff::targetNoteYOffset(double lineSpacing) const
{
    const double L = lineSpacing;
    const double a = clefClass() == 0 ? 4 : -2;
    const int s = targetStaffStep();
    return a * L - double(s - 1) * L / 2 - (noteInkPenFactor * yadjustmentFactor - 1) * L;
}

double QRVSlashNotaStaff::staffStepY(int step, double lineSpacing) const
{
    // The bottom line: E4 in the treble clef, G2 in the bass clef.
    const int bottomLine = clefClass() == 0 ? 2 : -10;
    // Treble example: step 10 (top line) gives 0, step 2 gives 4L, middle C (step 0) gives 5L.
    return 4 * lineSpacing - double(step - bottomLine) * lineSpacing / 2;
}

// Treble stems go down from the middle line (step 6) up and stay up without a note; bass stems go
// down from its middle line (-6) up and also when there is no note.
bool QRVSlashNotaStaff::targetStemsDown() const
{
    const bool hasNote = effectiveTargetNote().has_value();
    const int s = targetStaffStep();
    if (clefClass() == 0)
        return hasNote && s > 5;
    return !hasNote || s > -7;
}

// For example, a length between a half note's ticks and a dotted half's picks the half, when both
// are in the vocabulary.
QString QRVSlashNotaStaff::targetNoteFigure(qint64 lengthInTicks)
{
    const QRVRhythmMaster& rhythm = QRVRhythmMaster::sharedRhythmMaster();
    // Plain and single-dotted notes only: no rests, triplets, tied pairs or
    // double dots.
    QRVRhythmMaster::Element best;
    for (const auto& element : rhythm.allElements()) {
        const QString& glyphs = element->opusSoloSymbol;
        if (element->name.startsWith(QLatin1Char('r')) || element->name.contains(QStringLiteral("Triplet")) ||
            glyphs.contains(QLatin1Char('_')) || glyphs.contains(QStringLiteral("..")))
            continue;
        // Strict > keeps the first element found among those of equal length.
        if (element->durationInTicks <= lengthInTicks && (!best || element->durationInTicks > best->durationInTicks))
            best = element;
    }
    // With no element short enough, the quarter is used.
    return (best ? best : rhythm.quarter)->opusSoloSymbol;
}

// A grand staff shows no figure at all.
QString QRVSlashNotaStaff::figureText() const
{
    const auto& s = settings();
    if (s.isGrand)
        return QString();
    QString text;
    if (!targetNotesOn())
        text = slashGlyph;
    else if (s.isTargetNotesStemless)
        text = functionWI ? functionWI->figuraSymbol : slashGlyph;
    else if (functionWI)
        text = functionWI->figuraSymbol;
    else
        text = indexInBar != 0 ? slashGlyph : overrideSymbol;
    // Upper-casing gives the stem-down form of the glyphs, the slash included.
    return targetStemsDown() ? text.toUpper() : text;
}

QString QRVSlashNotaStaff::accidentalText() const
{
    const auto note = effectiveTargetNote();
    if (!note)
        return QString();
    // The simple-accidentals setting picks between the note's two spellings of its accidental.
    const QString text = gms->simpleAccidentals() ? note->snn.simpleSAcc : note->snn.sAcc;
    return text.isEmpty() ? QString(QChar(0xF02E)) : text;
}

// Needs functionWI; callers check for it first. The name is spelled with sharps when the key's
// accID is above 0.
QString QRVSlashNotaStaff::keyNameOfChord() const
{
    const QRVMapKeySharpsMinor& key = functionWI->savedKeySM;
    return mm->simpleNoteLSAcc(functionWI->myMapRootNote.midiMod12, key.accID > 0, key.mapIsInMinor, false);
}

// A modulation names its new key, followed by the pivot function when it has one. A plain chord
// gets a label only at globalIndex 0, naming the opening key. An empty beat marked for modulation
// names the current global key, and everything else gets a single space, which the layout treats
// as no label.
QString QRVSlashNotaStaff::modulationText() const
{
    if (functionWI) {
        if (functionWI->isModulation) {
            if (functionWI->realPivotF)
                return keyNameOfChord() + QStringLiteral(": ") + functionWI->pivotFuncionalChordSymbol;
            return keyNameOfChord() + QStringLiteral(":");
        }
        if (globalIndex != 0)
            return QStringLiteral(" ");
        return keyNameOfChord() + QStringLiteral(":");
    }
    if (isMarkedForModulation)
        return mm->simpleMapLSAcc(gms->mapIsInMinor()) + QStringLiteral(":");
    return QStringLiteral(" ");
}

// The forward pass fills previousNonNilNota and the backward pass nextNonNilNota. Each note's link
// is set before the note itself can become the candidate, so a chord links to the chord before it,
// never to itself. The links reflect functionWI at the time of the call, so this must run again
// after chords change.
void QRVSlashNotaStaff::linkChordNeighbours(const std::vector<std::shared_ptr<QRVSlashNotaStaff>>& notes)
{
    std::shared_ptr<QRVSlashNotaStaff> previous;
    for (const auto& note : notes) {
        note->previousNonNilNota = previous;
        if (note->functionWI)
            previous = note;
    }
    std::shared_ptr<QRVSlashNotaStaff> next;
    for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
        (*it)->nextNonNilNota = next;
        if ((*it)->functionWI)
            next = *it;
    }
}
