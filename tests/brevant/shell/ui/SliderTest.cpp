/*
 * Checks the slider controls by building one, giving it a range and a value, and reading back its
 * label text, snap value, track geometry and zone layers. Label checks call updateValueLabel after
 * each value is set. The drag test instead connects floatValueChanged to updateValueLabel, so that
 * mouse and key input refresh the text. Zone tests call setZones on a sized slider and then read
 * each zone's percentages, colour and layer frame, also after a resize.
 */
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/controls/ui/QRVSliderWithZones.h"
#include "Platform/graphics/Layer.h"
#include "Platform/ui/LayerHostView.h"
#include "ShellTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(QRVSlider, ValueLabelFormats)
{
    // Each case sets the range, the value and the two display flags, then compares the label. A
    // signed range such as -12..12 shows "+3", and zero shows no sign (" 0.00"). A range starting
    // at 0 shows no sign at all. The three-decimal flag shows only when ints is off: -5..5 with
    // both flags on gives " +2".
    struct Case {
        float min, max, value;
        bool ints, three;
        const char* text;
    };
    const Case cases[] = {
        {-12, 12, 3, true, false, " +3"},       {-12, 12, -3, true, false, " -3"}, {0, 1, 0.5f, false, false, " 0.50"},
        {-1, 1, 0.25f, false, true, " +0.250"}, {-1, 1, 0, false, false, " 0.00"}, {0, 10, 4, false, false, " 4.00"},
        {-5, 5, 2, true, true, " +2"},
    };
    for (const Case& c : cases) {
        QRVSlider slider;
        slider.setMinimumValue(c.min);
        slider.setMaximumValue(c.max);
        slider.setFloatValue(c.value);
        slider.showIntValues = c.ints;
        slider.threeDecimals = c.three;
        slider.updateValueLabel();
        // The streamed range and value name the failing case.
        EXPECT_EQ(slider.valueView->text().toStdString(), c.text) << c.min << ".." << c.max << " " << c.value;
    }
}

TEST(QRVSlider, StartsInTheMiddleWithItsResetValueThereAndLabelUntouched)
{
    QRVSlider slider;
    // A fresh slider holds 0.5 with snapTo at 0.5, and keeps its placeholder label text until
    // updateValueLabel runs.
    EXPECT_FLOAT_EQ(slider.floatValue(), 0.5f);
    EXPECT_FLOAT_EQ(slider.snapTo, 0.5f);
    EXPECT_EQ(slider.valueView->text(), "0.0");
    EXPECT_EQ(slider.titulo->text(), "Titulo");

    // An owner's range and set-up: 0 to 100 as integers.
    slider.setMinimumValue(0);
    slider.setMaximumValue(100);
    slider.showIntValues = true;
    // setupSlider moves snapTo to the middle of the range: 0..100 gives 50, shown as " 50" with
    // the leading space every label has.
    slider.setupSlider();
    slider.updateValueLabel();
    EXPECT_EQ(slider.valueView->text(), " 50");
    EXPECT_FLOAT_EQ(slider.snapTo, 50.0f);
}

TEST(QRVSlider, TrackIsOnePointHighAcrossTheWidth)
{
    QRVSlider slider;
    // Given 200x31 bounds, the track is a one-point line spanning the full width from x = 0.
    const QRectF track = slider.trackRect(QRectF(0, 0, 200, 31));
    EXPECT_DOUBLE_EQ(track.height(), 1.0);
    EXPECT_DOUBLE_EQ(track.width(), 200.0);
    EXPECT_DOUBLE_EQ(track.left(), 0.0);
}

TEST(QRVSlider, MidiValuesReadAsNoteNamesWithTheirNumber)
{
    QWidget panel;
    panel.resize(300, 100);
    auto* slider = new QRVSlider(&panel);
    slider->setGeometry(20, 50, 216, 31);
    slider->setMinimumValue(24);
    slider->setMaximumValue(90);
    slider->setShowNoteNames(true);
    struct Case {
        float value;
        const char* text;
    };
    // 60 reads C4, so 48 is C3, 24 is C1 and 61 is the sharp C#4. The MIDI number follows in
    // parentheses.
    for (const Case& c : {Case{48, " C3 (48)"}, Case{60, " C4 (60)"}, Case{40, " E2 (40)"}, Case{61, " C#4 (61)"},
                          Case{24, " C1 (24)"}}) {
        slider->setFloatValue(c.value);
        slider->updateValueLabel();
        EXPECT_EQ(slider->valueView->text(), c.text);
        // The text is measured in the label's own font, so that the widest name, " C#4 (61)", must
        // fit the label's width.
        const int needed = slider->valueView->fontMetrics().horizontalAdvance(slider->valueView->text());
        EXPECT_LE(needed, slider->valueView->width()) << c.text;
    }
}

