#include "Brevant/shell/PanelPlaceholderScreen.h"

#include <QLabel>
#include <QVBoxLayout>

PanelPlaceholderScreen::PanelPlaceholderScreen(const QString& panelName, QWidget* parent)
    : plat::Screen(parent)
    , name(panelName)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(38, 38, 38));
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(panelName, this);
    title->setObjectName(QStringLiteral("panelName"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #dddddd; font-size: 18px; font-weight: 600;"));
    auto* note = new QLabel(QStringLiteral("Not available in this version yet."), this);
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("color: #888888;"));
    column->addStretch(1);
    column->addWidget(title);
    column->addWidget(note);
    column->addStretch(1);
}
