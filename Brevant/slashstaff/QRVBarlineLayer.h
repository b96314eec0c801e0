#pragma once
#include <QString>
#include <memory>

namespace plat {
class Layer;
class ShapeLayer;
class TextLayer;
} // namespace plat
class QRVAppColors;
class QRVColor;
class QRVMusicMaster;

// The barline group at one edge of a lead-sheet bar: the barline shapes
// (single, double, repeat with dots, final) as one path, the form marks beside
// it and, at the left edge, the section letter and the bar number.
class QRVBarlineLayer {
public:
    explicit QRVBarlineLayer(bool isLeft);
    virtual ~QRVBarlineLayer() = default;
    QRVBarlineLayer(const QRVBarlineLayer&) = delete;
    QRVBarlineLayer& operator=(const QRVBarlineLayer&) = delete;

    const std::shared_ptr<QRVMusicMaster> mm;
    QRVColor& mColor;
    QRVAppColors& appColors;
    const std::shared_ptr<plat::Layer> containerLayer;
    // Kept empty: the barlines are shapes.
    const std::shared_ptr<plat::TextLayer> barlineLayer;
    const std::shared_ptr<plat::ShapeLayer> grandBarlineShapeLayer;
    const std::shared_ptr<plat::TextLayer> formTextLayer;
    const std::shared_ptr<plat::TextLayer> sectionTextLayer;
    const std::shared_ptr<plat::TextLayer> barNumberTextLayer;
    bool isLeft = false;
    bool isFirstInSystem = false;
    double barlineFontFactor = 5.3;

    virtual void setUp();
    virtual void setFormText(const QString& text, double lineSpacing);
    virtual void setSectionText(const QString& text, double lineSpacing);
    // Type 0 single, 1 repeat, 2 double, 3 final; any other draws nothing.
    virtual void drawBarline(qint64 type, bool isGrand, double lineSpacing, double staffY);
    virtual void drawSingleBarline(bool isGrand, double lineSpacing, double staffY);
    virtual void drawDoubleBarline(bool isGrand, double lineSpacing, double staffY);
    virtual void drawRepeatBarline(bool isGrand, double lineSpacing, double staffY);
    virtual void drawFinalBarline(bool isGrand, double lineSpacing, double staffY);
    void setBarNumber(const QString& text);

    // Height of the barlines in line spacings: 5 on tab lines, 13 on a grand
    // staff, else 4.
    static double barlineSpan(bool isGrand);

private:
    // Adds to the shape's path (which drawBarline cleared).
    void addLine(double x, double y0, double y1);
    void addBar(double x, double width, double y, double height);
    double width() const;
};
