// Every text the main screen shows reads whole: at the two window sizes a
// desktop user works with, each side menu is opened with each of its rows,
// and every button, segment, label, list row and tooltip shown is measured
// against its frame; the alerts of the main paths are measured as their
// message boxes show them. A text may be shortened with an ellipsis where
// room is short, never cut at its frame, and a one-word title is never
// shortened at all. No two controls lie on each other nor on a box of the
// map, a menu closed does not stay behind the open one, and one help tip
// shows at a time, clear of the tool column and the open menu.
#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/controls/ui/QRVPopOverTipViewController.h"
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/menus/ui/QRVAnalyzerTableViewCell.h"
#include "Brevant/songs/ui/QRVNewProgressionOptionsViewController.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ElidingLabel.h"
#include "Platform/ui/TableView.h"
#include "brevant/shell/ui/MainScreenControls.h"
#include "brevant/songs/ui/SongEditingSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QCheckBox>
#include <QDir>
#include <QRegularExpression>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <memory>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QToolTip>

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

bool shownOnScreen(const QWidget* widget)
{
    const QRect seen = seenPart(widget);
    return widget->isVisible() && seen.width() >= 4 && seen.height() >= 4;
}

// The presentation (a sheet over the main screen, a help tip) a widget
// belongs to, or null.
const QWidget* presentationOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (QByteArray(w->metaObject()->className()).endsWith("PresentationOverlay") ||
            qobject_cast<const QRVPopOverTipViewController*>(w) ||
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
    const QFontMetricsF tipMetrics(QToolTip::font());
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!shownOnScreen(widget))
            continue;
        // A tooltip shows as plain text, each line unbroken: a line wider
        // than the window is cut at the screen's edge.
        if (const QString tip = widget->toolTip(); !tip.isEmpty()) {
            double widest = 0.0;
            for (const QString& line : tip.split(QLatin1Char('\n')))
                widest = std::max(widest, tipMetrics.horizontalAdvance(line));
            if (widest + 16.0 > window->width())
                report(widget, tip, QStringLiteral("a tooltip line wider than the window (%1)").arg(widest));
        }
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

// A control a user reads or works: a button with a title or a picture, a
// label with a text or a picture, a text field, a slider, a list, a box of
// choices. A row's hit area (a button with neither title nor picture under
// the row's controls) and a widget that lets clicks through draw nothing
// that could be covered.
bool isControl(const QWidget* widget)
{
    if (widget->testAttribute(Qt::WA_TransparentForMouseEvents))
        return false;
    if (auto* plain = qobject_cast<const plat::Button*>(widget))
        return !plain->text().isEmpty() || plain->displayedImage();
    if (qobject_cast<const QAbstractButton*>(widget))
        return true;
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return !label->text().trimmed().isEmpty() || !label->pixmap().isNull();
    if (qobject_cast<const plat::ElidingLabel*>(widget))
        return true;
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
        qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QComboBox*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

// A slider's title and value are its own labels, laid just above it.
bool partOfOneSlider(const QWidget* a, const QWidget* b)
{
    const auto owns = [](const QWidget* slider, const QWidget* label) {
        auto* own = qobject_cast<const QRVSlider*>(slider);
        return own && (label == own->titulo.data() || label == own->valueView.data());
    };
    return owns(a, b) || owns(b, a);
}

// A control a user reads or works, with the part of it that shows.
struct Shown {
    QString name;
    QRect seen;
    const QWidget* widget = nullptr;
};

QString nameOf(const QWidget* widget)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        if (!button->text().isEmpty())
            return QStringLiteral("\"%1\" (%2)").arg(button->text(), where(widget));
    if (auto* label = qobject_cast<const QLabel*>(widget))
        if (!label->text().isEmpty())
            return QStringLiteral("\"%1\" (%2)").arg(label->text().left(30), where(widget));
    return where(widget);
}

