#pragma once
#include "Brevant/leadsheet/QRVArrowsAndBracketsMaster.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/TextLayer.h"

#include "brevant/slashstaff/SlashStaffTestSupport.h"

#include <memory>
#include <optional>
#include <vector>

// Four-beat bars and chords of the shipped map for hand-built sheets.
class ArrowsSheetFixture : public SlashStaffFixture {
public:
    void SetUp() override
    {
        SlashStaffFixture::SetUp();
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    }
    std::shared_ptr<QRVStoredFunction> newChord() { return chord(); }
    // The chord of a function of the shipped map on its default pair.
    std::shared_ptr<QRVStoredFunction> mapChord(qint64 id)
    {
        const auto f = map->simpleFunction(id);
        const auto pair = f->currentPair();
        auto c = std::make_shared<QRVStoredFunction>(f, pair.stGlobalIndex, pair.chGlobalIndex, 2, 0, 2, false, false,
                                                     960, 0);
        c->refreshDerivedValues(0, 0, false, false, false, false, false);
        return c;
    }
    // Marks on, five-line staff, the lead sheet's unit without systems.
    static QRVArrowsAndBracketsOptions options() { return {true, 0.32, false, 1, std::nullopt}; }
};

// A small lead sheet built by hand, every frame set directly: systems of
// 1000 x 200 stacked from y 0 with staff height 41, its top line at y 100
// of its system (the band under the chord symbols is free), and left margin
// width 50 (marks leave and enter 40 inside); bars 400 wide from x 100 of their
// system; four beats per bar, 85 wide from x 40 of their bar; each chord
// symbol's frame (0, 20, 50, 20) in its beat. The view that shows them is
// a layer at (0, 30) inside a scrolled root, so every point of the pass is
// in the view's own coordinates. A beat of system s, bar j (within the
// system) and beat i has its origin at (140 + 400 j + 85 i, 200 s).
class ArrowsSheet {
public:
    ArrowsSheet(ArrowsSheetFixture& fixture, int systemCount, int barsPerSystem)
        : fixture(fixture)
        , root(std::make_shared<plat::Layer>())
        , view(std::make_shared<plat::Layer>())
    {
        root->setFrame(QRectF(0, -500, 1000, 3000));
        view->setFrame(QRectF(0, 30, 1000, 200.0 * systemCount));
        root->addSublayer(view);
        for (int s = 0; s < systemCount; ++s) {
            auto system = std::make_unique<QRVSlashStaffView>(0, QRectF(0, 200.0 * s, 1000, 200));
            system->staffY = 100;
            system->staffHeight = 41;
            system->leftMarginWidth = 50;
            view->addSublayer(system->layer());
            for (int j = 0; j < barsPerSystem; ++j) {
                auto bar = std::make_shared<QRVSlashBarStaff>();
                bar->containerLayer->setFrame(QRectF(100 + 400.0 * j, 0, 400, 200));
                bar->globalIndex = qint64(bars.size());
                bar->indexInStaff = j;
                bar->staffIndexInProgression = s;
                system->layer()->addSublayer(bar->containerLayer);
                for (const auto& n : bar->slashNotesArray) {
                    n->containerLayer->setFrame(QRectF(40 + 85.0 * double(n->indexInBar), 0, 85, 200));
                    n->chordLayer->setFrame(QRectF(0, 20, 50, 20));
                    n->indexOfMyBar = qint64(bars.size()) + 1;
                    n->globalIndex = qint64(notes.size());
                    n->staffIndexInProgression = s;
                    n->functionWI = nullptr;
                    notes.push_back(n.get());
                }
                bars.push_back(bar);
            }
            systems.push_back(std::move(system));
        }
    }

    QRVSlashNotaStaff* note(int bar, int beat) const { return bars[size_t(bar)]->slashNotesArray[size_t(beat)].get(); }

    // Gives a beat a chord with the mark kind into it and its skip kind.
    QRVSlashNotaStaff* put(int bar, int beat, qint64 kind = -1, qint64 skip = -1)
    {
        QRVSlashNotaStaff* n = note(bar, beat);
        n->functionWI = fixture.newChord();
        n->functionWI->arrowBracketID = kind;
        n->functionWI->skipArrowBracketID = skip;
        return n;
    }

    std::optional<QRVArrowsAndBracketsPaths> draw(const QRVArrowsAndBracketsOptions& options) const
    {
        std::vector<QRVSlashStaffView*> staffs;
        for (const auto& s : systems)
            staffs.push_back(s.get());
        std::vector<QRVSlashBarStaff*> barList;
        for (const auto& b : bars)
            barList.push_back(b.get());
        return QRVArrowsAndBracketsMaster::sharedArrowsAndBracketsMaster().drawArrowsAndBrackets(staffs, barList, notes,
                                                                                                 *view, options);
    }

    ArrowsSheetFixture& fixture;
    std::shared_ptr<plat::Layer> root;
    std::shared_ptr<plat::Layer> view;
    std::vector<std::unique_ptr<QRVSlashStaffView>> systems;
    std::vector<std::shared_ptr<QRVSlashBarStaff>> bars;
    std::vector<QRVSlashNotaStaff*> notes;
};
