/*
 * Tests plat::XMLParser, which reads a whole byte array and reports start, text, end and error
 * events to a delegate set before parse(). Recorder turns each event into one comparable line, and
 * run() drives one parse and returns those lines. InPlaceRecorder sends the in-place events back
 * through Recorder's copied path, so both kinds of event can be compared line for line. Skipper
 * calls skipCurrentElement from inside the start callback, so it needs the parser pointer before
 * parsing begins.
 */
#include "Platform/foundation/XMLParser.h"

#include "common/TestEnvironment.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

using plat::XMLParser;

namespace {
// Writes every event as one line; consecutive text pieces are joined so that
// the comparison does not depend on how the reader splits text.
class Recorder : public plat::XMLParserDelegate {
public:
    QStringList events;
    int errors = 0;
    // Counted apart from the merged lines, so a test can confirm that text arrived without relying
    // on how many pieces it came in.
    int characterCalls = 0;

    // QMap iterates in key order, so attributes are listed sorted rather than in document order:
    // ver='2' name=... becomes {name=...;ver=2}.
    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override
    {
        QStringList parts;
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
            parts << it.key() + "=" + it.value();
        // Braces appear only when there is at least one attribute: <w/> gives "start w", but <w
        // empty=""/> gives "start w {empty=}".
        events << "start " + name + (parts.isEmpty() ? QString() : " {" + parts.join(";") + "}");
    }
    void foundCharacters(const QString& text) override
    {
        ++characterCalls;
        // A piece is appended only when the previous line is text. Text after a start or end tag
        // opens a new line, so "one &amp; two", the CDATA and "four" all become the single line
        // "text one & two three four".
        if (!events.isEmpty() && events.last().startsWith("text "))
            events.last() += text;
        else
            events << "text " + text;
    }
    void didEndElement(const QString& name) override { events << "end " + name; }
    // The description is dropped; tests read the message through parser.errorString() instead.
    void parseErrorOccurred(const QString& description) override
    {
        ++errors;
        events << "error";
    }
};

// The same lines from the events read in place; it looks up the attributes
// it knows by name.
class InPlaceRecorder : public Recorder {
public:
    QStringList lookups;

    void didStartElementInPlace(QStringView name, const plat::XMLAttributes& attributes) override
    {
        // "missing" never occurs in these documents, so a lookups list without it shows that an
        // absent attribute is not reported as empty.
        for (const char* known : {"ver", "name", "x:a", "missing"})
            if (attributes.contains(QLatin1StringView(known)))
                lookups << QString::fromLatin1(known) + "=" + attributes.value(QLatin1StringView(known)).toString();
        // Forwarding through toMap() gives the same line format as the copied event, so the whole
        // event lists can be compared directly.
        Recorder::didStartElement(name.toString(), attributes.toMap());
    }
    void foundCharactersInPlace(QStringView text) override { Recorder::foundCharacters(text.toString()); }
    void didEndElementInPlace(QStringView name) override { Recorder::didEndElement(name.toString()); }
};

QStringList run(const QByteArray& xml, bool* ok = nullptr, QString* error = nullptr)
{
    XMLParser parser(xml);
    Recorder recorder;
    parser.setDelegate(&recorder);
    const bool result = parser.parse();
    if (ok)
        *ok = result;
    if (error)
        *error = parser.errorString();
    // A failed parse must report exactly one error event and a successful one none.
    EXPECT_EQ(recorder.errors, result ? 0 : 1);
    return recorder.events;
}

// Writes under the test storage root and returns the path even if opening failed; that failure is
// recorded as a test failure.
QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = testenv::storageRoot() + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}
} // namespace

TEST(XMLParser, ReportsElementsAttributesAndTextInOrder)
{
    bool ok = false;
    const QStringList events = run("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<!-- catalogue -->\n"
                                   "<p ver='2' name=\"Blue &amp; Green\">\n"
                                   "<h>1,C,&lt;maj7&gt;</h>\n"
                                   "<w/>\n"
                                   "<x:t x:a=\"&#65;&#x42;\">caf\xc3\xa9 &apos;&quot;<![CDATA[<raw>&amp;]]></x:t>\n"
                                   "</p>\n",
                                   &ok);
    EXPECT_TRUE(ok);
    // The XML declaration, the comment and the whitespace before the root produce no events. The
    // newlines between elements inside p each arrive as "text \n". Entities and character
    // references are decoded, while CDATA content stays literal, so its &amp; is kept as written.
    const QStringList expected = {
        "start p {name=Blue & Green;ver=2}",
        "text \n",
        "start h",
        "text 1,C,<maj7>",
        "end h",
        "text \n",
        "start w",
        "end w",
        "text \n",
        "start x:t {x:a=AB}",
        QString::fromUtf8("text caf\xc3\xa9 '\"<raw>&amp;"),
        "end x:t",
        "text \n",
        "end p",
    };
    EXPECT_EQ(events, expected);
}

