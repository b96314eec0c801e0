// Nothing on the printed lead sheet runs into anything else: the songs of
// the shipped book, built as printable sheets in each built-in layout with
// the analysis marks shown, have no two rows whose ink overlaps. Each
// collision that was mended on paper keeps a case of its own.
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/graphics/LayerRenderer.h"

#include "PrintTestSupport.h"
#include "brevant/leadsheet/BookSongs.h"
#include "brevant/leadsheet/GeneratedCharts.h"
#include "brevant/leadsheet/SheetRows.h"

#include <QDir>

namespace {

namespace rows = collisions::rows;

class PrintableSheetCollisions : public PrintableSheetFixture {
protected:
    void SetUp() override
    {
        PrintableSheetFixture::SetUp();
        QRVData::sharedQRVData().removeAllFilesInDataStorageSubDir(QRVStaffPreferencesTemplates::subdir());
        QRVStaffPreferencesTemplates::resetShared();
    }
    void TearDown() override
    {
        QRVUSTGlobalPreferences::sharedUSTGlobalPreferences().showUsts = false;
        QRVStaffPreferencesTemplates::resetShared();
        QRVCustomMapPairMaster::shared().loadMap("mapa1");
        PrintableSheetFixture::TearDown();
    }

    // Makes a built-in layout current as its menu does, with the target
    // notes or upper structures it is made for and the analysis marks on.
    bool useLayout(const QString& name)
    {
        auto& store = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
        for (size_t i = 0; i < store.list.size(); ++i) {
            const auto& t = *store.list[i];
            if (t.name != name)
                continue;
            store.selectTemplate(qint64(i));
            settings().curTemplateID = t.id;
            settings().targetNoteID = name == QLatin1String("Target Notes") ? 1 : 0;
            QRVUSTGlobalPreferences::sharedUSTGlobalPreferences().showUsts =
                name.startsWith(QLatin1String("Upper Structures"));
            settings().showArrowsAndBrackets = true;
            return true;
        }
        return false;
    }

    bool buildBookSong(const QString& id)
    {
        const auto song = booksongs::song(id);
        if (!song)
            return false;
        QRVCustomMapPairMaster::shared().loadMap(song->progHeader->mapXMLName);
        return build(song) && !sheet->notesArray.empty();
    }

    std::vector<collisions::Ink> inkPrinted(const collisions::SheetRows& sheetRows) const
    {
        const double piece = sheet->staffsArray.empty() ? 2.0 : sheet->staffsArray.front()->lineSpacing() / 4;
        return collisions::inkOf(*sheet->rootLayer(), sheetRows.classifier(), piece);
    }

    // The largest font size the sheet's roman numerals are set in.
    static double numeralSize(const std::vector<collisions::Ink>& ink)
    {
        return collisions::fontSizeOf(ink, rows::function);
    }

    QStringList collisionsPrinted() const
    {
        const collisions::SheetRows sheetRows(*sheet);
        const std::vector<collisions::Ink> ink = inkPrinted(sheetRows);
        QStringList out;
        for (const auto& c : collisions::collisionsOf(ink))
            out << collisions::describe(c, sheetRows);
        // Nor does a scale name, a chord symbol or a function run into its
        // neighbour's.
        for (const QString& row : {rows::scale, rows::chord, rows::function})
            for (const auto& c : collisions::neighbourCollisionsOf(ink, row))
                out << collisions::describe(c, sheetRows);
        // Two neighbouring roman numerals, and two neighbouring scale
        // names, stand at least a word space (a quarter of their font size)
        // apart, so that they read as two: at the 7-point floor that is 1.75
        // points on paper.
        for (const QString& row : {rows::function, rows::scale})
            for (const auto& c : collisions::neighbourGapsOf(ink, row, collisions::fontSizeOf(ink, row) / 4))
                out << QStringLiteral("closer than a word space: ") + collisions::describe(c, sheetRows);
        // Nor does a slash run through a barline.
        const collisions::SlashesAndBarlines strokes(*sheet);
        for (const auto& c : collisions::collisionsOf(collisions::inkOf(*sheet->rootLayer(), strokes.classifier(), 2)))
            out << collisions::describe(c, sheetRows);
        return out;
    }

