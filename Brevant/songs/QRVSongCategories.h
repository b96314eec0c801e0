#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The fixed song categories a header's catID indexes: 0 "Song",
// 1 "Jazz Practice", 2 "Traditional Harmony", 3 "Jazz Theory".
class QRVSongCategories {
public:
    static const QStringList& names();
    // The name of a category; none for an id outside the table (headers of
    // imported song books may hold any number).
    static std::optional<QString> name(qint64 catID);
};
