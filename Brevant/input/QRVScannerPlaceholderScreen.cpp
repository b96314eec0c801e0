/*
 * Builds a full screen on a dark gray background. A centered title and a line of text are stacked
 * above a Close button, with equal stretches above and below that keep the group in the vertical
 * middle. Pressing Close dismisses the screen.
 */
#include "Brevant/input/QRVScannerPlaceholderScreen.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QRVScannerPlaceholderScreen::QRVScannerPlaceholderScreen(QWidget* parent)
    : plat::Screen(parent)
{
    // Without auto-fill the Window color set in the palette below would not be painted behind the
    // labels.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(38, 38, 38));
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Chord-chart scanner"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #dddddd; font-size: 18px; font-weight: 600;"));
    auto* note = new QLabel(QStringLiteral("Scanning printed charts is not available in this version yet."), this);
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("color: #888888;"));
    // Kept in the public QPointer so outside code can reach the button; it reads null once the
    // button is deleted.
    closeButton = new QPushButton(QStringLiteral("Close"), this);
    connect(closeButton, &QPushButton::clicked, this, [this] { dismiss(true); });
    column->addStretch(1);
    column->addWidget(title);
    column->addWidget(note);
    column->addWidget(closeButton, 0, Qt::AlignHCenter);
    column->addStretch(1);
}
