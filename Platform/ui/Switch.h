#pragma once
#include <QCheckBox>

namespace plat {

// The platform's on/off switch, with the view transform the platform offers:
// a scale about the switch's centre. The switch keeps its frame (and so its
// place in a layout); its drawing and the area that takes clicks shrink or
// grow about the centre of that frame.
class Switch : public QCheckBox {
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);
    explicit Switch(const QString& text, QWidget* parent = nullptr);

    // 1 draws the switch at its own size; 0.75 at three quarters of it.
    // Values of 0 or below are ignored.
    double scale() const { return drawScale; }
    void setScale(double value);

    // The rectangle, in the switch's coordinates, that the switch is drawn in.
    QRectF drawnRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    double drawScale = 1.0;
};

} // namespace plat
