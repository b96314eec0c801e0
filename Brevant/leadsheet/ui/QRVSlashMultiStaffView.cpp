// The lead sheet's structure: building the systems, bars and slash notes
// from the loaded song or a form template, spreading bars over systems and
// keeping the flat lists and indexes in step with the tree.
#include "Brevant/leadsheet/ui/QRVSlashMultiStaffView.h"

#include "Brevant/leadsheet/QRVLeadSheetBlocks.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFormLayout.h"
#include "Brevant/songs/QRVFormLayouts.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"
#include "Platform/ui/ScrollView.h"

#include <QDebug>

// Fills the layer members and takes the shared settings, colour and template objects, then routes
// presses to notePress and builds the fixed layers. resetLayers runs here while staffsArray is
// still empty, so removeSystems has nothing to detach.
QRVSlashMultiStaffView::QRVSlashMultiStaffView(QWidget* parent)
    : plat::LayerHostView(parent)
    , clefLayer(std::make_shared<plat::Layer>())
    , sss(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs())
    , gms(QRVGlobalMusicSettings::sharedGlobalMusicSettings())
    , appColors(QRVAppColors::sharedAppColors())
    , titleLayer(std::make_shared<plat::TextLayer>())
    , composerLayer(std::make_shared<plat::TextLayer>())
    , arrowsAndBracketsContainer(std::make_shared<plat::ShapeLayer>())
    , dottedArrowsAndBracketsContainer(std::make_shared<plat::ShapeLayer>())
    , fl(std::make_shared<QRVForm>())
    , formLayouts(QRVFormLayouts::shared())
{
    setObjectName(QStringLiteral("QRVSlashMultiStaffView"));
    gestures().onPress = [this](const QPointF& point) { notePress(point); };
    resetLayers();
}

QRVSlashMultiStaffView::~QRVSlashMultiStaffView()
{
    // The view takes itself out of the modulation master's delegates, so the master is not left
    // holding a pointer to a destroyed view.
    QRVModulationMaster::sharedModulationMaster().removeDelegate(this);
}

std::unique_ptr<QRVSlashStaffView> QRVSlashMultiStaffView::makeSystem(qint64 barCount, qint64 index)
{
    // A system of barCount bars at the frame for the index. Its layer goes straight into the root
    // layer, but the caller must still add the system to staffsArray and set the bar and note
    // indexes.
    auto system = std::make_unique<QRVSlashStaffView>(barCount, staffFrame(index));
    system->delegate = this;
    rootLayer()->addSublayer(system->layer());
    return system;
}

std::shared_ptr<QRVFormLayout> QRVSlashMultiStaffView::emptySongLayout() const
{
    // The fourth template is the empty-song form whenever it exists and is not null.
    if (formLayouts.formLayouts.size() >= 4 && formLayouts.formLayouts[3])
        return formLayouts.formLayouts[3];
    // Fewer templates than the song list expects: a plain 32-bar form of
    // four-bar systems with the final barline.
    auto layout = std::make_shared<QRVFormLayout>();
    layout->barCount = 32;
    // i runs 3, 7, 11 … 31, so the fallback has eight break indexes and the last one falls on bar
    // 31, the final bar.
    for (qint64 i = 3; i < 32; i += 4)
        layout->breakIndexesArray.push_back(i);
    return layout;
}

