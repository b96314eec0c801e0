// A file name, a song title or a composer from outside may hold markup: every
// alert, label and tooltip that shows one shows it as it stands, and no link
// in it can be followed.
#include "Brevant/menus/ui/QRVExportTableViewCell.h"
#include "Brevant/shell/ui/AppDelegate.h"
#include "Brevant/songs/QRVMusicXMLDetector.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Brevant/songs/ui/QRVProgressionsHeaderTableViewCell.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"
#include "ShellTestSupport.h"
#include "common/ShownText.h"
#include "common/TestEnvironment.h"

#include <QFile>
#include <QHelpEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// What the hostile texts have in common, to find every place showing one.
const QString kMark = QStringLiteral("Click me");
const QString kTitle = QStringLiteral("<font color=red size=7>BIG <a href=http:evil>Click me");
const QString kComposer = QStringLiteral("<b>Click me</b> <img src=x>");

QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// A song book with one song that reads and one that does not, both named
// with markup.
QByteArray hostileBook()
{
    const QByteArray song = "<f><b>0,0,0,0,0,0,0,0,0,1,1,-1,0</b></f><c><w>15,0,0,-1,,,0,0,0,3840,0,0,0</w></c><pf></pf>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ps><ver>1</ver>\n<p>\n<h>HostileGood1,1,mapa1," +
        escaped(kComposer) + "," + escaped(kTitle) +
        ",0,0,100,0,0,0,0,0,,,0,0,01-Jan-2026,01-Jan-2026,0,0,</h>\n" + song +
        "\n</p>\n<p>\n<h>HostileBad01,1,mapa1,Trad," + escaped(kTitle + QStringLiteral(" 2")) +
        ",0,0,100,0,0,0,0,0,,,0,0,01-Jan-2026,01-Jan-2026,0,0,</h>\n<f>\n<b>0,0,0,0,0,0,0,0,0,1,1,-1,0</b>\n</c>\n"
        "</p>\n</ps>\n";
}

class OutsideTextShownPlain : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::freshStorageRoot();
        QRVProgressionsCatalogue::resetShared();
        plat::AlertPresenter::setTestResponder([this](const plat::Alert& alert) {
            alerts.push_back(alert);
            return 0;
        });
    }
    void TearDown() override
    {
        plat::Dispatch::waitForBackgroundWork();
        shelltest::drainMainQueue();
        plat::AlertPresenter::setTestResponder({});
        auto& detector = QRVMusicXMLDetector::sharedMusicXMLDetector();
        if (detector.urlToImport)
            QRVMusicXMLDetector::discardImportedFile(*detector.takeURLToImport());
        QRVProgressions::sharedProgressions().loadedProgression.reset();
        QRVProgressionsCatalogue::resetShared();
    }
    // Opens the file as one handed over from outside; true once an alert
    // with that title came.
    bool openFromOutside(AppDelegate& delegate, const QString& path, const QString& title)
    {
        delegate.applicationOpen(path);
        return shelltest::pumpUntil([&] {
            return std::any_of(alerts.begin(), alerts.end(), [&](const plat::Alert& a) { return a.title == title; });
        });
    }
    // Checks one label that shows outside text; false when it shows none.
    bool checkLabel(QLabel* label)
    {
        if (!label->text().contains(kMark))
            return false;
        // Labels are made plain text when first shown.
        label->ensurePolished();
        const QString shownText = shown::labelText(*label);
        EXPECT_TRUE(shownText.contains(kTitle) || shownText.contains(kComposer))
            << label->objectName().toStdString() << " shows \"" << shownText.toStdString() << "\"";
        EXPECT_FALSE(shown::followsLinks(*label)) << label->objectName().toStdString();
        return true;
    }
    void checkToolTip(QWidget* widget)
    {
        if (!widget->toolTip().contains(kMark))
            return;
        QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), widget->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(widget, &help);
        const QString shownText = shown::toolTipText(QToolTip::text());
        EXPECT_TRUE(shownText.contains(kTitle) || shownText.contains(kComposer)) << shownText.toStdString();
        QToolTip::hideText();
    }
    std::vector<plat::Alert> alerts;
};

// Regression: the "Cannot Open File" alert rendered markup in a file name
// (a red BIG, a link to click), and the share menu's export message did the
// same with a song's title. A test walks every alert, label and tooltip the
// hostile name and song reach, and fails on markup rendered.
TEST_F(OutsideTextShownPlain, RegressionMarkupInNamesAndTitlesIsShownAsItStands)
{
    AppDelegate delegate;
    plat::Application app(&delegate);
    app.finishLaunching();

    QTemporaryDir dir;
    // A broken score whose file name is markup ("/" cannot be in a name).
    const QString score = dir.filePath(kTitle + QStringLiteral(".musicxml"));
    {
        QFile file(score);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><score-partwise><part><measure number=\"1\"></part>");
    }
    ASSERT_TRUE(openFromOutside(delegate, score, QStringLiteral("Cannot Open File")));
    // A book whose songs are named with markup: one comes in, one is skipped.
    const QString bookPath = dir.filePath(QStringLiteral("hostile book.xml"));
    {
        QFile file(bookPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(hostileBook());
    }
    ASSERT_TRUE(openFromOutside(delegate, bookPath, QStringLiteral("Song Book Imported")));

    // The song that came in, in the song list and in the share menu's export.
    auto song = std::make_shared<QRVProgression>();
    ASSERT_TRUE(song->load(QStringLiteral("HostileGood1")));
    ASSERT_EQ(song->progHeader->songName, kTitle);
    QRVProgressions::sharedProgressions().loadedProgression = song;
    auto* list = new QRVProgressionsHeaderTableViewCell(app.window());
    list->configure(song->progHeader);
    list->setOpen(true);
    auto* share = new QRVExportTableViewCell(app.window());
    share->setOpen(true);
    share->exportXML();

    int alertsChecked = 0;
    for (const plat::Alert& alert : alerts) {
        if (!alert.title.contains(kMark) && !alert.message.contains(kMark))
            continue;
        std::unique_ptr<QMessageBox> box(plat::AlertPresenter::messageBox(alert));
        QStringList texts;
        for (QLabel* label : box->findChildren<QLabel*>()) {
            texts << shown::labelText(*label);
            EXPECT_FALSE(shown::followsLinks(*label)) << alert.title.toStdString();
        }
        EXPECT_TRUE(texts.contains(alert.message)) << alert.title.toStdString() << ": "
                                                   << texts.join('|').toStdString();
        ++alertsChecked;
    }
    int labelsChecked = 0;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            labelsChecked += checkLabel(label);
        checkToolTip(widget);
    }
    // The file's alert and the book's; the list's name, full name and
    // composer, and the export message.
    EXPECT_EQ(alertsChecked, 2);
    EXPECT_GE(labelsChecked, 4);
    delete share;
    delete list;
    QTimer::singleShot(0, app.window(), &QWidget::close);
    EXPECT_EQ(app.run(), 0);
}

} // namespace