TEST(QRVSlider, UserDragsAndPressesKeysThenResetsToSnapValue)
{
    QWidget panel;
    panel.resize(300, 100);
    auto* slider = new QRVSlider(&panel);
    slider->setGeometry(20, 50, 216, 31);
    slider->setMinimumValue(40);
    slider->setMaximumValue(200);
    slider->showIntValues = true;
    slider->setupSlider();
    // Without this connection a drag or a key press would change the value but leave the label
    // text stale.
    QObject::connect(slider, &QRVSlider::floatValueChanged, slider, [slider] { slider->updateValueLabel(); });
    panel.show();
    // The labels stand above the slider in its parent.
    EXPECT_EQ(slider->valueView->parentWidget(), &panel);
    EXPECT_EQ(slider->valueView->geometry().right(), slider->geometry().right());
    EXPECT_EQ(slider->titulo->geometry().top(), slider->geometry().top() - 25);
    // The value stands in the title's row, clear of the thumb at either end
    // (the thumb covered it when it stood 15 points lower).
    EXPECT_EQ(slider->valueView->geometry().top(), slider->titulo->geometry().top());
    // The label's frame, trimmed 7 points at top and bottom to roughly its text band, must miss a
    // 16x16 thumb centred on thumbCenter at both range ends.
    const QRect text = slider->valueView->geometry().adjusted(0, 7, 0, -7);
    for (float end : {40.0f, 200.0f}) {
        slider->setFloatValue(end);
        const QPointF c = slider->mapTo(&panel, slider->thumbCenter().toPoint());
        const QRectF thumb(c.x() - 8, c.y() - 8, 16, 16);
        EXPECT_FALSE(thumb.intersects(QRectF(text))) << end;
    }
    // Back at the minimum, so that the press at x = 8 lands on the thumb without moving the value.
    slider->setFloatValue(40.0f);

    // Drag from the left end to three quarters of the usable width.
    shelltest::sendMouse(slider, QEvent::MouseButtonPress, QPointF(8, 15));
    EXPECT_FLOAT_EQ(slider->floatValue(), 40.0f);
    shelltest::sendMouse(slider, QEvent::MouseMove, QPointF(8 + 150, 15));
    shelltest::sendMouse(slider, QEvent::MouseButtonRelease, QPointF(8 + 150, 15));
    EXPECT_NEAR(slider->floatValue(), 160.0f, 0.01);
    EXPECT_EQ(slider->valueView->text(), " 160");

    // With integer values, Right steps by one (160 to 161) and End jumps to the maximum.
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_NEAR(slider->floatValue(), 161.0f, 0.01);
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_FLOAT_EQ(slider->floatValue(), 200.0f);

    // snapTo was set by setupSlider to the middle of 40..200, which is 120.
    slider->setFloatValue(slider->snapTo);
    EXPECT_FLOAT_EQ(slider->floatValue(), 120.0f);
}

// Page Up moves the slider's own position; the value follows and the owner
// hears of it, also after the program set the value (which moves the
// position without telling anyone).
TEST(QRVSlider, PageKeysAfterASetValueMoveTheValueAndTellTheOwner)
{
    QRVSlider slider;
    slider.setMinimumValue(0);
    slider.setMaximumValue(100);
    slider.setFloatValue(50);
    std::vector<float> told;
    QObject::connect(&slider, &QRVSlider::floatValueChanged, &slider, [&told](float v) { told.push_back(v); });
    // The value is reset to 50 between the two presses, so that the second press follows a
    // programmatic set.
    for (int press = 1; press <= 2; ++press) {
        const float before = slider.floatValue();
        QTest::keyClick(&slider, Qt::Key_PageUp);
        // Exactly one signal per press, carrying the new value.
        ASSERT_EQ(told.size(), size_t(press));
        EXPECT_GT(slider.floatValue(), before);
        EXPECT_FLOAT_EQ(told.back(), slider.floatValue());
        slider.setFloatValue(50);
    }
}

