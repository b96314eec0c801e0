/*
 * Builds the controls row and the instrument container that the panels share, and fits an
 * instrument of fixed proportions into its container. build returns plain pointers to widgets that
 * are parented to the panel and laid out in a column, with the row on top and the container taking
 * the rest of the height. Without stepping, prevVButton, voicingIndexLabel and nextVButton stay
 * null.
 */
#include "Brevant/instruments/ui/QRVInstrumentPanelParts.h"

#include "Platform/graphics/SystemColors.h"
#include "Platform/graphics/SystemSymbols.h"
#include "Platform/ui/Button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Buttons start hidden; the panels show them once there is a chord to act on.
plat::Button* controlButton(QWidget* parent, const QString& name, const QString& text, const QString& tip)
{
    auto* button = new plat::Button(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setTitleColor(plat::SystemColors::white(0.9));
    button->setBorderWidth(1.0);
    button->setBorderColor(plat::SystemColors::white(0.4));
    button->setCornerRadius(5.0);
    button->setContentInsets(QMarginsF(10, 3, 10, 3));
    button->hide();
    return button;
}

} // namespace

QRVInstrumentPanelParts QRVInstrumentPanelParts::build(QWidget* panel, bool stepping, const QString& playTip)
{
    // Auto-fill makes the panel paint the window colour of its palette.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(30, 30, 34));
    panel->setPalette(palette);
    QRVInstrumentPanelParts parts;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(6, 4, 6, 4);
    column->setSpacing(4);
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    // The stepping controls come first in the row, before play and the name.
    if (stepping) {
        parts.prevVButton = controlButton(panel, QStringLiteral("prevVButton"), QStringLiteral("\u25C0"),
                                          QStringLiteral("Previous voicing"));
        parts.voicingIndexLabel = new QLabel(panel);
        parts.voicingIndexLabel->setObjectName(QStringLiteral("voicingIndexLabel"));
        parts.voicingIndexLabel->setStyleSheet(QStringLiteral("color: #dddddd;"));
        parts.voicingIndexLabel->setMinimumWidth(24);
        parts.voicingIndexLabel->setAlignment(Qt::AlignCenter);
        // The number stays hidden until a panel shows it on a step.
        parts.voicingIndexLabel->hide();
        parts.nextVButton = controlButton(panel, QStringLiteral("nextVButton"), QStringLiteral("\u25B6"),
                                          QStringLiteral("Next voicing"));
        row->addWidget(parts.prevVButton);
        row->addWidget(parts.voicingIndexLabel);
        row->addWidget(parts.nextVButton);
    }
    parts.playButton = controlButton(panel, QStringLiteral("playButton"), QStringLiteral("Play"), playTip);
    row->addWidget(parts.playButton);
    parts.chordscaleLabel = new QLabel(panel);
    parts.chordscaleLabel->setObjectName(QStringLiteral("chordscaleLabel"));
    parts.chordscaleLabel->setStyleSheet(QStringLiteral("color: #f0f0f0; font-size: 15px; font-weight: 600;"));
    // With stretch 1, the name takes the row's leftover width.
    row->addWidget(parts.chordscaleLabel, 1);
    column->addLayout(row);
    parts.container = new QWidget(panel);
    parts.container->setObjectName(QStringLiteral("keyboardContainer"));
    // With stretch 1, the container takes the height the row leaves.
    column->addWidget(parts.container, 1);
    return parts;
}

QRectF QRVInstrumentPanelParts::fittedBox(const QSizeF& container, double ratio)
{
    const double w = container.width();
    const double h = container.height();
    // The box is bound by height when height times ratio fits in the width, and by width
    // otherwise. A 600 by 100 container at ratio 2.9 gives 290 by 100, placed at x 155, y 0.
    QSizeF size = h * ratio < w ? QSizeF(h * ratio, h) : QSizeF(w, w / ratio);
    return QRectF(QPointF((w - size.width()) / 2, (h - size.height()) / 2), size);
}
