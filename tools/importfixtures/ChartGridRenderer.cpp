/*
 * Builds a bar grid from a chord chart, writes it back as text, draws it as a page image and makes
 * a scan-like copy of that page. fromChart parses the chart with QRVTextStaff and groups its bars
 * into lines. chartText and render both read only the grid, so the expected text and the picture
 * always agree. degrade draws all its randomness from Random seeded by the caller, so one seed
 * always gives the same copy.
 */
#include "ChartGridRenderer.h"

#include "Brevant/input/QRVTextStaff.h"

#include <QFont>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// A small deterministic generator (the same numbers on every machine).
class Random {
public:
    // The +1 keeps seed 0 from giving state 0; the xorshift steps would then return 0 forever.
    explicit Random(quint32 seed)
        : state(seed * 2654435761u + 1)
    {
    }
    // The 32-bit xorshift with shifts 13, 17 and 5; quint32 arithmetic wraps.
    quint32 next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Values run from 0 to 0.999999 in steps of one millionth.
    double unit() { return double(next() % 1000000) / 1000000.0; }

private:
    quint32 state;
};

} // namespace

ChartGridRenderer::Grid ChartGridRenderer::fromChart(const QString& title, const QString& chart, int beats)
{
    Grid grid;
    grid.title = title;
    const QRVTextStaff staff(chart, beats);
    std::vector<Bar> line;
    for (const auto& textBar : staff.textBars) {
        Bar bar;
        for (const auto& note : textBar->textNotes)
            bar.beats << (note->isContinuation()
                              ? QStringLiteral("-")
                              : note->chordString + (note->bassString.isEmpty() ? QString() : "/" + note->bassString));
        line.push_back(bar);
        // A line closes at a system break or at its fourth bar. Six bars with a break after the
        // sixth make lines of 4 and 2.
        if (textBar->rightBreaksSystem || line.size() == 4) {
            grid.lines.push_back(line);
            line.clear();
        }
    }
    // Bars after the last break form a final line; a chart with no bars gives a grid with no
    // lines.
    if (!line.empty())
        grid.lines.push_back(line);
    return grid;
}

QString ChartGridRenderer::chartText(const Grid& grid)
{
    QStringList lines;
    for (const auto& line : grid.lines) {
        QString text;
        for (const Bar& bar : line)
            text += "| " + bar.beats.join(' ') + " ";
        lines << text + "|";
    }
    return lines.join('\n') + '\n';
}

QImage ChartGridRenderer::render(const Grid& grid, const QString& fontFamily, int dpi)
{
    // At 300 dpi unit is 3, so the page is 2550 wide, with a margin of 180, rows of 270 and the
    // first row at 450.
    const double unit = dpi / 100.0; // layout in hundredths of an inch
    const int width = int(8.5 * dpi);
    const double margin = 60 * unit, rowHeight = 90 * unit, top = 150 * unit;
    // Two lines at 300 dpi give 450 + 540 + 180 = 1170 pixels.
    const int height = int(top + rowHeight * double(grid.lines.size()) + margin);
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QPen(Qt::black, 1.5 * unit));
    QFont titleFont(QStringLiteral("Liberation Serif"));
    titleFont.setPixelSize(int(28 * unit));
    painter.setFont(titleFont);
    painter.drawText(QRectF(0, 30 * unit, width, 60 * unit), Qt::AlignHCenter | Qt::AlignVCenter, grid.title);
    QFont chordFont(fontFamily);
    chordFont.setPixelSize(int(26 * unit));
    painter.setFont(chordFont);
    // Four bars always share the width, which matches fromChart's limit of four per line; at 300
    // dpi each bar is (2550 - 360) / 4 = 547.5 wide.
    const double barWidth = (width - 2 * margin) / 4;
    for (size_t l = 0; l < grid.lines.size(); ++l) {
        const double y = top + rowHeight * double(l);
        const auto& line = grid.lines[l];
        for (size_t b = 0; b < line.size(); ++b) {
            const double x = margin + barWidth * double(b);
            painter.drawLine(QPointF(x, y), QPointF(x, y + 55 * unit));
            const Bar& bar = line[b];
            // 20 hundredths of each bar are kept clear and the rest is split evenly among its
            // beats. The max keeps a bar with no beats from dividing by zero.
            const double slotWidth = (barWidth - 20 * unit) / std::max<qsizetype>(bar.beats.size(), 1);
            for (qsizetype s = 0; s < bar.beats.size(); ++s)
                if (bar.beats[s] != QLatin1String("-"))
                    painter.drawText(QPointF(x + 14 * unit + slotWidth * double(s), y + 40 * unit), bar.beats[s]);
        }
        // Each bar draws only its left line, so this closes the line after its last bar.
        const double end = margin + barWidth * double(line.size());
        painter.drawLine(QPointF(end, y), QPointF(end, y + 55 * unit));
    }
    return page;
}

QImage ChartGridRenderer::degrade(const QImage& page, quint32 seed)
{
    Random random(seed);
    // The size comes from the first draw (1 to 3 degrees) and the sign from the second. Keeping
    // this order keeps a seed's angle fixed.
    const double angle = (1.0 + 2.0 * random.unit()) * (random.next() % 2 ? 1 : -1);
    QImage turned(page.size(), QImage::Format_RGB32);
    // This tone shows in the corners the turned page no longer covers.
    turned.fill(QColor(244, 241, 232));
    {
        QPainter painter(&turned);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(page.width() / 2.0, page.height() / 2.0);
        painter.rotate(angle);
        painter.translate(-page.width() / 2.0, -page.height() / 2.0);
        painter.drawImage(0, 0, page);
    }
    // A 3x3 box blur, then grain and paper tone.
    QImage out(turned.size(), QImage::Format_RGB32);
    const int w = turned.width(), h = turned.height();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Averages the grey of up to nine neighbours inside the image, so n is 4 at a corner
            // and 6 along an edge.
            int sum = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                if (y + dy < 0 || y + dy >= h)
                    continue;
                const auto* src = reinterpret_cast<const QRgb*>(turned.constScanLine(y + dy));
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && x + dx < w) {
                        sum += qGray(src[x + dx]);
                        ++n;
                    }
            }
            // Grain runs from -20 to 20, one draw per pixel in row order, so the noise is tied to
            // the seed.
            const int grain = int(random.next() % 41) - 20;
            const int grey = std::clamp(sum / n + grain, 0, 255);
            // The result is grey at heart: colour in the page is lost, and red is raised and blue
            // lowered to tint the paper.
            line[x] = qRgb(std::min(255, grey + 4), grey, std::max(0, grey - 10));
        }
    }
    return out;
}
