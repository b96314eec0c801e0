/*
 * Checks how QRVHelpMaster reads help XML and answers lookups. Small documents built by topics()
 * go through the constructor, and the tests then read helpTopicsArray, featureTopics,
 * helpTopicsDicIDToIndex, topic(), relatedTopics() and searchTopics(). A topic that leaves out an
 * element keeps the previous topic's value for it, and a parse error keeps the topics read before
 * it. The resource tests load the bundled qrvhelp.xml twice, once through a plain plat::XMLParser
 * delegate and once through the shared master, and check its content against the help view's image
 * tables.
 */
#include "Brevant/shell/QRVHelpMaster.h"
#include "Brevant/shell/ui/QRVHelpViewController.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/XMLParser.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Wraps the given <h> elements in a <help> root and returns the document as UTF-8 bytes for the
// QRVHelpMaster constructor.
QByteArray topics(const QString& body)
{
    return ("<help>" + body + "</help>").toUtf8();
}

TEST(QRVHelpMaster, ValuesCarryOverFromTheTopicBefore)
{
    // The second topic sets only its id, so it takes every other field from the first; featured
    // carries over as well, which is why featureTopics ends up holding both topics.
    QRVHelpMaster master(
        topics("<h><id>1</id><titulo>Map</titulo><texto>About the map</texto><featured>1</featured><tags>map</tags>"
               "<imagen>2</imagen><submenu>6</submenu><rel>2</rel></h>"
               "<h><id>2</id></h>"));
    ASSERT_EQ(master.helpTopicsArray.size(), 2u);
    const QRVHelpTopic& second = master.helpTopicsArray[1];
    EXPECT_EQ(second.id, 2);
    EXPECT_EQ(second.titulo, "Map");
    EXPECT_EQ(second.texto, "About the map");
    EXPECT_TRUE(second.isFeatured);
    EXPECT_EQ(second.tags, "map");
    EXPECT_EQ(second.menuID, 2);
    EXPECT_EQ(second.subMenuID, 6);
    EXPECT_TRUE(second.relatedIDs.empty()) << "only the related ids start afresh";
    EXPECT_EQ(master.featureTopics.size(), 2u);
}

TEST(QRVHelpMaster, NumbersFeaturedFlagAndRelatedIds)
{
    struct Case {
        const char* element;
        int id;
        int menu;
        int submenu;
        bool featured;
        std::vector<int> rel;
    };
    // Each <rel> is split on commas and each piece read as an integer, with an unreadable piece
    // giving 0: "3, 7" yields {3, 0} because " 7" has a leading space, an empty <rel> yields {0},
    // and repeated <rel> elements append. Only an exact "1" marks a topic featured, <imagen> fills
    // menuID, a leading plus sign is accepted, and any surrounding space leaves id at 0 and the
    // image indexes at -1.
    const Case cases[] = {
        {"<rel>3,7,x</rel>", 0, -1, -1, false, {3, 7, 0}},
        {"<rel>3, 7</rel>", 0, -1, -1, false, {3, 0}},
        {"<rel></rel>", 0, -1, -1, false, {0}},
        {"<rel>4</rel><rel>5,6</rel>", 0, -1, -1, false, {4, 5, 6}},
        {"<featured> 1</featured>", 0, -1, -1, false, {}},
        {"<featured>1</featured>", 0, -1, -1, true, {}},
        {"<id>+12</id><imagen>-3</imagen><submenu>4</submenu>", 12, -3, 4, false, {}},
        {"<id> 5</id><imagen>x</imagen><submenu>2 </submenu>", 0, -1, -1, false, {}},
    };
    for (const Case& c : cases) {
        QRVHelpMaster master(topics(QString("<h>%1</h>").arg(c.element)));
        ASSERT_EQ(master.helpTopicsArray.size(), 1u) << c.element;
        const QRVHelpTopic& t = master.helpTopicsArray.front();
        EXPECT_EQ(t.id, c.id) << c.element;
        EXPECT_EQ(t.menuID, c.menu) << c.element;
        EXPECT_EQ(t.subMenuID, c.submenu) << c.element;
        EXPECT_EQ(t.isFeatured, c.featured) << c.element;
        EXPECT_EQ(t.relatedIDs, c.rel) << c.element;
    }
}

