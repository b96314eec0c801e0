// Names and titles from outside hold markup: alerts, labels and tooltips
// show them as they stand, with no link to follow.
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/PlainTextPolicy.h"
#include "common/ShownText.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Texts a file name, a song title or a recognised word may carry.
const QString kHostile[] = {
    QStringLiteral("<font color=red size=7>BIG <a href=http:evil>Click me.musicxml"),
    QStringLiteral("<b>Blue</b> Bossa"),
    QStringLiteral("<img src=x onerror=1>Autumn"),
    QStringLiteral("<h1>Take</h1><p>Five"),
    QStringLiteral("A & B &amp; <C>"),
    QStringLiteral("<table><tr><td>Giant Steps</td></tr></table>"),
    QStringLiteral("<!-- hidden -->Solar"),
};

// Each hostile string goes into both the title and the message, so a message box that parsed
// either one as markup would not show it verbatim in any of its labels.
TEST(PlainTextPolicy, AlertsShowTitlesAndMessagesAsTheyStandWithNoLinkToFollow)
{
    for (const QString& text : kHostile) {
        SCOPED_TRACE(text.toStdString());
        plat::Alert alert(QStringLiteral("Cannot open ") + text, QStringLiteral("“%1” could not be imported.").arg(text));
        alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default);
        // The unique_ptr owns the box and deletes it at the end of each pass; the box is never
        // executed, only its child labels are read.
        std::unique_ptr<QMessageBox> box(plat::AlertPresenter::messageBox(alert));
        QStringList shownTexts;
        // Every QLabel in the box is checked for links, including labels that hold neither text;
        // the contains checks below only need one label to match each text.
        for (QLabel* label : box->findChildren<QLabel*>()) {
            shownTexts << shown::labelText(*label);
            EXPECT_FALSE(shown::followsLinks(*label)) << label->text().toStdString();
        }
        EXPECT_TRUE(shownTexts.contains(alert.title)) << shownTexts.join('|').toStdString();
        EXPECT_TRUE(shownTexts.contains(alert.message)) << shownTexts.join('|').toStdString();
    }
}

TEST(PlainTextPolicy, LabelsBecomePlainTextWhenShownUnlessTheyAskForRichText)
{
    // install is called again in each test that needs it; the ASSERT ends this test early, since
    // every later expectation depends on the policy being active.
    plat::PlainTextPolicy::install();
    ASSERT_TRUE(plat::PlainTextPolicy::isInstalled());
    QWidget window;
    QLabel automatic(&window);
    QLabel rich(&window);
    rich.setTextFormat(Qt::RichText);
    QLabel marked(&window);
    plat::PlainTextPolicy::allowRichText(&marked);
    // Markup is set before the window is shown, so the policy has to deal with labels that already
    // hold hostile text at the moment they first appear.
    for (const QString& text : kHostile) {
        automatic.setText(text);
        rich.setText(text);
        marked.setText(text);
    }
    window.show();
    for (const QString& text : kHostile) {
        SCOPED_TRACE(text.toStdString());
        // Text set after the label was first shown is plain as well.
        automatic.setText(text);
        EXPECT_EQ(shown::labelText(automatic), text);
        EXPECT_FALSE(shown::followsLinks(automatic));
        // Labels with markup of the program's own keep their format.
        EXPECT_EQ(rich.textFormat(), Qt::RichText);
        // marked never had a format set, so AutoText is Qt's default: allowRichText exempts the
        // label from the policy without switching it to RichText.
        EXPECT_EQ(marked.textFormat(), Qt::AutoText);
    }
}

TEST(PlainTextPolicy, ToolTipsThatLookLikeMarkupAreShownEscaped)
{
    plat::PlainTextPolicy::install();
    QWidget window;
    window.resize(200, 100);
    QPushButton button(QStringLiteral("Song"), &window);
    button.setGeometry(10, 10, 80, 30);
    window.show();
    // Waiting for exposure gives the button a real position on screen, which mapToGlobal and the
    // tooltip below rely on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString plain[] = {QStringLiteral("Next staff layout: Big band"), QStringLiteral("3 < 4")};
    for (const QString& text : kHostile) {
        SCOPED_TRACE(text.toStdString());
        button.setToolTip(text);
        // A ToolTip help event at (5, 5), inside the 80x30 button, makes the button show its
        // tooltip as a hover would, with no real mouse movement.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&button, &help);
        // The tooltip Qt actually displays and the result of shownToolTip are both expected to
        // come back through shown::toolTipText as the original string.
        EXPECT_EQ(shown::toolTipText(QToolTip::text()), text) << QToolTip::text().toStdString();
        EXPECT_EQ(shown::toolTipText(plat::PlainTextPolicy::shownToolTip(text)), text);
    }
    // Texts with no tags, even one holding a bare "<" as in "3 < 4", must come back unchanged, so
    // only text that looks like markup is escaped.
    for (const QString& text : plain)
        EXPECT_EQ(plat::PlainTextPolicy::shownToolTip(text), text);
    // The tooltip is hidden so that it does not stay on screen into later tests.
    QToolTip::hideText();
}

} // namespace
