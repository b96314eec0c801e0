#pragma once
#include "Chordwell/core/XMLString.h"
#include "Chordwell/settings/QRVColorTheme.h"
#include "Platform/foundation/XMLParser.h"

#include <QColor>
#include <QString>
#include <memory>
#include <vector>

class QRVData;

// The colour themes of the named-colour list "colors.xml" of the
// application's bundle: root "mcolors", one "theme" per theme with a "name"
// and one element per colour holding "red,green,blue".
class QRVColorThemes : public plat::XMLParserDelegate {
public:
    // Reads the list from the application's bundle.
    QRVColorThemes();

    static QRVColorThemes& sharedColorThemes();

    std::vector<std::shared_ptr<QRVColorTheme>> colorThemes;
    QRVData* datix;
    std::unique_ptr<plat::XMLParser> parser; // stays absent: the list is parsed locally
    QString currentContent;
    XMLString mColorsXML;
    std::shared_ptr<QRVColorTheme> curColorTheme;

    // The whole list as text, in the format it is read in.
    QString createXMLString() const;
    // Stores the text as "colors.xml" in the data storage; true when saved.
    bool saveColors(const QString& xmlString) const;

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;

    // "red,green,blue[,...]" to an opaque colour; parts after the third are
    // ignored, a missing or malformed part counts as 0.
    static QColor stringToCGColor(const QString& text);
    static QColor stringToNSColor(const QString& text);

    // Reads the named-colour list at that path into colorThemes (used by the
    // initialiser with the bundle's list). False when it cannot be read.
    bool readColorList(const QString& path);
};