void QRVSlashMultiStaffView::loadProgression()
{
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    // A song lacking its header, form or chord list leaves the sheet as it was.
    if (!song || !song->progHeader || !song->form || !song->functionsList)
        return;
    // The bars take their beats from the meter in force: the song's own.
    auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    // The meter is changed only when it differs, so an unchanged meter triggers no setter work.
    if (rhythm.timeSignatureInt() != song->progHeader->timeSignature)
        rhythm.setTimeSignatureInt(song->progHeader->timeSignature);

    resetLayers();
    sss.curNoteIndex = 0;
    realTitleString = song->progHeader->songName.isEmpty() ? QStringLiteral("Untitled") : song->progHeader->songName;
    realComposerString = song->progHeader->composerName;
    // A song without chords gets the empty-song template instead of its own form.
    if (song->functionsList->list.empty()) {
        rebuildFromForm(*emptySongLayout());
        updateTitleLayer();
        updateComposerLayer();
        return;
    }
    updateTitleLayer();
    updateComposerLayer();
    fl->list.clear();
    barsArray.clear();
    notesArray.clear();

    // A song whose chords run past its bars gets bars added, so that no
    // chord is lost when the sheet is written back.
    const qint64 beats = rhythm.timeSignatureInt() == 0 ? 4 : 3;
    auto& form = song->form->list;
    qint64 lastChordNote = -1;
    for (const auto& chord : song->functionsList->list)
        if (chord && chord->noteIndexFromProgressionXML >= 0)
            lastChordNote = std::max(lastChordNote, chord->noteIndexFromProgressionXML);
    // When the form is empty and the song has no chords, lastChordNote stays -1. Then needed = -1
    // / 4 + 1 = 1 (the division truncates toward zero), so exactly one bar is added and
    // form.back() exists.
    if (form.empty() || lastChordNote >= qint64(form.size()) * beats) {
        const qint64 needed = lastChordNote / beats + 1;
        qWarning().noquote() << QStringLiteral("The song \"%1\" has chords beyond its %2 bars: %3 bars added.")
                                    .arg(song->progHeader->songName)
                                    .arg(form.size())
                                    .arg(needed - qint64(form.size()));
        // Only the new last bar keeps a final barline, so the sheet cannot end early at an old
        // final bar.
        for (auto& element : form)
            element->hasFinalBarlineRight = false;
        while (qint64(form.size()) < needed)
            form.push_back(std::make_shared<QRVFormElement>());
        form.back()->hasFinalBarlineRight = true;
    }

    // One system per break flag, and one after the last.
    std::vector<qint64> counts(1, 0);
    for (size_t i = 0; i < form.size(); ++i) {
        form[i]->indexInForm = qint64(i);
        ++counts.back();
        if (form[i]->rightBreaksSystem)
            counts.push_back(0);
    }
    // g and n are the global bar and note indexes, and they run on across systems without
    // restarting.
    qint64 g = 0;
    qint64 n = 0;
    for (size_t s = 0; s < counts.size(); ++s) {
        auto system = makeSystem(counts[s], qint64(s));
        for (const auto& bar : system->barArray) {
            bar->globalIndex = g;
            bar->staffIndexInProgression = qint64(s);
            // The sheet's form fl takes the element each bar gets, in bar order, so fl and
            // barsArray stay aligned index for index.
            bar->formElement = form[size_t(g)]->copy();
            barsArray.push_back(bar);
            for (const auto& note : bar->slashNotesArray) {
                note->globalIndex = n++;
                notesArray.push_back(note);
            }
            fl->list.push_back(bar->formElement);
            ++g;
        }
        staffsArray.push_back(std::move(system));
    }
    // Here totalCount counts systems.
    totalCount = qint64(staffsArray.size());
    // renumberBars sets the break flags from the systems just built and rebuilds the flat lists.
    renumberBars();
    markChordsOnMap(song);

    // The song's own key: the map key follows it, and the sheet is spelled
    // in it.
    sss.originalMapKeySM = sss.userHasSelectedPlaybackKey ? sss.userSelectedKey : song->progHeader->transposedMapKey();
    QRVModulationMaster::sharedModulationMaster().changeKeyWhilePlaying(sss.originalMapKeySM, 2, true);
    sss.originalMapKeySM = gms->mapKeySM();
    sss.curNoteIndex = 0;

    // The first note is highlighted, and the view scrolls only when that note is out of sight.
    highlightNote(0, true, false, false);
    if (!isNoteVisible(0))
        scrollToNote(0);
    updateEditModeAppearance();

    // Bar number strings are copied up to the shorter of the two lists; bars beyond that keep
    // their own.
    for (qint64 k = 0; k < qint64(barsArray.size()) && k < song->form->barNumbersStringArray.size(); ++k)
        barsArray[size_t(k)]->barNumberString = song->form->barNumbersStringArray[int(k)];

    // The first note with a function gets the map key and interval 2, the same interval passed to
    // changeKeyWhilePlaying above. Every function is then respelled in that key with the global
    // accidental, jazz and Berklee settings.
    bool first = true;
    for (const auto& note : notesArray) {
        if (!note->functionWI)
            continue;
        if (first) {
            note->functionWI->savedKeySM = sss.originalMapKeySM;
            note->functionWI->intervalIDToStartingMapRoot = 2;
            first = false;
        }
        note->functionWI->refreshDerivedValues(sss.originalMapKeySM.rootMod12, sss.originalMapKeySM.accID,
                                               gms->simpleAccidentals(), false, gms->isJazzOn, false, gms->isBerkleeOn);
    }
    updateMapOverlay();
    markEndings();

    layoutGuitarChords();
    redrawScore(false, true, true);
    sendBarLayersToBack();
    // The saved offset is used once and then reset to the origin, so the next load starts at the
    // top unless something sets it again.
    if (scrollView)
        scrollView->setContentOffset(savedScrollPosition, false);
    savedScrollPosition = QPointF();
}

