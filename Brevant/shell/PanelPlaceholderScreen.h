#pragma once
#include "Platform/ui/Screen.h"

#include <QString>

// Stands in for a panel or menu whose screen the program does not have yet:
// it shows the panel's name and that it is not available yet.
class PanelPlaceholderScreen : public plat::Screen {
    Q_OBJECT
public:
    explicit PanelPlaceholderScreen(const QString& panelName, QWidget* parent = nullptr);
    QString panelName() const { return name; }

private:
    QString name;
};
