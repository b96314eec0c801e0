#pragma once
#include <QString>

// Title and description of one style map, for the lists in which a map is chosen.
struct QRVCustomMapInfo {
    QString descripcion;
    QString title;
};