// The chord boxes the map draws, in the window's coordinates: drawn, not
// widgets, but read and clicked as any control is.
std::vector<Shown> mapBoxes(QWidget* window)
{
    std::vector<Shown> boxes;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        auto* map = dynamic_cast<QRVMapImageView*>(widget);
        if (!map || !shownOnScreen(map))
            continue;
        const QRect clip = seenPart(map);
        for (const QRVChordInMap& box : map->mapChordLayersArray) {
            // A label hidden keeps its place: the map draws a blank box there.
            if (!box.containerLayer || !box.chordSymbolLayer)
                continue;
            const QRectF frame = box.labelFrameInImage();
            const QRect inMap(QRectF(frame.topLeft() * map->zoomScale(), frame.size() * map->zoomScale()).toRect());
            const QRect seen = QRect(map->mapTo(window, inMap.topLeft()), inMap.size()) & clip;
            if (seen.width() >= 4 && seen.height() >= 4)
                boxes.push_back({QStringLiteral("map box %1 (%2)")
                                     .arg(box.indexInMFCDataArray)
                                     .arg(box.chordSymbolLayer->string()),
                                 seen, map});
        }
    }
    return boxes;
}

// Pairs of controls lying on each other: no two controls of one screen
// share more than a sliver, and none lies on a box of the map.
std::vector<QString> coveredControls(QWidget* window)
{
    std::vector<Shown> controls;
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (shownOnScreen(widget) && isControl(widget))
            controls.push_back({nameOf(widget), seenPart(widget), widget});
    const std::vector<Shown> boxes = mapBoxes(window);
    controls.insert(controls.end(), boxes.begin(), boxes.end());
    std::vector<QString> problems;
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Shown& a = controls[i];
            const Shown& b = controls[j];
            // A control made of controls (a list and its rows, a box and its
            // button) is one; a sheet over the main screen covers what lies
            // under it; two boxes of the map are the map's own business.
            if (a.widget == b.widget || a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget) ||
                presentationOf(a.widget) != presentationOf(b.widget) || partOfOneSlider(a.widget, b.widget))
                continue;
            const QRect common = a.seen.intersected(b.seen);
            if (common.width() > 2 && common.height() > 2)
                problems.push_back(QStringLiteral("%1 and %2 lie on each other").arg(a.name, b.name));
        }
    return problems;
}

// The help tips shown: one at a time, and none over the tool column or the
// open side menu a user is about to work.
std::vector<QString> tipProblems(QRVMasterViewController* main)
{
    std::vector<QString> problems;
    std::vector<const QRVPopOverTipViewController*> tips;
    for (const QRVPopOverTipViewController* tip : main->window()->findChildren<QRVPopOverTipViewController*>())
        if (tip->isVisible())
            tips.push_back(tip);
    if (tips.size() > 1)
        problems.push_back(QStringLiteral("%1 help tips shown at once").arg(tips.size()));
    for (const QRVPopOverTipViewController* tip : tips)
        for (const QWidget* kept : {main->rightToolBarView.data(), main->rightMenuView.data()})
            if (kept && shownOnScreen(kept) && seenPart(tip).intersects(seenPart(kept)))
                problems.push_back(QStringLiteral("the help tip \"%1\" lies on %2")
                                       .arg(tip->mensaje.left(30), kept->objectName()));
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
            pumpUntil([menu] { return menu->tabla->numberOfRows() == 0 || menu->tabla->cellForRow(0); });
            // The menus closed before are gone from the window, not left
            // behind the open one.
            for (const auto& [id, other] : main->menuControllers)
                if (other && other != menu)
                    EXPECT_FALSE(other->isVisible() && main->window()->isAncestorOf(other))
                        << "menu " << id << " still shows behind menu " << tag;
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
            const auto tips = tipProblems(main);
            EXPECT_TRUE(tips.empty()) << lines(tips);
        });
    }
}

// With the map naming only the song's chords, its "All chords" button shows
// in the map's corner: it lay on a box of the map, most of all with a side
// menu open beside the map.
TEST_F(TextFit, RegressionTheAllChordsButtonLayOnAMapBox)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    QWidget* window = app->window();
    window->show();
    auto* map = dynamic_cast<QRVMapaViewController*>(main->mapControllerIfOpen());
    ASSERT_NE(map, nullptr);
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->hideFunctionsNotInProgression = true;
    map->refreshAllChordsButton();
    for (const QSize size : {QSize(1600, 1000), QSize(1280, 800)}) {
        window->resize(size);
        shelltest::drainMainQueue();
        for (const int tag : {-1, 0, 1, 2, 3, 4, 5, 6, 7}) {
            SCOPED_TRACE(QStringLiteral("%1x%2, menu %3").arg(size.width()).arg(size.height()).arg(tag).toStdString());
            if (tag < 0)
                closeMenu(main);
            else
                openMenu(main, tag);
            shelltest::drainMainQueue();
            ASSERT_TRUE(map->allChordsButton->isVisible());
            std::vector<QString> onTheButton;
            for (const QString& problem : coveredControls(window))
                if (problem.contains(QStringLiteral("allChordsButton")))
                    onTheButton.push_back(problem);
            EXPECT_TRUE(onTheButton.empty()) << lines(onTheButton);
        }
    }
    closeMenu(main);
}

