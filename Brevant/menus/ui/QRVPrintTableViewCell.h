#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QPointer>

class QRVAnnounceButton;

// The share menu's print row: its button flashes and opens the print screen
// (the printable lead sheet of the loaded song) as a page sheet over the
// main screen.
class QRVPrintTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVPrintTableViewCell(QWidget* parent = nullptr);

    QPointer<QRVAnnounceButton> printButton;

    double openHeight() const override { return 120.0; }
    int helpTipID() const override { return 82; }

    void printAction() { presentPrintScreen(); }
    virtual void presentPrintScreen();
};
