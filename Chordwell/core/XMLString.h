#pragma once
#include <QString>

class QRVData;

// Builds an XML document as plain text, one element per line, without
// escaping (callers escape values with QRVData::encodeXML) and without
// indentation.
class XMLString {
public:
    XMLString();

    QRVData* datix;    // the shared data utility
    QString xmlString; // the document so far

    // "<tag>value</tag>\n"
    void addCompleteTag(const QString& tag, const QString& value);
    // "<tag attr='attrValue' >tagValue</tag>\n"
    void addCompleteTagWithOneAttribute(const QString& tag, const QString& attr, const QString& attrValue,
                                        const QString& tagValue);
    // "<tag "
    void startTagThatHasAttributes(const QString& tag);
    // "attr='value' "
    void addAnAttributeWithName(const QString& attr, const QString& value);
    // Empties the text: a document starts without a declaration line.
    void startXml();
    // Appends the other builder's whole text.
    void appendXML(const XMLString& cual);
    // ">value</tag>\n"
    void closeAttributedTag(const QString& tag, const QString& value);
    // "<tag>\n"
    void openTag(const QString& tag);
    // "</tag>\n"
    void closeTag(const QString& tag);

    // Replaces the text with the file of that name in the data storage's base
    // folder; prints "No pude leer el archivo" and keeps the text on failure.
    bool loadXMLInSupportDirectory(const QString& xmltext);
    // Writes the given text (not xmlString) to that file in the data storage's
    // base folder, replacing it safely; prints "COULDN't SAVE" on failure.
    bool saveXML(const QString& nodeXMLString, const QString& archivoWithExtension);
};