// The range 40..200 spans 160. Boundary 60 is (60 − 40) / 160 = 0.125 and boundary 120 is 80 / 160
// = 0.5. Each zone runs from the previous boundary, and its red component equals its upper
// percentage, with alpha 0.4.
TEST(QRVSliderWithZones, ZonesFromTheMinimumToEachBoundary)
{
    QRVSliderWithZones slider;
    slider.resize(400, 40);
    slider.setMinimumValue(40);
    slider.setMaximumValue(200);
    slider.setZones({60, 120});
    ASSERT_EQ(slider.zonesLayers.size(), 2u);
    EXPECT_DOUBLE_EQ(slider.zonesLayers[0].minPercentage, 0.0);
    EXPECT_DOUBLE_EQ(slider.zonesLayers[0].maxPercentage, 0.125);
    EXPECT_DOUBLE_EQ(slider.zonesLayers[1].minPercentage, 0.125);
    EXPECT_DOUBLE_EQ(slider.zonesLayers[1].maxPercentage, 0.5);
    EXPECT_NEAR(slider.zonesLayers[0].layer->backgroundColor().redF(), 0.125, 0.01);
    EXPECT_NEAR(slider.zonesLayers[1].layer->backgroundColor().redF(), 0.5, 0.01);
    EXPECT_NEAR(slider.zonesLayers[1].layer->backgroundColor().alphaF(), 0.4, 0.01);
    // Lower half of the slider; nothing beyond the last boundary.
    EXPECT_EQ(slider.zonesLayers[0].layer->frame(), QRectF(0, 20, 50, 20));
    // At width 400, 0.125 × 400 = 50 and 0.5 × 400 = 200, so the second zone starts at 50 and is
    // 150 wide.
    EXPECT_EQ(slider.zonesLayers[1].layer->frame(), QRectF(50, 20, 150, 20));
    EXPECT_EQ(slider.zoneContainerLayer->sublayers().size(), 2u);

    // An empty boundary list removes both the zone entries and their sublayers.
    slider.setZones({});
    EXPECT_TRUE(slider.zonesLayers.empty());
    EXPECT_TRUE(slider.zoneContainerLayer->sublayers().empty());
}

TEST(QRVSliderWithZones, SetZonesOnAnEmptyRangeDrawsNoZones)
{
    QRVSliderWithZones slider;
    slider.resize(200, 30);
    slider.setMinimumValue(5);
    slider.setMaximumValue(5);
    // A zero-width range keeps the boundaries in zonesInts but builds no layers.
    slider.setZones({5, 6});
    EXPECT_EQ(slider.zonesInts, (std::vector<int>{5, 6}));
    EXPECT_TRUE(slider.zonesLayers.empty());
    EXPECT_TRUE(slider.zoneContainerLayer->sublayers().empty());
}

TEST(QRVSliderWithZones, ZonesFollowAWidthChange)
{
    QRVSliderWithZones slider;
    slider.resize(200, 30);
    slider.setMinimumValue(0);
    slider.setMaximumValue(100);
    slider.setZones({50});
    slider.show();
    // The boundary 50 in 0..100 is half the width. After the resize to 400 the frame must be 200
    // wide, so layout reruns on a width change.
    slider.resize(400, 30);
    ASSERT_EQ(slider.zonesLayers.size(), 1u);
    EXPECT_DOUBLE_EQ(slider.zonesLayers[0].layer->frame().width(), 200.0);
}

} // namespace

namespace {

TEST(QRVSliderWithZones, SettingUpAgainKeepsOneZoneView)
{
    QRVSliderWithZones slider;
    slider.setMinimumValue(0);
    slider.setMaximumValue(10);
    // A second setupSlider call must not add a second LayerHostView. Only direct children of that
    // type are counted.
    slider.setupSlider();
    int zoneViews = 0;
    for (QWidget* child : slider.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        zoneViews += dynamic_cast<plat::LayerHostView*>(child) != nullptr;
    EXPECT_EQ(zoneViews, 1);
    EXPECT_FLOAT_EQ(slider.snapTo, 5.0f);
    slider.resize(100, 20);
    slider.setZones({5});
    // A single boundary gives a single sublayer on the zone view's root layer.
    EXPECT_EQ(slider.zoneView->rootLayer()->sublayers().size(), 1u);
}

} // namespace
