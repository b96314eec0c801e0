#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QLabel>
#include <QPointer>
#include <memory>

class QRVGroove;
class QRVGroovesMaster;
class QAbstractButton;

// Told when a style cell's groove is chosen.
class QRVStyleChangeDelegate {
public:
    virtual ~QRVStyleChangeDelegate() = default;
    virtual void styleChanged(qint64 toIndex) = 0;
};

// The row of the groove styles menu that shows one drums groove of the
// current meter with its tempo ranges, and makes it the current groove when
// its button is pressed.
class QRVStyleTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVStyleTableViewCell(QWidget* parent = nullptr);

    QRVGroovesMaster& groovesMaster;
    QRVStyleChangeDelegate* styleDelegate = nullptr;
    qint64 styleIndex = 0;
    std::shared_ptr<QRVGroove> styleProfile;
    QPointer<QLabel> styleName;
    QPointer<QLabel> groovesIntervalsLabel;
    QPointer<QAbstractButton> loadButton;

    double openHeight() const override { return 200.0; }
    virtual void setStyle(qint64 index);
    virtual void loadStyle(QAbstractButton* sender);
};
