/*
 * Draws the function map as a tree of layers in the image's own coordinates, scaled by the zoom
 * when painted, and turns taps on it into chord choices. The constructor builds the layer stack,
 * then one chord label per map-data entry, with a parallel availability flag, and the cadence
 * shapes. The key-change callbacks reload the background, relabel, and recolour labels from those
 * flags. A tap on an available label sets the inversion and pedal in the global settings, moves
 * the playing sprite, shows a caption and queues the chord for playback.
 */
#include "Brevant/map/ui/QRVMapImageView.h"

#include "Brevant/controls/ui/QRVLeadSheetAccess.h"
#include "Brevant/map/QRVBRVColorMaster.h"
#include "Brevant/map/QRVCadencesMaster.h"
#include "Brevant/map/QRVMapChordPlayedDelegate.h"
#include "Brevant/map/QRVMapImages.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/map/QRVSimpleFunctionWithInversion.h"
#include "Brevant/map/ui/QRVChordCaption.h"
#include "Brevant/playback/QRVAudioPlayer.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVStructure.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/graphics/LayerRenderer.h"

#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace {
// The functions a tap or selection index refers to; each index is range-checked against this array
// separately from the label array.
const std::vector<std::shared_ptr<QRVSimpleFunction>>& mapFunctions()
{
    return QRVMapaDataMaster::sharedMapaDataMaster()->simpleFunctionsArray;
}
} // namespace

QRVMapImageView::QRVMapImageView(const QImage& image, QWidget* parent)
    : QWidget(parent)
    , brvColorMaster(&QRVBRVColorMaster::sharedColorMaster())
    , allContentLayer(std::make_shared<plat::Layer>())
    , mapChordsLayer(std::make_shared<plat::Layer>())
    , playingChordLayer(std::make_shared<plat::Layer>())
    , cadencesLayer(std::make_shared<plat::Layer>())
    , exactCadencesLayer(std::make_shared<plat::Layer>())
    , imageLayer(std::make_shared<plat::ImageLayer>())
{
    imageLayer->setAnchorPoint(QPointF(0, 0));
    imageLayer->setPosition(QPointF(0, 0));
    QPointer<QRVMapImageView> self(this);
    // The handler holds only a guarded pointer, so a redraw request arriving after the widget is
    // gone does nothing.
    imageLayer->setDisplayHandler([self] {
        if (self)
            self->update();
    });
    // Setting the image first gives the view its size, which the chord and cadence layers read
    // through imageSize() as they are built.
    setImage(image);
    // Qt skips erasing the background, because the painted background image covers the widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setUpLayers();
    buildChordLayers();
    buildCadenceLayers();
}

QRVMapImageView::~QRVMapImageView()
{
    // Cleared so the image layer, if it outlives the view, no longer calls back into it.
    imageLayer->setDisplayHandler(nullptr);
    QRVModulationMaster::sharedModulationMaster().removeDelegate(this);
}

void QRVMapImageView::setImage(const QImage& image)
{
    imageLayer->setImage(image);
    imageLayer->setBounds(QRectF(QPointF(0, 0), QSizeF(image.size())));
    setZoomScale(zoom);
}

void QRVMapImageView::setZoomScale(double scale)
{
    // A zero or negative scale falls back to 1. Example: a 800×600 image at 1.5 resizes the widget
    // to 1200×900.
    zoom = scale > 0 ? scale : 1.0;
    resize((imageSize() * zoom).toSize());
    update();
}

void QRVMapImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Layers keep image coordinates; only the painter is scaled.
    painter.scale(zoom, zoom);
    plat::LayerRenderer::render(painter, *imageLayer);
}

void QRVMapImageView::setUpLayers()
{
    imageLayer->addSublayer(allContentLayer);
    allContentLayer->addSublayer(mapChordsLayer);
    // The chord labels stay on top, the playing sprite just under them, and both cadence layers
    // under the sprite.
    allContentLayer->insertSublayerBelow(playingChordLayer, mapChordsLayer);
    allContentLayer->insertSublayerBelow(cadencesLayer, playingChordLayer);
    allContentLayer->insertSublayerBelow(exactCadencesLayer, playingChordLayer);
    for (const auto& layer : {allContentLayer, mapChordsLayer, playingChordLayer, cadencesLayer, exactCadencesLayer})
        layer->setAnchorPoint(QPointF(0, 0));
    cadencesLayer->setOpacity(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->mainCadencesAlpha);
    // The sprite gets an empty layer, so calling this again does not stack a second sprite's
    // sublayers.
    playingChordLayer->removeAllSublayers();
    playingSprite = std::make_unique<QRVPlayingChordInMap>(playingChordLayer);
}

