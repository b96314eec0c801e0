// Nothing on the lead sheet runs into anything else: the songs of the
// shipped book, laid out by the lead-sheet screen at the main window's
// default sizes in each built-in layout with the analysis marks shown, have
// no two rows
// (chord symbols, scale names, functions, key labels, form marks, bar
// numbers, the analysis marks...) whose ink overlaps, nor two neighbouring
// scale names. Each collision that
// was mended keeps a case of its own.
#include "Brevant/leadsheet/ui/QRVMultiSlashStaffViewController.h"
#include "Brevant/leadsheet/ui/QRVSlashMultiStaffView.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/ui/AlertPresenter.h"

#include "brevant/leadsheet/BookSongs.h"
#include "brevant/leadsheet/GeneratedCharts.h"
#include "brevant/leadsheet/SheetRows.h"
#include "brevant/playback/PlaybackTestSupport.h"
#include "brevant/shell/ui/FreshProgramState.h"

#include <QCoreApplication>
#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace rows = collisions::rows;

// Collisions between rows that other work on the sheet is still to mend
// (the chord symbol under an upper-structure triad is struck through by the
// triad's line): layout, song (empty: every song of the book) and the two
// rows, in either order. Empty it as they are mended.
struct KnownCollision {
    const char* layout;
    const char* song;
    QString firstRow;
    QString secondRow;
};
const std::vector<KnownCollision> collisionsLeftToOtherWork = {
    {"Upper Structures", "", rows::chord, rows::upperStructure},
    {"Upper Structures Compact", "", rows::chord, rows::upperStructure},
};

bool isKnown(const QString& layout, const QString& song, const collisions::Collision& c)
{
    for (const KnownCollision& k : collisionsLeftToOtherWork) {
        if (layout != QLatin1String(k.layout) || (*k.song && song != QLatin1String(k.song)))
            continue;
        const QString a = c.first.row.name;
        const QString b = c.second.row.name;
        if ((a == k.firstRow && b == k.secondRow) || (a == k.secondRow && b == k.firstRow))
            return true;
    }
    return false;
}

