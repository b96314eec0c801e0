#include "Brevant/controls/ui/SegmentedControl.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {

// A segment draws its title whole when it fits, else shortened with an
// ellipsis (the whole title then in its tooltip), never cut at its frame.
// The title as drawn is kept in the property "shownText".
class Segment : public QPushButton {
public:
    Segment(const QString& title, QWidget* parent)
        : QPushButton(title, parent)
    {
    }
    // A row narrower than its titles shares its width out: a segment may be
    // narrower than its title.
    QSize minimumSizeHint() const override { return QSize(24, QPushButton::minimumSizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QRect label = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        // The contents rectangle is inside the style sheet's border and padding.
        const int room = std::max(0, label.width() - 2);
        // A title too wide takes a smaller font first (down to 8 points),
        // and is shortened only when even that does not fit.
        QFont f = font();
        while (QFontMetrics(f).horizontalAdvance(text()) > room && f.pointSizeF() > 8.0)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        painter.setFont(f);
        option.fontMetrics = QFontMetrics(f);
        option.text = QFontMetrics(f).elidedText(text(), Qt::ElideRight, room);
        if (property("shownText").toString() != option.text) {
            setProperty("shownText", option.text);
            setToolTip(option.text == text() ? QString() : text());
        }
        painter.drawControl(QStyle::CE_PushButton, option);
    }
};

} // namespace

SegmentedControl::SegmentedControl(const QStringList& titles, QWidget* parent)
    : QWidget(parent)
    , group(new QButtonGroup(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new Segment(titles[i], this);
        button->setProperty("shownText", titles[i]);
        button->setCheckable(true);
        button->setStyleSheet(QStringLiteral("QPushButton { color: #bbbbbb; background: #333333; border: 1px solid "
                                             "#777777; padding: 4px 5px; } QPushButton:checked { color: black; "
                                             "background: #dddddd; }"));
        group->addButton(button, i);
        row->addWidget(button);
    }
    connect(group, &QButtonGroup::idClicked, this, &SegmentedControl::valueChanged);
}

int SegmentedControl::selectedSegmentIndex() const
{
    return group->checkedId();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    if (QAbstractButton* button = group->button(index)) {
        button->setChecked(true);
        return;
    }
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
    if (QAbstractButton* button = group->button(index))
        button->click();
}
