// Each built-in staff template laid out over a 16-bar song: the rows of a
// system keep apart (chords above the staff, functions below, scale names
// and guitar diagrams touching neither), and two templates give visibly
// different renders of the same bars.
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/instruments/QRVGuitarChord.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/TextLayer.h"
#include "SlashStaffTestSupport.h"
#include "chordwell/notation/ImageCompare.h"

#include <algorithm>

namespace {

// Adds a clean template store and the default 4/4 meter to the shared lead-sheet fixture, and
// builds a four-system song that each test lays out under the template it selects.
class StaffTemplatesRender : public SlashStaffFixture {
protected:
    void SetUp() override
    {
        SlashStaffFixture::SetUp();
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
        // Files left in the templates' storage subfolder are deleted before the shared store is
        // reset, so the store starts without templates saved by an earlier case.
        QRVData::sharedQRVData().removeAllFilesInDataStorageSubDir(QRVStaffPreferencesTemplates::subdir());
        QRVStaffPreferencesTemplates::resetShared();
    }
    void TearDown() override
    {
        // showUsts is a global preference that the row test switches on for some templates;
        // clearing it here keeps it from carrying into the next test.
        QRVUSTGlobalPreferences::sharedUSTGlobalPreferences().showUsts = false;
        QRVStaffPreferencesTemplates::resetShared();
        SlashStaffFixture::TearDown();
    }

    // The system height the lead sheet gives a template on a 1000 x 2000
    // view: the visible systems share the height, between 150 and 250, and
    // never taller than the width over minProportion.
    static double systemHeight()
    {
        // The template's settings must be selected before this is called, because visibleCount,
        // the spacing factor and minProportion all come from them.
        const auto& s = settings();
        const double h = 1790.4 / ((s.verticalSpacingBetweenStavesFactor + 1) * double(s.visibleCount));
        // For example, a spacing factor of 0.5 with 4 visible systems gives 1790.4 / 6 = 298.4,
        // clamped to 250; with a minProportion of 5, 250 x 5 = 1250 exceeds 1000, so the height
        // becomes 200.
        double height = h < 150 ? 150 : std::min(h, 250.0);
        if (height * s.minProportion > 1000)
            height = 1000 / s.minProportion;
        return height;
    }

    // Four systems of four bars, chords of several lengths on varied beats.
    std::vector<std::unique_ptr<QRVSlashStaffView>> song()
    {
        std::vector<std::unique_ptr<QRVSlashStaffView>> systems;
        const char* symbols[] = {"C^9#11", "D-7", "G7b9#5", "A-7", "Bb7#11", "E.7b5"};
        const char* functions[] = {"I^", "ii-7", "V7/ii", "vi-7", "subV7/vi", "ii.7/vi"};
        // The previous note with a chord is threaded across bars and systems, so each note's
        // previousNonNilNota points to the last chord of the whole song.
        std::shared_ptr<QRVSlashNotaStaff> previous;
        int chordCount = 0;
        for (int system = 0; system < 4; ++system) {
            auto view = std::make_unique<QRVSlashStaffView>(4, QRectF(0, 0, 1000, systemHeight()));
            for (int b = 0; b < 4; ++b) {
                auto& bar = *view->barArray[size_t(b)];
                bar.globalIndex = system * 4 + b;
                for (const auto& note : bar.slashNotesArray) {
                    note->indexOfMyBar = bar.globalIndex;
                    note->globalIndex = bar.globalIndex * 4 + note->indexInBar;
                    // A chord falls on beat 0 of every bar and also on beat 2 of bars 1 and 3,
                    // giving six chords per system and 24 in all. The six symbols and functions
                    // cycle once per system.
                    const bool hasChord = note->indexInBar == 0 || (b % 2 == 1 && note->indexInBar == 2);
                    if (hasChord) {
                        auto f = chord(QString::fromLatin1(symbols[chordCount % 6]));
                        f->funcionalChordSymbol = QString::fromLatin1(functions[chordCount % 6]);
                        f->scaleName = QStringLiteral("Mixolydian b9 b13");
                        // For example, chordCount 0 gives step -3, chordCount 1 gives 2, and
                        // chordCount 4 gives 20 % 17 - 3 = 0, which is middle C.
                        f->curTargetExactNote = naturalAtStep((chordCount * 5) % 17 - 3); // steps -3 to 13
                        ++chordCount;
                        note->functionWI = f;
                    }
                    note->previousNonNilNota = previous;
                    if (note->functionWI)
                        previous = note;
                }
            }
            // Only the first system is laid out with a time signature, as on a lead sheet.
            view->layoutStaff(system == 0);
            systems.push_back(std::move(view));
        }
        return systems;
    }