class LeadSheetCollisions : public shelltest::FreshProgramState, public playbacktest::PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        QRVMapaDataMaster::sharedMapaDataMaster();
        plat::AlertPresenter::setTestResponder([](const plat::Alert&) { return 0; });
        screen = std::make_unique<QRVMultiSlashStaffViewController>();
        screen->resize(1600, 1000);
        screen->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        screen.reset();
        QRVUSTGlobalPreferences::sharedUSTGlobalPreferences().showUsts = false;
        QRVCustomMapPairMaster::shared().loadMap("mapa1");
        plat::AlertPresenter::setTestResponder({});
        PlaybackFixture::TearDown();
    }
    static QRVSlashStaffViewSettigs& sss() { return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs(); }

    // Makes a built-in layout current as its menu does, with the target
    // notes or upper structures it is made for, and shows the analysis
    // marks as the staff menu switches them on over any layout: they have to
    // find room among the rows of each.
    static bool useLayout(const QString& name)
    {
        auto& store = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
        for (size_t i = 0; i < store.list.size(); ++i) {
            const auto& t = *store.list[i];
            if (t.name != name)
                continue;
            store.selectTemplate(qint64(i));
            sss().curTemplateID = t.id;
            sss().targetNoteID = name == QLatin1String("Target Notes") ? 1 : 0;
            QRVUSTGlobalPreferences::sharedUSTGlobalPreferences().showUsts =
                name.startsWith(QLatin1String("Upper Structures"));
            sss().showArrowsAndBrackets = true;
            return true;
        }
        return false;
    }

    // Shows a song of the book on the screen, with the song's own map as
    // the map screen opens it.
    bool show(const QString& id)
    {
        const auto song = booksongs::song(id);
        if (!song || !song->save(false, true))
            return false;
        QRVCustomMapPairMaster::shared().loadMap(song->progHeader->mapXMLName);
        if (!screen->loadCurrentProgression(id, true))
            return false;
        QCoreApplication::processEvents();
        return screen->multiStaffView && !screen->multiStaffView->notesArray.empty();
    }

    const QRVSlashMultiStaffView& view() const { return *screen->multiStaffView; }
    std::vector<collisions::Ink> inkShown(const collisions::SheetRows& sheetRows) const
    {
        const double piece = view().staffsArray.empty() ? 2.0 : view().staffsArray.front()->lineSpacing() / 4;
        return collisions::inkOf(*view().rootLayer(), sheetRows.classifier(), piece);
    }

    // The collisions on the sheet shown now that are not left to other
    // work, described.
    QStringList collisionsShown(const QString& layout, const QString& song) const
    {
        const collisions::SheetRows sheetRows(view());
        const std::vector<collisions::Ink> ink = inkShown(sheetRows);
        QStringList out;
        for (const auto& c : collisions::collisionsOf(ink))
            if (!isKnown(layout, song, c))
                out << collisions::describe(c, sheetRows);
        // Nor does a scale name or a chord symbol run into its neighbour's.
        for (const QString& row : {rows::scale, rows::chord})
            for (const auto& c : collisions::neighbourCollisionsOf(ink, row))
                out << collisions::describe(c, sheetRows);
        // Two neighbouring scale names stand at least a word space (a
        // quarter of their font size) apart, so that they read as two.
        for (const auto& c :
             collisions::neighbourGapsOf(ink, rows::scale, collisions::fontSizeOf(ink, rows::scale) / 4))
            out << QStringLiteral("closer than a word space: ") + collisions::describe(c, sheetRows);
        // Nor does a slash run through a barline.
        const collisions::SlashesAndBarlines strokes(view());
        for (const auto& c : collisions::collisionsOf(collisions::inkOf(*view().rootLayer(), strokes.classifier(), 2)))
            out << collisions::describe(c, sheetRows);
        return out;
    }

    // Shows a generated chart on the screen.
    bool showGenerated(int index)
    {
        const auto song = generatedcharts::chart(index);
        if (!song || !song->save(false, true))
            return false;
        QRVCustomMapPairMaster::shared().loadMap(song->progHeader->mapXMLName);
        if (!screen->loadCurrentProgression(song->progHeader->progID, true))
            return false;
        QCoreApplication::processEvents();
        return screen->multiStaffView && !screen->multiStaffView->notesArray.empty();
    }

    // A failure's account: what collided on the sheet shown, in which
    // layout and size.
    static std::string account(const QString& what, const QString& layout, const QSize& size, const QStringList& found)
    {
        return (what +
                QStringLiteral(", layout \"%1\", %2 x %3:\n  ").arg(layout).arg(size.width()).arg(size.height()) +
                found.mid(0, 12).join(QStringLiteral("\n  ")) +
                (found.size() > 12 ? QStringLiteral("\n  ...") : QString()))
            .toStdString();
    }

    // A song in a layout, where two rows once ran into each other: both are
    // drawn, and nowhere do they meet.
    // `adjust` changes the layout's settings before the song is shown.
    void expectApart(const char* layout, const char* song, const QString& first, const QString& second,
                     const std::function<void()>& adjust = {})
    {
        ASSERT_TRUE(useLayout(QString::fromLatin1(layout)));
        if (adjust)
            adjust();
        ASSERT_TRUE(show(QString::fromLatin1(song)));
        const collisions::SheetRows sheetRows(view());
        const std::vector<collisions::Ink> ink = inkShown(sheetRows);
        for (const QString& row : {first, second})
            EXPECT_TRUE(std::any_of(ink.begin(), ink.end(), [&](const auto& i) { return i.row.name == row; }))
                << "no " << row.toStdString() << " drawn";
        QStringList found;
        for (const auto& c : collisions::collisionsOf(ink)) {
            const QString a = c.first.row.name, b = c.second.row.name;
            if ((a == first && b == second) || (a == second && b == first))
                found << collisions::describe(c, sheetRows);
        }
        EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
    }

    std::unique_ptr<QRVMultiSlashStaffViewController> screen;
};

