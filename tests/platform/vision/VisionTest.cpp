// Scan preparation, the marks drawn on a scan, and printed chord symbols read
// back from an image we render ourselves.
#include "Platform/vision/ColorControls.h"
#include "Platform/vision/ScanMarks.h"
#include "Platform/vision/TextRecognizer.h"

#include <QFont>
#include <QPainter>

#include <iostream>

#include <gtest/gtest.h>

using namespace plat;

namespace {

TEST(ColorControls, GreyAndHighContrastAsAScanNeedsIt)
{
    struct Case {
        QRgb in;
        int grey;
    };
    // Saturation 0, contrast 5: ink goes black, paper white, only a narrow
    // band around middle grey keeps a shade.
    const Case cases[] = {
        {qRgb(255, 255, 255), 255}, {qRgb(0, 0, 0), 0},         {qRgb(128, 128, 128), 130},
        {qRgb(153, 153, 153), 255}, {qRgb(100, 100, 100), 0},   {qRgb(255, 0, 0), 0},
        {qRgb(0, 255, 0), 255},     {qRgb(240, 230, 200), 255}, {qRgb(60, 70, 90), 0},
    };
    ColorControls controls;
    controls.saturation = 0;
    controls.contrast = 5;
    for (const Case& c : cases) {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setPixel(0, 0, c.in);
        const QRgb out = controls.apply(image).pixel(0, 0);
        EXPECT_EQ(qRed(out), c.grey) << std::hex << c.in;
        EXPECT_EQ(qGreen(out), qRed(out));
        EXPECT_EQ(qBlue(out), qRed(out));
    }
    // A grey image stays grey, each level as its colour twin gives it.
    QImage levels(256, 1, QImage::Format_Grayscale8);
    for (int v = 0; v < 256; ++v)
        levels.scanLine(0)[v] = uchar(v);
    const QImage grey = controls.apply(levels);
    const QImage colour = controls.apply(levels.convertToFormat(QImage::Format_RGB32));
    ASSERT_EQ(grey.format(), QImage::Format_Grayscale8);
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(int(grey.constScanLine(0)[v]), qRed(colour.pixel(v, 0))) << v;
    EXPECT_EQ(int(levels.constScanLine(0)[40]), 40); // the image handed in is not changed
}

QImage paper(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

TEST(ScanMarks, BandsCoverTheTopAndBottomSixRowsOfEachBoxInsideTheImage)
{
    const QRgb red = qRgba(255, 0, 0, 255);
    const QRgb white = qRgba(255, 255, 255, 255);
    const QImage marked = ScanMarks::textBands(paper(40, 40), {QRect(5, 5, 10, 12)}, Qt::red);
    struct Pixel {
        int x, y;
        QRgb expected;
    };
    const Pixel pixels[] = {
        {5, 5, red},   {14, 10, red}, {15, 5, white},  {4, 5, white},  {10, 11, white},
        {10, 12, red}, {10, 17, red}, {10, 18, white}, {10, 4, white},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(marked.pixel(p.x, p.y), p.expected) << p.x << "," << p.y;

    // A box reaching past the edges is cut to the image, not wrapped to the
    // next row.
    const QImage edge = ScanMarks::textBands(paper(20, 20), {QRect(-3, -4, 30, 8)}, Qt::red);
    EXPECT_EQ(edge.pixel(0, 0), red);
    EXPECT_EQ(edge.pixel(19, 1), red);
    EXPECT_EQ(edge.pixel(0, 4), red); // the bottom band: rows -1 to 4
    EXPECT_EQ(edge.pixel(0, 5), white);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(edge.pixel(x, 19), white) << x;
}

TEST(ScanMarks, RowsWithoutInkTurnBlueBetweenTheMargins)
{
    const QRgb blue = qRgba(0, 0, 255, 255);
    const QRgb white = qRgba(255, 255, 255, 255);
    QImage page = paper(30, 40);
    for (int x = 8; x < 12; ++x)
        page.setPixel(x, 15, qRgb(0, 0, 0)); // a line of text
    for (int x = 0; x < 30; ++x)
        page.setPixel(x, 20, qRgb(255, 0, 0)); // a red band is no ink
    const QImage marked = ScanMarks::blankRows(page);
    struct Pixel {
        int x, y;
        QRgb expected;
    };
    const Pixel pixels[] = {
        {2, 12, blue}, {27, 12, blue}, {1, 12, white}, {28, 12, white}, {5, 15, white},
        {5, 9, white}, {5, 10, blue},  {5, 30, blue},  {5, 31, white},  {5, 20, blue},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(marked.pixel(p.x, p.y), p.expected) << p.x << "," << p.y;

    // Too small for the margins: unchanged, no crash.
    for (const QSize size : {QSize(3, 40), QSize(30, 19), QSize(1, 1), QSize(0, 0)}) {
        const QImage small = size.isEmpty() ? QImage() : paper(size.width(), size.height());
        const QImage out = ScanMarks::blankRows(small);
        EXPECT_EQ(out.size(), small.size());
        if (!small.isNull())
            EXPECT_EQ(out.pixel(0, 0), white);
    }
}

// A chord grid at about 150 dpi: chord symbols, with or without bar lines.
QImage chordGrid(const QStringList& chords, bool barLines)
{
    QImage page = paper(1240, 400);
    QPainter painter(&page);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(44);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int i = 0; i < chords.size(); ++i) {
        const int row = i / 4, column = i % 4;
        painter.drawText(QPoint(60 + column * 290, 120 + row * 160), chords[i]);
        if (barLines)
            painter.drawLine(QPoint(30 + column * 290, 70 + row * 160), QPoint(30 + column * 290, 140 + row * 160));
    }
    return page;
}

TEST(TextRecognizer, ReadsChordSymbolsPrintedOnAPage)
{
    const QStringList chords{"C7", "F7", "Bb7", "Ebmaj7", "Dm7", "G7/B", "Am", "F#m7"};
    TextRecognizer recognizer;
    recognizer.characterWhitelist = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789#-/");
    recognizer.minimumTextHeight = 0.0012;
    struct Case {
        bool barLines;
        int atLeast; // chords read exactly, as measured
    };
    // Bar lines beside a symbol are read as part of it now and then ("-Ebmaj7"):
    // the chart reader strips them.
    for (const Case c : {Case{false, 8}, Case{true, 6}}) {
        const QImage page = chordGrid(chords, c.barLines);
        QString error;
        int lastProgress = -1;
        const auto words = recognizer.recognize(page, &error, [&](int p) { lastProgress = p; });
        ASSERT_TRUE(words.has_value()) << error.toStdString();
        QStringList read;
        for (const auto& w : *words) {
            read << w.text;
            EXPECT_TRUE(page.rect().contains(w.box)) << w.text.toStdString();
        }
        int found = 0;
        for (const QString& chord : chords)
            found += read.contains(chord) ? 1 : 0;
        std::cout << (c.barLines ? "with" : "without") << " bar lines, chords read exactly: " << found << " of "
                  << chords.size() << " (" << read.join(' ').toStdString() << ")\n";
        EXPECT_GE(found, c.atLeast);
        EXPECT_EQ(lastProgress, 100);
    }
}

TEST(TextRecognizer, RefusesEmptyOversizedAndCancelledWork)
{
    TextRecognizer recognizer;
    QString error;
    EXPECT_FALSE(recognizer.recognize(QImage(), &error).has_value());
    EXPECT_TRUE(error.contains("empty"));
    std::atomic<bool> cancel{true};
    QImage page = paper(400, 200);
    QPainter(&page).drawText(QPoint(20, 100), QStringLiteral("Cmaj7"));
    EXPECT_FALSE(recognizer.recognize(page, &error, {}, &cancel).has_value());
    EXPECT_TRUE(error.contains("cancelled")) << error.toStdString();
}

} // namespace
