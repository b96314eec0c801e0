#pragma once
#include "Platform/ui/Screen.h"

#include <QPointer>

class QPushButton;

// Stands in for the camera scanner of printed chord charts until it is built:
// says so, with a Close button.
class QRVScannerPlaceholderScreen : public plat::Screen {
    Q_OBJECT
public:
    explicit QRVScannerPlaceholderScreen(QWidget* parent = nullptr);
    QPointer<QPushButton> closeButton;
};
