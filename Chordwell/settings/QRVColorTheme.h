#pragma once
#include "Chordwell/core/XMLString.h"
#include "Chordwell/settings/QRVColorName.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// One colour theme: its named colours in the order read or added, and a map
// from colour name to colour (the last entry of a name after reading).
class QRVColorTheme {
public:
    QRVColorTheme() = default;

    std::vector<std::shared_ptr<QRVColorName>> colores;
    QHash<QString, QColor> colorDict;
    QString name;

    // Position of the first colour of that name; -1 when there is none.
    qint64 indexInColores(const QString& nombre) const;
    // The first colour of that name; null when there is none.
    std::shared_ptr<QRVColorName> colorName(const QString& nombre) const;
    // Changes the first colour of that name and the map; nothing when absent.
    void changeColor(const QString& nombre, const QColor& to);

    // "red,green,blue" in shortest decimal form ("1.0,0.25,0.0"); alpha is
    // never written; "0.0,0.0,0.0" for an invalid colour.
    static QString getCGColorComponentsAsString(const QColor& color);

    // The theme block: "theme", its "name", one line per colour, "/theme".
    XMLString createThemeXml() const;
};
