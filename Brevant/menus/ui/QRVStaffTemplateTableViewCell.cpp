/*
 * Shows one staff template as a header-only row: its name, a mark for a user's own preset and a
 * Use button. The row reads the shared template store by templateIndex. Pressing Use, or opening
 * the row, selects that template, stores its ID in the slash staff settings and asks the lead
 * sheet to reflow bars into systems. It then refreshes the sibling rows, so that only the current
 * one reads In use.
 */
#include "Brevant/menus/ui/QRVStaffTemplateTableViewCell.h"

#include "Brevant/shell/QRVRunOnMainQueue.h"
#include "Brevant/slashstaff/QRVLeadSheetRefresh.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Platform/graphics/SystemSymbols.h"
#include "Platform/ui/Button.h"

#include <QLabel>
#include <algorithm>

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
    // Nothing opens below the header: no chevron.
    openCloseImageView->hide();
    staffTemplateName = name;
    auto* mark = new QLabel(headerView);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark->setToolTip(QStringLiteral("Your own preset"));
    if (const auto image = plat::SystemSymbols::image(QStringLiteral("person.circle"), 16.0))
        mark->setPixmap(QPixmap::fromImage(*image));
    userImage = mark;
    auto* button = new plat::Button(headerView);
    button->setText(QStringLiteral("Use"));
    button->setToolTip(QStringLiteral("Lay the lead sheet out with this preset"));
    button->setTitleColor(kSystemBlue);
    button->setBorderColor(kSystemBlue);
    button->setBorderWidth(1.0);
    button->setCornerRadius(6.0);
    loadButton = button;
    connect(button, &QAbstractButton::clicked, this, [this, button] { loadTemplate(button); });
    // Placed here at the widget's current size; resizeEvent places the parts again on every
    // resize.
    placeHeaderParts();
}

void QRVStaffTemplateTableViewCell::placeHeaderParts()
{
    // The button ends at the row's right margin whatever the menu's width;
    // the name takes what is left.
    constexpr int margin = 12;
    constexpr int buttonWidth = 70;
    // Example: width 400 gives right 388, the button at x 318 to 388, the mark at x 290, and the
    // name from x 12 with width 272. Any width under 200 is treated as 200.
    const int right = std::max(width(), 200) - margin;
    loadButton->setGeometry(right - buttonWidth, 10, buttonWidth, 30);
    userImage->setGeometry(right - buttonWidth - 28, 15, 20, 20);
    staffTemplateName->setGeometry(margin, 0, std::max(0, right - buttonWidth - 34 - margin), 50);
}

void QRVStaffTemplateTableViewCell::resizeEvent(QResizeEvent* event)
{
    QRVExpandableTableViewCell::resizeEvent(event);
    placeHeaderParts();
}

void QRVStaffTemplateTableViewCell::openCell()
{
    // Opening the row applies the template, and passing loadButton makes the button flash as well.
    loadTemplate(loadButton);
}

bool QRVStaffTemplateTableViewCell::showsCurrentTemplate() const
{
    // A negative index never matches, so an unset row is never shown as current.
    return templateIndex >= 0 && templateIndex == staffPrefrencesTemplates.realCurTemplateIndex;
}

void QRVStaffTemplateTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    // Refreshed on every open or close, after the base class has set the state.
    refreshFromTemplate();
}

void QRVStaffTemplateTableViewCell::refreshFromTemplate()
{
    const auto& list = staffPrefrencesTemplates.list;
    // An index outside the list blanks the name and hides the mark, leaving the button text as it
    // was.
    if (templateIndex < 0 || templateIndex >= qint64(list.size())) {
        staffTemplateName->setText(QString());
        userImage->setHidden(true);
        return;
    }
    const auto& t = list[size_t(templateIndex)];
    staffTemplateName->setText(t->name);
    userImage->setHidden(!t->isUserFile);
    const bool current = showsCurrentTemplate();
    auto* button = static_cast<plat::Button*>(loadButton.data());
    button->setText(current ? QStringLiteral("In use") : QStringLiteral("Use"));
    button->setToolTip(current ? QStringLiteral("The lead sheet is laid out with this preset")
                               : QStringLiteral("Lay the lead sheet out with this preset"));
    staffTemplateName->setStyleSheet(current ? QStringLiteral("color: #4da3ff; font-weight: 700;")
                                             : QStringLiteral("color: #dddddd; font-weight: 600;"));
}

void QRVStaffTemplateTableViewCell::loadTemplate(QWidget* sender)
{
    // The flash runs only for this row's own button; other senders go straight to selection.
    if (auto* button = qobject_cast<plat::Button*>(sender); button && button == loadButton) {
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
    // If the store has no current template after selecting, nothing is stored or refreshed.
    if (!current)
        return;
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curTemplateID = current->id;
    QRVLeadSheetRefresh::request({QRVLeadSheetRefresh::Step::reflowBarsIntoSystems});
    // Every row of the list shows which preset is in use now.
    if (QWidget* list = parentWidget())
        for (auto* row : list->findChildren<QRVStaffTemplateTableViewCell*>(Qt::FindDirectChildrenOnly))
            row->refreshFromTemplate();
    // Refreshes this row even when it has no parent widget.
    refreshFromTemplate();
}
