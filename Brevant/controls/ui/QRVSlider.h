#pragma once
#include <QLabel>
#include <QPointer>
#include <QSlider>

// The slider of every screen: a floating-point value between a minimum and a
// maximum over Qt's integer slider, a 1-point track (light grey below the
// thumb, dark grey above), a small circular thumb, a title label above its
// left end and a value label above its right end. The labels sit beside the
// slider in its parent widget, so that they may stand above the slider's own
// bounds. Owners call updateValueLabel() after each change.
class QRVSlider : public QSlider {
    Q_OBJECT
public:
    explicit QRVSlider(QWidget* parent = nullptr);
    ~QRVSlider() override;

    QPointer<QLabel> valueView;
    float snapTo = 0.0f;
    QPointer<QLabel> titulo;
    bool showIntValues = false;
    bool threeDecimals = false;
    // A MIDI note value reads as its name with the number: "C3 (48)".
    bool showNoteNames = false;
    void setShowNoteNames(bool show);
    // "C4", "Eb3": a MIDI note with middle C (60) as C4.
    static QString noteName(int midi, bool sharps = true);

    float floatValue() const { return current; }
    void setFloatValue(float value);
    float minimumValue() const { return minimum; }
    float maximumValue() const { return maximum; }
    void setMinimumValue(float value);
    void setMaximumValue(float value);

    virtual void setupSlider();
    virtual void updateValueLabel();
    // The rectangle of the track for the given bounds: the full width, 1 point
    // high, through the middle.
    virtual QRectF trackRect(const QRectF& bounds) const;
    // The centre of the thumb for the current value.
    QPointF thumbCenter() const;

    // Drawing colours.
    QColor minimumTrackTintColor;
    QColor maximumTrackTintColor;
    QColor thumbTintColor;

signals:
    void floatValueChanged(float value);

protected:
    // The set-up of the subclass runs from its own constructor.
    struct DeferSetup { };
    QRVSlider(QWidget* parent, DeferSetup);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Draws the track and the thumb (a child view above the zones draws them).
    void drawTrackAndThumb(QPainter& painter) const;
    QWidget* trackView = nullptr;

private:
    void createParts();
    void placeLabels();
    void setValueFromPosition(double x);
    void syncPosition();

    float minimum = 0.0f;
    float maximum = 1.0f;
    float current = 0.5f;
    bool syncing = false;
};
