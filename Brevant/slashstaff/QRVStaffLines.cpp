#include "Brevant/slashstaff/QRVStaffLines.h"

#include "Chordwell/notation/QRVEngravingDefaults.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Platform/graphics/ShapeLayer.h"

#include <QPainterPath>
#include <algorithm>

QRVStaffLines::QRVStaffLines()
    : appColors(QRVAppColors::sharedAppColors())
    , staffLinesLayer(std::make_shared<plat::ShapeLayer>())
{
    staffLinesLayer->setFillColor(Qt::transparent);
}

int QRVStaffLines::lineCount(bool isGrand, bool isGuitarTab)
{
    if (isGrand)
        return 10;
    return isGuitarTab ? 6 : 5;
}

int QRVStaffLines::lineRow(int i, bool isGuitarTab)
{
    return (i >= 5 && !isGuitarTab) ? i + 4 : i;
}

void QRVStaffLines::draw(bool isGrand, bool isGuitarTab, double width, double height, double lineSpacing)
{
    (void)height; // the weight follows the staff space, not the staff height
    // The music font's staff-line weight, in staff spaces: the same page
    // reads alike on screen and on paper at any size.
    staffLinesLayer->setLineWidth(QRVEngravingDefaults::shared().staffLineThickness * std::max(0.0, lineSpacing));
    QPainterPath path;
    const int count = lineCount(isGrand, isGuitarTab);
    for (int i = 0; i < count; ++i) {
        const double y = lineRow(i, isGuitarTab) * lineSpacing;
        path.moveTo(0, y);
        path.lineTo(width, y);
    }
    staffLinesLayer->setPath(path);
    staffLinesLayer->setStrokeColor(appColors.normalNoteStaff());
}
