#pragma once
#include <QStringList>
#include <QWidget>

class QButtonGroup;

// A row of exclusive text segments, one selected (or none: -1).
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList& titles, QWidget* parent = nullptr);

    int selectedSegmentIndex() const;
    // Selects a segment without sending valueChanged (-1 clears).
    void setSelectedSegmentIndex(int index);
    int numberOfSegments() const;
    // Selects a segment as a tap would, sending valueChanged.
    void tapSegment(int index);

signals:
    void valueChanged(int index);

private:
    QButtonGroup* group;
};
