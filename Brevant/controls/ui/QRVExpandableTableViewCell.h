#pragma once
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <optional>

namespace plat {
class Button;
}

// Row and section of a menu row.
struct QRVIndexPath {
    int row = 0;
    int section = 0;
    bool operator==(const QRVIndexPath&) const = default;
};

// The menu that shows expandable cells hears from them here.
class QRVExpandableTableCellViewStatusDelegate {
public:
    virtual ~QRVExpandableTableCellViewStatusDelegate() = default;
    virtual void cellStatusChanged(const QRVIndexPath& at, double height) = 0;
};

// The base of every side-menu cell: a 50-point header whose tap toggles the
// cell between closed (header only) and open (the cell's own controls below
// it). It draws its state (border brightness, chevron), shows its help tip
// when it opens, and reports its new height to its menu after the event.
// A menu cell never shows a selection highlight.
class QRVExpandableTableViewCell : public QWidget {
    Q_OBJECT
public:
    explicit QRVExpandableTableViewCell(QWidget* parent = nullptr);

    bool isOpen = false;
    QRVIndexPath myIndexPath;
    plat::Button* openButton;
    QRVExpandableTableCellViewStatusDelegate* statusDelegate = nullptr;
    double minAltura = 50.0;
    QWidget* headerView;
    std::optional<QImage> openImage;
    std::optional<QImage> closeImage;
    QLabel* openCloseImageView;

    virtual double openHeight() const { return 50.0; }
    virtual int helpTipID() const { return -1; }
    virtual void setOpen(bool open);
    virtual void setupCellAppearance();
    virtual void openCell();
    // The row's selection step: a menu cell shows no selection highlight, so
    // the base does nothing; cells that draw their own state refresh it here.
    virtual void setSelected(bool selected, bool animated);

    QColor borderColor() const { return border; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void reportStatus();
    QColor border;
};
