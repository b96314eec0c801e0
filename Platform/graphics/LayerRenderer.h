#pragma once
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;

namespace plat {

class Layer;

// Draws layer trees with QPainter: onto any painter (widgets, printers), into
// an image, or into the pages of a PDF file.
class LayerRenderer {
public:
    // Draws the tree in the root's own coordinates (its position and anchor
    // are ignored, as for a view's own layer): the painter's origin is the
    // root's bounds origin.
    static void render(QPainter& painter, const Layer& root);

    // An image of `size` layer units at `scale` pixels per unit, cleared to
    // `background` (transparent by default) before the tree is drawn.
    static QImage renderToImage(const Layer& root, const QSize& size, double scale = 1.0,
                                const QColor& background = Qt::transparent);
    // Renders and saves as PNG; false when the file cannot be written.
    static bool savePNG(const Layer& root, const QSize& size, double scale, const QString& path,
                        const QColor& background = Qt::transparent);

    // Writes one PDF page of `pageSize` points per root (one point is one
    // layer unit); false for no roots or a file that cannot be written.
    static bool writePDF(const std::vector<std::shared_ptr<Layer>>& roots, const QSizeF& pageSize, const QString& path,
                         const QString& title = QString());
};

} // namespace plat