    // A song in a layout, where two rows once ran into each other on paper:
    // both are printed, and nowhere do they meet.
    void expectApart(const char* layout, const char* song, const QString& first, const QString& second)
    {
        ASSERT_TRUE(useLayout(QString::fromLatin1(layout)));
        ASSERT_TRUE(buildBookSong(QString::fromLatin1(song)));
        const collisions::SheetRows sheetRows(*sheet);
        const std::vector<collisions::Ink> ink = inkPrinted(sheetRows);
        for (const QString& row : {first, second})
            EXPECT_TRUE(std::any_of(ink.begin(), ink.end(), [&](const auto& i) { return i.row.name == row; }))
                << "no " << row.toStdString() << " printed";
        QStringList found;
        for (const auto& c : collisions::collisionsOf(ink)) {
            const QString a = c.first.row.name, b = c.second.row.name;
            if ((a == first && b == second) || (a == second && b == first))
                found << collisions::describe(c, sheetRows);
        }
        EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
    }
};

class PrintableSheetCollisionsInEachLayout : public PrintableSheetCollisions,
                                             public ::testing::WithParamInterface<std::string> { };

} // namespace

TEST_P(PrintableSheetCollisionsInEachLayout, NoRowsOfTheBooksSongsCollide)
{
    const QString layout = QString::fromStdString(GetParam());
    ASSERT_TRUE(useLayout(layout));
    const QStringList songs = booksongs::ids();
    ASSERT_GT(songs.size(), 20);
    for (const QString& id : songs) {
        ASSERT_TRUE(buildBookSong(id)) << id.toStdString();
        QStringList found = collisionsPrinted();
        found << collisions::overfullBarsOf(*sheet);
        EXPECT_TRUE(found.isEmpty()) << "song " << id.toStdString() << " (\"" << sheet->realTitleString.toStdString()
                                     << "\"), layout \"" << layout.toStdString() << "\", printed:\n  "
                                     << found.mid(0, 12).join(QStringLiteral("\n  ")).toStdString()
                                     << (found.size() > 12 ? "\n  ..." : "");
        // The first page of each sheet for review, when asked for.
        if (qEnvironmentVariableIsSet("BREVANT_COLLISION_PNG"))
            plat::LayerRenderer::savePNG(*sheet->rootLayer(),
                                         QSize(int(sheet->pageRect(0).width()), int(sheet->pageRect(0).height())), 1.0,
                                         QDir(qEnvironmentVariable("BREVANT_COLLISION_PNG"))
                                             .filePath(QStringLiteral("print-%1-%2.png").arg(layout, id)),
                                         Qt::white);
        // Every analysis mark finds room: the sheet makes room for it.
        EXPECT_EQ(collisions::marksLeftOutOf(*sheet).toStdString(), "")
            << "song " << id.toStdString() << ", layout \"" << layout.toStdString() << "\"";
    }
}