TEST(QRVHelpMaster, ALineBreakInsideANumberMakesItUnreadable)
{
    // A line break before the closing tag is part of the number's text.
    QRVHelpMaster master(topics("<h><id>7\n</id><imagen>2\n</imagen><submenu>3\r\n</submenu><rel>4,5\n</rel></h>"));
    ASSERT_EQ(master.helpTopicsArray.size(), 1u);
    const QRVHelpTopic& t = master.helpTopicsArray.front();
    EXPECT_EQ(t.id, 0);
    EXPECT_EQ(t.menuID, -1);
    EXPECT_EQ(t.subMenuID, -1);
    // Only the piece carrying the line break is lost: "4" still reads, while "5\n" becomes 0.
    EXPECT_EQ(t.relatedIDs, (std::vector<int>{4, 0}));
}

TEST(QRVHelpMaster, RelatedTopicsInFileOrderOnceEachAndTheFirstTopicForUnknownIds)
{
    QRVHelpMaster master(
        topics("<h><id>1</id><rel>3,2,3</rel></h><h><id>2</id><rel>1</rel></h><h><id>3</id><rel>1</rel></h>"));
    std::vector<int> ids;
    for (const auto& t : master.relatedTopics(1))
        ids.push_back(t.id);
    // Topic 1 lists 3,2,3, but the result follows the order of helpTopicsArray and drops the
    // repeat, giving {2, 3}.
    EXPECT_EQ(ids, (std::vector<int>{2, 3}));
    ids.clear();
    // An id with no topic falls back to the first topic's related list, which is again {2, 3}.
    for (const auto& t : master.relatedTopics(99))
        ids.push_back(t.id);
    EXPECT_EQ(ids, (std::vector<int>{2, 3}));
    // With no topics there is no first topic to fall back on, so the list is empty and topic()
    // returns null.
    QRVHelpMaster empty(QByteArray("<help/>"));
    EXPECT_TRUE(empty.relatedTopics(1).empty());
    EXPECT_EQ(empty.topic(1), nullptr);
}

TEST(QRVHelpMaster, SearchLooksOnlyAtTagsIgnoringCase)
{
    QRVHelpMaster master(topics("<h><id>1</id><titulo>The MAP</titulo><tags>songs</tags></h>"
                                "<h><id>2</id><titulo>Levels</titulo><tags>map levels</tags></h>"));
    // Only the second topic matches. The first has "MAP" in its title but not in its tags, and
    // "MAP" matches "map levels" because case is ignored.
    const auto found = master.searchTopics("MAP");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().id, 2);
}

TEST(QRVHelpMaster, DuplicateIdsIndexTheLastAndAParseErrorKeepsWhatWasRead)
{
    QRVHelpMaster duplicates(topics("<h><id>4</id><titulo>A</titulo></h><h><id>4</id><titulo>B</titulo></h>"));
    // Both topics with id 4 stay in the array, while the id index points at the later one.
    EXPECT_EQ(duplicates.helpTopicsArray.size(), 2u);
    EXPECT_EQ(duplicates.topic(4)->titulo, "B");

    // The second topic closes with a wrong tag, so it is dropped and the first survives.
    QRVHelpMaster broken(QByteArray("<help><h><id>1</id></h><h><id>2</id></oops></help>"));
    ASSERT_EQ(broken.helpTopicsArray.size(), 1u);
    EXPECT_EQ(broken.helpTopicsArray.front().id, 1);
}

TEST(QRVHelpMaster, TextsDecodeTheFrameworksEntitiesAndSkipCDATA)
{
    QRVHelpMaster master(topics("<h><id>1</id><texto>one&amp;coma; two<![CDATA[ hidden]]></texto>"
                                "<titulo><![CDATA[x]]>Map</titulo></h>"));
    // After XML decoding, &amp;coma; becomes the text "&coma;", which the framework turns into a
    // comma; the CDATA sections add nothing to either text.
    EXPECT_EQ(master.helpTopicsArray.front().texto, "one, two");
    EXPECT_EQ(master.helpTopicsArray.front().titulo, "Map");
}