// A reader of large files takes the events in place: the same names,
// attributes and text as the copied ones, and an attribute that is not
// there is absent, not empty.
TEST(XMLParser, EventsReadInPlaceCarryWhatTheCopiesCarry)
{
    const QByteArray xml = "<p ver='2' name=\"Blue &amp; Green\"><h>1,C,&lt;maj7&gt;</h><w empty=\"\"/>"
                           "<x:t x:a=\"&#65;&#x42;\">caf\xc3\xa9<![CDATA[<raw>]]></x:t></p>";
    const QStringList copies = run(xml);
    // The copied events must report an attribute with an empty value, not drop it.
    EXPECT_TRUE(copies.contains("start w {empty=}"));
    InPlaceRecorder inPlace;
    XMLParser parser(xml);
    parser.setDelegate(&inPlace);
    EXPECT_TRUE(parser.parse());
    EXPECT_EQ(inPlace.events, copies);
    // Lookups follow the loop order of the known names within each element: p yields ver then
    // name, and x:t yields x:a.
    EXPECT_EQ(inPlace.lookups, (QStringList{"ver=2", "name=Blue & Green", "x:a=AB"}));
}

TEST(XMLParser, TextMayArriveInPiecesButJoinsToTheWholeContent)
{
    XMLParser parser("<a>one &amp; two<![CDATA[ three ]]>four</a>");
    Recorder recorder;
    parser.setDelegate(&recorder);
    ASSERT_TRUE(parser.parse());
    EXPECT_EQ(recorder.events, QStringList({"start a", "text one & two three four", "end a"}));
    EXPECT_GE(recorder.characterCalls, 1);
}