void QRVMapImageView::buildChordLayers()
{
    mapChordsLayer->removeAllSublayers();
    mapChordLayersArray.clear();
    isAvailableArray.clear();
    // Each entry gets a label built at the current image size and tagged with its index, plus an
    // availability flag that starts true; both arrays share that index.
    const auto& entries = QRVMapaDataMaster::sharedMapaDataMaster()->mapaFunctionDataArray;
    for (size_t i = 0; i < entries.size(); ++i) {
        mapChordLayersArray.emplace_back(mapChordsLayer, entries[i].chordFunctionData, qint64(i), imageSize().width(),
                                         imageSize().height());
        isAvailableArray.push_back(true);
        mapChordLayersArray.back().refreshLabel(qint64(i));
    }
}

void QRVMapImageView::buildCadenceLayers()
{
    cadencesLayer->removeAllSublayers();
    const auto& cadences = QRVCadencesMaster::sharedCadencesMaster()->cadenceSpritesArray;
    // All cadence shapes are attached before any path is drawn, each path sized to the image.
    for (const auto& cadence : cadences)
        cadencesLayer->addSublayer(cadence->shape);
    for (const auto& cadence : cadences)
        cadence->drawPath(imageSize().width(), imageSize().height());
}

void QRVMapImageView::refreshChordColors()
{
    std::fill(isAvailableArray.begin(), isAvailableArray.end(), true);
    for (size_t i = 0; i < mapChordLayersArray.size(); ++i)
        mapChordLayersArray[i].chordSymbolLayer->setForegroundColor(
            mapChordLayersArray[i].labelCGColor(isAvailableArray[i], false));
}

void QRVMapImageView::markAllUnavailable()
{
    // Only the flags change; callers recolour the labels afterwards.
    std::fill(isAvailableArray.begin(), isAvailableArray.end(), false);
}

void QRVMapImageView::updatePivotColors(const QString& rootName, const QString& chordType)
{
    markAllUnavailable();
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    const auto musicMaster = QRVMusicMaster::sharedMusicMaster();
    // A function is re-enabled when its root, spelt in the current key, has the pivot's root name
    // among its enharmonic spellings, and one of its stored pairs has the pivot's chord type. An
    // index outside the label array is skipped.
    for (const auto& f : mapFunctions()) {
        const QString name = f->rootName(gms->rootMod12(), gms->rootAccID(), gms->simpleAccidentals());
        const std::vector<QString> spellings = musicMaster->enharmonics(name);
        if (std::find(spellings.begin(), spellings.end(), rootName) == spellings.end())
            continue;
        for (const auto& pair : f->storedFunction->pairs) {
            const qint64 index = f->storedFunction->sMFunction.indexInMFCDataArray;
            if (pair.pair().chordSymbolNormalText == chordType && index >= 0 && index < qint64(isAvailableArray.size()))
                isAvailableArray[size_t(index)] = true;
        }
    }
    for (size_t i = 0; i < mapChordLayersArray.size(); ++i)
        mapChordLayersArray[i].chordSymbolLayer->setForegroundColor(
            mapChordLayersArray[i].labelCGColor(isAvailableArray[i], false));
}

void QRVMapImageView::highlightProgressionFunctions(qint64 intervalID)
{
    // In edit mode the labels keep their colours.
    if (QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().editModeIsOn)
        return;
    const std::shared_ptr<QRVProgression> song = QRVProgressions::sharedProgressions().loadedProgression;
    if (!song || !song->functionsList)
        return;
    const auto& list = song->functionsList->list;
    // A stored function maps onto its pivot function when it has one, otherwise onto its plain
    // function.
    auto mapFunctionOf = [](const QRVStoredFunction& g) { return g.realPivotF ? g.realPivotF : g.realf; };
    for (const auto& g : list) {
        const auto m = g ? mapFunctionOf(*g) : nullptr;
        if (!m)
            continue;
        const qint64 index = m->storedFunction->sMFunction.indexInMFCDataArray;
        if (index < 0 || index >= qint64(mapChordLayersArray.size()))
            continue;
        const qint64 id = m->storedFunction->sMFunction.originalID;
        // Counts the song's uses of the same map function that start at this interval. Every label
        // of the song is coloured available, and the second flag is set when that count is 0.
        // Example: a function used twice, both under interval 0, gets the flag set when intervalID
        // is 5. The count rescans the whole list for each entry.
        const auto count = std::count_if(list.begin(), list.end(), [&](const auto& h) {
            const auto hf = h ? mapFunctionOf(*h) : nullptr;
            return hf && h->intervalIDToStartingMapRoot == intervalID &&
                hf->storedFunction->sMFunction.originalID == id;
        });
        QRVChordInMap& label = mapChordLayersArray[size_t(index)];
        label.chordSymbolLayer->setForegroundColor(label.labelCGColor(true, count == 0));
    }
}