void QRVSlashMultiStaffView::rebuildFromForm(const QRVFormLayout& layout)
{
    resetLayers();
    sss.curNoteIndex = 0;
    fl = std::make_shared<QRVForm>();
    barsArray.clear();
    notesArray.clear();
    // barsArray was just cleared, so this creates one system holding all the template's bars
    // whenever barCount is above zero. A zero or negative count creates no bars.
    if (layout.barCount > qint64(barsArray.size()))
        createStaffViews(1, layout.barCount);
    renumberBars();
    markChordsOnMap(QRVProgressions::sharedProgressions().loadedProgression);
    // Here totalCount holds the template's break count, for example 8 for the fallback layout.
    totalCount = qint64(layout.breakIndexesArray.size());
    for (size_t i = 0; i < barsArray.size(); ++i) {
        // Both kinds of marks are cleared before the template configures each element by its
        // position.
        barsArray[i]->clearMarks(true);
        barsArray[i]->clearMarks(false);
        layout.configure(*barsArray[i]->formElement, qint64(i));
    }
    // The single long system is split into lines at the break flags the template just set.
    reflowBarsIntoSystems();
    // The template's last bar index is passed, just as reflowBarsIntoSystems passes the index of
    // its final-barline bar.
    deleteBars(layout.barCount - 1);
    markEndings();
    updateMapOverlay();
    redrawScore(false, false, true);
    sss.curNoteIndex = 0;
    highlightNote(0, true, false, false);
    scrollToNote(0);
}

void QRVSlashMultiStaffView::reflowBarsIntoSystems()
{
    // With no bars there is nothing to place, and the systems are left untouched.
    if (barsArray.empty())
        return;
    // The lines follow the song's breaks again; the layout spreads them
    // over systems by width afterwards.
    for (const auto& system : staffsArray) {
        // Every system is emptied first; the bars stay in barsArray and are handed out again
        // below.
        for (const auto& bar : system->barArray)
            bar->containerLayer->removeFromSuperlayer();
        system->barArray.clear();
        system->continuesLine = false;
    }
    applyDoubleBreaks();
    // A sheet without a final barline keeps every bar: the last one gets it.
    const bool hasFinal = std::any_of(barsArray.begin(), barsArray.end(),
                                      [](const auto& bar) { return bar->formElement->hasFinalBarlineRight; });
    // Setting a final barline on the last bar guarantees that the loop below stops at the sheet's
    // end at the latest.
    if (!hasFinal)
        barsArray.back()->formElement->hasFinalBarlineRight = true;
    // Each line's bars go in together: its system is laid out once, not once
    // per bar added.
    size_t j = 0;
    std::vector<std::shared_ptr<QRVSlashBarStaff>> line;
    const auto fillLine = [&] {
        staffsArray[j]->addBars(line);
        line.clear();
    };
    for (const auto& bar : barsArray) {
        if (j >= staffsArray.size())
            staffsArray.push_back(makeSystem(0, qint64(j)));
        line.push_back(bar);
        const QRVFormElement& f = *bar->formElement;
        // The bar with the final barline joins the current line, then placement stops. Bars after
        // it are placed in no system.
        if (f.hasFinalBarlineRight)
            break;
        // A double break counts as a line end only while double breaks are switched on.
        if (f.rightBreaksSystem || (f.doubleBreakSystem && sss.doubleBreaks)) {
            fillLine();
            ++j;
        }
    }
    if (!line.empty())
        fillLine();
    // Bars that were not placed leave the tree; their layers go with them.
    renumberBars();
    for (qint64 i = qint64(barsArray.size()) - 1; i >= 0; --i) {
        if (barsArray[size_t(i)]->formElement->hasFinalBarlineRight) {
            deleteBars(i);
            break;
        }
    }
}

