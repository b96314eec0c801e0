/*
 * Tests a widget that hosts a staff view and uses the staff's layer as its root layer. Resizing
 * the host sets the staff's frame and redraws the staff lines to the new width, and rendering the
 * widget paints those lines.
 */
#include "Chordwell/ui/QRVStaffViewHost.h"

#include "Chordwell/notation/QRVStaffView.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

TEST(QRVStaffViewHost, ResizingRedrawsTheStaffForTheNewFrame)
{
    auto staff = std::make_shared<QRVStaffView>();
    staff->createSingleStaffWithLedgerLinesAbove(3, 3, 0, true, false, 0);
    QRVStaffViewHost host(staff);
    EXPECT_EQ(host.rootLayer(), staff->layer());
    host.show();
    host.resize(500, 140);
    // Processing events lets the resize reach the staff before its frame and line path are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(staff->frame(), QRectF(0, 0, 500, 140));
    EXPECT_DOUBLE_EQ(staff->lineSpacing(), 10);
    EXPECT_DOUBLE_EQ(staff->staffLinesLayer->path().boundingRect().right(), 500);
    host.resize(700, 140);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(staff->staffLinesLayer->path().boundingRect().right(), 700);

    // The widget paints the staff: its lines show as dark rows.
    QImage image(host.size(), QImage::Format_ARGB32);
    host.render(&image);
    // The y of row 4 is taken as a staff line; five pixels below it lies the light space halfway
    // to the next line at a spacing of 10.
    const int row = int(staff->rowY(4));
    EXPECT_LT(qGray(image.pixel(650, row)), 128);
    EXPECT_GT(qGray(image.pixel(650, row + 5)), 128);
}
