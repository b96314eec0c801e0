/*
 * Builds a full-size dark screen with a centred column holding the panel's name, a not-available
 * note and a Close button, with optional action buttons placed above Close. Closing runs through
 * closeAction. When something presents the screen, closeAction dismisses it; otherwise it hands
 * the decision to the host's closeHandler, so an embedded placeholder never closes itself.
 */
#include "Brevant/shell/PanelPlaceholderScreen.h"

#include "Platform/graphics/SystemColors.h"
#include "Platform/ui/Button.h"

#include <QLabel>
#include <QVBoxLayout>

PanelPlaceholderScreen::PanelPlaceholderScreen(const QString& panelName, QWidget* parent)
    : plat::Screen(parent)
    , name(panelName)
{
    // Without auto-fill the palette's Window colour is not painted, and the parent's background
    // shows through.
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
    closeButton = new plat::Button(this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setText(QStringLiteral("Close"));
    closeButton->setToolTip(QStringLiteral("Close (Escape)"));
    closeButton->setTitleColor(plat::SystemColors::white(0.9));
    closeButton->setBorderWidth(1.0);
    closeButton->setBorderColor(plat::SystemColors::white(0.5));
    closeButton->setCornerRadius(6.0);
    closeButton->setContentInsets(QMarginsF(16, 6, 16, 6));
    connect(closeButton, &QAbstractButton::clicked, this, [this] { closeAction(); });
    // Equal stretches above and below keep the block vertically centred at any height.
    column->addStretch(1);
    column->addWidget(title);
    column->addWidget(note);
    column->addSpacing(12);
    column->addWidget(closeButton, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void PanelPlaceholderScreen::closeAction()
{
    // A presented placeholder always dismisses itself and never calls closeHandler, even when one
    // is set.
    if (presentingScreen()) {
        dismiss(true);
        return;
    }
    // An embedded placeholder with no handler set does nothing on Close.
    if (closeHandler) {
        // The handler may take this screen away: keep it for the call.
        const auto handler = closeHandler;
        handler();
    }
}

plat::Button* PanelPlaceholderScreen::addActionButton(const QString& title, const QString& toolTip,
                                                      std::function<void()> action)
{
    auto* button = new plat::Button(this);
    // The object name is the title, so a host can find the button by its title.
    button->setObjectName(title);
    button->setText(title);
    button->setToolTip(toolTip);
    button->setTitleColor(plat::SystemColors::white(0.9));
    button->setBorderWidth(1.0);
    button->setBorderColor(plat::SystemColors::white(0.5));
    button->setCornerRadius(6.0);
    button->setContentInsets(QMarginsF(16, 6, 16, 6));
    connect(button, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    // Each new button is inserted just before Close, so buttons stack in the order they were
    // added, all above Close; under any other layout the button is parented but not placed.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        column->insertWidget(column->indexOf(closeButton), button, 0, Qt::AlignHCenter);
    return button;
}