// A built-in layout and a window size of the main screen.
using LayoutAndSize = std::tuple<std::string, QSize>;

class LeadSheetCollisionsInEachLayout : public LeadSheetCollisions,
                                        public ::testing::WithParamInterface<LayoutAndSize> { };

} // namespace

TEST_P(LeadSheetCollisionsInEachLayout, NoRowsOfTheBooksSongsCollide)
{
    const QString layout = QString::fromStdString(std::get<0>(GetParam()));
    const QSize size = std::get<1>(GetParam());
    ASSERT_TRUE(useLayout(layout));
    screen->resize(size);
    QCoreApplication::processEvents();
    const QStringList songs = booksongs::ids();
    ASSERT_GT(songs.size(), 20);
    for (const QString& id : songs) {
        ASSERT_TRUE(show(id)) << id.toStdString();
        QStringList found = collisionsShown(layout, id);
        found << collisions::overfullBarsOf(view());
        EXPECT_TRUE(found.isEmpty())
            << "song " << id.toStdString() << " (\""
            << QRVProgressions::sharedProgressions().loadedProgression->progHeader->songName.toStdString()
            << "\"), layout \"" << layout.toStdString() << "\", " << size.width() << " x " << size.height() << ":\n  "
            << found.mid(0, 12).join(QStringLiteral("\n  ")).toStdString() << (found.size() > 12 ? "\n  ..." : "");
        // A picture of each sheet for review, when asked for.
        if (qEnvironmentVariableIsSet("BREVANT_COLLISION_PNG"))
            plat::LayerRenderer::savePNG(
                *view().rootLayer(), QSize(int(view().contentFrame().width()), int(view().contentFrame().height())),
                1.0,
                QDir(qEnvironmentVariable("BREVANT_COLLISION_PNG")).filePath(layout + QLatin1Char('-') + id + ".png"),
                Qt::white);
        // Every analysis mark finds room: the sheet makes room for it.
        EXPECT_EQ(collisions::marksLeftOutOf(view()).toStdString(), "")
            << "song " << id.toStdString() << ", layout \"" << layout.toStdString() << "\"";
    }
}

// The generated charts (every key, 4/4 and 3/4, one to four chords a bar of
// the catalogue's longest symbols and scale names, form marks alone and
// combined, on the first system too): nothing collides, no two chord symbols
// or scale names of neighbouring chords meet, no slash runs through a
// barline, each bar stays on one system, no bar is laid out narrower than
// what it holds needs nor a system wider than its line, and every analysis
// mark finds room.
TEST_P(LeadSheetCollisionsInEachLayout, NoRowsOfTheGeneratedChartsCollide)
{
    const QString layout = QString::fromStdString(std::get<0>(GetParam()));
    const QSize size = std::get<1>(GetParam());
    ASSERT_TRUE(useLayout(layout));
    screen->resize(size);
    QCoreApplication::processEvents();
    for (int index = 0; index < generatedcharts::kChartCount; ++index) {
        ASSERT_TRUE(showGenerated(index)) << "chart " << index;
        EXPECT_EQ(view().checkInvariants(), QString()) << "chart " << index;
        const QStringList found = collisionsShown(layout, QString());
        EXPECT_TRUE(found.isEmpty()) << account(QStringLiteral("chart %1").arg(index), layout, size, found);
        const QStringList overfull = collisions::overfullBarsOf(view());
        EXPECT_TRUE(overfull.isEmpty()) << account(QStringLiteral("chart %1").arg(index), layout, size, overfull);
        if (qEnvironmentVariableIsSet("BREVANT_COLLISION_PNG"))
            plat::LayerRenderer::savePNG(*view().rootLayer(),
                                         QSize(int(view().contentFrame().width()), int(view().contentFrame().height())),
                                         1.0,
                                         QDir(qEnvironmentVariable("BREVANT_COLLISION_PNG"))
                                             .filePath(layout + QStringLiteral("-chart%1.png").arg(index)),
                                         Qt::white);
        // Every analysis mark finds room: the sheet makes room for it.
        EXPECT_EQ(collisions::marksLeftOutOf(view()).toStdString(), "")
            << "chart " << index << ", layout \"" << layout.toStdString() << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltInLayouts, LeadSheetCollisionsInEachLayout,
                         ::testing::Combine(::testing::ValuesIn(booksongs::builtInLayouts()),
                                            ::testing::Values(QSize(1600, 1000), QSize(1280, 800))),
                         [](const ::testing::TestParamInfo<LayoutAndSize>& info) {
                             const QSize size = std::get<1>(info.param);
                             return booksongs::testName(std::get<0>(info.param)) + "At" + std::to_string(size.width()) +
                                 "x" + std::to_string(size.height());
                         });

TEST_F(LeadSheetCollisions, EveryBuiltInLayoutIsWalked)
{
    const auto names = booksongs::builtInLayouts();
    const auto& store = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.size(), store.bundledIDs().size());
    for (const std::string& name : names)
        EXPECT_TRUE(useLayout(QString::fromStdString(name))) << name;
}

