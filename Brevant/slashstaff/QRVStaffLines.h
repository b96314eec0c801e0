#pragma once
#include <memory>

namespace plat {
class ShapeLayer;
}
class QRVAppColors;

// The lines under a lead-sheet system, one path: five lines, six tab lines,
// or the ten lines of a grand staff (the lower staff from row 9).
class QRVStaffLines {
public:
    QRVStaffLines();
    virtual ~QRVStaffLines() = default;

    QRVAppColors& appColors;
    const std::shared_ptr<plat::ShapeLayer> staffLinesLayer;

    virtual void draw(bool isGrand, bool isGuitarTab, double width, double height, double lineSpacing);

    // The row (in line spacings from the top line) of line i.
    static int lineRow(int i, bool isGuitarTab);
    static int lineCount(bool isGrand, bool isGuitarTab);
};
