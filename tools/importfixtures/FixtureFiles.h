// What the scan fixture writers share: the output folder, the book song's
// grid by number, and text files written whole or not at all.
#pragma once
#include "BookCharts.h"
#include "ChartGridRenderer.h"

#include <QDir>
#include <QSaveFile>
#include <QTextStream>

#include <optional>
#include <vector>

namespace fixturefiles {

inline bool writeText(const QString& path, const QString& text)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
}

// The folder, made when missing; false (said on err) when it cannot be.
inline bool makeFolder(const QDir& out, QTextStream& err)
{
    if (out.mkpath(QStringLiteral(".")))
        return true;
    err << "cannot make " << out.path() << "\n";
    return false;
}

// The grid of the book's song at that place; none (said on err) when the
// book has fewer songs.
inline std::optional<ChartGridRenderer::Grid> bookGrid(const std::vector<BookChart>& charts, int song, QTextStream& err)
{
    if (song < 0 || song >= int(charts.size())) {
        err << "the preloaded book has too few songs\n";
        return std::nullopt;
    }
    const BookChart& chart = charts[size_t(song)];
    return ChartGridRenderer::fromChart(chart.title, chart.chart, chart.beats);
}

} // namespace fixturefiles
