#pragma once
#include <QPointer>
#include <QScrollArea>
#include <vector>

class QVariantAnimation;

namespace plat {

class TableView;

// Answers the table's questions about its rows (one section).
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfRows(TableView& table) = 0;
    // A widget for the row; the table takes it over.
    virtual QWidget* cellForRow(TableView& table, int row) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual double heightForRow(TableView& table, int row) = 0;
};

// A one-section table: a vertical scroll area whose rows are cell widgets
// stacked at the heights the delegate gives. reloadData() asks for every row
// again; an update block (beginUpdates/endUpdates) re-reads the heights and
// animates the rows to them without asking for new cells.
class TableView : public QScrollArea {
    Q_OBJECT
public:
    enum class ScrollPosition { none, top, middle, bottom };

    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    void setDataSource(TableViewDataSource* source) { dataSource = source; }
    void setDelegate(TableViewDelegate* value) { delegate = value; }

    void reloadData();
    void beginUpdates();
    void endUpdates();

    int numberOfRows() const { return int(cells.size()); }
    // The cell shown for the row, or null.
    QWidget* cellForRow(int row) const;
    // The row's rectangle in the table's content (the target of a running
    // height animation).
    QRectF rectForRow(int row) const;
    // The row of a cell, or -1.
    int rowForCell(const QWidget* cell) const;
    void scrollToRow(int row, ScrollPosition position, bool animated);

    // Height and scroll animations take this long (seconds); 0 applies
    // them at once.
    static void setHeightAnimationDuration(double seconds);
    // Ends a running height animation at its target (tests, pictures).
    void finishAnimations();
    bool isAnimating() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutRows(double progress);
    std::vector<double> readHeights() const;
    // The row's height as it stands in a running animation.
    double currentHeight(int row) const;

    TableViewDataSource* dataSource = nullptr;
    TableViewDelegate* delegate = nullptr;
    QWidget* content;
    std::vector<QPointer<QWidget>> cells;
    std::vector<double> fromHeights;
    std::vector<double> toHeights;
    QVariantAnimation* animation;
    int updateDepth = 0;
    double currentProgress = 1.0;
};

} // namespace plat
