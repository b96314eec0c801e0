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
// (single, double, repeat with dots, final) as one path of filled strokes in
// the music font's weights, the form marks beside it and, at the left edge,
// the section letter in its box and the bar number.
//
// The marks above the staff stand on one line, `marksBottomY`, which the bar
// sets above its chord row: the segno and coda signs (at least a staff high),
// the words (D.S. al Coda, To Coda, Fine... in italics) and the section box.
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
    // The words of the form marks, in italics.
    const std::shared_ptr<plat::TextLayer> formTextLayer;
    const std::shared_ptr<plat::TextLayer> sectionTextLayer;
    const std::shared_ptr<plat::TextLayer> barNumberTextLayer;
    // The segno and coda signs, each in its own layer, side by side.
    const std::shared_ptr<plat::TextLayer> segnoLayer;
    const std::shared_ptr<plat::TextLayer> codaLayer;
    // The box around the section letter.
    const std::shared_ptr<plat::ShapeLayer> sectionBoxLayer;
    bool isLeft = false;
    bool isFirstInSystem = false;
    double barlineFontFactor = 5.3;
    // Where the marks above the staff stand (their ink's bottom), in the
    // barline group's coordinates.
    double marksBottomY = 0;

    // Smallest sizes that read, in staff spaces: the signs' height, the cap
    // height of the words, of the section letter and of the bar number.
    static constexpr double minSignHeight = 4.0;
    static constexpr double minWordsCapHeight = 1.2;
    static constexpr double minSectionCapHeight = 1.6;
    static constexpr double minBarNumberCapHeight = 1.2;

    virtual void setUp();
    // The text is the words and the segno and coda signs
    // (KStaff::opusSegnoSign, KStaff::opusCodaSign) in any order: the signs
    // are drawn by their own layers, left of the words on a left barline and
    // right of them on a right one.
    virtual void setFormText(const QString& text, double lineSpacing);
    virtual void setSectionText(const QString& text, double lineSpacing);
    // Type 0 single, 1 repeat, 2 double, 3 final; any other draws nothing.
    virtual void drawBarline(qint64 type, bool isGrand, double lineSpacing, double staffY);
    virtual void drawSingleBarline(bool isGrand, double lineSpacing, double staffY);
    virtual void drawDoubleBarline(bool isGrand, double lineSpacing, double staffY);
    virtual void drawRepeatBarline(bool isGrand, double lineSpacing, double staffY);
    virtual void drawFinalBarline(bool isGrand, double lineSpacing, double staffY);
    // Shown at the start of a system (isFirstInSystem) when the settings
    // show bar numbers, out of edit mode.
    void setBarNumber(const QString& text, double lineSpacing = 0);

    // Height of the barlines in line spacings: 5 on tab lines, 13 on a grand
    // staff, else 4.
    static double barlineSpan(bool isGrand);
    // How far into its bar a barline of that type (drawBarline's) reaches
    // from the bar's edge, dots included.
    static double drawnWidth(qint64 type, double lineSpacing);
    // How far the form marks as set (the section box, the segno and coda
    // signs, the words) reach into the bar: rightwards from a left barline
    // group's left edge, leftwards from a right one's right edge; 0 without
    // marks.
    double formMarksReach() const;

    // Font size of a text font whose capitals are `capHeight` tall.
    static double fontSizeForCapHeight(const QString& font, double capHeight, bool italic = false);

private:
    // Adds a filled stroke to the shape's path (which drawBarline cleared).
    void addBar(double x, double width, double y, double height);
    void addDots(double x, bool isGrand, double lineSpacing, double staffY);
    // Top and height of the barlines, covering the staff lines' thickness.
    double top(double lineSpacing, double staffY) const;
    double height(bool isGrand, double lineSpacing) const;
    double width() const;
    // Where the signs of a left barline start: after the section box.
    double leftMarksRightOfSection(double lineSpacing) const;
    double setSign(plat::TextLayer& layer, const QString& sign, const QString& smuflName, bool shown, double x,
                   double lineSpacing);
};
