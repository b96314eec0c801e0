/*
 * Builds one layer tree holding a teardrop shape, the same picture twice (once plain and once
 * tinted) and a row of text per registered font with a gray caption beside it. It renders the tree
 * to a PNG at twice its size and checks the saved pixels. Each check counts non-white pixels
 * inside a layer's frame, doubled to match the render, so a layer that draws nothing or draws in
 * the wrong place fails. The same tree is also written as a PDF page beside the PNG.
 */
#include "Platform/graphics/FontRegistry.h"
#include "Platform/graphics/ImageLayer.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// Counts a pixel when any of its channels is below 200, so the white background and near-white
// antialiasing edges are not counted. The area is rounded outward to whole pixels and clipped to
// the image, so a frame that is partly off the image only counts its visible part.
int inkPixels(const QImage& image, const QRectF& area)
{
    int count = 0;
    QRect r = area.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            QColor c = image.pixelColor(x, y);
            if (c.red() < 200 || c.green() < 200 || c.blue() < 200)
                ++count;
        }
    return count;
}

} // namespace

// A tree with a shape, a text in every registered font and an image renders
// to a PNG that shows each of them in its place. The picture is kept in the
// build folder (bin/test-output/layer-showcase.png and .pdf) for a look by eye.
TEST(LayerShowcase, ShapeTextsAndImageRenderToPng)
{
    const double width = 640;
    auto root = std::make_shared<Layer>();
    root->setAnchorPoint(QPointF(0, 0));
    root->setBackgroundColor(Qt::white);

    // A shape: a stroked and filled teardrop.
    auto shape = std::make_shared<ShapeLayer>();
    shape->setAnchorPoint(QPointF(0, 0));
    shape->setFrame(QRectF(20, 20, 120, 120));
    QPainterPath drop;
    drop.moveTo(60, 0);
    drop.quadTo(12, 30, 0, 96);
    drop.quadTo(60, 120, 120, 96);
    drop.quadTo(108, 30, 60, 0);
    shape->setPath(drop);
    shape->setFillColor(QColor(250, 160, 40));
    shape->setStrokeColor(Qt::darkBlue);
    shape->setLineWidth(3);
    root->addSublayer(shape);

    // An image (drawn in code), once as is and once as a tinted template.
    QImage picture(64, 64, QImage::Format_ARGB32_Premultiplied);
    // The picture is transparent everywhere except the green disc and the yellow square, so only
    // those two shapes carry ink.
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(30, 140, 60));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(4, 4, 56, 56));
        p.setBrush(Qt::yellow);
        p.drawRect(QRectF(24, 24, 16, 16));
    }
    std::vector<QRectF> imageFrames{QRectF(180, 30, 100, 100), QRectF(300, 30, 100, 100)};
    for (size_t i = 0; i < imageFrames.size(); ++i) {
        auto image = std::make_shared<ImageLayer>();
        image->setImage(picture);
        image->setAnchorPoint(QPointF(0, 0));
        image->setFrame(imageFrames[i]);
        if (i == 1)
            image->setTintColor(Qt::darkMagenta);
        root->addSublayer(image);
    }

    // One text per registered font; notation fonts get SMuFL glyphs.
    const QString notation = QString::fromUcs4(U"\U0000E050\U0000E262\U0000E260\U0000E1D5\U0000E047");
    const QMap<QString, QString> samples{
        {"Opus", notation},
        {"Rhythms", QString::fromUcs4(U"\U0000E1D5\U0000E1D7\U0000E1D3\U0000E4E5")},
        {"FinaleMisc", QString::fromUcs4(U"\U0000E047\U0000E048\U0000E045")},
        {"Petaluma", notation},
        {"Inkpen2Chords-Normal", "Cmaj7  Dm7  G7(b9)"},
        {"RepriseTitleStd", "Autumn Leaves"},
        {"Times New Roman", "Times New Roman: Functional Harmony"},
    };
    std::vector<std::pair<QString, QRectF>> textFrames;
    double y = 170;
    for (const QString& name : FontRegistry::shared().registeredNames()) {
        auto label = std::make_shared<TextLayer>();
        label->setAnchorPoint(QPointF(0, 0));
        // Labels span x 140 to 620 of the 640-wide root, which leaves the 20-unit right margin
        // that the last check relies on.
        label->setFrame(QRectF(140, y, width - 160, 56));
        label->setFontName(name);
        label->setFontSize(26);
        label->setForegroundColor(Qt::black);
        // Fonts with no entry in samples get the text "Sample".
        label->setString(samples.value(name, "Sample"));
        root->addSublayer(label);
        auto caption = std::make_shared<TextLayer>();
        caption->setAnchorPoint(QPointF(0, 0));
        caption->setFrame(QRectF(10, y + 14, 125, 20));
        caption->setFontName("Times New Roman");
        caption->setFontSize(13);
        caption->setForegroundColor(Qt::gray);
        caption->setString(name);
        root->addSublayer(caption);
        // The frames are kept so that each row is checked and reported under the name of its font.
        textFrames.push_back({name, label->frame()});
        y += 64;
    }
    // y is now the top of the row that would come next: with n fonts it is 170 + 64n, and the root
    // ends 10 below it.
    root->setFrame(QRectF(0, 0, width, y + 10));

    QString folder = QCoreApplication::applicationDirPath() + "/test-output";
    QDir().mkpath(folder);
    QString path = folder + "/layer-showcase.png";
    QSize size(int(width), int(y + 10));
    ASSERT_TRUE(LayerRenderer::savePNG(*root, size, 2.0, path, Qt::white));
    QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    // The 2.0 scale doubles both sides, so a root 640 wide gives an image 1280 wide.
    EXPECT_EQ(saved.size(), size * 2);

    // Maps a frame in layer units to pixels of the saved image: (20, 20, 120, 120) becomes (40,
    // 40, 240, 240), an area of 57,600 pixels of which more than 5,000 must be inked.
    auto scaled = [](const QRectF& r) { return QRectF(r.topLeft() * 2, r.size() * 2); };
    EXPECT_GT(inkPixels(saved, scaled(QRectF(20, 20, 120, 120))), 5000) << "shape";
    EXPECT_GT(inkPixels(saved, scaled(imageFrames[0])), 5000) << "image";
    EXPECT_GT(inkPixels(saved, scaled(imageFrames[1])), 5000) << "tinted image";
    QColor tinted = saved.pixelColor(scaled(imageFrames[1]).center().toPoint());
    // The middle of the tinted frame falls on the yellow square. An exact match with the tint
    // therefore requires the template to paint every opaque pixel in the tint color instead of
    // keeping the picture's own colors.
    EXPECT_EQ(tinted.rgb(), QColor(Qt::darkMagenta).rgb());
    for (const auto& [name, frame] : textFrames)
        EXPECT_GT(inkPixels(saved, scaled(frame)), 300) << name.toStdString();
    // The same tree as a PDF page, kept beside the picture.
    EXPECT_TRUE(LayerRenderer::writePDF({root}, QSizeF(size), folder + "/layer-showcase.pdf", "Layer showcase"));
    // Nothing is drawn between the rows' ink and the right margin.
    EXPECT_EQ(inkPixels(saved, scaled(QRectF(width - 15, 0, 15, y))), 0);
}
