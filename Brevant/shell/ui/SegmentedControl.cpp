/*
 * Makes a row of checkable buttons act as one exclusive choice. Each button's group id is its
 * position in titles, so ids 0..n-1 are also the segment indexes. A click reaches valueChanged
 * with that id.
 */
#include "Brevant/shell/ui/SegmentedControl.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

SegmentedControl::SegmentedControl(const QStringList& titles, QWidget* parent)
    : QWidget(parent)
    , group(new QButtonGroup(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QPushButton(titles[i], this);
        button->setCheckable(true);
        button->setStyleSheet(QStringLiteral("QPushButton { color: #bbbbbb; background: #333333; border: 1px solid "
                                             "#777777; padding: 4px 8px; } QPushButton:checked { color: black; "
                                             "background: #dddddd; }"));
        group->addButton(button, i);
        row->addWidget(button);
    }
    connect(group, &QButtonGroup::idClicked, this, &SegmentedControl::valueChanged);
}

int SegmentedControl::selectedSegmentIndex() const
{
    // This is -1 while nothing is checked, either before any selection or after setting an index
    // that has no button.
    return group->checkedId();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    if (QAbstractButton* button = group->button(index)) {
        // setChecked emits no idClicked, so setting the index in code sends no valueChanged.
        button->setChecked(true);
        return;
    }
    // An index with no button clears the selection. An exclusive group refuses to uncheck its
    // checked button, so exclusivity is lifted for that one change.
    if (QAbstractButton* checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

int SegmentedControl::numberOfSegments() const
{
    return int(group->buttons().size());
}

void SegmentedControl::tapSegment(int index)
{
    // click() does emit clicked, so unlike setSelectedSegmentIndex this sends valueChanged, as a
    // tap would.
    if (QAbstractButton* button = group->button(index))
        button->click();
}
