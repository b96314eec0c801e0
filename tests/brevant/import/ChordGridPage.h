// A chord grid as a printed chart lays it out, for the scanning tests: four
// bars a line on cream paper, a bar line before each bar (none closing the
// line), the chords in Liberation Serif.
#pragma once
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace scantest {

inline QImage chordGridPage(const QStringList& chords, int width = 1240)
{
    QImage page(width, 160 + 180 * int((chords.size() + 3) / 4), QImage::Format_RGB32);
    page.fill(QColor(250, 246, 235));
    QPainter painter(&page);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(44);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 40));
    const int step = (width - 80) / 4;
    for (int i = 0; i < chords.size(); ++i) {
        const int row = i / 4, column = i % 4;
        painter.drawText(QPoint(60 + column * step, 150 + row * 180), chords[i]);
        painter.drawLine(QPoint(20 + column * step, 100 + row * 180), QPoint(20 + column * step, 170 + row * 180));
    }
    return page;
}

} // namespace scantest
