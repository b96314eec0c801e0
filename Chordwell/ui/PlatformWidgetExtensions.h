#pragma once
#include <QColor>
#include <QString>

class QAbstractButton;

// The widget half of the platform helpers: buttons and alerts.

// The button shows the named image of the application's resources drawn in
// the colour (its tint colour is kept in the property "tintColor").
void setImagenColor(QAbstractButton* button, const QString& imageNamed, const QColor& color);

namespace plat {
struct Alert;
}

// Presents the alert above every screen of the program: over the active
// window when there is one, else as a window of its own.
void show(const plat::Alert& alert);