// The generated charts (every key, 4/4 and 3/4, one to four chords a bar of
// the catalogue's longest symbols and scale names, form marks alone and
// combined): nothing collides on paper, no two chord symbols or scale names
// of neighbouring chords meet, no slash runs through a barline, no bar is
// narrower than it needs, no system wider than the page's line, and every
// analysis mark finds room.
TEST_P(PrintableSheetCollisionsInEachLayout, NoRowsOfTheGeneratedChartsCollide)
{
    const QString layout = QString::fromStdString(GetParam());
    ASSERT_TRUE(useLayout(layout));
    for (int index = 0; index < generatedcharts::kChartCount; ++index) {
        const auto song = generatedcharts::chart(index);
        ASSERT_TRUE(song && build(song) && !sheet->notesArray.empty()) << "chart " << index;
        const QStringList found = collisionsPrinted();
        EXPECT_TRUE(found.isEmpty()) << "chart " << index << ", layout \"" << layout.toStdString() << "\", printed:\n  "
                                     << found.mid(0, 12).join(QStringLiteral("\n  ")).toStdString()
                                     << (found.size() > 12 ? "\n  ..." : "");
        const QStringList overfull = collisions::overfullBarsOf(*sheet);
        EXPECT_TRUE(overfull.isEmpty()) << "chart " << index << ", layout \"" << layout.toStdString()
                                        << "\", printed:\n  "
                                        << overfull.mid(0, 12).join(QStringLiteral("\n  ")).toStdString();
        if (qEnvironmentVariableIsSet("BREVANT_COLLISION_PNG"))
            plat::LayerRenderer::savePNG(*sheet->rootLayer(),
                                         QSize(int(sheet->pageRect(0).width()), int(sheet->pageRect(0).height())), 1.0,
                                         QDir(qEnvironmentVariable("BREVANT_COLLISION_PNG"))
                                             .filePath(QStringLiteral("print-%1-chart%2.png").arg(layout).arg(index)),
                                         Qt::white);
        // Every analysis mark finds room: the sheet makes room for it.
        EXPECT_EQ(collisions::marksLeftOutOf(*sheet).toStdString(), "")
            << "chart " << index << ", layout \"" << layout.toStdString() << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltInLayouts, PrintableSheetCollisionsInEachLayout,
                         ::testing::ValuesIn(booksongs::builtInLayouts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return booksongs::testName(info.param);
                         });

// The grand staff with no layout chosen, as the tests' printed artefacts and
// the print bench print it, once set two pairs of neighbouring roman
// numerals touching: over the generated charts and the engraving charts its
// numerals stand a word space apart and nothing else collides either.
TEST_F(PrintableSheetCollisions, PrintedGrandStaffNumeralsNoLongerTouch)
{
    settings().isGrand = true;
    settings().showArrowsAndBrackets = true;
    std::vector<std::pair<QString, std::shared_ptr<QRVProgression>>> songs;
    for (int index = 0; index < generatedcharts::kChartCount; ++index)
        songs.emplace_back(QStringLiteral("chart %1").arg(index), generatedcharts::chart(index));
    for (const char* id : {"EngravingFormMarks01", "EngravingDSalFine001"}) {
        auto song = std::make_shared<QRVProgression>();
        ASSERT_TRUE(song->loadFromData(testenv::songFromBook(
            QStringLiteral(BREVANT_TEST_FIXTURES "/engraving/engraving.xml"), QString::fromLatin1(id))));
        songs.emplace_back(QString::fromLatin1(id), song);
    }
    for (const auto& [name, song] : songs) {
        ASSERT_TRUE(build(song) && !sheet->notesArray.empty()) << name.toStdString();
        ASSERT_GT(numeralSize(inkPrinted(collisions::SheetRows(*sheet))), 0) << name.toStdString();
        const QStringList found = collisionsPrinted();
        EXPECT_TRUE(found.isEmpty()) << name.toStdString() << ", grand staff, printed:\n  "
                                     << found.mid(0, 12).join(QStringLiteral("\n  ")).toStdString();
    }
}

TEST_F(PrintableSheetCollisions, PrintedIiVBracketsNoLongerStrikeThroughTheScaleNames)
{
    expectApart("Full Analysis", "BluesInFBrevant00001", rows::marks, rows::scale);
}

TEST_F(PrintableSheetCollisions, APrintedArrowIntoASystemNoLongerRunsThroughTheSectionLetter)
{
    expectApart("With Arrows", "AABAOriginalBrevant1", rows::marks, rows::section);
}

// The compact grand-staff layout (twelve systems a page) once printed its
// chord symbols at their 10-point floor into the scale names under them.
TEST_F(PrintableSheetCollisions, CompactPrintedChordSymbolsNoLongerRunIntoTheScaleNames)
{
    expectApart("Compact", "BluesInFBrevant00001", rows::chord, rows::scale);
}

TEST_F(PrintableSheetCollisions, APrintedPivotsLabelsNoLongerStandOnTheirBracket)
{
    for (const QString& label : {rows::keyLabel, rows::modulationInterval}) {
        SCOPED_TRACE(label.toStdString());
        expectApart("Compact", "TwoFiveOneMajorBrv01", rows::pivotBracket, label);
    }
}
