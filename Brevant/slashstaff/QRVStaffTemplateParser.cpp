/*
 * Fills templates from XML parser callbacks. A "t" start creates a template and adds it to the
 * list, and text accumulates in currentContent. The end of an id, isUserFile, name or data element
 * stores that text into the newest template. read resets first, so each document starts empty.
 */
#include "Brevant/slashstaff/QRVStaffTemplateParser.h"

#include "Chordwell/core/QRVData.h"

void QRVStaffTemplateParser::reset()
{
    curTemplate.reset();
    currentContent.clear();
    templates.clear();
}

bool QRVStaffTemplateParser::read(plat::XMLParser& parser)
{
    reset();
    parser.setDelegate(this);
    const bool ok = parser.parse();
    // The delegate is cleared after parsing so the parser keeps no pointer to this object.
    parser.setDelegate(nullptr);
    return ok;
}

void QRVStaffTemplateParser::didStartElement(const QString& name, const QMap<QString, QString>&)
{
    currentContent.clear();
    if (name == QLatin1String("ts")) {
        templates.clear();
    } else if (name == QLatin1String("t")) {
        curTemplate = std::make_shared<QRVStaffPreferencesTemplate>();
        templates.push_back(curTemplate);
    }
}

void QRVStaffTemplateParser::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVStaffTemplateParser::didEndElement(const QString& name)
{
    if (curTemplate) {
        if (name == QLatin1String("id"))
            curTemplate->id = currentContent;
        else if (name == QLatin1String("isUserFile"))
            curTemplate->isUserFile = currentContent == QLatin1String("1");
        else if (name == QLatin1String("name"))
            curTemplate->name = QRVData::sharedQRVData().decodeXML(currentContent);
        else if (name == QLatin1String("data"))
            curTemplate->dataString = currentContent;
    }
    currentContent.clear();
}
