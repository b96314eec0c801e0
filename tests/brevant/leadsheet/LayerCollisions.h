// Finds the rows of a drawn sheet that run into each other. The sheet's
// layer tree is walked; every visible layer a classifier names (chord
// symbol, function, scale name, section letter, analysis marks...) is drawn
// onto a recording device that keeps the ink it would make: the tight glyph
// boxes of each drawn text and, for a stroked or filled path, boxes along
// the path no longer than a piece a quarter of a line spacing long and as
// wide as the pen. Two boxes of different rows that overlap by more than
// touching edges are a collision.
#pragma once
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/TextLayer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTextItem>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace collisions {

// What a classifier says about a layer: the row it belongs to and the bar
// it stands in (counted from 1; 0 when it stands in none, as the analysis
// marks of a whole sheet: their bar is found from where they are drawn).
struct Row {
    QString name;
    qint64 bar = 0;
};

// One piece of ink in the sheet's coordinates.
struct Ink {
    QRectF box;
    Row row;
    QString text; // the drawn text, empty for a path
    const plat::Layer* layer = nullptr; // the layer that drew it
};

struct Collision {
    Ink first;
    Ink second;
    QRectF overlap;
};

// Records the ink of whatever is painted on it, in device coordinates.
class InkRecorder : public QPaintEngine {
public:
    // `pieceLength`: the longest stretch of a path one box stands for.
    explicit InkRecorder(double pieceLength)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , piece(std::max(0.5, pieceLength))
    {
    }
    std::vector<std::pair<QRectF, QString>> boxes;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            transform = state.transform();
        if (state.state() & QPaintEngine::DirtyPen)
            pen = state.pen();
        if (state.state() & QPaintEngine::DirtyBrush)
            brush = state.brush();
    }
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        if (pen.style() == Qt::NoPen || pen.color().alpha() == 0 || item.text().trimmed().isEmpty())
            return;
        // The device draws at 72 dots per inch, as the layers measure text:
        // one point is one unit.
        QFontMetricsF metrics(item.font(), device72());
        const QRectF ink = metrics.tightBoundingRect(item.text()).translated(p);
        if (ink.isEmpty())
            return;
        boxes.emplace_back(transform.mapRect(ink), item.text());
    }
    void drawPath(const QPainterPath& path) override
    {
        const bool stroked = pen.style() != Qt::NoPen && pen.color().alpha() > 0;
        const bool filled = brush.style() != Qt::NoBrush && brush.color().alpha() > 0;
        if (filled)
            for (const QPolygonF& polygon : path.toFillPolygons(transform))
                if (polygon.boundingRect().width() > 0 || polygon.boundingRect().height() > 0)
                    boxes.emplace_back(polygon.boundingRect(), QString());
        if (!stroked)
            return;
        // Half the pen's width in device units (a cosmetic pen is one unit).
        const double scale = std::sqrt(std::abs(transform.determinant()));
        const double half = (pen.isCosmetic() ? 1.0 : pen.widthF() * scale) / 2;
        for (const QPolygonF& polygon : path.toSubpathPolygons(transform)) {
            if (polygon.size() == 1)
                boxes.emplace_back(QRectF(polygon[0], polygon[0]).adjusted(-half, -half, half, half), QString());
            for (qsizetype i = 1; i < polygon.size(); ++i) {
                const QPointF a = polygon[i - 1];
                const QPointF b = polygon[i];
                const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
                const int pieces = std::max(1, int(std::ceil(length / piece)));
                for (int k = 0; k < pieces; ++k) {
                    const QPointF from = a + (b - a) * (double(k) / pieces);
                    const QPointF to = a + (b - a) * (double(k + 1) / pieces);
                    boxes.emplace_back(QRectF(from, to).normalized().adjusted(-half, -half, half, half), QString());
                }
            }
        }
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        if (mode != PolylineMode)
            path.closeSubpath();
        const QBrush kept = brush;
        if (mode == PolylineMode)
            brush = Qt::NoBrush;
        drawPath(path);
        brush = kept;
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override
    {
        boxes.emplace_back(transform.mapRect(r), QString());
    }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        boxes.emplace_back(transform.mapRect(r), QString());
    }

private:
    static const QPaintDevice* device72()
    {
        static const QImage image = [] {
            QImage i(1, 1, QImage::Format_ARGB32_Premultiplied);
            i.setDotsPerMeterX(2835);
            i.setDotsPerMeterY(2835);
            return i;
        }();
        return &image;
    }
    double piece;
    QTransform transform;
    QPen pen;
    QBrush brush;
};