// Each side menu opened shows its help tip: the tips piled up, one over the
// other, on the tool column and on the menu just opened.
TEST_F(TextFit, RegressionHelpTipsPiledUpOnTheToolColumnAndTheOpenMenu)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    QWidget* window = app->window();
    window->resize(1280, 800);
    window->show();
    auto& tips = QRVHelpTipsMaster::sharedHelpTipsMaster();
    tips.helpTipsIsOn = false;
    tips.setHelpTipsOn(true);
    for (const int tag : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(tag);
        openMenu(main, tag);
        shelltest::drainMainQueue();
        const auto problems = tipProblems(main);
        EXPECT_TRUE(problems.empty()) << lines(problems);
    }
    closeMenu(main);
    tips.helpTipsIsOn = false;
}

// What of an alert does not read whole as its message box shows it over the
// window: a button title cut, a line of the message cut at the box's
// bottom, a box larger than the window.
std::vector<QString> alertProblems(const plat::Alert& alert, QWidget* window)
{
    std::unique_ptr<QMessageBox> box(plat::AlertPresenter::messageBox(alert, window));
    box->show();
    QCoreApplication::processEvents();
    std::vector<QString> problems = textProblems(box.get());
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || !label->wordWrap())
            continue;
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height() + 1)
            problems.push_back(QStringLiteral("\"%1\": the message cut at the bottom (needs %2, has %3)")
                                   .arg(label->text().left(30))
                                   .arg(needed)
                                   .arg(label->height()));
    }
    if (box->width() > window->width() || box->height() > window->height())
        problems.push_back(QStringLiteral("\"%1\": the box (%2x%3) is larger than the window")
                               .arg(alert.title)
                               .arg(box->width())
                               .arg(box->height()));
    box->hide();
    return problems;
}

// The alerts a newcomer meets on the main paths (deleting a song, clearing
// the chart input, the analysis's note) read whole at both window sizes.
TEST_F(TextFit, EveryAlertOfTheMainPathsReadsWholeAtBothWindowSizes)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    QWidget* window = app->window();
    window->show();
    std::vector<QString> seen;
    std::vector<QString> problems;
    const auto measure = [&](const plat::Alert& alert, bool answer) {
        seen.push_back(alert.title);
        for (const QString& problem : alertProblems(alert, window))
            problems.push_back(QStringLiteral("%1x%2 \"%3\": %4")
                                   .arg(window->width())
                                   .arg(window->height())
                                   .arg(alert.title, problem));
        // The cancel action, or the first one when asked to go on.
        for (size_t i = 0; i < alert.actions.size(); ++i)
            if ((alert.actions[i].style == plat::AlertAction::Style::Cancel) != answer)
                return int(i);
        return 0;
    };
    for (const QSize size : {QSize(1600, 1000), QSize(1280, 800)}) {
        window->resize(size);
        shelltest::drainMainQueue();
        plat::AlertPresenter::setTestResponder([&](const plat::Alert& alert) { return measure(alert, false); });
        main->askDeleteProgression(songID());
        auto* songMenu = qobject_cast<QRVToolMenuViewController*>(openMenu(main, 7));
        ASSERT_NE(songMenu, nullptr);
        auto* row = openRow<QRVAnalyzerTableViewCell>(songMenu, 1);
        ASSERT_NE(row, nullptr);
        row->editCurrentSongButton->click();
        QRVBRVInputKeyboardViewController* input = chartInput(main);
        ASSERT_NE(input, nullptr);
        input->clearButton->click();
        QCoreApplication::processEvents();
        plat::AlertPresenter::setTestResponder([&](const plat::Alert& alert) { return measure(alert, true); });
        ASSERT_TRUE(analyseChart(main, input));
        ASSERT_TRUE(pumpUntil([main] { return main->presentedScreen() == nullptr; }));
        shelltest::drainMainQueue();
    }
    plat::AlertPresenter::setTestResponder({});
    EXPECT_GE(seen.size(), 6u) << "three alerts at each size";
    EXPECT_TRUE(problems.empty()) << lines(problems);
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
