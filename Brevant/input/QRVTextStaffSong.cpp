// The analysed chart turned into a song: the token passes, the form, the
// chords and the song file.
#include "Brevant/input/QRVTextStaff.h"

#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/map/QRVStoredSimpleFunction.h"

#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVSimpleFunction.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/pitch/QRVStoredMusicMaster.h"

#include <algorithm>

namespace {

// The scale of a chord read as the map function `functionID` that holds the
// typed tensions: the analysed scale when no other scale of the same chord
// fits the typed tensions better; else the best-fitting one, a pair the
// function offers first on the map the analysis read. That map is the style
// map as its file writes it: the map on screen, whatever it shows and
// whatever pairs songs saved on it have added, decides nothing.
qint64 typedScale(const std::vector<QRVTextHarmonyMaster::Scored>& scored, const QRVAnalysisStyleMap& map,
                  qint64 functionID, qint64 chordID, qint64 scaleID)
{
    qint64 best = -1;
    qint64 chosen = -1;
    for (const auto& entry : scored) {
        if (entry.chordID != chordID)
            continue;
        best = std::max(best, entry.points);
        if (entry.scaleID == scaleID)
            chosen = std::max(chosen, entry.points);
    }
    if (best < 0 || chosen >= best)
        return scaleID;
    const QRVAnalysisStyleMap::Function* function = map.function(functionID);
    qint64 first = -1;
    for (const auto& entry : scored) {
        if (entry.chordID != chordID || entry.points != best)
            continue;
        if (first < 0)
            first = entry.scaleID;
        if (function)
            for (const auto& pair : function->pairs)
                if (pair.chordID == chordID && pair.scaleID == entry.scaleID)
                    return entry.scaleID;
    }
    return first < 0 ? scaleID : first;
}

} // namespace

bool QRVTextStaff::applyAnalysis(const std::vector<fNodeCandidatePivotPair>& result,
                                 const QRVAnalysisStyleMap& analysedOn)
{
    const std::vector<std::shared_ptr<QRVTextNote>> chords = chordNotes();
    // A result that does not hold one reading per chord would shift the
    // readings onto the wrong chords.
    if (result.size() != chords.size())
        return false;
    for (const auto& pair : result)
        if (!pair.fn)
            return false;
    for (const auto& note : textNotes) {
        note->isModulation = false;
        note->pivotID = -1;
    }
    for (size_t i = 0; i < result.size(); ++i) {
        QRVTextNote& note = *chords[i];
        const fNodeCandidate& fn = *result[i].fn;
        // A chord the map does not write was read as its nearest type; the
        // song keeps the chord as typed.
        const QRVTextHarmonyMaster& dictionary = QRVTextHarmonyMaster::sharedTextHarmonyMaster();
        note.originalID = fn.originalID;
        std::tie(note.chordID, note.scaleID) = dictionary.typedPair(note, fn.chordID, fn.scaleID);
        note.mapKey = fn.keyMm % 12;
        note.isInMinor = fn.keyMm >= 12;
        if (const auto& pivot = result[i].fnPivot) {
            note.pivotID = pivot->originalID;
            std::tie(note.pivotChordID, note.pivotScaleID) = dictionary.typedPair(note, pivot->chordID, pivot->scaleID);
            note.pivotMapKey = pivot->keyMm % 12;
            note.pivotIsInMinor = pivot->keyMm >= 12;
        } else {
            note.pivotID = -1;
        }
        // A chord typed with tensions sounds a scale that holds them.
        if (note.isChordToken() && !note.tensionsString().isEmpty()) {
            const std::vector<QRVTextHarmonyMaster::Scored> scored = dictionary.scoredSymbols(note);
            note.scaleID = typedScale(scored, analysedOn, note.originalID, note.chordID, note.scaleID);
            if (note.pivotID != -1)
                note.pivotScaleID = typedScale(scored, analysedOn, note.pivotID, note.pivotChordID, note.pivotScaleID);
        }
    }
    return true;
}

