#pragma once
#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <optional>

// The platform button the two-state buttons build on: an image for the normal
// state (drawn as it is, or as a template filled with the tint colour), a
// background image, a title in a title colour, and the touch events "drag
// exit" (a press dragged from inside the button to outside it) and "touch up
// outside" (a press released outside the button), made from mouse presses,
// moves and releases against rect(). Clicking does not change any state of its
// own; owners react to clicked() and to the touch events.
class UIButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit UIButton(QWidget* parent = nullptr);
    // A button placed at a frame in its parent's coordinates.
    explicit UIButton(const QRectF& frame, QWidget* parent = nullptr);

    // The image of that name in the application's bundle ("name.png",
    // "name.svg" or a name that carries its extension); absent when there is
    // none.
    static std::optional<QImage> imageNamed(const QString& name);

    // The image shown in the normal state; a template image is drawn in the
    // tint colour (only its alpha counts).
    std::optional<QImage> image() const { return normalImage; }
    bool imageIsTemplate() const { return normalImageIsTemplate; }
    void setImage(const std::optional<QImage>& image, bool isTemplate);

    QColor tintColor() const { return tint; }
    void setTintColor(const QColor& color);

    std::optional<QImage> backgroundImage() const { return background; }
    void setBackgroundImage(const std::optional<QImage>& image);

    QColor titleColor() const { return titleTextColor; }
    void setTitleColor(const QColor& color);

    // The normal-state image as it is drawn: a template filled with the tint
    // colour, any other image unchanged; absent without an image.
    std::optional<QImage> displayedImage() const;

    QSize sizeHint() const override;

signals:
    void touchDragExit();
    void touchUpOutside();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<QImage> normalImage;
    bool normalImageIsTemplate = false;
    std::optional<QImage> background;
    // The platform's default tint, a clear blue.
    QColor tint = QColor::fromRgbF(0.0f, 0.478f, 1.0f, 1.0f);
    QColor titleTextColor = QColor::fromRgbF(0.0f, 0.478f, 1.0f, 1.0f);
    bool tracking = false;
    bool trackingInside = false;
};