// A paint device of 72 dots per inch whose engine records ink.
class InkDevice : public QPaintDevice {
public:
    explicit InkDevice(double pieceLength)
        : recorder(pieceLength)
    {
    }
    QPaintEngine* paintEngine() const override { return &recorder; }
    mutable InkRecorder recorder;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1 << 20;
        case PdmWidthMM:
        case PdmHeightMM:
            return int((1 << 20) * 25.4 / 72);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

// Classifies a layer: the row it is drawn in, or none for a layer whose
// own content is not one of the rows compared (the staff, barlines,
// slashes, containers). A container may still hold classified layers.
using Classifier = std::function<std::optional<Row>(const plat::Layer&)>;

// The ink of every classified, visible layer under `root`, in the
// coordinates of `root`, clipped to the layers that mask to their bounds.
inline std::vector<Ink> inkOf(const plat::Layer& root, const Classifier& classify, double pieceLength)
{
    std::vector<Ink> out;
    InkDevice device(pieceLength);
    // `offset` turns the layer's own coordinates into the root's.
    std::function<void(const plat::Layer&, QPointF, std::optional<QRectF>)> walk =
        [&](const plat::Layer& layer, QPointF offset, std::optional<QRectF> clip) {
            if (layer.isHidden() || layer.opacity() <= 0)
                return;
            if (layer.masksToBounds()) {
                const QRectF own = layer.bounds().translated(offset);
                clip = clip ? clip->intersected(own) : own;
            }
            if (const std::optional<Row> row = classify(layer)) {
                device.recorder.boxes.clear();
                {
                    QPainter painter(&device);
                    painter.translate(offset);
                    layer.drawContent(painter);
                }
                for (const auto& [box, text] : device.recorder.boxes) {
                    const QRectF drawn = clip ? box.intersected(*clip) : box;
                    if (drawn.width() > 0 || drawn.height() > 0)
                        out.push_back(Ink{drawn, *row, text, &layer});
                }
            }
            for (const auto& sub : layer.sublayersInDrawingOrder())
                walk(*sub, offset + sub->frame().topLeft() - sub->bounds().topLeft(), clip);
        };
    walk(root, QPointF(0, 0), std::nullopt);
    return out;
}

// Pairs of ink boxes of different rows that overlap by more than `slack`
// in both directions (edges that touch do not collide).
inline std::vector<Collision> collisionsOf(std::vector<Ink> inks, double slack = 0.01)
{
    std::sort(inks.begin(), inks.end(), [](const Ink& a, const Ink& b) { return a.box.left() < b.box.left(); });
    std::vector<Collision> out;
    for (size_t i = 0; i < inks.size(); ++i) {
        for (size_t j = i + 1; j < inks.size() && inks[j].box.left() < inks[i].box.right() - slack; ++j) {
            const Ink& a = inks[i];
            const Ink& b = inks[j];
            if (a.row.name == b.row.name)
                continue;
            const QRectF overlap = a.box.intersected(b.box);
            if (overlap.width() > slack && overlap.height() > slack)
                out.push_back(Collision{a, b, overlap});
        }
    }
    return out;
}

// Pairs of ink boxes of one row drawn by different layers (the scale names
// of two neighbouring chords) that overlap by more than `slack`.
inline std::vector<Collision> neighbourCollisionsOf(std::vector<Ink> inks, const QString& rowName, double slack = 0.01)
{
    inks.erase(std::remove_if(inks.begin(), inks.end(), [&](const Ink& i) { return i.row.name != rowName; }), inks.end());
    std::sort(inks.begin(), inks.end(), [](const Ink& a, const Ink& b) { return a.box.left() < b.box.left(); });
    std::vector<Collision> out;
    for (size_t i = 0; i < inks.size(); ++i)
        for (size_t j = i + 1; j < inks.size() && inks[j].box.left() < inks[i].box.right() - slack; ++j) {
            if (inks[i].layer == inks[j].layer)
                continue;
            const QRectF overlap = inks[i].box.intersected(inks[j].box);
            if (overlap.width() > slack && overlap.height() > slack)
                out.push_back(Collision{inks[i], inks[j], overlap});
        }
    return out;
}

// The largest font size the texts of a row are set in (0: none).
inline double fontSizeOf(const std::vector<Ink>& inks, const QString& rowName)
{
    double size = 0;
    for (const Ink& i : inks)
        if (const auto* text = dynamic_cast<const plat::TextLayer*>(i.layer); text && i.row.name == rowName)
            size = std::max(size, text->fontSize());
    return size;
}

// Pairs of ink boxes of one row drawn by different layers (two neighbouring
// chords' functions) that stand closer than `gap` (the shortest distance
// between the boxes; boxes that overlap are at distance 0). `overlap` holds
// the room between them (empty where they overlap).
inline std::vector<Collision> neighbourGapsOf(std::vector<Ink> inks, const QString& rowName, double gap)
{
    inks.erase(std::remove_if(inks.begin(), inks.end(), [&](const Ink& i) { return i.row.name != rowName; }), inks.end());
    std::sort(inks.begin(), inks.end(), [](const Ink& a, const Ink& b) { return a.box.left() < b.box.left(); });
    std::vector<Collision> out;
    for (size_t i = 0; i < inks.size(); ++i)
        for (size_t j = i + 1; j < inks.size() && inks[j].box.left() < inks[i].box.right() + gap; ++j) {
            const Ink& a = inks[i];
            const Ink& b = inks[j];
            if (a.layer == b.layer)
                continue;
            const double dx = std::max({0.0, b.box.left() - a.box.right(), a.box.left() - b.box.right()});
            const double dy = std::max({0.0, b.box.top() - a.box.bottom(), a.box.top() - b.box.bottom()});
            if (std::hypot(dx, dy) < gap)
                out.push_back(Collision{a, b,
                                        QRectF(QPointF(std::min(a.box.right(), b.box.left()), std::max(a.box.top(), b.box.top())),
                                               QPointF(std::max(a.box.right(), b.box.left()),
                                                       std::min(a.box.bottom(), b.box.bottom())))});
        }
    return out;
}

} // namespace collisions
