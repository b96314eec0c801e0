/*
 * Finds a book's version by parsing it with this object as delegate: text gathers between element
 * boundaries, and each closing "ver" turns it into curBookVersion.
 */
#include "Brevant/songs/QRVBookVersionParesr.h"

#include "Chordwell/pitch/QRVStoredDegreeNoteSaver.h"

qint64 QRVBookVersionParesr::readVersion(const QString& path)
{
    // Reset so that an unreadable file, or one without "ver", returns -1.
    curBookVersion = -1;
    if (auto parser = plat::XMLParser::fromFile(path)) {
        parser->setDelegate(this);
        parser->parse();
    }
    return curBookVersion;
}

void QRVBookVersionParesr::didStartElement(const QString&, const QMap<QString, QString>&)
{
    currentContent.clear();
}

void QRVBookVersionParesr::foundCharacters(const QString& text)
{
    currentContent += text;
}

void QRVBookVersionParesr::didEndElement(const QString& name)
{
    if (name == QLatin1String("ver"))
        curBookVersion = QRVStoredDegreeNoteSaver::integerField(currentContent).value_or(-1);
    currentContent.clear();
}
