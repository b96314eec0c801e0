/*
 * Stacks cell widgets from the data source in a content widget inside a vertical scroll area, at
 * heights from the delegate (44 without one). One QVariantAnimation runs a progress from 0 to 1,
 * and layoutRows places every row between its height in fromHeights and its height in toHeights at
 * that progress. reloadData sets both lists to the same heights, so its layout is final at once.
 * The outermost endUpdates starts from the heights on screen and animates to freshly read ones.
 * The duration is a single setting shared by all tables.
 */
#include "Platform/ui/TableView.h"

#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVariantAnimation>

namespace plat {

namespace {
// Shared by every table, and also used for scrollToRow's animated scrolls.
double animationSeconds = 0.3;
}

void TableView::setHeightAnimationDuration(double seconds)
{
    // Negative values become 0, which makes endUpdates and scrollToRow apply at once.
    animationSeconds = std::max(0.0, seconds);
}

TableView::TableView(QWidget* parent)
    : QScrollArea(parent)
    , content(new QWidget)
    , animation(new QVariantAnimation(this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(content);
    setWidgetResizable(false);
    content->setAutoFillBackground(false);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { layoutRows(value.toDouble()); });
}

TableView::~TableView() = default;

void TableView::reloadData()
{
    // Stopped first so that no frame lays out cells that are about to go.
    animation->stop();
    for (auto& cell : cells) {
        if (cell) {
            cell->hide();
            cell->deleteLater();
        }
    }
    cells.clear();
    // A negative row count is treated as zero.
    const int rows = dataSource ? std::max(0, dataSource->numberOfRows(*this)) : 0;
    for (int row = 0; row < rows; ++row) {
        QWidget* cell = dataSource->cellForRow(*this, row);
        if (cell) {
            cell->setParent(content);
            cell->show();
        }
        // A null cell still takes its row slot, so indices stay aligned with the data source.
        // layoutRows leaves its height empty.
        cells.emplace_back(cell);
    }
    toHeights = readHeights();
    fromHeights = toHeights;
    layoutRows(1.0);
}

std::vector<double> TableView::readHeights() const
{
    std::vector<double> heights;
    for (int row = 0; row < int(cells.size()); ++row)
        heights.push_back(delegate ? std::max(0.0, delegate->heightForRow(const_cast<TableView&>(*this), row)) : 44.0);
    return heights;
}

void TableView::beginUpdates()
{
    ++updateDepth;
}

void TableView::endUpdates()
{
    // An unmatched endUpdates keeps the depth at 0 and still runs the update.
    if (updateDepth > 0)
        --updateDepth;
    if (updateDepth > 0)
        return;
    // Start from where the rows stand now, even in the middle of an animation.
    std::vector<double> now;
    // For example, halfway through a row's 44-to-88 animation, the new animation starts that row
    // at 66.
    for (int row = 0; row < int(cells.size()); ++row)
        now.push_back(currentHeight(row));
    fromHeights = now;
    toHeights = readHeights();
    animation->stop();
    if (animationSeconds <= 0.0) {
        layoutRows(1.0);
        return;
    }
    // With the default 0.3 seconds, this gives 300 ms.
    animation->setDuration(int(animationSeconds * 1000.0));
    animation->start();
}

QWidget* TableView::cellForRow(int row) const
{
    if (row < 0 || row >= int(cells.size()))
        return nullptr;
    return cells[size_t(row)].data();
}

int TableView::rowForCell(const QWidget* cell) const
{
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].data() == cell)
            return int(i);
    }
    return -1;
}

QRectF TableView::rectForRow(int row) const
{
    // Out-of-range rows give a null rectangle. scrollToRow still proceeds for row 0, so an empty
    // table scrolls to the top.
    if (row < 0 || row >= int(toHeights.size()))
        return {};
    double y = 0.0;
    // A row's top is the sum of the target heights above it: heights 44, 60 and 30 put row 2 at y
    // = 104.
    for (int i = 0; i < row; ++i)
        y += toHeights[size_t(i)];
    return QRectF(0.0, y, viewport()->width(), toHeights[size_t(row)]);
}

void TableView::scrollToRow(int row, ScrollPosition position, bool animated)
{
    const QRectF r = rectForRow(row);
    if (r.isNull() && row != 0)
        return;
    // The content must already be as tall as its target for the row to reach
    // the wanted place.
    double total = 0.0;
    for (double h : toHeights)
        total += h;
    // This only grows the content. layoutRows may size it to the current, smaller animated
    // heights.
    content->resize(viewport()->width(), int(std::ceil(std::max(total, double(content->height())))));
    const double visible = viewport()->height();
    double target = verticalScrollBar()->value();
    switch (position) {
    case ScrollPosition::top:
        target = r.top();
        break;
    case ScrollPosition::middle:
        target = r.center().y() - visible / 2.0;
        break;
    case ScrollPosition::bottom:
        target = r.bottom() - visible;
        break;
    case ScrollPosition::none:
        // With none, the view moves only as far as needed, and a row that is already fully visible
        // leaves the value unchanged.
        if (r.top() < target)
            target = r.top();
        else if (r.bottom() > target + visible)
            target = r.bottom() - visible;
        break;
    }
    // The scroll bar clamps out-of-range values, such as a negative middle target near the top.
    const int value = int(std::lround(target));
    if (!animated || animationSeconds <= 0.0) {
        verticalScrollBar()->setValue(value);
        return;
    }
    // Each animated scroll gets its own animation, which deletes itself when stopped. It starts
    // from the scroll bar's value at that moment.
    auto* scroll = new QPropertyAnimation(verticalScrollBar(), "value", this);
    scroll->setDuration(int(animationSeconds * 1000.0));
    scroll->setEndValue(value);
    scroll->start(QAbstractAnimation::DeleteWhenStopped);
}

void TableView::finishAnimations()
{
    if (animation->state() == QAbstractAnimation::Running) {
        animation->stop();
        layoutRows(1.0);
    }
}

bool TableView::isAnimating() const
{
    return animation->state() == QAbstractAnimation::Running;
}

void TableView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Keeps the current progress so that a resize during an animation does not snap the rows to
    // their targets.
    layoutRows(isAnimating() ? animation->currentValue().toDouble() : 1.0);
}

double TableView::currentHeight(int row) const
{
    const size_t i = size_t(row);
    const double to = i < toHeights.size() ? toHeights[i] : 0.0;
    const double from = i < fromHeights.size() ? fromHeights[i] : to;
    // Uses linear interpolation: from 44 to 88 at progress 0.25 gives 55. A row missing from
    // toHeights counts as 0, and one missing from fromHeights as its target.
    return from + (to - from) * currentProgress;
}

void TableView::layoutRows(double progress)
{
    currentProgress = progress;
    double y = 0.0;
    const int width = viewport()->width();
    // Row tops accumulate unrounded and are rounded one by one, so rounding errors do not build up
    // down the table. The content height is rounded up to cover the last row.
    for (size_t i = 0; i < cells.size(); ++i) {
        const double h = currentHeight(int(i));
        if (cells[i])
            cells[i]->setGeometry(0, int(std::lround(y)), width, int(std::lround(h)));
        y += h;
    }
    content->resize(width, int(std::ceil(y)));
}

} // namespace plat
