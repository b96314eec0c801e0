/*
 * Drives a QXmlStreamReader over the held bytes and turns its tokens into delegate events,
 * refusing document type declarations and entity references on sight. parse() publishes its reader
 * in `reading` while it runs, so that skipCurrentElement(), called by a delegate inside a start
 * event, reads ahead on the same reader. When a skip stops early it sets tokenWaiting, and the
 * main loop then reports the reader's current token instead of reading a new one.
 */
#include "Platform/foundation/XMLParser.h"

#include "Platform/foundation/FileManager.h"

#include <QScopeGuard>
#include <QXmlStreamReader>

namespace plat {

// The first attribute whose qualified name matches wins; none gives an empty view.
QStringView XMLAttributes::value(QLatin1StringView name) const
{
    for (const QXmlStreamAttribute& attribute : list)
        if (attribute.qualifiedName() == name)
            return attribute.value();
    return {};
}

bool XMLAttributes::contains(QLatin1StringView name) const
{
    for (const QXmlStreamAttribute& attribute : list)
        if (attribute.qualifiedName() == name)
            return true;
    return false;
}

// If two attributes shared a qualified name, the later value would be kept, since QMap::insert
// replaces.
QMap<QString, QString> XMLAttributes::toMap() const
{
    QMap<QString, QString> attributes;
    for (const QXmlStreamAttribute& attribute : list)
        attributes.insert(attribute.qualifiedName().toString(), attribute.value().toString());
    return attributes;
}

XMLParser::XMLParser(QByteArray bytes)
    : data(std::move(bytes))
{
}

std::unique_ptr<XMLParser> XMLParser::fromFile(const QString& path, qint64 maxBytes)
{
    QByteArray bytes;
    if (!FileManager::readBytes(path, &bytes, maxBytes))
        return nullptr;
    return std::make_unique<XMLParser>(std::move(bytes));
}

bool XMLParser::parse()
{
    // Cleared first so that a rerun that succeeds leaves errorString() empty.
    error.clear();
    QXmlStreamReader reader(data);
    // Element and attribute names are reported as written ("ns:tag").
    reader.setNamespaceProcessing(false);
    // The scope guard withdraws the reader on every return, so a skip called outside parse() finds
    // no reader and reads nothing.
    reading = &reader;
    tokenWaiting = false;
    const auto done = qScopeGuard([this] { reading = nullptr; });

    // The position is the reader's current one, where the offending token was met; the delegate
    // hears the same text errorString() returns.
    auto fail = [&](const QString& description) {
        error = QStringLiteral("Line %1, column %2: %3")
                    .arg(reader.lineNumber())
                    .arg(reader.columnNumber())
                    .arg(description);
        if (target)
            target->parseErrorOccurred(error);
        return false;
    };

    // A waiting token keeps the loop going even when a skip has read the reader to its end, so the
    // end tag it stopped on is still reported.
    while (tokenWaiting || !reader.atEnd()) {
        const QXmlStreamReader::TokenType type = tokenWaiting ? reader.tokenType() : reader.readNext();
        tokenWaiting = false;
        switch (type) {
        case QXmlStreamReader::DTD:
            // Example: allowed, <!DOCTYPE note SYSTEM "note.dtd"> passes; <!DOCTYPE x [<!ENTITY a
            // "b">]> has a '[' and is refused.
            if (allowPlainDoctype && !reader.text().contains(QLatin1Char('[')) && reader.entityDeclarations().isEmpty())
                break;
            // Refused as soon as it is seen: no entity it declares is ever
            // expanded, and no element after it is reported.
            return fail(QStringLiteral("Document type declarations are not allowed."));
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("The entity “%1” is not allowed.").arg(reader.name().toString()));
        case QXmlStreamReader::StartElement:
            if (target) {
                // Copied into a local because XMLAttributes keeps only a reference, which must
                // outlive the call.
                const QXmlStreamAttributes list = reader.attributes();
                target->didStartElementInPlace(reader.qualifiedName(), XMLAttributes(list));
            }
            break;
        case QXmlStreamReader::Characters:
            if (target && reader.isCDATA())
                target->foundCDATA(reader.text().toString());
            else if (target)
                target->foundCharactersInPlace(reader.text());
            break;
        case QXmlStreamReader::EndElement:
            if (target)
                target->didEndElementInPlace(reader.qualifiedName());
            break;
        default:
            // Declaration, comments and processing instructions carry nothing
            // for the readers; Invalid ends the loop with an error below.
            break;
        }
    }
    // Ill-formed input makes atEnd() true with the error set; it is reported after every event
    // that came before it.
    if (reader.hasError())
        return fail(reader.errorString());
    return true;
}

XMLParser::Skipped XMLParser::skipCurrentElement(int maxDepth, QLatin1StringView countedChild, qint64 maxCounted)
{
    // Outside parse() or off a start element, nothing is read.
    if (!reading || reading->tokenType() != QXmlStreamReader::StartElement)
        return Skipped::Whole;
    QXmlStreamReader& reader = *reading;
    // Example: maxDepth 1, skipping <a><b><c/></b></a> from <a>: <b> is depth 1, <c> depth 2, so
    // TooDeep stops on <c>, which parse() then reports.
    int depth = 0;
    qint64 counted = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth > maxDepth) {
                tokenWaiting = true;
                return Skipped::TooDeep;
            }
            // Only matching direct children are counted: with maxCounted 2, the third one stops
            // the skip and is the first reported.
            if (depth == 1 && !countedChild.isEmpty() && reader.qualifiedName() == countedChild &&
                ++counted > maxCounted) {
                tokenWaiting = true;
                return Skipped::TooManyChildren;
            }
            break;
        case QXmlStreamReader::EndElement:
            // Post-decrement: at depth 0 this end tag is the skipped element's own.
            if (depth-- == 0) {
                // The element's own end, reported by parse().
                tokenWaiting = true;
                return Skipped::Whole;
            }
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // Refused by parse(), as anywhere else.
            tokenWaiting = true;
            return Skipped::Whole;
        default:
            // Text, comments and processing instructions are passed over; an
            // error ends the reading, and parse() reports it.
            break;
        }
    }
    // The reader ran out, at the end of data or on an error; parse()'s loop ends and checks
    // hasError().
    return Skipped::Whole;
}

} // namespace plat
