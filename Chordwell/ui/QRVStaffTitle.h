#pragma once
#include "Platform/graphics/AttributedRun.h"

#include <QPointF>
#include <QPointer>

class NSTextField;

// The title label a staff view places at the left of a staff: a text field
// with an attributed text, at an origin, sized to fit its text. The field
// belongs to the view it is added to; until then the title deletes it.
class QRVStaffTitle {
public:
    QRVStaffTitle(const plat::AttributedText& text, const QPointF& origen);
    ~QRVStaffTitle();
    QRVStaffTitle(const QRVStaffTitle&) = delete;
    QRVStaffTitle& operator=(const QRVStaffTitle&) = delete;

    // Always set after construction (null once a view that owned it is gone).
    QPointer<NSTextField> title;
};