void QRVSlashMultiStaffView::applyDoubleBreaks()
{
    // Double-break marks are always recomputed from scratch; with double breaks off, they all stay
    // cleared.
    for (const auto& bar : barsArray)
        bar->formElement->doubleBreakSystem = false;
    if (!sss.doubleBreaks)
        return;
    // p is the last line-ending bar, starting at -1. A line of d bars where d > 3 gets a mark at p
    // + d / 2. For example, breaks at 7 and 15 give marks at 3 and 11, turning two lines of 8 into
    // four lines of 4. A 5-bar line, bars 0 to 4, is split 2 + 3 at bar 1. Lines of 3 bars or
    // fewer are left whole.
    qint64 p = -1;
    for (qint64 i = 0; i < qint64(barsArray.size()); ++i) {
        const QRVFormElement& f = *barsArray[size_t(i)]->formElement;
        if (!f.rightBreaksSystem && !f.hasFinalBarlineRight)
            continue;
        const qint64 d = i - p;
        if (d > 3)
            barsArray[size_t(p + d / 2)]->formElement->doubleBreakSystem = true;
        p = i;
    }
}

void QRVSlashMultiStaffView::renumberBars()
{
    // The last bar of each system breaks it (with double breaks, the
    // double-break mark).
    QRVLeadSheetBlocks::number(staffsArray, *fl, [this](QRVSlashBarStaff& bar, bool endsSystem) {
        // Only one of the two flags is written from endsSystem; the other keeps the value it had.
        if (sss.doubleBreaks)
            bar.formElement->doubleBreakSystem = endsSystem;
        else
            bar.formElement->rightBreaksSystem = endsSystem;
    });
    // After numbering, the flat lists and layer order are rebuilt from the tree.
    collectBarsFromStaffs();
    sendBarLayersToBack();
}

void QRVSlashMultiStaffView::collectBarsFromStaffs()
{
    QRVLeadSheetBlocks::collect(staffsArray, barsArray, notesArray);
    sendBarLayersToBack();
}

void QRVSlashMultiStaffView::sendBarLayersToBack()
{
    // Layers with no parent are skipped. Each insert at index 0 goes below the ones before it. So,
    // where layers share a parent, a bar's highlight ends below its container, which ends below
    // its notes' layers, and later bars sit below earlier ones.
    const auto toBack = [](const std::shared_ptr<plat::Layer>& layer) {
        if (auto parent = layer->superlayer())
            parent->insertSublayer(layer, 0);
    };
    for (const auto& bar : barsArray) {
        for (const auto& note : bar->slashNotesArray) {
            toBack(note->containerLayer);
            toBack(note->highlightLayer);
        }
        toBack(bar->containerLayer);
        toBack(bar->highlightLayerB);
    }
}

void QRVSlashMultiStaffView::createStaffViews(qint64 count, qint64 barsPerStaff)
{
    // Systems and flat lists are extended here, but no indexes are set; rebuildFromForm calls
    // renumberBars right after.
    for (qint64 i = 0; i < count; ++i) {
        auto system = makeSystem(barsPerStaff, qint64(staffsArray.size()));
        for (const auto& bar : system->barArray) {
            barsArray.push_back(bar);
            for (const auto& note : bar->slashNotesArray)
                notesArray.push_back(note);
        }
        staffsArray.push_back(std::move(system));
    }
    totalCount = qint64(staffsArray.size());
}

void QRVSlashMultiStaffView::removeSystems()
{
    // Systems in staffsArray detach themselves, while systems kept in emptiedSystems only lose
    // their layers.
    for (const auto& system : staffsArray)
        system->detachFromSheet();
    staffsArray.clear();
    for (const auto& system : emptiedSystems)
        system->layer()->removeFromSuperlayer();
    emptiedSystems.clear();
}

void QRVSlashMultiStaffView::clearScore()
{
    // Note layers are removed through the bars and again through the flat list. This also reaches
    // notes that sit in notesArray but in no bar.
    for (const auto& bar : barsArray) {
        for (const auto& note : bar->slashNotesArray)
            note->removeAllLayers();
        bar->slashNotesArray.clear();
        bar->containerLayer->removeAllSublayers();
    }
    for (const auto& note : notesArray)
        note->removeAllLayers();
    removeSystems();
    barsArray.clear();
    notesArray.clear();
    fl = std::make_shared<QRVForm>();
    // The root loses the title, composer, clef and arrow layers too; resetLayers puts them back.
    rootLayer()->removeAllSublayers();
}

