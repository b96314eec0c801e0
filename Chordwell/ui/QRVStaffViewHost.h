#pragma once
#include "Platform/ui/LayerHostView.h"

#include <memory>

class QRVStaffView;

// The widget that shows a staff view: its root layer is the staff view's
// backing layer, a resize gives the staff view the widget's frame, and each
// display pass runs the staff view's drawing entry (which re-strokes lines,
// clefs and signatures for the frame, and in subclasses lays out notes)
// before the widget repaints.
class QRVStaffViewHost : public plat::LayerHostView {
public:
    explicit QRVStaffViewHost(std::shared_ptr<QRVStaffView> staffView, QWidget* parent = nullptr);

    const std::shared_ptr<QRVStaffView>& staffView() const { return staff; }

    // Runs the staff view's drawing entry for the current size and repaints.
    void displayStaff();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<QRVStaffView> staff;
};