TEST(XMLParser, ErrorsStopParsingAndKeepEarlierEvents)
{
    struct Row {
        const char* name;
        QByteArray xml;
        QStringList before; // events delivered before the error
    };
    // Each list holds only what arrived before the failure. For the duplicate attribute, b's start
    // is never reported; for the mismatched end, "text x" still arrives before </c> is refused.
    const Row rows[] = {
        {"mismatched end tag", "<a><b>x</c></a>", {"start a", "start b", "text x"}},
        {"undeclared entity", "<a><b>1</b>&nbsp;</a>", {"start a", "start b", "text 1", "end b"}},
        {"unfinished document", "<a><b>", {"start a", "start b"}},
        {"empty document", "", {}},
        {"duplicate attribute", "<a><b k='1' k='2'/></a>", {"start a"}},
        {"second root", "<a/><b/>", {"start a", "end a"}},
        {"text outside root", "<a/>tail", {"start a", "end a"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        bool ok = true;
        QString error;
        QStringList events = run(r.xml, &ok, &error);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.isEmpty());
        // Asserted first so that takeLast() is never called on an empty list.
        ASSERT_FALSE(events.isEmpty());
        EXPECT_EQ(events.takeLast(), "error");
        EXPECT_EQ(events, r.before);
    }
}

TEST(XMLParser, DocumentTypeDeclarationsAreRefusedBeforeAnyEntityIsUsed)
{
    // Every document carries a document type declaration and must fail before the root's start is
    // reported, so the only event is the error.
    const QByteArray documents[] = {
        "<!DOCTYPE a><a/>",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"expanded\">]>\n<a>&e;</a>",
        // Entity expansion bomb: must fail at once without expanding anything.
        "<!DOCTYPE a [<!ENTITY x0 \"xxxxxxxxxxxxxxxx\">"
        "<!ENTITY x1 \"&x0;&x0;&x0;&x0;&x0;&x0;&x0;&x0;&x0;&x0;&x0;&x0;&x0;&x0;&x0;&x0;\">"
        "<!ENTITY x2 \"&x1;&x1;&x1;&x1;&x1;&x1;&x1;&x1;&x1;&x1;&x1;&x1;&x1;&x1;&x1;&x1;\">"
        "<!ENTITY x3 \"&x2;&x2;&x2;&x2;&x2;&x2;&x2;&x2;&x2;&x2;&x2;&x2;&x2;&x2;&x2;&x2;\">]><a>&x3;</a>",
        "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a>&ext;</a>",
    };
    for (const QByteArray& xml : documents) {
        SCOPED_TRACE(xml.constData());
        bool ok = true;
        QString error;
        const QStringList events = run(xml, &ok, &error);
        EXPECT_FALSE(ok);
        EXPECT_EQ(events, QStringList({"error"}));
        EXPECT_TRUE(error.contains("Document type")) << error.toStdString();
    }
}

// A parser can be run more than once, its delegate can be swapped between runs, and a null
// delegate still parses.
TEST(XMLParser, RunsAgainWithTheSameResultAndWithoutADelegate)
{
    XMLParser parser("<a k='v'>t</a>");
    Recorder first;
    parser.setDelegate(&first);
    ASSERT_TRUE(parser.parse());
    Recorder second;
    parser.setDelegate(&second);
    ASSERT_TRUE(parser.parse());
    EXPECT_EQ(first.events, second.events);

    // With no delegate, parse() still returns success; the broken parser shows that failure and
    // its message are reported without a delegate too.
    parser.setDelegate(nullptr);
    EXPECT_TRUE(parser.parse());
    XMLParser broken("<a>");
    EXPECT_FALSE(broken.parse());
    EXPECT_FALSE(broken.errorString().isEmpty());
}

TEST(XMLParser, FromFileHonoursTheSizeLimit)
{
    const QByteArray xml = "<songs><s>Autumn Leaves</s></songs>";
    const QString path = writeFile("book.xml", xml);

    // A limit one byte below the file size is refused, while a limit equal to it (the first loop
    // value) is accepted, so the limit is inclusive.
    EXPECT_EQ(XMLParser::fromFile(path, xml.size() - 1), nullptr);
    EXPECT_EQ(XMLParser::fromFile(testenv::storageRoot() + "/missing.xml"), nullptr);
    EXPECT_EQ(XMLParser::fromFile(testenv::storageRoot()), nullptr); // a folder

    for (qint64 limit : {qint64(xml.size()), XMLParser::kDefaultMaxBytes}) {
        auto parser = XMLParser::fromFile(path, limit);
        ASSERT_NE(parser, nullptr);
        Recorder recorder;
        parser->setDelegate(&recorder);
        EXPECT_TRUE(parser->parse());
        EXPECT_EQ(recorder.events, QStringList({"start songs", "start s", "text Autumn Leaves", "end s", "end songs"}));
    }
}

namespace {
// Records like Recorder, and skips every element named "skip" with the
// limits given, noting how each skip ended.
class Skipper : public Recorder {
public:
    // Must be set before parse(), because the start callback calls skipCurrentElement through it.
    XMLParser* parser = nullptr;
    int maxDepth = 100;
    // Left empty unless skipping() is given a name, so the element-wide tests use only the depth
    // limit.
    QLatin1StringView counted;
    qint64 maxCounted = 0;
    QStringList outcomes;

    void didStartElementInPlace(QStringView name, const plat::XMLAttributes& attributes) override
    {
        // The start is recorded before skipping, so the skipped element's own start line comes
        // first; its end still arrives through didEndElement.
        Recorder::didStartElement(name.toString(), attributes.toMap());
        if (name != QLatin1StringView("skip"))
            return;
        switch (parser->skipCurrentElement(maxDepth, counted, maxCounted)) {
        case XMLParser::Skipped::Whole:
            outcomes << "whole";
            break;
        case XMLParser::Skipped::TooDeep:
            outcomes << "too deep";
            break;
        case XMLParser::Skipped::TooManyChildren:
            outcomes << "too many";
            break;
        }
    }
};

struct SkipRun {
    QStringList events;
    QStringList outcomes;
    bool ok = false;
    QString error;
};

SkipRun skipping(const QByteArray& xml, int maxDepth = 100, const char* counted = nullptr, qint64 maxCounted = 0)
{
    XMLParser parser(xml);
    Skipper skipper;
    skipper.parser = &parser;
    skipper.maxDepth = maxDepth;
    if (counted)
        skipper.counted = QLatin1StringView(counted);
    skipper.maxCounted = maxCounted;
    parser.setDelegate(&skipper);
    SkipRun run;
    run.ok = parser.parse();
    run.error = parser.errorString();
    run.events = skipper.events;
    run.outcomes = skipper.outcomes;
    EXPECT_EQ(skipper.errors, run.ok ? 0 : 1);
    return run;
}
} // namespace

// A skipped element reports its start and end and nothing inside; what
// follows it is reported as before.
TEST(XMLParser, ASkippedElementReportsItsEndAndNothingInside)
{
    // Children, text, a comment and CDATA inside the first skip produce nothing, and the empty
    // <skip/> is skipped whole as well.
    const SkipRun run = skipping("<r><a>1</a><skip k=\"v\"><b>2<c/></b>text<!-- c --><![CDATA[<x>]]></skip>"
                                 "<d>3</d><skip/></r>");
    EXPECT_TRUE(run.ok) << run.error.toStdString();
    EXPECT_EQ(run.events, QStringList({"start r", "start a", "text 1", "end a", "start skip {k=v}", "end skip",
                                       "start d", "text 3", "end d", "start skip", "end skip", "end r"}));
    EXPECT_EQ(run.outcomes, QStringList({"whole", "whole"}));
    // Asked outside a start element, it reads nothing.
    XMLParser idle("<r/>");
    // This parser is not parsing yet, so the call consumes nothing and the later parse still
    // succeeds.
    EXPECT_EQ(idle.skipCurrentElement(5), XMLParser::Skipped::Whole);
    EXPECT_TRUE(idle.parse());
}

// What is not reported is still read: an error, an entity or a document type
// inside a skipped element refuses the document as anywhere else.
TEST(XMLParser, ErrorsInsideASkippedElementStillRefuseTheDocument)
{
    struct Case {
        const char* what;
        QByteArray xml;
    } cases[] = {
        {"a mismatched end", "<r><skip><b></c></skip></r>"},
        {"a premature end", "<r><skip><b>"},
        {"an undeclared entity", "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"r.dtd\"><r><skip>&x;</skip></r>"},
        {"a character not allowed", "<r><skip>\x01</skip></r>"},
        {"a second root", "<r><skip/></r><r/>"},
    };
    for (const Case& c : cases) {
        XMLParser parser(c.xml);
        // Allows the document type in the entity case so that its refusal comes from the
        // undeclared entity inside the skip, not from the declaration.
        parser.setAllowsPlainDocumentType(true);
        Skipper skipper;
        skipper.parser = &parser;
        parser.setDelegate(&skipper);
        EXPECT_FALSE(parser.parse()) << c.what;
        EXPECT_EQ(skipper.errors, 1) << c.what;
        EXPECT_FALSE(parser.errorString().isEmpty()) << c.what;
        // Nothing inside the skipped element was reported before the error.
        EXPECT_FALSE(skipper.events.contains("start b")) << c.what;
    }
}

// The limits stop a skip at the first element past them; reporting goes on
// from that element, so the delegate sees where it stopped.
TEST(XMLParser, ASkipStopsAtTheFirstElementPastItsLimits)
{
    // Two levels below the skipped element are allowed: the third is not.
    SkipRun deep = skipping("<r><skip><a><b><c><d/></c></b></a></skip></r>", 2);
    // With a limit of 2, a (depth 1) and b (depth 2) are swallowed. c at depth 3 stops the skip
    // and is reported, and so are the ends of b and a even though their starts were not.
    EXPECT_TRUE(deep.ok);
    EXPECT_EQ(deep.outcomes, QStringList({"too deep"}));
    EXPECT_EQ(deep.events, QStringList({"start r", "start skip", "start c", "start d", "end d", "end c", "end b",
                                        "end a", "end skip", "end r"}));
    // Nesting exactly two levels deep stays within the limit.
    EXPECT_EQ(skipping("<r><skip><a><b/></a></skip></r>", 2).outcomes, QStringList({"whole"}));

    // Only children of the counted name count, not grandchildren or others.
    const QByteArray bars = "<r><skip><m/><x/><m><m/><m/></m><m/></skip></r>";
    // Only the three direct m children of skip count; x and the two m inside an m do not, so a
    // limit of 3 is not exceeded.
    EXPECT_EQ(skipping(bars, 100, "m", 3).outcomes, QStringList({"whole"}));
    SkipRun many = skipping(bars, 100, "m", 2);
    EXPECT_EQ(many.outcomes, QStringList({"too many"}));
    // With a limit of 2, the third direct m stops the skip and is reported right after the skip's
    // start. Parsing then continues normally to "end r".
    EXPECT_EQ(many.events.mid(0, 3), QStringList({"start r", "start skip", "start m"}));
    EXPECT_EQ(many.events.last(), "end r");
}
