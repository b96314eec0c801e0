#pragma once
#include <QColor>
#include <QString>

// One named colour of a colour theme.
class QRVColorName {
public:
    QRVColorName(const QString& nombre, const QColor& color)
        : nombre(nombre)
        , color(color)
    {
    }

    QString nombre;
    QColor color;
};
