#pragma once
#include <QRectF>
#include <QSize>
#include <QStringList>
#include <memory>
#include <vector>

class QRVMapaDataMaster;

// The box each function of the map gives its label on the background
// pictures: centred on the label's place, as wide as the widest text the
// function can show (its chord symbols in every key root, its roman labels
// with and without their key of resolution, classical and jazz, for every pair
// of every style map), as measured with the chord font at the label's size.
class MapLabelBoxes {
public:
    // Margin around the widest text, in label font sizes.
    static constexpr double kPadding = 0.25;

    // Measures the texts of every function of the map for pictures of that
    // size. Loads every style map into the map's functions, then the current
    // style map of the status again.
    MapLabelBoxes(const std::shared_ptr<QRVMapaDataMaster>& map, const QSize& pictureSize);

    // The texts function i can show (no duplicates).
    const QStringList& texts(size_t i) const { return allTexts.at(i); }
    // The size of the widest of those texts, measured as a label measures
    // its text (chord font, label font size, 1.5 times the text height).
    QSizeF widestText(size_t i) const { return widest.at(i); }
    // The box of function i on the picture.
    QRectF box(size_t i) const { return boxes.at(i); }
    size_t count() const { return boxes.size(); }
    QSize pictureSize() const { return size; }

    // The font size of a label of that size group on a picture that wide.
    static double labelFontSize(qint64 fSizeID, double pictureWidth);
    // The size of a text as a label measures it at that font size.
    static QSizeF measure(const QString& text, double fontSize);
    // Where a label's text stands when its layer (of the measured size) is
    // centred on that place.
    static QRectF textArea(const QPointF& anchor, const QSizeF& measured);
    // The box around such a text, with the padding.
    static QRectF boxAround(const QPointF& anchor, const QSizeF& measured, double fontSize);

private:
    QSize size;
    std::vector<QStringList> allTexts;
    std::vector<QSizeF> widest;
    std::vector<QRectF> boxes;
};
