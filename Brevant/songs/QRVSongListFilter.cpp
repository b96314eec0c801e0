/*
 * Builds the song list's view of the catalogue: one sorted list without repeated ids, then a
 * filtered copy for the current category, own-songs switch and search text, plus a line naming the
 * active filters.
 */
#include "Brevant/songs/QRVSongListFilter.h"

#include <QStringList>

#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Brevant/songs/QRVSongCategories.h"

QRVSongListFilter::HeaderList QRVSongListFilter::uniqueSortedHeaders(QRVProgressionsCatalogue& catalogue)
{
    // Sorts the catalogue's own list in place, so the shared catalogue stays in title order
    // afterwards.
    catalogue.sortSongsList();
    HeaderList result;
    result.reserve(catalogue.songsList.size());
    QString previousID;
    for (const auto& header : catalogue.songsList) {
        // Null headers are dropped, so filtered can dereference every header it receives from
        // here.
        if (!header)
            continue;
        // Only neighbours are compared, so two headers with the same progID but different titles,
        // which the sort places apart, both stay.
        if (header->progID == previousID)
            continue;
        previousID = header->progID;
        result.push_back(header);
    }
    return result;
}

QString QRVSongListFilter::filterLine(qint64 curCatFilter, bool userFilter)
{
    // The names the user reads on the buttons: "My Songs", the category.
    QStringList parts;
    if (userFilter)
        parts << QStringLiteral("My Songs");
    if (curCatFilter != -1)
        parts << QRVSongCategories::name(curCatFilter).value_or(QString());
    // Drops the empty name of a category outside the table; for example, userFilter on with
    // category 9 gives just "My Songs".
    parts.removeAll(QString());
    // With both filters active the line reads, for example, "My Songs · Jazz Practice".
    return parts.join(QStringLiteral(" · "));
}

QRVSongListFilter::HeaderList QRVSongListFilter::filtered(const HeaderList& headers, qint64 curCatFilter,
                                                          bool userFilter, const QString& searchText)
{
    const QString needle = searchText.toUpper();
    HeaderList result;
    for (const auto& header : headers) {
        // Any category other than -1 must equal the header's catID exactly.
        if (curCatFilter != -1 && header->catID != curCatFilter)
            continue;
        // The own-songs switch hides every song that comes with the app.
        if (userFilter && header->comesWithApp)
            continue;
        // An empty search passes every header. Otherwise the upper-cased search must appear inside
        // the upper-cased title or composer.
        if (!needle.isEmpty() && !header->songName.toUpper().contains(needle) &&
            !header->composerName.toUpper().contains(needle))
            continue;
        result.push_back(header);
    }
    return result;
}