void QRVMapImageView::reloadBackground()
{
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // The background follows the colour theme, the major or minor map and the map level. It is
    // drawn at the current image size, so the view's size and label positions stay as they are.
    imageLayer->setImage(QRVMapImages::backgroundImage(
        brvColorMaster->backgroundImageName(gms->mapIsInMinor(), gms->curMapLevel), imageSize().toSize()));
}

void QRVMapImageView::relabelAll()
{
    for (size_t i = 0; i < mapChordLayersArray.size(); ++i)
        mapChordLayersArray[i].refreshLabel(qint64(i));
    update();
}

void QRVMapImageView::keyDidChange()
{
    reloadBackground();
    relabelAll();
}

void QRVMapImageView::keyDidChange(qint64 intervalID)
{
    // The song highlight comes first; keyDidChange() then reloads the background and relabels.
    highlightProgressionFunctions(intervalID);
    keyDidChange();
}

void QRVMapImageView::pivotModulationInserted(const QString& rootName, const QString& chordType)
{
    keyDidChange();
    // An empty root name means there is no pivot to match, so the availability flags stay as they
    // were.
    if (!rootName.isEmpty())
        updatePivotColors(rootName, chordType);
}

void QRVMapImageView::keyDidReturn()
{
    keyDidChange();
    // Returning to the key clears any pivot greying by marking every label available again.
    refreshChordColors();
}

std::optional<qint64> QRVMapImageView::functionIndex(const QPointF& at) const
{
    // All layers share the image's coordinates, so the point serves as is.
    const std::shared_ptr<plat::Layer> hit = mapChordsLayer->hitTest(at);
    if (!hit)
        return std::nullopt;
    // A hit on a layer without an "index" value counts as no function.
    const QVariant index = hit->value(QStringLiteral("index"));
    if (!index.isValid())
        return std::nullopt;
    return index.toLongLong();
}

void QRVMapImageView::handleTap(const QPointF& location)
{
    const std::optional<qint64> found = functionIndex(location);
    // Taps that miss a label, fall out of range or hit a greyed label are ignored.
    if (!found || *found < 0 || *found >= qint64(isAvailableArray.size()) || !isAvailableArray[size_t(*found)])
        return;
    const qint64 n = *found;
    if (n >= qint64(mapFunctions().size()))
        return;
    const QRVSimpleFunction& f = *mapFunctions()[size_t(n)];
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    const qint64 permitted = f.storedFunction->sMFunction.inversionPermited;
    // An inversion of 4 is never overridden. Otherwise a function with a required inversion
    // (anything but −1) switches to it, recomputes the pedal and resets lockInt. Example: the
    // current inversion is 0 and the function requires 2, so the inversion becomes 2.
    if (gms->curInversion != 4 && permitted != -1 && permitted != gms->curInversion) {
        gms->curInversion = permitted;
        gms->curPedalMidi = f.bassMidiMod12(gms->rootMod12(), int(gms->curInversion), int(gms->curPedalMidi));
        gms->lockInt = 0;
    } else {
        gms->curPedalMidi = f.bassMidiMod12(gms->rootMod12(), int(gms->curInversion), int(gms->curPedalMidi));
    }
    showPlayingSprite(n, gms->curInversion);
    if (QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().editModeIsOn)
        applyFunctionToCurrentNote(mapFunctions()[size_t(n)]);
    selectFunction(n);
    if (functionClickedDelegate)
        functionClickedDelegate->mapChordPlayed(
            f.bassMidiMod12(gms->rootMod12(), int(gms->curInversion), int(gms->curPedalMidi)));
}

