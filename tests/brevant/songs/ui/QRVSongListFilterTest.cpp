/*
 * Tests the pure helpers behind the song list: the category name table, the filter line that
 * labels the active filters, the filter that narrows a header list by category, the own-songs
 * switch and a search text, and the step that sorts the catalogue and keeps one header per id. The
 * category and own-songs filters and the search are applied together, and the results are compared
 * as lists of titles.
 */
#include "Brevant/songs/QRVSongListFilter.h"
#include "Brevant/songs/QRVSongCategories.h"
#include "SongLibraryTestSupport.h"

#include <gtest/gtest.h>

using songlibrary::header;
using songlibrary::names;

namespace {

TEST(QRVSongCategories, NamesTheFourCategoriesAndNothingOutsideThem)
{
    // Names come back in index order, and name(i) answers only for 0 to 3; a negative index and a
    // 64-bit value far past 3 both give no value.
    EXPECT_EQ(QRVSongCategories::names(), (QStringList{"Song", "Jazz Practice", "Traditional Harmony", "Jazz Theory"}));
    EXPECT_EQ(QRVSongCategories::name(2), QStringLiteral("Traditional Harmony"));
    EXPECT_FALSE(QRVSongCategories::name(-1).has_value());
    EXPECT_FALSE(QRVSongCategories::name(4).has_value());
    EXPECT_FALSE(QRVSongCategories::name(1LL << 40).has_value());
}

// The line names the filters as the buttons do, never "u:" raw.
TEST(QRVSongListFilter, FilterLine)
{
    // A category of -1 means no category is chosen; with the switch on as well, "My Songs" comes
    // first and " · " joins the two parts.
    struct Case {
        qint64 category;
        bool user;
        const char* line;
    } cases[] = {
        {-1, false, ""},
        {-1, true, "My Songs"},
        {2, false, "Traditional Harmony"},
        {2, true, "My Songs · Traditional Harmony"},
        {0, true, "My Songs · Song"},
        {3, false, "Jazz Theory"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QRVSongListFilter::filterLine(c.category, c.user), QString::fromUtf8(c.line))
            << c.category << " " << c.user;
}

class QRVSongListFilterFixture : public ::testing::Test {
protected:
    // The last argument is true for the songs the own-songs switch hides: with it on, only the
    // three marked false remain (Autumn Song, My Own Cadences, Tritone Study).
    QRVSongListFilter::HeaderList headers{
        header("id000000001", "Blues For Two", "Ann Smith", 0, true),
        header("id000000002", "Autumn Song", "Blue Lake", 1, false),
        header("id000000003", "Chorale", "J. S. Bach", 2, true),
        header("id000000004", "My Own Cadences", "Me", 2, false),
        header("id000000005", "Tritone Study", "Me", 3, false),
    };
    QStringList filtered(qint64 category, bool user, const QString& search) const
    {
        // names() turns the result into titles, so that the order as well as the membership is
        // checked.
        return names(QRVSongListFilter::filtered(headers, category, user, search));
    }
};

TEST_F(QRVSongListFilterFixture, CategoryUserSwitchAndSearchNarrowTogether)
{
    EXPECT_EQ(filtered(-1, false, ""), names(headers)) << "no filter keeps all, in their order";
    EXPECT_EQ(filtered(-1, true, ""), (QStringList{"Autumn Song", "My Own Cadences", "Tritone Study"}));
    EXPECT_EQ(filtered(2, false, ""), (QStringList{"Chorale", "My Own Cadences"}));
    // Category 2 gives {Chorale, My Own Cadences}; of these only My Own Cadences is one of the
    // user's own songs.
    EXPECT_EQ(filtered(2, true, ""), (QStringList{"My Own Cadences"}));
    // Category 3 holds only Tritone Study by "Me", and neither of its fields contains "blue".
    EXPECT_EQ(filtered(3, false, "blue"), QStringList{});
    // Neither title contains "me", so both matches come from the composer "Me".
    EXPECT_EQ(filtered(-1, true, "me"), (QStringList{"My Own Cadences", "Tritone Study"}))
        << "the composer matches too";
}

TEST_F(QRVSongListFilterFixture, SearchFindsTitleAndComposerAlikeIgnoringCase)
{
    // "Lu" finds "Blues" in a title and "Blue Lake" as a composer, so upper and lower case are
    // treated alike.
    for (const char* text : {"blue", "lue", "BLUE", "Lu"})
        EXPECT_EQ(filtered(-1, false, QString::fromUtf8(text)), (QStringList{"Blues For Two", "Autumn Song"})) << text;
    EXPECT_EQ(filtered(-1, false, "zzz"), QStringList{});
    EXPECT_EQ(filtered(-1, false, "s for"), (QStringList{"Blues For Two"})) << "a plain substring, spaces included";
}

TEST(QRVSongListFilter, SearchUpperCasesBeyondAscii)
{
    const QRVSongListFilter::HeaderList headers{header("id000000001", "Straße", "Müller")};
    // "STRASSE" finds "Straße" and "müll" finds "Müller", which fits a match made on the
    // upper-cased forms, where ß becomes SS.
    EXPECT_EQ(names(QRVSongListFilter::filtered(headers, -1, false, "STRASSE")), (QStringList{"Straße"}));
    EXPECT_EQ(names(QRVSongListFilter::filtered(headers, -1, false, "müll")), (QStringList{"Straße"}));
}

TEST(QRVSongListFilter, UniqueSortedHeadersSortsTheCatalogueAndDropsRepeatedIDs)
{
    QRVProgressionsCatalogue catalogue;
    // Id 1 appears twice, and ids 2 and 4 share the title "Mango".
    catalogue.songsList = {
        header("id000000003", "The Zebra"), header("id000000001", "Apple"), header("id000000001", "Apple"),
        header("id000000002", "Mango"),     header("id000000004", "Mango"), header("id000000005", "A Mango"),
    };
    const auto result = QRVSongListFilter::uniqueSortedHeaders(catalogue);
    // "A Mango" lands after both "Mango" rows and "The Zebra" comes last, so a leading article
    // does not count in the sort key.
    EXPECT_EQ(names(result), (QStringList{"Apple", "Mango", "Mango", "A Mango", "The Zebra"}))
        << "one row per id; equal title keys keep the catalogue's order";
    QStringList ids;
    for (const auto& h : result)
        ids << h->progID;
    EXPECT_EQ(ids, (QStringList{"id000000001", "id000000002", "id000000004", "id000000005", "id000000003"}));
    // The sort is done in place on catalogue.songsList, not only on the returned copy.
    EXPECT_EQ(names(catalogue.songsList).first(), QStringLiteral("Apple")) << "the catalogue itself is sorted";
}

TEST(QRVSongListFilter, EmptyCatalogueGivesNoHeaders)
{
    QRVProgressionsCatalogue catalogue;
    // The list is cleared so that the test does not rest on what a new catalogue holds.
    catalogue.songsList.clear();
    EXPECT_TRUE(QRVSongListFilter::uniqueSortedHeaders(catalogue).empty());
}

} // namespace
