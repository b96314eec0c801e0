#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringView>
#include <memory>

class QXmlStreamAttributes;
class QXmlStreamReader;

namespace plat {

// The attributes of the element just started, read where the parser holds
// them: valid during the event only.
class XMLAttributes {
public:
    explicit XMLAttributes(const QXmlStreamAttributes& list)
        : list(list)
    {
    }
    // The value of the attribute with this name as written (prefix
    // included); empty when there is none.
    QStringView value(QLatin1StringView name) const;
    bool contains(QLatin1StringView name) const;
    QMap<QString, QString> toMap() const;

private:
    const QXmlStreamAttributes& list;
};

// Receives the events of an XMLParser in document order.
class XMLParserDelegate {
public:
    virtual ~XMLParserDelegate() = default;
    // The events as views of the parser's own text, for readers of large
    // files that keep little of it: the name, attributes and text are valid
    // during the call only. By default they are copied and passed to the
    // events below.
    virtual void didStartElementInPlace(QStringView name, const XMLAttributes& attributes)
    {
        didStartElement(name.toString(), attributes.toMap());
    }
    virtual void foundCharactersInPlace(QStringView text) { foundCharacters(text.toString()); }
    virtual void didEndElementInPlace(QStringView name) { didEndElement(name.toString()); }

    virtual void didStartElement(const QString& name, const QMap<QString, QString>& attributes) { }
    // Text between tags, as written (entities and character references
    // replaced, CDATA included). It may come in several pieces, so callers
    // append; whitespace-only text between elements is delivered too, and
    // callers trim what they collect.
    virtual void foundCharacters(const QString& text) { }
    // The content of a CDATA section; delivered as characters unless the
    // delegate takes it apart.
    virtual void foundCDATA(const QString& block) { foundCharacters(block); }
    virtual void didEndElement(const QString& name) { }
    virtual void parseErrorOccurred(const QString& description) { }
};

// Event-driven XML reader. It runs synchronously to the end; events delivered
// before an error stay delivered, then parseErrorOccurred reports the error
// and parsing stops. A document type declaration is an error (refused before
// any entity it declares could be used); no entity other than the five
// predefined ones (and character references) is expanded. Element and
// attribute names are reported as written, prefixes included. Comments and
// processing instructions are skipped.
class XMLParser {
public:
    // Limit for files from outside (song books, MusicXML): 32 MiB.
    static constexpr qint64 kDefaultMaxBytes = 32 * 1024 * 1024;

    explicit XMLParser(QByteArray data);
    // Absent when the file cannot be read or is larger than maxBytes.
    static std::unique_ptr<XMLParser> fromFile(const QString& path, qint64 maxBytes = kDefaultMaxBytes);

    void setDelegate(XMLParserDelegate* delegate) { target = delegate; }
    // Lets a document type declaration that only names an outside DTD
    // through (every MusicXML file names the public one): nothing is fetched
    // and nothing it names is expanded; a declaration with an internal
    // subset is still refused.
    void setAllowsPlainDocumentType(bool allow) { allowPlainDoctype = allow; }
    // True when the whole document was read without error. May be run again.
    bool parse();

    // How skipCurrentElement ended.
    enum class Skipped {
        Whole,           // read to its end (or to an error, reported as always)
        TooDeep,         // an element inside lies deeper than allowed
        TooManyChildren, // more children of the counted name than allowed
    };
    // For a delegate, during didStartElementInPlace: reads on to the end of
    // the element just started without reporting what it holds, at the cost
    // of reading alone. Its end is reported as usual, and so is an error
    // inside it (a forbidden document type or entity included). Stops at
    // the first element inside that lies more than `maxDepth` levels below
    // it, or at its child named `countedChild` that is one more than
    // `maxCounted`, and says so: what follows is then reported again from
    // that point on.
    Skipped skipCurrentElement(int maxDepth, QLatin1StringView countedChild = {}, qint64 maxCounted = 0);
    // "Line L, column C: description" of the last error; empty after success.
    QString errorString() const { return error; }

private:
    QByteArray data;
    XMLParserDelegate* target = nullptr;
    // While parse() runs: its reader, and whether the reader's current token
    // is still to be reported (a skip stopped on it).
    QXmlStreamReader* reading = nullptr;
    bool tokenWaiting = false;
    bool allowPlainDoctype = false;
    QString error;
};

} // namespace plat
