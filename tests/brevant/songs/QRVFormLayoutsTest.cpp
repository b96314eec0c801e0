/*
 * Checks how form layout templates are read from XML and applied to bars. read() parses an
 * in-memory document into a fresh QRVFormLayouts, where each flayout element becomes one entry of
 * formLayouts. configure() then sets the marks of one QRVFormElement for a given bar index from
 * that template. The tests cover known and unknown tags, empty or malformed lists, a missing
 * resource, truncated XML and the bundled set returned by shared().
 */
#include "Brevant/songs/QRVFormLayouts.h"
#include "Brevant/songs/QRVFormElement.h"

#include <gtest/gtest.h>

namespace {

QRVFormLayouts read(const char* xml)
{
    QRVFormLayouts layouts;
    layouts.loadLayoutsFromData(QByteArray(xml));
    return layouts;
}

TEST(QRVFormLayouts, FieldsOfATemplate)
{
    // Bar 8 is listed in both sectionsA and sectionsB and is expected to get letter 0. Bar 4, only
    // in sectionsB, gets 1, and bars in neither list get -1. The unknown other tag is ignored. The
    // second layout holds empty or bad values on purpose.
    QRVFormLayouts layouts = read("<fl><flayout><name>Song</name><barCount>16</barCount>"
                                  "<systemBreaks>3,7,11,15</systemBreaks><sectionsA>0,8</sectionsA>"
                                  "<sectionsB>4,8</sectionsB><endRepeat>7</endRepeat><firstEnding>6</firstEnding>"
                                  "<doubleBars>7</doubleBars><other>x</other></flayout>"
                                  "<flayout><barCount></barCount><systemBreaks></systemBreaks>"
                                  "<startRepeat>zz</startRepeat><doubleBars>1,x,3</doubleBars></flayout></fl>");
    ASSERT_EQ(layouts.formLayouts.size(), 2u);
    const QRVFormLayout& song = *layouts.formLayouts[0];
    EXPECT_EQ(song.name, QStringLiteral("Song"));
    EXPECT_EQ(song.barCount, 16);
    EXPECT_EQ(song.breakIndexesArray, (std::vector<qint64>{3, 7, 11, 15}));
    EXPECT_EQ(song.startRepeatIndex, -1);

    // One row per checked bar gives the marks configure() should set on it. Bar 7, the listed
    // endRepeat and doubleBars entry, gets one repeat and a section end. Bar 15, the last of 16
    // bars, gets the final barline.
    struct Bar {
        qint64 index;
        bool startRepeat;
        qint64 count;
        bool firstEnding, doubleBar, finalBar, lineBreak;
        qint64 letter;
    };
    for (const Bar& b :
         {Bar{0, false, 0, false, false, false, false, 0}, Bar{4, false, 0, false, false, false, false, 1},
          Bar{6, false, 0, true, false, false, false, -1}, Bar{7, false, 1, false, true, false, true, -1},
          Bar{8, false, 0, false, false, false, false, 0}, Bar{15, false, 0, false, false, true, true, -1}}) {
        QRVFormElement bar;
        bar.hasSegnoLeft = true; // a template leaves the other marks alone
        song.configure(bar, b.index);
        EXPECT_EQ(bar.hasStartRepeatLeft, b.startRepeat) << b.index;
        EXPECT_EQ(bar.endRepeatCount, b.count) << b.index;
        EXPECT_EQ(bar.hasFirstEndingLeft, b.firstEnding) << b.index;
        EXPECT_EQ(bar.endSectionRight, b.doubleBar) << b.index;
        EXPECT_EQ(bar.hasFinalBarlineRight, b.finalBar) << b.index;
        EXPECT_EQ(bar.rightBreaksSystem, b.lineBreak) << b.index;
        EXPECT_EQ(bar.sectionLetterID, b.letter) << b.index;
        EXPECT_TRUE(bar.hasSegnoLeft);
    }

    const QRVFormLayout& bare = *layouts.formLayouts[1];
    // An empty barCount leaves 32. Empty systemBreaks gives no breaks, and the non-numeric
    // startRepeat keeps -1.
    EXPECT_EQ(bare.barCount, 32);
    EXPECT_TRUE(bare.breakIndexesArray.empty());
    EXPECT_EQ(bare.startRepeatIndex, -1);
    EXPECT_EQ(bare.doubleBarIndexesArray, (std::vector<qint64>{1, 3})); // the bad item is skipped
    // Only bar 31, the last of bars 0 to 31, gets the final barline.
    for (qint64 i = 0; i < 32; ++i) {
        QRVFormElement bar;
        bare.configure(bar, i);
        EXPECT_EQ(bar.hasFinalBarlineRight, i == 31);
    }
}

TEST(QRVFormLayouts, MissingOrBrokenResourceGivesWhatWasRead)
{
    QRVFormLayouts none;
    // A resource name that cannot be found leaves the list empty rather than failing.
    none.loadLayouts(QStringLiteral("no-such-layouts"));
    EXPECT_TRUE(none.formLayouts.empty());
    // The XML is cut off inside the second layout's name, yet the first, complete layout is still
    // kept.
    QRVFormLayouts cut = read("<fl><flayout><name>One</name></flayout><flayout><name>Two</na");
    ASSERT_EQ(cut.formLayouts.size(), 1u);
    EXPECT_EQ(cut.formLayouts[0]->name, QStringLiteral("One"));
}

TEST(QRVFormLayouts, DeliveredTemplates)
{
    // Only a range for the count, the line-break pattern and the bar counts of entries 2 and 3 are
    // fixed here.
    const auto& layouts = QRVFormLayouts::shared().formLayouts;
    ASSERT_GE(layouts.size(), 8u);
    ASSERT_LE(layouts.size(), 12u);
    for (const auto& layout : layouts) {
        EXPECT_FALSE(layout->name.isEmpty());
        EXPECT_GT(layout->barCount, 0);
        // A line break every four bars.
        std::vector<qint64> breaks;
        // For 12 bars this gives 3, 7 and 11: the right edge of every fourth bar, with no break
        // past the last bar.
        for (qint64 i = 3; i < layout->barCount; i += 4)
            breaks.push_back(i);
        EXPECT_EQ(layout->breakIndexesArray, breaks) << layout->name.toStdString();
    }
    EXPECT_EQ(layouts[2]->barCount, 12);
    EXPECT_EQ(layouts[3]->barCount, 16);
}

} // namespace