void QRVMapImageView::showPlayingSprite(qint64 atFunctionIndex, qint64 inversion)
{
    if (atFunctionIndex < 0 || atFunctionIndex >= qint64(mapChordLayersArray.size()) || !playingSprite)
        return;
    const QRVChordInMap& label = mapChordLayersArray[size_t(atFunctionIndex)];
    // The label's symbol frame is converted from its container layer into the playing layer's
    // coordinates, where the sprite is drawn.
    const QRectF frame = label.containerLayer->convertRectTo(label.chordSymbolLayer->frame(), playingChordLayer.get());
    playingSprite->show(inversion, frame);
}

void QRVMapImageView::selectFunction(qint64 at)
{
    const auto& functions = mapFunctions();
    if (at < 0 || at >= qint64(functions.size()))
        return;
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    const auto& cadences = QRVCadencesMaster::sharedCadencesMaster();
    // With a previous function (−1 means none), the cadence from it to this one is highlighted
    // before this one becomes the last played.
    if (status.lastFunctionIndexPlayed != -1)
        cadences->highlightCadence(cadences->cadence(status.lastFunctionIndexPlayed, at),
                                   status.lastFunctionIndexPlayed, at);
    status.lastFunctionIndexPlayed = at;

    const std::shared_ptr<QRVSimpleFunction>& f = functions[size_t(at)];
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    const QRVStoredStructureChordPair pair = f->currentPair();
    const QString symbol = f->currentChordSymbol();
    const qint64 root = f->chordRootMidiMod12(gms->rootMod12());
    const qint64 bass = f->bassMidiMod12(gms->rootMod12(), int(gms->curInversion), int(gms->curPedalMidi));
    const auto voicings = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
    // After an earlier voicing, the new one is picked near it; otherwise it is picked fresh. Both
    // are kept within the transposed voicing range.
    const QRVEnhanceVoicingInfo voicing = !voicings->lastMidiStringNoBassPlayed.isEmpty()
        ? voicings->pickVoicingNear(root, bass, pair.catMID, gms->curInversion, voicings->lastMidiStringNoBassPlayed,
                                    pair.name, symbol, status.transposedVoicingsMaxMidi(),
                                    status.transposedVoicingsMinMidi(), true)
        : voicings->pickVoicing(root, bass, pair.catMID, gms->curInversion, pair.name, symbol,
                                status.transposedVoicingsMaxMidi(), status.transposedVoicingsMinMidi(), true);
    if (size_t(at) < mapChordLayersArray.size()) {
        // The caption is created on first use as a child of the view and then reused.
        if (!chordCaption)
            chordCaption = new QRVChordCaption(this);
        const QRVChordInMap& label = mapChordLayersArray[size_t(at)];
        const QRectF frame = label.labelFrameInImage();
        // The caption is plain text: the chord font's signs ("F^") are
        // written out as musicians read them ("Fmaj7").
        chordCaption->showChord(QRVStructure::chordSymbolAsNormalText(label.chordSymbolLayer->string()), voicing.midis,
                                QRectF(frame.topLeft() * zoomScale(), frame.size() * zoomScale()), gms->isSharps());
    }
    const std::vector<QRVKeyboardMidiNote> scaleNotes = pair.keyboardMidiNotesInScale(root, 0);
    const QString name = f->chordScaleName();
    const auto snapshot = functionWithInversion(at);
    // The chord sounds one main-queue turn after the tap is handled.
    plat::Dispatch::mainAsync([voicing, scaleNotes, name, snapshot] {
        QRVAudioPlayer::shared()->playChord(voicing, scaleNotes, name, snapshot);
    });
}

std::shared_ptr<QRVSimpleFunctionWithInversion> QRVMapImageView::functionWithInversion(qint64 at) const
{
    const auto& functions = mapFunctions();
    if (at < 0 || at >= qint64(functions.size()))
        return nullptr;
    // A new wrapper on every call; out-of-range indices give null.
    return std::make_shared<QRVSimpleFunctionWithInversion>(functions[size_t(at)]);
}

void QRVMapImageView::applyFunctionToCurrentNote(const std::shared_ptr<QRVSimpleFunction>& function)
{
    // The lead sheet writes the chord at its current beat and steps on.
    if (QRVLeadSheetAccess* sheet = QRVLeadSheetAccess::currentIfCreated()) {
        sheet->mapFunctionChosenWhileEditing(function);
        // The modulation button is hidden only when its visibility callback is set.
        if (const auto& shown = QRVModulationMaster::sharedModulationMaster().modulationButtonVisibility)
            shown(false);
        return;
    }
    // Without a lead sheet the choice is only logged.
    plat::Console::log(QStringLiteral("No lead-sheet beat to take %1").arg(function->storedFunction->sMFunction.f));
}
