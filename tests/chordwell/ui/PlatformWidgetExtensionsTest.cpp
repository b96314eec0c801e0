#include "Chordwell/ui/PlatformWidgetExtensions.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/ui/AlertPresenter.h"
#include "common/HalfShapeImage.h"
#include "common/ScopedEnvironmentVariable.h"
#include "common/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(PlatformExtensions, TintedButtonImage)
{
    const QString root = testenv::storageRoot() + "/resources";
    QDir().mkpath(root + "/Brevant");
    ASSERT_TRUE(testenv::halfShape().save(root + "/Brevant/trash.png"));
    // The colour service reads the colour list on its first use, for the whole
    // process: it reads the program's own before the resources point here.
    QRVColor::sharedQRVColor();
    const testenv::ScopedEnvironmentVariable resources("BREVANT_RESOURCES", root.toUtf8());

    QPushButton button;
    setImagenColor(&button, "trash", QColor::fromRgbF(0, 0.5f, 0, 0.5f));
    ASSERT_FALSE(button.icon().isNull());
    const QImage shown = button.icon().pixmap(QSize(20, 10)).toImage();
    EXPECT_EQ(shown.pixelColor(3, 5).green(), 128);
    EXPECT_EQ(shown.pixelColor(3, 5).alpha(), 255); // the colour service makes tints opaque
    EXPECT_EQ(shown.pixelColor(15, 5).alpha(), 0);
    EXPECT_EQ(button.property("tintColor").value<QColor>().alphaF(), 1.0f);

    setImagenColor(&button, "no-such-image", Qt::red);
    EXPECT_TRUE(button.icon().isNull());
}

// show() hands the alert to the program's alert presenter; the chosen action's
// handler runs once the alert has closed.
TEST(PlatformExtensions, ShowPresentsTheAlertAndRunsTheChosenHandler)
{
    int chosen = -1;
    plat::Alert alert(QStringLiteral("Stop play-along first"), QString());
    alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default, [&] { chosen = 0; });
    alert.addAction(QStringLiteral("Cancel"), plat::AlertAction::Style::Cancel, [&] { chosen = 1; });
    plat::AlertPresenter::setTestResponder([](const plat::Alert&) { return 1; });
    show(alert);
    QCoreApplication::processEvents();
    plat::AlertPresenter::setTestResponder({});
    ASSERT_TRUE(plat::AlertPresenter::lastAlert().has_value());
    EXPECT_EQ(plat::AlertPresenter::lastAlert()->title, alert.title);
    EXPECT_EQ(chosen, 1);
}
