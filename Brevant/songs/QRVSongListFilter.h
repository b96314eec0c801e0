#pragma once
#include "Brevant/songs/QRVProgressionHeader.h"

#include <QString>

#include <memory>
#include <vector>

class QRVProgressionsCatalogue;

// The song list's filtering, free of widgets: the headers of the catalogue in
// title order without repeats, narrowed by a category (-1: all), the own-songs
// switch and a search text, and the line that names the active filters.
class QRVSongListFilter {
public:
    using HeaderList = std::vector<std::shared_ptr<QRVProgressionHeader>>;

    // Sorts the catalogue's list into title order and returns its headers in
    // that order, leaving out a header whose progID equals the one before it.
    static HeaderList uniqueSortedHeaders(QRVProgressionsCatalogue& catalogue);
    // "u:" when the own-songs switch is on, then the category's name when one
    // is chosen; empty when neither.
    static QString filterLine(qint64 curCatFilter, bool userFilter);
    // The headers that pass the three filters, in their order. The search
    // text matches the title or the composer, upper-cased, as a plain
    // substring.
    static HeaderList filtered(const HeaderList& headers, qint64 curCatFilter, bool userFilter,
                               const QString& searchText);
};