void QRVTextStaff::markModulations()
{
    if (textNotes.empty())
        return;
    QRVMapKeySharpsMinor inForce = textNotes.front()->mapKeySM();
    for (const auto& note : textNotes) {
        if (note->isContinuation())
            continue;
        if (note->pivotID == -1) {
            const QRVMapKeySharpsMinor key = note->mapKeySM();
            if (key.rootMod12 != inForce.rootMod12 || key.mapIsInMinor != inForce.mapIsInMinor)
                note->isModulation = true;
            inForce = key;
        } else {
            note->isModulation = true;
            inForce = note->pivotMapKeySM();
        }
    }
}

void QRVTextStaff::computeDurations()
{
    if (textNotes.empty())
        return;
    size_t start = 0;
    for (size_t p = 1; p < textNotes.size(); ++p)
        if (!textNotes[p]->isContinuation()) {
            textNotes[start]->durationInTicks = qint64(p - start) * ticksPerSlot;
            start = p;
        }
    textNotes[start]->durationInTicks = qint64(textNotes.size() - start) * ticksPerSlot;
}

namespace {

// The accidental with which the chord's function writes its bass of the
// given inversion in the chord's key ("D/F#" over a typed "D/Gb"); the
// typed accidental when the function writes no bass.
int spelledBassAccID(QRVTextNote& note, const QRVMapaDataMaster& map, int inversion)
{
    const std::shared_ptr<QRVSimpleFunction> function = note.mapFunction(map);
    if (!function)
        return note.bassAccID();
    const QRVMapKeySharpsMinor key = note.mapKeySM();
    const QString symbol =
        function->chordSymbol(int(key.rootMod12), int(key.accID), false, false, inversion, 0, 0, false, false);
    const qsizetype slash = symbol.lastIndexOf(QLatin1Char('/'));
    const QString bass = slash < 0 ? QString() : QRVTextNote::asciiNoteName(symbol.mid(slash + 1));
    if (bass.isEmpty())
        return note.bassAccID();
    return QRVTextNote::accidentalID(bass.mid(1));
}

} // namespace

void QRVTextStaff::computeIntervals(const QRVMapaDataMaster* map)
{
    if (textNotes.empty())
        return;
    const auto& intervals = QRVStoredMusicMaster::sharedStoredMM();
    // The song starts in the first token's key, spelled as the key tables
    // spell it (the song's own key is written so): every chord's key is
    // measured from there, the first chord's too, whose pivot key or slash
    // bass needs its interval like any other's.
    const QRVMapKeySharpsMinor start = textNotes.front()->mapKeySM();
    const int startRoot = int(start.rootMod12);
    const int startAcc = int(start.accID);
    for (const auto& token : textNotes) {
        QRVTextNote& note = *token;
        if (note.isContinuation())
            continue;
        const QRVMapKeySharpsMinor key = note.pivotID == -1 ? note.mapKeySM() : note.pivotMapKeySM();
        note.intervalIDToStartingMapRoot =
            intervals->findIntervalIDGiven(int(key.rootMod12), int(key.accID), startRoot, startAcc);
        // A bass on the root is the root position, as the song writes it.
        const bool noBass = note.bassString.isEmpty() || note.bassIsRoot();
        const int bass = noBass ? int(note.mapKey) : note.bassMidiMod12();
        int bassAcc = noBass ? int(note.mapKeySM().accID) : note.bassAccID();
        if (map && !noBass && bass >= 0) {
            const int inversion = note.inversionID(*map);
            if (inversion >= 1 && inversion <= 3)
                bassAcc = spelledBassAccID(note, *map, inversion);
        }
        // A pedal typed with a double flat or sharp ("Gm7/Bbb") is written
        // back simply ("Gm7/A"): it is stored so.
        if (!noBass && bass >= 0 && (bassAcc == 2 || bassAcc == -2)) {
            static const bool natural[12] = {true,  false, true,  false, true,  true,
                                             false, true,  false, true,  false, true};
            bassAcc = natural[bass] ? 0 : bassAcc / 2;
        }
        note.pedalIntervalIDToMyMapRoot = intervals->findIntervalIDGiven(bass < 0 ? int(note.mapKey) : bass, bassAcc,
                                                                         int(key.rootMod12), int(key.accID));
    }
}

