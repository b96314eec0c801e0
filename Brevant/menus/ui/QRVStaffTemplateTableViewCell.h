#pragma once
#include "Brevant/shell/ui/QRVExpandableTableViewCell.h"

#include <QPointer>

class QLabel;
class QRVStaffPreferencesTemplates;
class QRVStaffTemplateChangeDelegate;

// One row of the template list: the template's name, a mark for the user's
// own templates and a button that makes the template current and lays the
// lead sheet out anew.
class QRVStaffTemplateTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVStaffTemplateTableViewCell(QWidget* parent = nullptr);

    QRVStaffPreferencesTemplates& staffPrefrencesTemplates;
    QRVStaffTemplateChangeDelegate* templateDelegate = nullptr;
    qint64 templateIndex = 0;
    QPointer<QLabel> userImage;
    QPointer<QLabel> staffTemplateName;
    QPointer<QWidget> loadButton;

    double openHeight() const override { return 120.0; }
    void setOpen(bool open) override;

    virtual void refreshFromTemplate();
    virtual void loadTemplate(QWidget* sender);
};
