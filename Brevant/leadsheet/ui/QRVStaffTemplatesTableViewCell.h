#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QPointer>

class QRVToolMenuViewController;

// The second cell of the staff menu: an area into which the menu puts the
// list of staff layout templates. Opening it reloads that list, so it shows
// the templates as the store holds them then.
class QRVStaffTemplatesTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVStaffTemplatesTableViewCell(QWidget* parent = nullptr);

    QPointer<QWidget> templatesListContainerView;
    // The list the menu embedded last; an earlier one is gone.
    QPointer<QRVToolMenuViewController> templatesListController;

    double openHeight() const override { return 384.0; }
    int helpTipID() const override { return 51; }
    void setOpen(bool open) override;
};
