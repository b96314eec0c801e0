#include "Brevant/menus/ui/QRVStaffTemplateTableViewCell.h"

#include "Brevant/shell/QRVRunOnMainQueue.h"
#include "Brevant/slashstaff/QRVLeadSheetRefresh.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Platform/graphics/SystemSymbols.h"
#include "Platform/ui/Button.h"

#include <QLabel>

namespace {

const QColor kSystemBlue(0, 122, 255);

} // namespace

QRVStaffTemplateTableViewCell::QRVStaffTemplateTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , staffPrefrencesTemplates(QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates())
{
    auto* name = new QLabel(headerView);
    name->setStyleSheet(QStringLiteral("color: #dddddd; font-weight: 600;"));
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    name->setGeometry(36, 0, 220, 50);
    staffTemplateName = name;
    auto* mark = new QLabel(headerView);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark->setToolTip(QStringLiteral("Your own preset"));
    if (const auto image = plat::SystemSymbols::image(QStringLiteral("person.circle"), 16.0))
        mark->setPixmap(QPixmap::fromImage(*image));
    mark->setGeometry(262, 15, 20, 20);
    userImage = mark;
    auto* button = new plat::Button(headerView);
    button->setText(QStringLiteral("Use"));
    button->setToolTip(QStringLiteral("Lay the lead sheet out with this preset"));
    button->setTitleColor(kSystemBlue);
    button->setBorderColor(kSystemBlue);
    button->setBorderWidth(1.0);
    button->setCornerRadius(6.0);
    button->setGeometry(290, 10, 60, 30);
    loadButton = button;
    connect(button, &QAbstractButton::clicked, this, [this, button] { loadTemplate(button); });
}

void QRVStaffTemplateTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    refreshFromTemplate();
}

void QRVStaffTemplateTableViewCell::refreshFromTemplate()
{
    const auto& list = staffPrefrencesTemplates.list;
    if (templateIndex < 0 || templateIndex >= qint64(list.size())) {
        staffTemplateName->setText(QString());
        userImage->setHidden(true);
        return;
    }
    const auto& t = list[size_t(templateIndex)];
    staffTemplateName->setText(t->name);
    userImage->setHidden(!t->isUserFile);
}

void QRVStaffTemplateTableViewCell::loadTemplate(QWidget* sender)
{
    if (auto* button = qobject_cast<plat::Button*>(sender)) {
        button->setSelected(true);
        button->update();
        QPointer<plat::Button> held(button);
        runOnMainQueue(1.5, [held] {
            if (held)
                held->setSelected(false);
        });
    }
    auto& store = staffPrefrencesTemplates;
    // A row outside the list (the store changed since) selects nothing.
    if (templateIndex < 0 || templateIndex >= qint64(store.list.size()))
        return;
    store.selectTemplate(templateIndex);
    const auto current = store.currentTemplate();
    if (!current)
        return;
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curTemplateID = current->id;
    QRVLeadSheetRefresh::request({QRVLeadSheetRefresh::Step::reflowBarsIntoSystems});
}
