/*
 * Keeps the slider's float value in `current`, between `minimum` and `maximum`, and mirrors it
 * onto QSlider's integer range 0..kSteps. Drags and keys compute a float and pass it through
 * setFloatValue, which clamps it and writes the integer position back with `syncing` set, so the
 * valueChanged handler does not convert it again. Integer changes that come from QSlider itself,
 * with `syncing` clear, are turned back into a float by that handler. A child track view,
 * transparent to the mouse, draws the track and the thumb. The title and value labels live in the
 * parent widget and follow the slider through its move, resize, parent, show and hide events.
 */
#include "Brevant/controls/ui/QRVSlider.h"

#include "Chordwell/core/KNoteNames.h"
#include "Platform/graphics/SystemColors.h"
#include "Platform/graphics/SystemSymbols.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

using plat::SystemColors;

namespace {

// Integer resolution of the underlying QSlider: on a 0..1 range the value 0.5 is position 5000.
constexpr int kSteps = 10000;
// The thumb's centre travels over the width minus this size, so the whole thumb stays inside the
// slider.
constexpr double kThumbSize = 16.0;

// The child that draws the track and the thumb above the zones.
class SliderTrackView : public QWidget {
public:
    // Covers the slider and paints through the callback it is given; it is transparent to the
    // mouse, so presses still reach the slider.
    SliderTrackView(QRVSlider* slider, std::function<void(QPainter&)> draw)
        : QWidget(slider)
        , drawer(std::move(draw))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        drawer(painter);
    }

private:
    std::function<void(QPainter&)> drawer;
};

} // namespace

// Delegates to the deferring constructor, then runs this class's own setup; subclasses skip this
// constructor and run their own setupSlider instead.
QRVSlider::QRVSlider(QWidget* parent)
    : QRVSlider(parent, DeferSetup{})
{
    QRVSlider::setupSlider();
}

// The labels start without a parent; createParts moves them into the slider's parent when there is
// one, and the ParentChange event does it otherwise.
QRVSlider::QRVSlider(QWidget* parent, DeferSetup)
    : QSlider(Qt::Horizontal, parent)
    , valueView(new QLabel)
    , titulo(new QLabel)
{
    createParts();
}

// The labels are children of the parent widget, not of the slider, so Qt would not delete them
// with it. A QPointer reads as null once Qt has already deleted its label, and deleting null does
// nothing.
QRVSlider::~QRVSlider()
{
    // The labels live in the parent widget; they go with the slider.
    delete valueView;
    delete titulo;
}

void QRVSlider::createParts()
{
    QSlider::setRange(0, kSteps);
    setFocusPolicy(Qt::StrongFocus);
    // Turns a QSlider position into the float value. On the range -1..1, position 7500 gives -1 +
    // 2 * 0.75 = 0.5. It is skipped while syncPosition writes a position that came from `current`.
    connect(this, &QSlider::valueChanged, this, [this](int position) {
        if (syncing)
            return;
        current = float(minimum + (maximum - minimum) * double(position) / kSteps);
        trackView->update();
        emit floatValueChanged(current);
    });
    trackView = new SliderTrackView(this, [this](QPainter& painter) { drawTrackAndThumb(painter); });
    // Without a parent yet, the ParentChange branch of event() places the labels later.
    if (parentWidget()) {
        valueView->setParent(parentWidget());
        titulo->setParent(parentWidget());
    }
}

void QRVSlider::setupSlider()
{
    maximumTrackTintColor = SystemColors::darkGray();
    minimumTrackTintColor = SystemColors::lightGray();
    thumbTintColor = SystemColors::lightGray();

    QFont small = font();
    small.setPointSizeF(12.0);
    valueView->setFont(small);
    valueView->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valueView->setText(QStringLiteral("0.0"));
    QPalette valuePalette = valueView->palette();
    valuePalette.setColor(QPalette::WindowText, SystemColors::lightGray());
    valueView->setPalette(valuePalette);

    // Starts at the middle of the range: 0.5 on the default 0..1 range. The value label keeps
    // "0.0" until an owner calls updateValueLabel.
    setFloatValue((maximum + minimum) * 0.5f);

    titulo->setFont(small);
    titulo->setPalette(valuePalette);
    titulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titulo->setText(QStringLiteral("Titulo"));
    placeLabels();

    // The snap-back value is the middle value set just above.
    snapTo = current;
}

void QRVSlider::setFloatValue(float value)
{
    // Ordering the bounds keeps std::clamp's precondition lo <= hi.
    const float lo = std::min(minimum, maximum);
    const float hi = std::max(minimum, maximum);
    current = std::clamp(value, lo, hi);
    syncPosition();
    update();
    trackView->update();
}

