/*
 * Maps a category id to its name in a fixed table of four.
 */
#include "Brevant/songs/QRVSongCategories.h"

const QStringList& QRVSongCategories::names()
{
    static const QStringList table{QStringLiteral("Song"), QStringLiteral("Jazz Practice"),
                                   QStringLiteral("Traditional Harmony"), QStringLiteral("Jazz Theory")};
    return table;
}

std::optional<QString> QRVSongCategories::name(qint64 catID)
{
    // A negative id or one of 4 or more gives no name; for example, 4 gives nullopt.
    if (catID < 0 || catID >= names().size())
        return std::nullopt;
    return names().at(qsizetype(catID));
}
