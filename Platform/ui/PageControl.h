#pragma once
#include <QColor>
#include <QWidget>

namespace plat {

// A row of page dots: one per page, the current one highlighted. A click on
// a dot asks for its page (pageTapped); the owner turns to it.
class PageControl : public QWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    int numberOfPages() const { return pages; }
    void setNumberOfPages(int count);
    int currentPage() const { return current; }
    void setCurrentPage(int page);

    QColor pageIndicatorTintColor = QColor(0, 0, 0, 60);
    QColor currentPageIndicatorTintColor = QColor(0, 0, 0, 200);

    QSize sizeHint() const override;
    // The dot at a point of the control (the nearest along the row).
    int pageAt(const QPointF& point) const;

signals:
    void pageTapped(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int pages = 0;
    int current = 0;
};

} // namespace plat
