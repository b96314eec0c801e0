/*
 * Hosts a staff view in a widget. The view's layer becomes the root layer, and each resize gives
 * the view the widget's size as its frame and redraws it through displayStaff.
 */
#include "Chordwell/ui/QRVStaffViewHost.h"

#include "Chordwell/notation/QRVStaffView.h"

#include <QResizeEvent>

QRVStaffViewHost::QRVStaffViewHost(std::shared_ptr<QRVStaffView> staffView, QWidget* parent)
    : plat::LayerHostView(parent)
    , staff(std::move(staffView))
{
    // A null argument is replaced by a default staff view, so later calls never see a null staff.
    if (!staff)
        staff = std::make_shared<QRVStaffView>();
    setRootLayer(staff->layer());
    // The first frame uses the widget's size at construction. Each resize replaces it through
    // displayStaff.
    staff->setFrame(QRectF(QPointF(0, 0), QSizeF(size())));
}

void QRVStaffViewHost::displayStaff()
{
    staff->setFrame(QRectF(QPointF(0, 0), QSizeF(size())));
    staff->draw(staff->bounds());
    update();
}

void QRVStaffViewHost::resizeEvent(QResizeEvent* event)
{
    plat::LayerHostView::resizeEvent(event);
    displayStaff();
}