    // A layer's frame in the system's coordinates.
    static QRectF inSystem(const QRVSlashStaffView& view, const plat::Layer& layer)
    {
        // Converts the layer's own bounds into the system layer's coordinates, so rows of
        // different notes compare on one axis.
        return layer.convertRectTo(layer.bounds(), view.layer().get());
    }
};

TEST_F(StaffTemplatesRender, RowsOfEveryBuiltInTemplateKeepApart)
{
    auto& store = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    ASSERT_GE(store.list.size(), 8u);
    for (size_t index = 0; index < store.list.size(); ++index) {
        const auto& t = *store.list[index];
        SCOPED_TRACE(t.name.toStdString());
        // Resetting before each selection stops settings changed for the previous template, such
        // as targetNoteID, from carrying over.
        QRVSlashStaffViewSettigs::resetShared();
        store.selectTemplate(qint64(index));
        auto& s = settings();
        EXPECT_GE(s.visibleCount, 1);
        EXPECT_LE(s.visibleCount, 16);
        // Only the template with this id is given target notes, and it is then expected not to be
        // a grand staff.
        const bool targets = t.id == QLatin1String("n89bktp8BmhIzcyI7ogS");
        s.targetNoteID = targets ? 1 : 0;
        const bool usts = t.name.startsWith(QLatin1String("Upper Structures"));
        QRVUSTGlobalPreferences::sharedUSTGlobalPreferences().showUsts = usts;
        EXPECT_FALSE(targets && s.isGrand) << "a grand staff draws no target note";

        for (const auto& view : song()) {
            const double L = view->lineSpacing();
            // The staff's span in staff spaces from top line to bottom line is 5 for six tab
            // lines, 13 for two staves nine spaces apart, and 4 for one staff.
            const double span = s.isGuitarTab ? 5 : (s.isGrand ? 13 : 4);
            // Target notes reach three ledger lines out.
            const double ledgers = targets ? 3 * L : 0;
            const double staffTop = view->staffY - ledgers;
            const double staffBottom = view->staffY + span * L + ledgers;
            // The system's frame plus its share of inter-system spacing marks where the next
            // system begins.
            const double height = view->frame().height() * (1 + s.verticalSpacingBetweenStavesFactor);
            for (const auto& bar : view->barArray) {
                for (const auto& note : bar->slashNotesArray) {
                    if (!note->functionWI)
                        continue;
                    const QRectF chordRow = inSystem(*view, *note->chordLayer);
                    const QRectF functionRow = inSystem(*view, *note->functionLayer);
                    const QRectF scaleRow = inSystem(*view, *note->scaleLayer);
                    if (s.showChords) {
                        EXPECT_GE(chordRow.top(), 0);
                        EXPECT_LE(chordRow.bottom(), staffTop) << "chord row over the staff";
                    }
                    if (s.showFunctions) {
                        EXPECT_GE(functionRow.top(), staffBottom) << "function row over the staff";
                        EXPECT_LE(functionRow.bottom(), height) << "function row over the next system";
                    }
                    if (s.showScales) {
                        EXPECT_FALSE(s.showChords && scaleRow.intersects(chordRow)) << "scale touches chord";
                        EXPECT_FALSE(s.showFunctions && scaleRow.intersects(functionRow)) << "scale touches function";
                        EXPECT_TRUE(scaleRow.bottom() <= staffTop || scaleRow.top() >= staffBottom)
                            << "scale row over the staff";
                        EXPECT_LE(scaleRow.bottom(), height);
                    }
                    if (usts) {
                        // Upper-structure text sits above the chord row, so its top must stay
                        // inside the system.
                        EXPECT_GE(inSystem(*view, *note->ustLayer).top(), 0) << "no room above the chords";
                    }
                    if (s.showGuitarChords) {
                        const QRectF diagram = inSystem(*view, *note->guitarChord->guitarContainerLayer);
                        // Crosses over muted strings stand an eighth above the nut.
                        EXPECT_GE(diagram.top() - diagram.height() / 8, chordRow.bottom()) << "diagram on chords";
                        EXPECT_LE(diagram.bottom(), staffTop) << "diagram on the staff";
                    }
                }
            }
        }
    }
}

TEST_F(StaffTemplatesRender, TwoTemplatesRenderTheSameBarsDifferentlyAndMatchTheReferences)
{
    auto& store = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    // Each call selects a template, turns target notes off, lays out a fresh song and renders only
    // its first system at scale 2 on white.
    const auto render = [&](const QString& id) {
        store.selectTemplate(store.indexOfTemplate(id));
        settings().targetNoteID = 0;
        auto systems = song();
        const auto& view = *systems.front();
        return plat::LayerRenderer::renderToImage(*view.layer(), view.frame().size().toSize(), 2.0, Qt::white);
    };
    const QImage full = render(QStringLiteral("HDJ6vO9BSbNcMMjT4edT"));
    const QImage chordsOnly = render(QStringLiteral("Ch0rdsOnlyLayout0001"));
    // More than 1% of the pixels must differ, so the two templates cannot pass by drawing the same
    // thing.
    EXPECT_GT(stafftest::compareImages(full, chordsOnly).share, 0.01);
    slashtest::matchReference(full, QStringLiteral("template-full-analysis.png"), 0.0001);
    slashtest::matchReference(chordsOnly, QStringLiteral("template-chords-only.png"), 0.0001);
}

} // namespace
