// The two rows of the lead sheet the song does not store: the upper-structure
// triad above each chord symbol and the guitar diagram of each chord. These
// operations only choose; the slash notes lay out what was chosen.
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/instruments/QRVGuitarChord.h"
#include "Brevant/leadsheet/QRVGuitarShapeSource.h"
#include "Brevant/leadsheet/ui/QRVSlashMultiStaffView.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVStoredFunction.h"

#include <algorithm>

namespace {

std::shared_ptr<QRVGuitarShapeSource>& shapeSourceSlot()
{
    static std::shared_ptr<QRVGuitarShapeSource> source;
    return source;
}

// The six strings of a shape, string 1 first: a shape read with fewer
// entries gets the missing strings as strings not played.
std::vector<QRVGuitarNoteData> sixStrings(const QRVGuitarChordData& shape)
{
    std::vector<QRVGuitarNoteData> strings = shape.noteDataArray;
    for (qint64 cuerda = qint64(strings.size()) + 1; cuerda <= 6; ++cuerda)
        strings.push_back(QRVGuitarNoteData{cuerda, 0, QString()});
    strings.resize(6);
    return strings;
}

} // namespace

void QRVSlashMultiStaffView::setGuitarShapeSource(std::shared_ptr<QRVGuitarShapeSource> source)
{
    shapeSourceSlot() = std::move(source);
}

std::shared_ptr<QRVGuitarShapeSource> QRVSlashMultiStaffView::guitarShapeSource()
{
    return shapeSourceSlot();
}

void QRVSlashMultiStaffView::chooseUpperStructures()
{
    if (notesArray.empty())
        return;
    const QRVUSTGlobalPreferences& prefs = QRVUSTGlobalPreferences::sharedUSTGlobalPreferences();
    std::vector<int> kinds;
    for (const qint64 kind : prefs.enabledUstKinds())
        kinds.push_back(int(kind));
    const bool freshChoice = ustVariationChosen != prefs.variation;
    ustVariationChosen = prefs.variation;
    for (const auto& note : notesArray) {
        const auto& f = note->functionWI;
        if (!f)
            continue;
        const bool kept = !freshChoice && f->curUst &&
            std::find(kinds.begin(), kinds.end(), int(f->curUst->ustID)) != kinds.end();
        if (!kept)
            f->curUst = f->activePair().getUST(kinds, int(prefs.ustTensionAmount), prefs.avoidTension13InMinor7);
    }
}

void QRVSlashMultiStaffView::layoutGuitarChords()
{
    if (notesArray.empty() || sss.editModeIsOn)
        return;
    const auto source = guitarShapeSource();
    qint64 prevFret = -1;
    for (const auto& note : notesArray) {
        const auto& f = note->functionWI;
        if (!f)
            continue;
        const qint64 root = f->myRoot;
        const qint64 pair = f->activePair().catMID;
        std::optional<QRVGuitarChordData> shape;
        if (source)
            shape = prevFret == -1 ? source->randomShape(pair, root) : source->closestShape(pair, root, prevFret);
        if (!shape)
            continue;
        shape->noteDataArray = sixStrings(*shape);
        if (note->guitarChord) {
            QRVGuitarChordDots& dots = note->guitarChord->guitarDots;
            dots.guitarChordData = *shape;
            dots.curRootMidi = root;
            for (size_t j = 0; j < dots.dotsArray.size() && j < shape->noteDataArray.size(); ++j)
                dots.dotsArray[j].notaData = shape->noteDataArray[j];
        }
        // The fret of the root on the shape's root string (the open string
        // counts as fret 12).
        const qint64 fret = ((root - QRVGuitarChordData::openPitchClass(shape->cuerdaRoot)) % 12 + 12) % 12;
        prevFret = fret == 0 ? 12 : fret;
    }
}