void QRVSlashMultiStaffView::resetLayers()
{
    removeSystems();
    const auto root = rootLayer();
    root->setMasksToBounds(false);
    root->removeAllSublayers();
    // The arrow containers go in first and sit lowest, with the title, composer and clef above
    // them. Systems added later by makeSystem sit on top of all of these.
    root->addSublayer(arrowsAndBracketsContainer);
    root->addSublayer(dottedArrowsAndBracketsContainer);
    configureTitleLayer();
    root->addSublayer(titleLayer);
    configureComposerLayer();
    root->addSublayer(composerLayer);
    configureArrowsLayer();
    configureDottedArrowsLayer();
    root->addSublayer(clefLayer);
}

void QRVSlashMultiStaffView::resetToEmptyScore(bool withPlaceholders)
{
    resetLayers();
    sss.curNoteIndex = 0;
    fl = std::make_shared<QRVForm>();
    barsArray.clear();
    notesArray.clear();
    // Only the strings change here; the title and composer layers are not redrawn.
    if (withPlaceholders) {
        realTitleString = QStringLiteral("Title");
        realComposerString = QStringLiteral("Composer");
    }
}

// Returns the first bar after after that breaks its system, or the last bar if none does. For
// example, with 8 bars and breaks at 3 and 7: after = 1 gives bar 3, after = 9 is clamped to bar
// 7, and after = -5 searches from bar 0 and gives bar 3. With no bars it returns null.
std::shared_ptr<QRVSlashBarStaff> QRVSlashMultiStaffView::nextSystemEndBar(qint64 after) const
{
    if (barsArray.empty())
        return nullptr;
    const qint64 last = qint64(barsArray.size()) - 1;
    if (after >= last)
        return barsArray[size_t(std::min(after, last))];
    for (qint64 i = std::max<qint64>(after + 1, 0); i <= last; ++i)
        if (barsArray[size_t(i)]->formElement->rightBreaksSystem)
            return barsArray[size_t(i)];
    return barsArray.back();
}

std::shared_ptr<QRVSlashNotaStaff> QRVSlashMultiStaffView::currentNote()
{
    if (notesArray.empty())
        return nullptr;
    // An out-of-range index is clamped and written back into the settings. For example, index 14
    // with 10 notes becomes 9.
    if (sss.curNoteIndex >= qint64(notesArray.size()))
        sss.curNoteIndex = qint64(notesArray.size()) - 1;
    if (sss.curNoteIndex < 0)
        sss.curNoteIndex = 0;
    return notesArray[size_t(sss.curNoteIndex)];
}

QString QRVSlashMultiStaffView::checkInvariants() const
{
    // Walks the tree in order and returns the first mismatch it finds, or an empty string when the
    // tree and flat lists agree. Note positions are one-based for the bar, so a note in bar 0
    // holds indexOfMyBar 1.
    size_t b = 0;
    size_t n = 0;
    for (size_t s = 0; s < staffsArray.size(); ++s) {
        const auto& bars = staffsArray[s]->barArray;
        for (size_t k = 0; k < bars.size(); ++k, ++b) {
            const auto& bar = bars[k];
            if (b >= barsArray.size() || barsArray[b] != bar)
                return QStringLiteral("bar %1 is not in the flat list at its place").arg(b);
            if (b >= fl->list.size() || fl->list[b] != bar->formElement)
                return QStringLiteral("form element of bar %1 is not in the form at its place").arg(b);
            if (bar->globalIndex != qint64(b) || bar->indexInStaff != qint64(k) ||
                bar->staffIndexInProgression != qint64(s))
                return QStringLiteral("bar %1 has wrong indexes").arg(b);
            for (size_t m = 0; m < bar->slashNotesArray.size(); ++m, ++n) {
                const auto& note = bar->slashNotesArray[m];
                if (n >= notesArray.size() || notesArray[n] != note)
                    return QStringLiteral("note %1 is not in the flat list at its place").arg(n);
                if (note->globalIndex != qint64(n) || note->indexInBar != qint64(m) ||
                    note->indexOfMyBar != qint64(b) + 1 || note->staffIndexInProgression != qint64(s))
                    return QStringLiteral("note %1 has wrong indexes").arg(n);
            }
        }
    }
    // Comparing the sizes catches entries in the flat lists or the form that lie past the last bar
    // of the tree.
    if (b != barsArray.size() || n != notesArray.size() || b != fl->list.size())
        return QStringLiteral("the flat lists hold %1 bars, %2 notes, %3 form elements; the systems %4 bars, %5 notes")
            .arg(barsArray.size())
            .arg(notesArray.size())
            .arg(fl->list.size())
            .arg(b)
            .arg(n);
    return {};
}
