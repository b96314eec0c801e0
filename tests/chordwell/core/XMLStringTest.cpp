/*
 * Exercises the XMLString builder: the exact text each tag helper appends, and that values encoded
 * through the shared QRVData survive a parse round trip. It also checks that loading and saving
 * accept only plain file names in the application support directory, and that a failure leaves the
 * text or file in place. A small parser delegate collects element texts and attributes for the
 * round trip.
 */
#include "Chordwell/core/XMLString.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/StoragePaths.h"
#include "Platform/foundation/XMLParser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Full path of a file in the application support directory, where the load and save calls read and
// write.
QString support(const QString& name)
{
    return plat::StoragePaths::applicationSupportDir() + QLatin1Char('/') + name;
}

QString readFile(const QString& path)
{
    QFile file(path);
    // A fixed marker instead of an empty string, so an unreadable file never compares equal to an
    // expected empty content.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<unreadable>");
}

// Collects element texts and attributes, to check that built documents parse.
struct Collector : plat::XMLParserDelegate {
    QStringList texts;
    QMap<QString, QString> lastAttributes;
    QString current;
    // Clearing here drops an outer element's text that came before a child. Attributes are kept
    // only from elements that have some, so the last attributed element wins.
    void didStartElement(const QString&, const QMap<QString, QString>& attributes) override
    {
        current.clear();
        if (!attributes.isEmpty())
            lastAttributes = attributes;
    }
    void foundCharacters(const QString& text) override { current += text; }
    void didEndElement(const QString& name) override
    {
        // Each close records name=text; in the round-trip document the title closes first, then
        // the song with empty text, giving two entries.
        texts << name + QLatin1Char('=') + current.trimmed();
        current.clear();
    }
};

} // namespace

TEST(XMLString, LinesHaveTheirExactShape)
{
    XMLString xml;
    EXPECT_TRUE(xml.xmlString.isEmpty());
    // Every new builder points at the shared QRVData instance.
    EXPECT_EQ(xml.datix, &QRVData::sharedQRVData());

    xml.addCompleteTag("h", "");
    EXPECT_EQ(xml.xmlString, QStringLiteral("<h></h>\n"));
    // startXml empties the text, so a builder can be reused.
    xml.startXml();
    EXPECT_TRUE(xml.xmlString.isEmpty());

    xml.openTag("c");
    xml.addCompleteTag("w", "1,2");
    xml.closeTag("c");
    EXPECT_EQ(xml.xmlString, QStringLiteral("<c>\n<w>1,2</w>\n</c>\n"));

    XMLString attributed;
    attributed.startTagThatHasAttributes("t");
    attributed.addAnAttributeWithName("id", "3");
    attributed.addAnAttributeWithName("name", "x");
    attributed.closeAttributedTag("t", "v");
    // Each attribute is written in single quotes followed by a space, which is why a space sits
    // before the closing bracket.
    EXPECT_EQ(attributed.xmlString, QStringLiteral("<t id='3' name='x' >v</t>\n"));

    XMLString one;
    one.addCompleteTagWithOneAttribute("t", "id", "3", "v");
    EXPECT_EQ(one.xmlString, QStringLiteral("<t id='3' >v</t>\n"));

    // Appending copies the other builder's text onto the end and leaves the other builder
    // unchanged.
    xml.appendXML(one);
    EXPECT_EQ(xml.xmlString, QStringLiteral("<c>\n<w>1,2</w>\n</c>\n<t id='3' >v</t>\n"));
    EXPECT_EQ(one.xmlString, QStringLiteral("<t id='3' >v</t>\n"));
}

TEST(XMLString, EncodedValuesKeepTheDocumentReadable)
{
    const QRVData& data = QRVData::sharedQRVData();
    const QString title = QStringLiteral("Rock & Roll <live> 'n' \"more\" a/b, c");
    XMLString xml;
    xml.openTag("song");
    xml.startTagThatHasAttributes("title");
    // The attribute and the element text are encoded with different flags; both must decode back
    // to the same title after parsing.
    xml.addAnAttributeWithName("alt", data.encodeXML(title, true));
    xml.closeAttributedTag("title", data.encodeXML(title, false));
    xml.closeTag("song");

    Collector collector;
    plat::XMLParser parser(xml.xmlString.toUtf8());
    parser.setDelegate(&collector);
    ASSERT_TRUE(parser.parse()) << parser.errorString().toStdString();
    ASSERT_EQ(collector.texts.size(), 2);
    // section('=', 1) keeps everything after the first '=', the title's encoded text.
    EXPECT_EQ(data.decodeXML(collector.texts[0].section('=', 1)), title);
    EXPECT_EQ(data.decodeXML(collector.lastAttributes.value("alt")), title);
}

TEST(XMLString, LoadReplacesTheTextOrKeepsItOnFailure)
{
    XMLString xml;
    xml.addCompleteTag("old", "1");
    plat::ConsoleCapture capture;
    // A missing file, and below a name climbing out of the directory, both fail with the same
    // message and leave the earlier text untouched.
    EXPECT_FALSE(xml.loadXMLInSupportDirectory("missing.xml"));
    EXPECT_TRUE(capture.contains("No pude leer el archivo"));
    EXPECT_EQ(xml.xmlString, QStringLiteral("<old>1</old>\n"));

    capture.clear();
    EXPECT_FALSE(xml.loadXMLInSupportDirectory("../missing.xml"));
    EXPECT_TRUE(capture.contains("No pude leer el archivo"));

    // The accented letter checks that the text is read back as UTF-8; a successful load prints
    // nothing.
    ASSERT_TRUE(QRVData::sharedQRVData().saveXML("<doc>é</doc>\n", "doc.xml"));
    capture.clear();
    EXPECT_TRUE(xml.loadXMLInSupportDirectory("doc.xml"));
    EXPECT_EQ(xml.xmlString, QStringLiteral("<doc>é</doc>\n"));
    EXPECT_TRUE(capture.lines().isEmpty());
}

TEST(XMLString, SaveWritesTheGivenTextSafely)
{
    XMLString xml;
    xml.addCompleteTag("own", "text");
    EXPECT_TRUE(xml.saveXML("<given/>\n", "colors.xml"));
    EXPECT_EQ(readFile(support("colors.xml")), QStringLiteral("<given/>\n"));
    // A second save overwrites the first.
    EXPECT_TRUE(xml.saveXML("<again/>\n", "colors.xml"));
    EXPECT_EQ(readFile(support("colors.xml")), QStringLiteral("<again/>\n"));

    const struct {
        QString name;
    } refused[] = {{"../colors.xml"}, {""}, {"a/b.xml"}, {".."}};
    for (const auto& r : refused) {
        plat::ConsoleCapture capture;
        EXPECT_FALSE(xml.saveXML("<x/>", r.name)) << r.name.toStdString();
        EXPECT_TRUE(capture.contains("COULDN't SAVE"));
    }
    // The parent-escaping name must not have written a file next to the support directory.
    EXPECT_FALSE(
        QFileInfo::exists(QFileInfo(plat::StoragePaths::applicationSupportDir()).absolutePath() + "/colors.xml"));

    // A failed save leaves what was there.
    QDir().mkpath(support("busy.xml/inner"));
    plat::ConsoleCapture capture;
    EXPECT_FALSE(xml.saveXML("<x/>", "busy.xml"));
    EXPECT_TRUE(capture.contains("COULDN't SAVE"));
    EXPECT_TRUE(QFileInfo(support("busy.xml/inner")).isDir());
}