// Keeps minimum <= maximum by dragging the other bound along, then clamps the current value again.
// On 0..1, setMinimumValue(3) makes the range 3..3 and the value 3.
void QRVSlider::setMinimumValue(float value)
{
    minimum = value;
    if (maximum < minimum)
        maximum = minimum;
    setFloatValue(current);
}

// On 0..1, setMaximumValue(-2) makes the range -2..-2 and the value -2.
void QRVSlider::setMaximumValue(float value)
{
    maximum = value;
    if (minimum > maximum)
        minimum = maximum;
    setFloatValue(current);
}

void QRVSlider::syncPosition()
{
    const double span = double(maximum) - double(minimum);
    // position = round((current - minimum) / span * kSteps). On 0..1, 0.25 gives 2500; a zero span
    // gives 0.
    const int position = span > 0.0 ? int(std::lround((current - minimum) / span * kSteps)) : 0;
    syncing = true;
    QSlider::setValue(position);
    syncing = false;
}

void QRVSlider::updateValueLabel()
{
    // The "+" sign shows only for positive values on a range that goes below zero. On -1..1, 0.7
    // with threeDecimals reads " +0.700". Integer display wins over threeDecimals.
    const float v = current;
    const QString prefix = (v > 0.0f && minimum < 0.0f) ? QStringLiteral("+") : QString();
    if (showNoteNames) {
        // In note mode the value is rounded to a MIDI number: 48.4 shows note 48.
        const int midi = int(std::lround(v));
        valueView->setText(QStringLiteral(" %1 (%2)").arg(noteName(midi)).arg(midi));
        return;
    }
    // The sign stands against its number: " +0.700".
    const char* format = showIntValues ? "%.0f" : threeDecimals ? "%.3f" : "%.2f";
    valueView->setText(QStringLiteral(" ") + prefix + QString::asprintf(format, double(v)));
}

QString QRVSlider::noteName(int midi, bool sharps)
{
    // The double modulo keeps the pitch class in 0..11 for negative numbers. 48 gives index 0 and
    // octave 48 / 12 - 1 = 3; -1 gives index 11 and octave (-1 - 11) / 12 - 1 = -2.
    const int pc = ((midi % 12) + 12) % 12;
    const auto& names = sharps ? KNoteNames::simpleNotesLSACCInSharps() : KNoteNames::simpleNotesLSACCInFlats();
    return names[size_t(pc)] + QString::number((midi - pc) / 12 - 1);
}

void QRVSlider::setShowNoteNames(bool show)
{
    showNoteNames = show;
    // Note mode changes how wide the widest value is, so the labels are placed again before the
    // text changes.
    placeLabels();
    updateValueLabel();
}

QRectF QRVSlider::trackRect(const QRectF& bounds) const
{
    return QRectF(bounds.left(), bounds.center().y() - 0.5, bounds.width(), 1.0);
}

QPointF QRVSlider::thumbCenter() const
{
    const QRectF track = trackRect(rect());
    const double span = double(maximum) - double(minimum);
    const double fraction = span > 0.0 ? (current - minimum) / span : 0.0;
    // With width 216 the usable run is 200, and a value a quarter of the way along has its thumb
    // centred at 8 + 50 = 58.
    const double usable = std::max(0.0, track.width() - kThumbSize);
    return QPointF(track.left() + kThumbSize / 2.0 + fraction * usable, track.center().y());
}

void QRVSlider::drawTrackAndThumb(QPainter& painter) const
{
    const QRectF track = trackRect(rect());
    const QPointF thumb = thumbCenter();
    // The part of the track left of the thumb's centre takes the minimum tint and the part to its
    // right the maximum tint.
    painter.fillRect(QRectF(track.left(), track.top(), thumb.x() - track.left(), track.height()),
                     minimumTrackTintColor);
    painter.fillRect(QRectF(thumb.x(), track.top(), track.right() - thumb.x(), track.height()), maximumTrackTintColor);
    using plat::SystemSymbols;
    if (const auto image =
            SystemSymbols::image(QStringLiteral("smallcircle.fill.circle"), kThumbSize, SystemSymbols::Weight::bold)) {
        painter.drawImage(QRectF(thumb.x() - kThumbSize / 2.0, thumb.y() - kThumbSize / 2.0, kThumbSize, kThumbSize),
                          SystemSymbols::tinted(*image, thumbTintColor));
    } else {
        // A plain circle is drawn when the symbol image is not available.
        painter.setBrush(thumbTintColor);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(thumb, kThumbSize / 2.0, kThumbSize / 2.0);
    }
}

