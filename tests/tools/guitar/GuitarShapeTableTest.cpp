// The reader of the guitar shape table: the encoded shapes it writes and the
// faulty lines it refuses.
#include "GuitarShapeTable.h"

#include <gtest/gtest.h>

namespace {

const QString header = QStringLiteral("kind\tfrets\troot\toptional\tbarre\tmuted\tform\n");

TEST(GuitarShapeTable, WritesFretsAndTypesLowStringFirstWithTheBarre)
{
    QString error;
    // The first shape has optional strings 5 and 1 and a barre from string 6 to string 1. The
    // second has two strings marked x, muted column 5 and the form "shell".
    const auto shapes = guitarshapes::readTable(header +
                                                    "major\t1 3 3 2 1 1\t6\t5,1\t6-1\t-\t-\n"
                                                    "maj7\t1 x 2 2 1 x\t6\t-\t-\t5\tshell\n",
                                                &error);
    ASSERT_EQ(shapes.size(), 2u) << error.toStdString();
    // The catalogue's default shape is written the same way.
    EXPECT_EQ(shapes[0].encoded(), "1,3,3,2,1,1,1,2,0,0,0,2,6,1");
    EXPECT_EQ(shapes[0].name(), "major, root 6");
    // Each x is written as fret 0. A "-" barre cell leaves the two trailing numbers at 0.
    EXPECT_EQ(shapes[1].encoded(), "1,0,2,2,1,0,1,0,0,0,0,0,0,0");
    // The name joins the kind and the root string, and adds the form only when the form cell is
    // not "-".
    EXPECT_EQ(shapes[1].name(), "maj7, root 6, shell");
    // The ids in the resource count from 1 in table order, and each shape's name and encoded data
    // go inside its own <g> element.
    const QString xml = QString::fromUtf8(guitarshapes::resourceXML(shapes));
    EXPECT_TRUE(xml.startsWith("<gs>\n<g><id>1</id><name>major, root 6</name>"));
    EXPECT_TRUE(
        xml.contains("<g><id>2</id><name>maj7, root 6, shell</name><data>1,0,2,2,1,0,1,0,0,0,0,0,0,0</data></g>"));
}

TEST(GuitarShapeTable, RefusesFaultyLinesNamingThem)
{
    struct Case {
        const char* line;
        const char* says;
    };
    // Each line breaks a single rule, and the expected text is only a fragment of the message. The
    // last line has six cells, one short of the header's seven.
    const Case cases[] = {
        {"major\t1 3 3 2 1\t6\t-\t-\t-\t-", "six frets"},
        {"major\t1 3 3 2 1 5\t6\t-\t-\t-\t-", "relative fret 1-4"},
        {"major\tx 3 3 2 1 1\t6\t-\t-\t-\t-", "root string"},
        {"major\t1 3 3 2 1 1\t6\t7\t-\t-\t-", "optional string"},
        {"major\t1 3 x 2 1 1\t6\t-\t6-1\t4\t-", "under the barre"},
        {"major\t1 x 2 2 1 x\t6\t-\t-\t-\t-", "muted column"},
        {"major\t1 3 3 2 1 x\t6\t-\t-\t1\t-", "not between"},
        {"major\t1 3 3 2 1 1\t6\t-\t1-6\t-\t-", "low string to its high"},
        {"major\t1 3 3 2 1 1\t6\t-\t-\t-", "7 cells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QString error;
        EXPECT_TRUE(guitarshapes::readTable(header + QString::fromUtf8(c.line) + "\n", &error).empty());
        EXPECT_TRUE(error.startsWith("line 2:")) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
    }
    QString error;
    // The same shape twice refuses the whole table, not just the second copy.
    EXPECT_TRUE(
        guitarshapes::readTable(header + "m\t1 3 3 1 1 1\t6\t-\t6-1\t-\t-\nm\t1 3 3 1 1 1\t6\t-\t6-1\t-\t-\n", &error)
            .empty());
    EXPECT_TRUE(error.contains("already taken")) << error.toStdString();
    QString many = header;
    // Each of the 101 lines differs only in its form cell, so no duplicate is reported and only
    // the limit of 100 shapes can stop the table.
    for (int i = 0; i < 101; ++i)
        many += QStringLiteral("m\t1 3 3 1 1 1\t6\t-\t6-1\t-\t%1\n").arg(i);
    EXPECT_TRUE(guitarshapes::readTable(many, &error).empty());
    EXPECT_TRUE(error.contains("at most 100")) << error.toStdString();
}

} // namespace