// The delivered help file: every topic sets every element once, so that no
// value carries over by accident.
TEST(QRVHelpResource, EveryTopicSetsEveryElement)
{
    const auto path = QRVData::sharedQRVData().bundleURL("qrvhelp", "xml", false);
    ASSERT_TRUE(path.has_value());
    // Counts every element inside each <h>, restarting at each <h>. When the <h> closes, it
    // records a fault for any of the eight expected elements not seen exactly once; topics numbers
    // the topics from 1 for the messages.
    struct Counter : plat::XMLParserDelegate {
        QHash<QString, int> counts;
        int topics = 0;
        QStringList faults;
        void didStartElement(const QString& name, const QMap<QString, QString>&) override
        {
            if (name == "h")
                counts.clear();
            else
                counts[name] += 1;
        }
        void didEndElement(const QString& name) override
        {
            if (name != "h")
                return;
            ++topics;
            for (const char* e : {"id", "titulo", "texto", "featured", "tags", "rel", "imagen", "submenu"}) {
                if (counts.value(e) != 1)
                    faults << QString("topic %1: %2 x%3").arg(topics).arg(e).arg(counts.value(e));
            }
        }
    } counter;
    auto parser = plat::XMLParser::fromFile(*path);
    ASSERT_NE(parser, nullptr);
    parser->setDelegate(&counter);
    ASSERT_TRUE(parser->parse()) << parser->errorString().toStdString();
    EXPECT_TRUE(counter.faults.isEmpty()) << counter.faults.join('\n').toStdString();
    // The raw parse and the shared master must agree on how many topics the file holds.
    EXPECT_EQ(counter.topics, int(QRVHelpMaster::sharedHelpMaster().helpTopicsArray.size()));
}

TEST(QRVHelpResource, FiftyTopicsWithHeadingsTagsExistingRelatedIdsAndImagesInTheTables)
{
    const QRVHelpMaster& master = QRVHelpMaster::sharedHelpMaster();
    int headings = 0;
    int topicsWithText = 0;
    QSet<int> ids;
    // All ids are collected before the checks, so a related id may name a topic that comes later
    // in the file.
    for (const auto& t : master.helpTopicsArray)
        ids.insert(t.id);
    for (const auto& t : master.helpTopicsArray) {
        const std::string name = t.titulo.toStdString();
        EXPECT_FALSE(t.titulo.isEmpty());
        // An id of -1 marks a heading: it needs only a title and the featured flag, and none of
        // the text, tag, related or image checks apply.
        if (t.id == -1) {
            ++headings;
            EXPECT_TRUE(t.isFeatured) << name << ": headings order the start list";
            continue;
        }
        ++topicsWithText;
        EXPECT_GT(t.texto.size(), 120) << name;
        EXPECT_FALSE(t.tags.trimmed().isEmpty()) << name;
        EXPECT_EQ(t.tags, t.tags.toLower()) << name;
        EXPECT_FALSE(t.relatedIDs.empty()) << name;
        for (int rel : t.relatedIDs) {
            // A related id must name a topic of the file that is neither a heading nor the topic
            // itself.
            EXPECT_TRUE(ids.contains(rel) && rel != -1) << name << " names " << rel;
            EXPECT_NE(rel, t.id) << name;
        }
        // Each image index is either -1 or a valid position in the help view's menu or submenu
        // image name table.
        EXPECT_TRUE(t.menuID == -1 || (t.menuID >= 0 && t.menuID < QRVHelpViewController::helpMenuImageNames().size()))
            << name;
        EXPECT_TRUE(t.subMenuID == -1 ||
                    (t.subMenuID >= 0 && t.subMenuID < QRVHelpViewController::helpSubMenuImageNames().size()))
            << name;
        EXPECT_EQ(master.helpTopicsDicIDToIndex.count(t.id), 1) << name;
    }
    EXPECT_GE(topicsWithText, 50);
    EXPECT_GE(headings, 8);
    EXPECT_EQ(master.featureTopics.front().id, -1) << "the start list opens with a heading";

    // Every part of the program has a topic to be found by its word.
    for (const char* word :
         {"map",        "inversion", "song",   "lead sheet", "analysis", "play",    "groove",           "voicing",
          "play-along", "import",    "guitar", "keyboard",   "print",    "workout", "upper structures", "target",
          "analyzer",   "split",     "loop",   "transpose",  "midi",     "practice"}) {
        // Each word must occur in some topic's tags, since searchTopics looks nowhere else.
        EXPECT_FALSE(master.searchTopics(word).empty()) << word;
    }
}

} // namespace

// The map's topic says how to use the two map switches of the button bar,
// under the names the buttons carry.
TEST(QRVHelpMaster, TheMapTopicExplainsTheAllChordsAndFunctionsSwitches)
{
    const QRVHelpMaster& master = QRVHelpMaster::sharedHelpMaster();
    // Finds the topic by its exact title rather than by id, then checks its text for the button
    // names in quotes and the phrases that describe them.
    const auto found = std::find_if(master.helpTopicsArray.begin(), master.helpTopicsArray.end(),
                                    [](const QRVHelpTopic& t) { return t.titulo == "What the map shows"; });
    ASSERT_NE(found, master.helpTopicsArray.end());
    for (const char* words : {"\"All chords\"", "\"Functions\"", "roman numeral", "every chord of the map's level"})
        EXPECT_TRUE(found->texto.contains(QString::fromUtf8(words))) << words;
}
