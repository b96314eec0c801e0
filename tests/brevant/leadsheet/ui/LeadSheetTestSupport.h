// A lead sheet in a scroll view of a chosen size, with a song loaded from a
// song file of the fixtures or built in memory, for the headless tests.
#pragma once
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/leadsheet/ui/QRVSlashMultiStaffView.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/ui/ScrollView.h"

#include "brevant/slashstaff/SlashStaffTestSupport.h"
#include "brevant/shell/ui/FreshProgramState.h"
#include "common/TestBooks.h"
#include "common/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

class LeadSheetFixture : public shelltest::FreshProgramState, public SlashStaffFixture {
protected:
    void SetUp() override
    {
        SlashStaffFixture::SetUp();
        // The sheet alone, without the guitar shapes the program registers
        // at its first launch in this process: their pick is random and
        // would draw from the source a test seeds for its triads.
        registeredShapes = QRVSlashMultiStaffView::guitarShapeSource();
        QRVSlashMultiStaffView::setGuitarShapeSource(nullptr);
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
        scroll = std::make_unique<plat::ScrollView>();
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->resize(1000, 800);
        view = new QRVSlashMultiStaffView;
        view->scrollView = scroll.get();
        scroll->setWidget(view);
        // Shown (offscreen), so that the scroll view lays out its viewport
        // and scroll range.
        scroll->show();
    }
    void TearDown() override
    {
        QRVProgressions::sharedProgressions().loadedProgression.reset();
        scroll.reset();
        QRVSlashMultiStaffView::setGuitarShapeSource(registeredShapes);
        SlashStaffFixture::TearDown();
    }

    // The song file of one song of the lead-sheet test book.
    static QByteArray fixtureSong(const QString& id)
    {
        return testenv::songFromBook(QStringLiteral(BREVANT_TEST_FIXTURES "/leadsheet/leadsheet.xml"), id);
    }
    // Loads a song of the lead-sheet test book as the loaded song and shows
    // it.
    std::shared_ptr<QRVProgression> loadFixture(const QString& id) { return loadSong(fixtureSong(id)); }
    std::shared_ptr<QRVProgression> loadSong(const QByteArray& text)
    {
        auto song = std::make_shared<QRVProgression>();
        if (!song->loadFromData(text))
            return nullptr;
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(song->progHeader->timeSignature);
        QRVProgressions::sharedProgressions().loadedProgression = song;
        view->resize(scroll->viewport()->width(), view->height());
        view->loadProgression();
        return song;
    }
    // An empty sheet of bars in systems of the given sizes (the last bar
    // with the final barline).
    void buildBars(const std::vector<int>& systems)
    {
        view->resetToEmptyScore(false);
        for (int count : systems)
            view->createStaffViews(1, count);
        view->renumberBars();
        view->barsArray.back()->formElement->hasFinalBarlineRight = true;
    }
    std::vector<size_t> systemSizes() const
    {
        std::vector<size_t> sizes;
        for (const auto& system : view->staffsArray)
            sizes.push_back(system->barArray.size());
        return sizes;
    }

    std::unique_ptr<plat::ScrollView> scroll;
    QRVSlashMultiStaffView* view = nullptr;

private:
    std::shared_ptr<QRVGuitarShapeSource> registeredShapes;
};
