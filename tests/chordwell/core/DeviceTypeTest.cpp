/*
 * Checks how DeviceType and ScreenSize classify the device they run on. Each test swaps in a
 * made-up environment of idiom, point size and scale through DeviceType::overrideEnvironment, then
 * reads the class predicates and lengths back. The fixture clears the override after every test,
 * so only the first test sees the real primary screen. The cases cover size classes in both
 * orientations, integer truncation for phone classes, the retina threshold, and dropping computed
 * values when the environment changes.
 */
#include "Chordwell/core/DeviceType.h"
#include "Chordwell/core/ScreenSize.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

using Idiom = DeviceType::Idiom;

class DeviceTypeTest : public ::testing::Test {
protected:
    // The override is process-wide state reached through static calls, so without this reset the
    // last faked device would still answer in every later test of the binary.
    void TearDown() override { DeviceType::overrideEnvironment(std::nullopt); }

    // The default scale of 2 counts as retina (see RetinaFromScreenScale), so rows that don't pass
    // a scale are retina devices.
    static void use(Idiom idiom, double width, double height, double scale = 2)
    {
        DeviceType::overrideEnvironment(DeviceType::Environment{idiom, QSizeF(width, height), scale});
    }
};

} // namespace

// The desktop is the tablet idiom, sized by the primary screen.
TEST_F(DeviceTypeTest, DesktopCountsAsTabletWithThePrimaryScreen)
{
    // No override is set in this test, so the answers come from the real desktop environment.
    EXPECT_TRUE(DeviceType::IS_IPAD());
    EXPECT_FALSE(DeviceType::IS_IPHONE());
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QSize size = screen->geometry().size();
    EXPECT_EQ(ScreenSize::SCREEN_WIDTH(), size.width());
    EXPECT_EQ(ScreenSize::SCREEN_HEIGHT(), size.height());
    EXPECT_EQ(DeviceType::SCREEN_MAX_LENGTH(), std::max(size.width(), size.height()));
    EXPECT_EQ(DeviceType::SCREEN_MIN_LENGTH(), std::min(size.width(), size.height()));
    // Stays false whatever the desktop's size, because every phone class also needs the phone
    // idiom; the last row of SizeClasses shows a 320 x 568 tablet in no phone class.
    EXPECT_FALSE(DeviceType::IS_IPHONE_5());
}