// Left empty so QSlider's own style drawing does not appear under the track view.
void QRVSlider::paintEvent(QPaintEvent*)
{
    // The track view draws everything.
}

bool QRVSlider::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ParentChange:
        // The labels follow the slider into its new parent.
        valueView->setParent(parentWidget());
        titulo->setParent(parentWidget());
        placeLabels();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // A move also moves the labels, which are placed from geometry() in the parent's
        // coordinates.
        placeLabels();
        if (trackView)
            trackView->setGeometry(rect());
        break;
    case QEvent::Show:
        placeLabels();
        valueView->show();
        titulo->show();
        break;
    case QEvent::Hide:
        valueView->hide();
        titulo->hide();
        break;
    default:
        break;
    }
    return QSlider::event(e);
}

void QRVSlider::placeLabels()
{
    if (!valueView || !titulo)
        return;
    // The label row starts 25 above the slider's top and is 30 high, so it overlaps the slider's
    // top 5 points.
    const QRect g = geometry();
    // Title and value share the row above the slider (the value's trailing
    // edge on the slider's), so that the thumb at either end covers neither.
    // Wide enough for the widest value the slider shows in its own font (a
    // note name with its number, or a signed value with three decimals).
    const QFontMetricsF metrics(valueView->font());
    double widest = metrics.horizontalAdvance(threeDecimals ? QStringLiteral(" +0.000") : QStringLiteral(" +00.0"));
    if (showNoteNames) {
        widest = 0.0;
        // Only MIDI numbers 0..127 that lie inside the range are measured.
        for (int midi = std::max(0, int(minimum)); midi <= std::min(127, int(maximum)); ++midi)
            widest = std::max(widest,
                              metrics.horizontalAdvance(QStringLiteral(" %1 (%2)").arg(noteName(midi)).arg(midi)));
    }
    // Rounded up plus 2 points so the widest text is not clipped; the title gets whatever width is
    // left.
    const int valueWidth = int(std::ceil(widest)) + 2;
    valueView->setGeometry(g.right() + 1 - valueWidth, g.top() - 25, valueWidth, 30);
    titulo->setGeometry(g.left(), g.top() - 25, std::max(0, g.width() - valueWidth), 30);
    valueView->raise();
    titulo->raise();
}

// The inverse of thumbCenter: with width 216, x = 58 gives (58 - 8) / 200 = 0.25 of the range. A
// usable width of at least 1 avoids a division by zero on very narrow sliders.
void QRVSlider::setValueFromPosition(double x)
{
    const double usable = std::max(1.0, double(width()) - kThumbSize);
    const double fraction = std::clamp((x - kThumbSize / 2.0) / usable, 0.0, 1.0);
    setFloatValue(float(minimum + (maximum - minimum) * fraction));
    // setFloatValue emits nothing itself, because its position write is skipped by the handler, so
    // the signal is sent here.
    emit floatValueChanged(current);
}

void QRVSlider::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // setSliderDown emits QAbstractSlider's sliderPressed, which QRVSliderActions uses for touch
    // down.
    setSliderDown(true);
    setValueFromPosition(e->position().x());
}

void QRVSlider::mouseMoveEvent(QMouseEvent* e)
{
    if (isSliderDown())
        setValueFromPosition(e->position().x());
}

void QRVSlider::mouseReleaseEvent(QMouseEvent* e)
{
    // Emits sliderReleased, the touch up.
    if (e->button() == Qt::LeftButton && isSliderDown())
        setSliderDown(false);
}

void QRVSlider::keyPressEvent(QKeyEvent* e)
{
    // Arrow keys move by a hundredth of the range (a whole unit for integer
    // sliders), Home and End go to the ends.
    const double span = double(maximum) - double(minimum);
    // The step is a whole unit for integer display, else a hundredth of the span: 0.02 on -1..1.
    const double step = showIntValues ? 1.0 : span / 100.0;
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        setFloatValue(float(current - step));
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        setFloatValue(float(current + step));
        break;
    case Qt::Key_Home:
        setFloatValue(minimum);
        break;
    case Qt::Key_End:
        setFloatValue(maximum);
        break;
    default:
        // Other keys get QSlider's handling; any position change it makes returns through the
        // valueChanged handler.
        QSlider::keyPressEvent(e);
        return;
    }
    // Sent after every handled key, even one that leaves the value unchanged at an end.
    emit floatValueChanged(current);
}
