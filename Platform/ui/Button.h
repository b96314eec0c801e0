#pragma once
#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPointF>
#include <optional>

namespace plat {

// The platform's button: a title and an image for the normal state and for
// the selected state, a tint for template images, a background colour and a
// border with rounded corners (the "layer" look), content insets and a
// horizontal alignment. The selected state belongs to the owner: clicking
// does not change it. Touch events come from the mouse: touch down
// (pressed()), touch up inside (clicked()), touch up outside, and drags
// inside with the previous and the current position.
class Button : public QAbstractButton {
    Q_OBJECT
public:
    enum class Alignment { center, left };

    explicit Button(QWidget* parent = nullptr);

    // A number the owner gives the button to tell it apart.
    int tag = 0;

    bool isSelected() const { return selected; }
    void setSelected(bool value);

    // Images: the selected state falls back to the normal image.
    std::optional<QImage> normalImage() const { return imageNormal; }
    std::optional<QImage> selectedImage() const { return imageSelected; }
    void setNormalImage(const std::optional<QImage>& image, bool isTemplate = true);
    void setSelectedImage(const std::optional<QImage>& image, bool isTemplate = true);
    // The image of the current state (absent without one) and how it is drawn.
    std::optional<QImage> currentImage() const;
    std::optional<QImage> displayedImage() const;
    // Scale a too large image down to fit (keeping its aspect ratio).
    void setImageScaledToFit(bool fit)
    {
        scaleImageToFit = fit;
        update();
    }

    QColor tintColor() const { return tint; }
    void setTintColor(const QColor& color);

    QColor titleColor() const { return titleNormal; }
    void setTitleColor(const QColor& color);

    QColor backgroundColor() const { return background; }
    void setBackgroundColor(const QColor& color);

    double borderWidth() const { return lineWidth; }
    void setBorderWidth(double width);
    QColor borderColor() const { return lineColor; }
    void setBorderColor(const QColor& color);
    double cornerRadius() const { return radius; }
    void setCornerRadius(double value);
    bool clipsToBounds() const { return clips; }
    void setClipsToBounds(bool value);

    QMarginsF contentInsets() const { return insets; }
    void setContentInsets(const QMarginsF& value);
    Alignment horizontalAlignment() const { return alignment; }
    void setHorizontalAlignment(Alignment value);

    QSize sizeHint() const override;
    // The title as drawn: whole when it fits beside the image inside the
    // insets, else shortened with an ellipsis ("\u2026"), never cut.
    QString shownText() const;

signals:
    void touchUpOutside();
    // Global positions of the previous and the current move of a press that
    // started on the button and is still inside it.
    void touchDragInside(const QPointF& previous, const QPointF& current);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool selected = false;
    std::optional<QImage> imageNormal;
    std::optional<QImage> imageSelected;
    bool normalIsTemplate = true;
    bool selectedIsTemplate = true;
    bool scaleImageToFit = false;
    // The platform's default tint and title colour, a clear blue.
    QColor tint = QColor::fromRgbF(0.0f, 0.478f, 1.0f, 1.0f);
    QColor titleNormal = QColor::fromRgbF(0.0f, 0.478f, 1.0f, 1.0f);
    QColor background = Qt::transparent;
    double lineWidth = 0.0;
    QColor lineColor = Qt::transparent;
    double radius = 0.0;
    bool clips = false;
    QMarginsF insets;
    Alignment alignment = Alignment::center;
    QPointF lastDragPosition;
    bool pressedHere = false;
};

} // namespace plat
