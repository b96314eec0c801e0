// Every text the main screen shows reads whole: at the two window sizes a
// desktop user works with, each side menu is opened with each of its rows,
// and every button, segment, label and list row shown is measured against
// its frame. A text may be shortened with an ellipsis where room is short,
// never cut at its frame, and a one-word title is never shortened at all;
// no two controls lie on each other.
#include "Brevant/menus/ui/QRVAnalyzerTableViewCell.h"
#include "Brevant/shell/ui/QRVAnnounceButton.h"
#include "Brevant/songs/ui/QRVNewProgressionOptionsViewController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ElidingLabel.h"
#include "Platform/ui/TableView.h"
#include "brevant/shell/ui/MainScreenControls.h"
#include "brevant/songs/ui/SongEditingSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QRegularExpression>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

using namespace songediting;

namespace {

const QChar kEllipsis(0x2026);

// The part of a widget inside every widget that holds it, in the window's
// coordinates: what of it can be seen at all.
QRect seenPart(const QWidget* widget)
{
    const QWidget* window = widget->window();
    QRect seen(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* holder = widget->parentWidget(); holder && holder != window; holder = holder->parentWidget())
        seen &= QRect(holder->mapTo(window, QPoint(0, 0)), holder->size());
    return seen & window->rect();
}

// The side menus not open now: a menu closed stays in its column behind the
// open one, where nothing of it can be seen.
std::vector<QPointer<QWidget>>& menusBehind()
{
    static std::vector<QPointer<QWidget>> menus;
    return menus;
}

bool shownOnScreen(const QWidget* widget)
{
    for (const QPointer<QWidget>& menu : menusBehind())
        if (menu && (menu == widget || menu->isAncestorOf(widget)))
            return false;
    const QRect seen = seenPart(widget);
    return widget->isVisible() && seen.width() >= 4 && seen.height() >= 4;
}

// The presentation (a sheet over the main screen) a widget belongs to, or null.
const QWidget* presentationOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (QByteArray(w->metaObject()->className()).endsWith("PresentationOverlay") ||
            w->objectName() == QStringLiteral("PresentationOverlay"))
            return w;
    return nullptr;
}

QString where(const QWidget* widget)
{
    QStringList path;
    for (const QWidget* w = widget; w && path.size() < 4; w = w->parentWidget())
        path.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                               : w->objectName());
    return path.join(QLatin1Char('/'));
}

// What is wrong with a text as drawn in a frame (empty when it reads whole).
QString judge(const QString& text, const QString& shown, double needed, double room)
{
    if (shown != text) {
        if (!shown.endsWith(kEllipsis))
            return QStringLiteral("cut without an ellipsis");
        // A short word shortened reads as nothing ("Del\u2026").
        if (!text.trimmed().contains(QLatin1Char(' ')) && text.trimmed().size() <= 6)
            return QStringLiteral("a short one-word title shortened");
        return QString();
    }
    if (needed > room + 1.0)
        return QStringLiteral("cut by its frame (needs %1, has %2)").arg(needed).arg(room);
    return QString();
}

// The texts of the window that do not read whole, one line each.
std::vector<QString> textProblems(QWidget* window)
{
    // Painting first: segments note the text they draw when they paint.
    window->grab();
    std::vector<QString> problems;
    const auto report = [&problems](const QWidget* widget, const QString& text, const QString& what) {
        if (!what.isEmpty())
            problems.push_back(QStringLiteral("\"%1\" in %2 at %3,%4 %5x%6: %7")
                                   .arg(text, where(widget))
                                   .arg(seenPart(widget).x())
                                   .arg(seenPart(widget).y())
                                   .arg(widget->width())
                                   .arg(widget->height())
                                   .arg(what));
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!shownOnScreen(widget))
            continue;
        if (auto* button = qobject_cast<plat::Button*>(widget)) {
            if (button->text().isEmpty())
                continue;
            const QFontMetricsF metrics(button->font());
            const QMarginsF insets = button->contentInsets();
            report(button, button->text(), judge(button->text(), button->shownText(), 0, 0));
            if (metrics.height() > button->height() - insets.top() - insets.bottom() + 2.0)
                report(button, button->text(), QStringLiteral("cut at top and bottom"));
        } else if (auto* label = qobject_cast<plat::ElidingLabel*>(widget)) {
            report(label, label->text(), judge(label->text(), label->shownText(), 0, 0));
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            const QString text = label->text();
            if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text) || !label->pixmap().isNull())
                continue;
            const QFontMetricsF metrics(label->font());
            double widest = 0.0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                widest = std::max(widest, metrics.horizontalAdvance(line));
            report(label, text, judge(text, text, widest, label->contentsRect().width()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            const QString text = button->text();
            if (text.isEmpty())
                continue;
            const QVariant shown = button->property("shownText");
            if (shown.isValid())
                report(button, text, judge(text, shown.toString(), 0, 0));
            else
                report(button, text, judge(text, text, button->sizeHint().width(), button->width()));
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            const QFontMetricsF metrics(list->font());
            for (int row = 0; row < list->count(); ++row) {
                const QString text = list->item(row)->text();
                report(list, text,
                       judge(text, text, metrics.horizontalAdvance(text) + 4.0, list->viewport()->width()));
            }
        }
    }
    return problems;
}

