/*
 * Tests the staff title, which holds a guarded pointer to a text field: the field is placed at the
 * given origin and sized to its text, and once given to a view it lives and dies with that view
 * rather than with the title.
 */
#include "Chordwell/ui/QRVStaffTitle.h"
#include "Chordwell/ui/NSTextField.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(QRVStaffTitle, KeepsItsOriginAndGrowsWithTheText)
{
    const QRVStaffTitle shortTitle({{QStringLiteral("Piano"), QString(), 18, QColor(Qt::black)}}, QPointF(10, 20));
    const QRVStaffTitle longTitle(
        {{QStringLiteral("Piano, right hand and left hand, with pedal"), QString(), 18, QColor(Qt::black)}},
        QPointF(10, 20));
    ASSERT_TRUE(shortTitle.title);
    ASSERT_TRUE(longTitle.title);
    EXPECT_EQ(longTitle.title->geometry().topLeft(), QPoint(10, 20));
    EXPECT_EQ(shortTitle.title->geometry().topLeft(), QPoint(10, 20));
    // More than twice as wide, because the long text has many times the characters of "Piano".
    EXPECT_GT(longTitle.title->width(), 2 * shortTitle.title->width());
    EXPECT_EQ(longTitle.title->attributedStringValue().front().text, "Piano, right hand and left hand, with pedal");
}

// A title whose field was added to a view leaves the field to the view.
TEST(QRVStaffTitle, FieldAddedToAViewBelongsToIt)
{
    auto view = std::make_unique<QWidget>();
    {
        QRVStaffTitle title({{QStringLiteral("Bass"), QString(), 12, QColor()}}, QPointF(0, 0));
        title.title->setParent(view.get());
    }
    // The title has left scope, yet its field, now a child of the view, still exists.
    EXPECT_EQ(view->findChildren<NSTextField*>().size(), 1);
    QRVStaffTitle orphan({{QStringLiteral("Gone"), QString(), 12, QColor()}}, QPointF(0, 0));
    orphan.title->setParent(view.get());
    view.reset();
    // The view deleted its child field, and the title's pointer reads as null instead of dangling.
    EXPECT_TRUE(orphan.title.isNull());
}
