#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QPointer>

class QLabel;
class QRVStaffPreferencesTemplates;
class QRVStaffTemplateChangeDelegate;

// One row of the template list: the template's name, a mark for the user's
// own templates and a button that makes the template current and lays the
// lead sheet out anew. The row of the template in use says so on its
// button. A row has nothing below its header, so it does not expand: a tap
// on it uses its template, as its button does.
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

    double openHeight() const override { return 50.0; }
    void setOpen(bool open) override;
    void openCell() override;

    virtual void refreshFromTemplate();
    virtual void loadTemplate(QWidget* sender);

    // True when this row's template is the one in use.
    bool showsCurrentTemplate() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeHeaderParts();
};