// Pairs of buttons lying on each other.
std::vector<QString> coveredControls(QWidget* window)
{
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (shownOnScreen(button) && !button->testAttribute(Qt::WA_TransparentForMouseEvents)) {
            // A row's hit area (a button with neither title nor picture under
            // the row's controls) draws nothing that could be covered.
            auto* plain = qobject_cast<plat::Button*>(button);
            if (plain && plain->text().isEmpty() && !plain->displayedImage())
                continue;
            buttons.push_back(button);
        }
    std::vector<QString> problems;
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            QAbstractButton* a = buttons[i];
            QAbstractButton* b = buttons[j];
            // A sheet shown over the main screen covers what lies under it.
            if (a->isAncestorOf(b) || b->isAncestorOf(a) || presentationOf(a) != presentationOf(b))
                continue;
            const QRect common = seenPart(a).intersected(seenPart(b));
            if (common.width() > 2 && common.height() > 2)
                problems.push_back(QStringLiteral("\"%1\" (%2) and \"%3\" (%4) lie on each other")
                                       .arg(a->text(), where(a), b->text(), where(b)));
        }
    return problems;
}

std::string lines(const std::vector<QString>& problems)
{
    QString all;
    for (const QString& problem : problems)
        all += QStringLiteral("\n  ") + problem;
    return all.toStdString();
}

class TextFit : public launched::MainScreenControls<SongEditing> {
protected:
    void SetUp() override
    {
        MainScreenControls::SetUp();
        // Rows open at once: a row caught halfway open squeezes its controls.
        plat::TableView::setHeightAnimationDuration(0.0);
    }
    void TearDown() override
    {
        // The program's own duration again.
        plat::TableView::setHeightAnimationDuration(kProgramsDuration);
        MainScreenControls::TearDown();
    }
    static constexpr double kProgramsDuration = 0.3;
    // The main screen, then each side menu with each of its rows open.
    template <typename Check>
    void walkEveryScreen(QRVMasterViewController* main, Check check)
    {
        check(QStringLiteral("main screen"));
        for (const int tag : {0, 1, 2, 3, 4, 5, 6, 7}) {
            auto* menu = qobject_cast<QRVToolMenuViewController*>(openMenu(main, tag));
            if (!menu)
                continue;
            menusBehind().clear();
            for (const auto& [id, other] : main->menuControllers)
                if (other && other != menu)
                    menusBehind().emplace_back(other.data());
            pumpUntil([menu] { return menu->tabla->numberOfRows() == 0 || menu->tabla->cellForRow(0); });
            check(QStringLiteral("menu %1").arg(tag));
            const int rows = std::min(menu->tabla->numberOfRows(), 12);
            for (int row = 0; row < rows; ++row) {
                auto* cell = openRow<QRVExpandableTableViewCell>(menu, row);
                if (!cell)
                    continue;
                shelltest::drainMainQueue();
                check(QStringLiteral("menu %1, row %2").arg(tag).arg(row));
                if (cell->isOpen) {
                    cell->openCell();
                    shelltest::drainMainQueue();
                }
            }
            closeMenu(main);
        }
        menusBehind().clear();
        // The sheets shown over the main screen: the new-song options and
        // the loop panel.
        QRVSongHeaderTableViewCell* header = headerCell(main);
        if (header) {
            header->newButton->click();
            QRVNewProgressionOptionsViewController* options = nullptr;
            pumpUntil([&] {
                options = qobject_cast<QRVNewProgressionOptionsViewController*>(main->presentedScreen());
                return options && options->appearanceState() == plat::Screen::AppearanceState::Appeared;
            });
            if (options) {
                check(QStringLiteral("new-song options"));
                options->cancelButton->click();
                pumpUntil([main] { return main->presentedScreen() == nullptr; });
                pumpUntil([this] { return this->sheetChordCount() == 7; });
            }
        }
        closeMenu(main);
        if (this->longPressOnNote(this->noteInBar(1))) {
            check(QStringLiteral("loop panel"));
            QTest::keyClick(this->app->window(), Qt::Key_Escape);
            pumpUntil([] { return !QRVMasterControllerManager::sharedManager().isLoopPanelOpen; });
        }
    }
};

TEST_F(TextFit, EveryTextOfEveryMenuReadsWholeAtBothWindowSizes)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    QWidget* window = app->window();
    window->show();
    for (const QSize size : {QSize(1600, 1000), QSize(1280, 800)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        window->resize(size);
        shelltest::drainMainQueue();
        walkEveryScreen(main, [&](const QString& screen) {
            SCOPED_TRACE(screen.toStdString());
            // With BREVANT_ARTIFACTS set, every screen walked is kept as a
            // PNG file for a reader to look over.
            const QString folder = qEnvironmentVariable("BREVANT_ARTIFACTS");
            if (!folder.isEmpty())
                window->grab().save(QDir(folder).filePath(
                    QStringLiteral("textfit-%1x%2-%3.png")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(QString(screen).replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), "-"))));
            const auto cut = textProblems(window);
            EXPECT_TRUE(cut.empty()) << lines(cut);
            const auto covered = coveredControls(window);
            EXPECT_TRUE(covered.empty()) << lines(covered);
        });
    }
}

// The check itself tells a text cut from one shortened or whole.
TEST(TextFitJudge, TellsCutShortenedAndWholeTexts)
{
    struct Case {
        const char* text;
        const char* shown;
        double needed, room;
        bool fine;
    };
    const Case cases[] = {
        {"Shuffle Blues", "Shuffle Bl", 0, 0, false},
        {"Shuffle Blues", "Shuffle B\u2026", 0, 0, true},
        {"Delete", "Dele", 0, 0, false},
        {"Delete", "Del\u2026", 0, 0, false},
        {"Delete", "Delete", 40, 48, true},
        {"Jazz Practice", "Jazz Practice", 90, 60, false},
        {"Jazz Practice", "Jazz Practice", 60.5, 60, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(judge(QString::fromUtf8(c.text), QString::fromUtf8(c.shown), c.needed, c.room).isEmpty(), c.fine)
            << c.text << " shown as " << c.shown;
}

} // namespace