TEST_F(LeadSheetCollisions, IiVBracketsNoLongerStrikeThroughTheScaleNames)
{
    expectApart("Full Analysis", "BluesInFBrevant00001", rows::marks, rows::scale);
}

TEST_F(LeadSheetCollisions, IiVBracketsNoLongerCrossTheGuitarDiagrams)
{
    expectApart("Guitar", "BluesInFBrevant00001", rows::marks, rows::guitar);
}

TEST_F(LeadSheetCollisions, IiVBracketsNoLongerCrossAGuitarDiagramsFretNumberOrStringMarks)
{
    // Chord symbols nearly twice the layout's size bring the diagrams, whose
    // fret number and string marks stand outside their grid, up against
    // the symbols: no bracket fits under them any more.
    expectApart("Guitar", "IqGDr3MhZJ5DFpMWTi0u", rows::marks, rows::guitar, [] { sss().chordInkPenFactor *= 1.8; });
}

TEST_F(LeadSheetCollisions, AnArrowIntoASystemNoLongerRunsThroughTheSectionLetter)
{
    expectApart("With Arrows", "AABAOriginalBrevant1", rows::marks, rows::section);
}

TEST_F(LeadSheetCollisions, ArrowsNoLongerRunIntoTheChordSymbolsTheyJoin)
{
    expectApart("With Arrows", "BluesInFBrevant00001", rows::marks, rows::chord);
}

TEST_F(LeadSheetCollisions, ASkipArrowIntoASystemNoLongerRunsThroughTheChordBetween)
{
    expectApart("With Arrows", "ABACOriginalBrevant1", rows::marks, rows::chord);
}

TEST_F(LeadSheetCollisions, TheKeyNameNoLongerRunsIntoTheFirstFunction)
{
    expectApart("Full Analysis", "BluesInFBrevant00001", rows::keyLabel, rows::function);
}

TEST_F(LeadSheetCollisions, APivotsLabelsNoLongerStandOnTheirBracket)
{
    // The function in the new key, the old one and the interval of the
    // key change, each against the bracket that joins the two functions.
    for (const QString& label : {rows::keyLabel, rows::function, rows::modulationInterval}) {
        SCOPED_TRACE(label.toStdString());
        for (const char* layout : {"Full Analysis", "Chords and Functions", "Guitar"}) {
            SCOPED_TRACE(layout);
            expectApart(layout, "TwoFiveOneMajorBrv01", rows::pivotBracket, label);
        }
    }
}