std::shared_ptr<QRVForm> QRVTextStaff::buildForm() const
{
    auto form = std::make_shared<QRVForm>();
    form->list.clear();
    for (const auto& bar : textBars) {
        auto element = std::make_shared<QRVFormElement>(false, false, 0, false, false, false, false, false, false);
        element->rightBreaksSystem = bar->rightBreaksSystem;
        element->hasStartRepeatLeft = bar->hasStartRepeatLeft;
        element->hasFirstEndingLeft = bar->hasFirstEndingLeft;
        element->sectionLetterID = bar->sectionLetterID;
        element->endRepeatCount = bar->endRepeatCount;
        element->hasSegnoLeft = bar->hasSegnoLeft;
        element->hasCodaLeft = bar->hasCodaLeft;
        element->hasToCodaRight = bar->hasToCodaRight;
        element->hasDSalCodaRight = bar->hasDSalCodaRight;
        element->hasDSalFineRight = bar->hasDSalFineRight;
        element->hasFineRight = bar->hasFineRight;
        element->endSectionRight = bar->hasDoubleBarlineRight;
        form->list.push_back(element);
    }
    if (!form->list.empty())
        form->list.back()->hasFinalBarlineRight = true;
    return form;
}

std::shared_ptr<QRVFunctionsList> QRVTextStaff::buildFunctionsList(const QRVMapaDataMaster& map) const
{
    auto list = std::make_shared<QRVFunctionsList>();
    list->list.clear();
    for (const auto& note : textNotes) {
        if (note->isContinuation())
            continue;
        // Each chord holds a function of its own with its pair selected, so
        // that a pivot on the same map function keeps both pairs.
        const std::shared_ptr<QRVSimpleFunction> onMap = note->mapFunction(map);
        if (!onMap)
            continue;
        const auto function = std::make_shared<QRVSimpleFunction>(*onMap);
        const int inversion = note->inversionID(map);
        std::shared_ptr<QRVSimpleFunction> pivot;
        if (const auto pivotOnMap = note->pivotFunction(map))
            pivot = std::make_shared<QRVSimpleFunction>(*pivotOnMap);
        const bool minor = note->pivotID == -1 ? note->isInMinor : note->pivotIsInMinor;
        list->appendFunction(function, inversion, note->durationInTicks, note->intervalIDToStartingMapRoot,
                             note->pedalIntervalIDToMyMapRoot, pivot, minor, note->isModulation, note->myIndexInSong);
        // The chord shows as typed, with the tensions typed with it.
        QRVStoredFunction& chord = *list->list.back();
        chord.isWritten = note->isChordToken();
        chord.writtenTensions = QRVStoredFunction::validTensions(note->tensionsString());
    }
    return list;
}

bool QRVTextStaff::writeSong(QRVProgression& song, const QRVMapaDataMaster& map, qint64 keyRoot, qint64 keyAccID,
                             bool keyIsMinor) const
{
    song.progHeader->originalMapKSM = QRVMapKeySharpsMinor(keyRoot, keyAccID, keyIsMinor);
    song.form = buildForm();
    song.functionsList = buildFunctionsList(map);
    return QRVData::sharedQRVData().saveXMLToDataStorage(song.xmlString(false).xmlString,
                                                         song.progHeader->progID + QStringLiteral(".xml"),
                                                         QRVProgression::songsFolder());
}

QString QRVTextStaff::saveAsAnalysedSong(QRVProgression& song, const QRVMapaDataMaster& map, const QString& mapXMLName,
                                         qint64 keyRoot, qint64 keyAccID, bool keyIsMinor, bool* ok)
{
    markModulations();
    computeDurations();
    computeIntervals(&map);
    QRVProgressionHeader& header = *song.progHeader;
    if (!header.songName.toUpper().contains(QStringLiteral("(A)"))) {
        header.progID = QRVData::sharedQRVData().randomString(20);
        header.songName += QStringLiteral(" (A)");
    }
    header.mapXMLName = mapXMLName;
    header.comesWithApp = false;
    const bool written = writeSong(song, map, keyRoot, keyAccID, keyIsMinor);
    if (ok)
        *ok = written;
    return header.progID;
}