TEST_F(DeviceTypeTest, SizeClasses)
{
    // Each row holds the expected result of every class predicate, in the same order as the
    // expectations in the loop below.
    struct Case {
        Idiom idiom;
        double width;
        double height;
        bool phone4, phone5, phone6, phone678Plus, phoneX;
        bool padMini, padRegular, padProSmaller, padPro;
    };
    // Rows in both orientations show the classes go by the shorter and longer side: 320 x 568 and
    // 568 x 320 both land in the phone-5 class. 820 x 1180 and 834 x 1194 tablets fall in no
    // tablet class at all.
    const Case cases[] = {
        {Idiom::phone, 320, 568, false, true, false, false, false, false, false, false, false},
        {Idiom::phone, 568, 320, false, true, false, false, false, false, false, false, false},
        {Idiom::phone, 320, 480, true, false, false, false, false, false, false, false, false},
        {Idiom::phone, 375, 667, false, false, true, false, false, false, false, false, false},
        {Idiom::phone, 414, 736, false, false, false, true, false, false, false, false, false},
        {Idiom::phone, 812, 375, false, false, false, false, true, false, false, false, false},
        // A phone is in no tablet class, whatever its size.
        {Idiom::phone, 768, 1024, false, false, false, false, false, false, false, false, false},
        {Idiom::phone, 1024, 1366, false, false, false, false, false, false, false, false, false},
        {Idiom::pad, 768, 1024, false, false, false, false, false, false, true, false, false},
        {Idiom::pad, 1024, 768, false, false, false, false, false, false, true, false, false},
        {Idiom::pad, 744, 1000, false, false, false, false, false, true, false, false, false},
        {Idiom::pad, 834, 1112, false, false, false, false, false, false, false, true, false},
        {Idiom::pad, 1366, 1024, false, false, false, false, false, false, false, false, true},
        {Idiom::pad, 820, 1180, false, false, false, false, false, false, false, false, false},
        {Idiom::pad, 834, 1194, false, false, false, false, false, false, false, false, false},
        // A tablet of a phone's size is in no phone class.
        {Idiom::pad, 320, 568, false, false, false, false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        use(c.idiom, c.width, c.height);
        // Names the row in every failure message, since all rows share the same expectation lines.
        SCOPED_TRACE(testing::Message() << (c.idiom == Idiom::pad ? "pad " : "phone ") << c.width << "x" << c.height);
        EXPECT_EQ(DeviceType::IS_IPAD(), c.idiom == Idiom::pad);
        EXPECT_EQ(DeviceType::IS_IPHONE(), c.idiom == Idiom::phone);
        EXPECT_EQ(DeviceType::IS_IPHONE_4_OR_LESS(), c.phone4);
        EXPECT_EQ(DeviceType::IS_IPHONE_5(), c.phone5);
        EXPECT_EQ(DeviceType::IS_IPHONE_6(), c.phone6);
        EXPECT_EQ(DeviceType::IS_IPHONE_678PLUS(), c.phone678Plus);
        EXPECT_EQ(DeviceType::IS_IPHONE_X(), c.phoneX);
        EXPECT_EQ(DeviceType::IS_IPAD_MINI(), c.padMini);
        EXPECT_EQ(DeviceType::IS_IPAD_REGULAR(), c.padRegular);
        EXPECT_EQ(DeviceType::IS_IPAD_PRO_SMALLER(), c.padProSmaller);
        EXPECT_EQ(DeviceType::IS_IPAD_PRO(), c.padPro);
    }
}

// Phone classes compare the truncated integer length, tablet classes the
// exact one.
TEST_F(DeviceTypeTest, PhoneClassesTruncateTabletClassesDoNot)
{
    // 320.4 x 568.9 truncates to 320 and 568, so it meets the exact 320 x 568 test of the phone-5
    // class, while ScreenSize still returns the fractional lengths.
    use(Idiom::phone, 320.4, 568.9);
    EXPECT_EQ(DeviceType::SCREEN_WIDTH(), 320);
    EXPECT_EQ(DeviceType::SCREEN_HEIGHT(), 568);
    EXPECT_EQ(DeviceType::SCREEN_MAX_LENGTH(), 568);
    EXPECT_EQ(DeviceType::SCREEN_MIN_LENGTH(), 320);
    EXPECT_DOUBLE_EQ(ScreenSize::SCREEN_MAX_LENGTH(), 568.9);
    EXPECT_DOUBLE_EQ(ScreenSize::SCREEN_MIN_LENGTH(), 320.4);
    EXPECT_TRUE(DeviceType::IS_IPHONE_5());

    // DeviceType reports the truncated 1024, but the tablet classes compare the exact 1024.5, so
    // this 768-wide tablet is neither regular, which needs 1024, nor mini.
    use(Idiom::pad, 768, 1024.5);
    EXPECT_EQ(DeviceType::SCREEN_MAX_LENGTH(), 1024);
    EXPECT_FALSE(DeviceType::IS_IPAD_REGULAR());
    EXPECT_FALSE(DeviceType::IS_IPAD_MINI());
}

TEST_F(DeviceTypeTest, RetinaFromScreenScale)
{
    // The threshold sits between 1.5 and 2: a scale of 2 or more is retina, 1.5 is not.
    const std::pair<double, bool> cases[] = {{1, false}, {1.5, false}, {2, true}, {3, true}};
    for (const auto& [scale, retina] : cases) {
        use(Idiom::pad, 768, 1024, scale);
        EXPECT_EQ(DeviceType::IS_RETINA(), retina) << scale;
    }
}

// Replacing the device forgets what was computed for the previous one.
TEST_F(DeviceTypeTest, ReplacingTheDeviceForgetsComputedValues)
{
    use(Idiom::phone, 320, 568);
    EXPECT_TRUE(DeviceType::IS_IPHONE_5());
    EXPECT_DOUBLE_EQ(ScreenSize::SCREEN_HEIGHT(), 568);
    // Without dropping what was computed for 320 x 568, this phone would still read as the 5 class
    // and ScreenSize would still return 568 as the height.
    use(Idiom::phone, 375, 667);
    EXPECT_FALSE(DeviceType::IS_IPHONE_5());
    EXPECT_TRUE(DeviceType::IS_IPHONE_6());
    EXPECT_DOUBLE_EQ(ScreenSize::SCREEN_HEIGHT(), 667);
}
