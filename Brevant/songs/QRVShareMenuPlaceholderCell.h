#pragma once
#include "Brevant/shell/QRVExpandableTableViewCell.h"

#include <QLabel>

// Stands in a row of the share menu until the import, export and print cells
// exist: a closed row with the row's title that does not open.
class QRVShareMenuPlaceholderCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVShareMenuPlaceholderCell(const QString& title, QWidget* parent = nullptr);

    QLabel* titleLabel;

    void openCell() override { }

protected:
    void resizeEvent(QResizeEvent* event) override;
};
