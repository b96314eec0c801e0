#pragma once
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>

// One row of the pair selector: the pair's text; a press selects the row.
class QRVPairTableViewCell : public QWidget {
public:
    QPointer<QLabel> pairTextLabel;
    std::function<void()> onSelect;

    explicit QRVPairTableViewCell(QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return selected; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool selected = false;
};
