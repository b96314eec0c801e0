#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"
#include "Brevant/menus/ui/QRVStyleTableViewCell.h"

#include <QLabel>
#include <QPointer>

class QRVStylesCatalogViewController;

// The play-along menu's styles cell, titled with the current groove: it holds
// the list of the meter's grooves and shows the one chosen there.
class QRVStylesPresetsTableViewCell : public QRVExpandableTableViewCell, public QRVStyleChangeDelegate {
    Q_OBJECT
public:
    explicit QRVStylesPresetsTableViewCell(QWidget* parent = nullptr);

    QPointer<QLabel> titleLabel;
    QPointer<QWidget> stylesContainerView;
    QPointer<QRVStylesCatalogViewController> stylesListController;

    double openHeight() const override { return 380.0; }
    int helpTipID() const override { return 33; }
    void setOpen(bool open) override;

    virtual void refreshTitle();
    void styleChanged(qint64 toIndex) override;
};
