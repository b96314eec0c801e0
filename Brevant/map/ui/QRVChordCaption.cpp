#include "Brevant/map/ui/QRVChordCaption.h"

#include "Brevant/controls/ui/QRVSlider.h"

#include <QStringList>
#include <algorithm>

// A floating caption over the map with a chord's name and its notes, lowest first. It is placed
// next to the touched label inside the parent and hidden by a single-shot timer. Each showChord
// restarts the timer, so touching chords one after another keeps the caption up.
QRVChordCaption::QRVChordCaption(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("chordCaption"));
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(20, 20, 20, 215); border: 1px solid "
                                 "rgba(255, 255, 255, 90); border-radius: 6px; padding: 3px 8px; font-size: 13px; }"));
    hide();
    hideTimer.setSingleShot(true);
    connect(&hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

QString QRVChordCaption::noteName(int midi, bool sharps)
{
    return QRVSlider::noteName(midi, sharps);
}

void QRVChordCaption::showChord(const QString& name, const std::vector<quint8>& midis, const QRectF& labelFrame,
                                bool sharps)
{
    std::vector<quint8> sorted = midis;
    // Sorting puts the lowest note first. Duplicate notes are kept and listed twice.
    std::sort(sorted.begin(), sorted.end());
    QStringList notes;
    for (quint8 midi : sorted)
        notes << noteName(midi, sharps);
    // With no notes the caption shows the name alone, on one line.
    setText(notes.isEmpty() ? name : name + QLatin1Char('\n') + notes.join(QLatin1Char(' ')));
    adjustSize();
    // Above the label (below it when the top edge is too near), centred on
    // it and kept inside the map.
    const QWidget* area = parentWidget();
    QRectF frame(QPointF(0, 0), QSizeF(size()));
    // The centre is put half a caption-height plus 6 points above the label's top, so the
    // caption's bottom edge sits 6 points above the label.
    frame.moveCenter(QPointF(labelFrame.center().x(), labelFrame.top() - 6 - frame.height() / 2.0));
    if (frame.top() < 0)
        frame.moveTop(labelFrame.bottom() + 6);
    if (area) {
        // std::max keeps the upper bound of clamp at or above 0, so a caption wider than the area
        // is pinned at the left edge. Example: with an area 300 wide and a caption 100 wide, a
        // left of -20 becomes 0 and a left of 250 becomes 200.
        frame.moveLeft(std::clamp(frame.left(), 0.0, std::max(0.0, area->width() - frame.width())));
        frame.moveTop(std::clamp(frame.top(), 0.0, std::max(0.0, area->height() - frame.height())));
    }
    move(frame.topLeft().toPoint());
    show();
    raise();
    // start restarts a running timer, so each caption stays the full showMilliseconds.
    hideTimer.start(showMilliseconds);
}
