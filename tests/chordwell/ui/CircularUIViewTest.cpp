/*
 * Checks that the circular view's root-layer corner radius is always half its width after each
 * resize, whatever the height.
 */
#include "Chordwell/ui/CircularUIView.h"
#include "Platform/graphics/Layer.h"

#include <gtest/gtest.h>

TEST(CircularUIView, CornerRadiusIsHalfTheWidthAfterLayout)
{
    struct Case {
        int width, height;
        double radius;
    };
    // Each case is width, height and the expected radius: 25 wide gives 12.5, and 0 wide gives 0
    // even when 30 high.
    const Case cases[] = {{40, 40, 20}, {40, 90, 20}, {40, 10, 20}, {25, 25, 12.5}, {0, 30, 0}};
    CircularUIView view(QRectF(0, 0, 10, 10));
    view.show();
    EXPECT_DOUBLE_EQ(view.rootLayer()->cornerRadius(), 5);
    for (const Case& c : cases) {
        view.resize(c.width, c.height);
        EXPECT_DOUBLE_EQ(view.rootLayer()->cornerRadius(), c.radius) << c.width << "x" << c.height;
    }
}
