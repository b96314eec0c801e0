// Renders the shell's screens offscreen to PNG files.
//
//   shell_pictures <folder>                 review pictures of the controls
//   shell_pictures <folder> --whatsnew      also the what's-new pictures
//                                           p1.png ... p6.png into <folder>
//
// Run with QT_QPA_PLATFORM=offscreen; the what's-new pictures are committed
// in Brevant/resources. Those of the song list (p4), the tools menu (p1) and
// the loop panel (p3) are taken from the program itself, launched over a
// fresh storage folder; the others are the help screen's.
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/controls/ui/QRVInterfaceFiles.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/controls/ui/QRVOnOffNoBorderButton.h"
#include "Brevant/controls/ui/QRVSliderWithZones.h"
#include "Brevant/controls/ui/QRVToolMenuViewController.h"
#include "Brevant/leadsheet/ui/QRVMultiSlashStaffViewController.h"
#include "Brevant/leadsheet/ui/QRVSlashMultiStaffView.h"
#include "Brevant/menus/ui/QRV12KeyWorkoutTableViewCell.h"
#include "Brevant/playback/ui/QRVLoopPanel.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Brevant/shell/QRVGmsExtension.h"
#include "Brevant/shell/ui/AppDelegate.h"
#include "Brevant/shell/ui/QRVAdjustableHorizontalSplitViewController.h"
#include "Brevant/shell/ui/QRVHelpViewController.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/shell/ui/QRVMasterViewController.h"
#include "Brevant/shell/ui/QRVNavigationViewController.h"
#include "Brevant/shell/ui/QRVPageControlManagerViewController.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/songs/ui/QRVSongListTableViewController.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/SystemColors.h"
#include "Platform/graphics/SystemSymbols.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainWindow.h"
#include "Platform/ui/TableView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QDir>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

using plat::SystemColors;

namespace {

// Six fixed rounds of delivering posted events and then processing, so that updates which post
// further events have a chance to run before a grab. It does not wait until the queue is idle.
void settle()
{
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QImage grab(QWidget& widget)
{
    settle();
    return widget.grab().toImage();
}

// Prints "wrote" or "FAILED" with the path for each picture, and returns the result so main can
// combine them all.
bool save(const QImage& image, const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    const bool ok = image.save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// A screen picture centred on a light canvas, scaled to fit.
QImage framed(const QImage& screen, const QSize& canvas)
{
    QImage out(canvas, QImage::Format_ARGB32_Premultiplied);
    out.fill(QColor(236, 239, 243));
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 1280×800 screen on the 900×420 canvas fits into 860×380 as 608×380, and is placed at x
    // 146, y 20.
    const QSize inner = screen.size().scaled(canvas - QSize(40, 40), Qt::KeepAspectRatio);
    const QRect target(QPoint((canvas.width() - inner.width()) / 2, (canvas.height() - inner.height()) / 2), inner);
    // A translucent black rectangle, offset 3 right and 4 down and drawn first, shows as a shadow
    // under the screen.
    painter.fillRect(target.translated(3, 4), QColor(0, 0, 0, 40));
    painter.drawImage(target, screen);
    return out;
}

// The range and value a demonstration slider shows, by its title.
struct SliderSpec {
    float min, max, value;
    bool ints;
    std::vector<int> zones;
};

SliderSpec sliderSpec(const QString& name)
{
    // Built once on first call and keyed by the slider titles used in the demo rows; zones hold
    // positions for setZones.
    static const QHash<QString, SliderSpec> specs = {
        {"Tempo", {40, 300, 132, true, {80, 140, 220}}},
        {"Repeats", {1, 10, 3, true, {}}},
        {"Swing feel", {0, 1, 0.62f, false, {}}},
        {"Piano", {0, 1, 0.8f, false, {}}},
        {"Bass", {0, 1, 0.7f, false, {}}},
        {"Drums", {0, 1, 0.55f, false, {}}},
        {"Amount", {0, 1, 0.3f, false, {}}},
        {"Highest note", {60, 96, 84, true, {72, 84}}},
        {"First bars", {1, 8, 4, true, {}}},
        {"Starting bar", {1, 32, 5, true, {}}},
        {"Bars to loop", {1, 8, 4, true, {}}},
    };
    // An unknown title gets a 0..1 slider set at 0.5 with no zones.
    return specs.value(name, SliderSpec{0, 1, 0.5f, false, {}});
}

// A menu cell with a title in its header and sliders and switches below.
class DemoCell : public QRVExpandableTableViewCell {
public:
    DemoCell(const QString& title, std::vector<QString> sliders, std::vector<QString> switches)
    {
        auto* label = new QLabel(title, headerView);
        QFont f = label->font();
        f.setPointSizeF(13.0);
        f.setBold(true);
        label->setFont(f);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, SystemColors::white(0.85));
        label->setPalette(p);
        label->setGeometry(38, 0, 260, 50);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Sliders start at y 92 below the 50-pixel header, each one 62 pixels below the last.
        int y = 92;
        for (const QString& name : sliders) {
            const SliderSpec spec = sliderSpec(name);
            auto* slider = new QRVSliderWithZones(this);
            slider->setGeometry(16, y, 280, 24);
            slider->setMinimumValue(spec.min);
            slider->setMaximumValue(spec.max);
            slider->showIntValues = spec.ints;
            // setupSlider runs after the range and the int mode are set, and before the title and
            // value are applied.
            slider->setupSlider();
            slider->titulo->setText(name);
            slider->setFloatValue(spec.value);
            slider->updateValueLabel();
            slider->setZones(spec.zones);
            y += 62;
        }
        // Switches in rows under the sliders, wrapping at the cell's width.
        int x = 16;
        // With no sliders, switches start at y 60; otherwise they start 14 pixels below the last
        // slider's bottom (y - 24, where that slider spans y - 62 to y - 38).
        int rowTop = sliders.empty() ? 60 : y - 24;
        int bottom = y - 24;
        for (const QString& name : switches) {
            auto* button = new QRVOnOffRoundSquareButton(this);
            button->setText(name);
            button->setupTitle();
            // This holds only for the first switch, because x has moved on at every later check
            // and a wrap changes rowTop. So exactly one switch shows as on.
            if (x == 16 && rowTop == (sliders.empty() ? 60 : y - 24))
                button->toggle();
            const QSize hint = button->sizeHint();
            // A switch moves to a new row 8 pixels lower when it would pass x 320. The x > 16 test
            // keeps a switch wider than that alone on its row.
            if (x > 16 && x + hint.width() > 320) {
                x = 16;
                rowTop += hint.height() + 8;
            }
            button->setGeometry(x, rowTop, hint.width(), hint.height());
            x += hint.width() + 10;
            bottom = rowTop + hint.height();
        }
        // This gives an open height of bottom + 16, and never less than the 50-pixel header.
        y = bottom + 36;
        height = std::max(50.0, double(y - 20));
    }
    // The table sizes the opened cell from this value.
    double openHeight() const override { return height; }

private:
    double height = 50.0;
};

class DemoMenu : public QRVToolMenuViewController {
public:
    struct Row {
        QString title;
        std::vector<QString> sliders;
        std::vector<QString> switches;
    };
    explicit DemoMenu(std::vector<Row> rows)
        : rows(std::move(rows))
    {
    }
    int numberOfCells() const override { return int(rows.size()); }
    // Keeping one cell open is what lets openCellRequestedOnLoad leave cellRowToOpenOnLoad
    // expanded.
    bool keepsOneCellOpen() const override { return true; }
    QRVExpandableTableViewCell* makeCell(plat::TableView&, const QRVIndexPath& at) override
    {
        const Row& row = rows[size_t(at.row)];
        return new DemoCell(row.title, row.sliders, row.switches);
    }

protected:
    void viewDidAppear(bool animated) override
    {
        QRVToolMenuViewController::viewDidAppear(animated);
        // The requested row is opened only after the base class has handled the appearance.
        openCellRequestedOnLoad();
    }

private:
    std::vector<Row> rows;
};

QImage renderMenu(std::vector<DemoMenu::Row> rows, int openRow, const QSize& size)
{
    // With no height animation, the open cell is already at full height when it is grabbed.
    plat::TableView::setHeightAnimationDuration(0.0);
    DemoMenu menu(std::move(rows));
    menu.resize(size);
    menu.cellRowToOpenOnLoad = openRow;
    menu.show();
    settle();
    return grab(menu);
}

// Stand-ins for the panel screens: a titled, tinted area.
class PanelPicture : public plat::Screen {
public:
    PanelPicture(QString title, QColor background, QColor ink)
        : title(std::move(title))
        , background(background)
        , ink(ink)
    {
    }

protected:
    // Fills the whole widget and centres the title at 20 points.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), background);
        painter.setPen(ink);
        QFont f = font();
        f.setPointSizeF(20.0);
        painter.setFont(f);
        painter.drawText(rect(), Qt::AlignCenter, title);
    }

private:
    QString title;
    QColor background;
    QColor ink;
};

QImage renderSplit(const QSize& size)
{
    // Screens are registered under these names, so the split view shows these titled areas for its
    // lead sheet and map panels.
    QRVInterfaceFiles::registerScreen("QRVMultiSlashStaffViewController", [] {
        return new PanelPicture("Lead sheet", QColor(250, 250, 247), QColor(90, 90, 90));
    });
    QRVInterfaceFiles::registerScreen("QRVMapaViewController", [] {
        return new PanelPicture("Harmony map", QColor(34, 38, 46), QColor(200, 200, 200));
    });
    // The top panel takes 55% of the split's height.
    QRVGmsExtension::shared().splitTopPercentageHeight = 0.55;
    QRVAdjustableHorizontalSplitViewController split;
    split.resize(size);
    split.show();
    split.showPanel(6, true);
    split.showPanel(5, false);
    settle();
    // This is called only after the panels have been shown and the layout has settled.
    split.enableSplitModification();
    return grab(split);
}

QImage renderHelp(const QSize& size, int topic, const QString& search)
{
    QRVHelpViewController help;
    help.resize(size);
    help.show();
    settle();
    if (topic != 0)
        help.showTopic(topic);
    if (!search.isEmpty()) {
        help.searchTextField->setText(search);
        help.searchTextChanged();
    }
    return grab(help);
}

QImage renderPager(const QSize& size, int page)
{
    QRVPageControlManagerViewController pager;
    pager.resize(size);
    pager.show();
    settle();
    // The pager advances `page` times, then settles and finishes the picture transition, so the
    // grab shows the target page and not a transition frame.
    for (int i = 0; i < page; ++i)
        pager.pageController->goToNextPage();
    settle();
    pager.finishPictureTransition();
    return grab(pager);
}

// Every bundled symbol with its name, dark on light.
QImage renderSymbolSheet()
{
    // If no symbols folder is found, the name list stays empty.
    const auto folder = plat::Bundle::main().pathForResource(QStringLiteral("symbols"), QString());
    QStringList names;
    if (folder) {
        for (const QString& file : QDir(*folder).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name))
            names << file.chopped(4);
    }
    const int columns = 6;
    const QSize cell(170, 64);
    // The number of rows rounds up: 13 symbols give 3 rows, a 1020×192 sheet.
    QImage sheet(cell.width() * columns, cell.height() * int((names.size() + columns - 1) / columns),
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < names.size(); ++i) {
        const QPoint origin((i % columns) * cell.width(), (i / columns) * cell.height());
        if (const auto image = plat::SystemSymbols::image(names[i], 28.0))
            painter.drawImage(QRectF(origin.x() + 71, origin.y() + 6, 28, 28), *image);
        QFont f = painter.font();
        f.setPointSizeF(8.0);
        painter.setFont(f);
        painter.drawText(QRect(origin.x(), origin.y() + 38, cell.width(), 22), Qt::AlignCenter, names[i]);
    }
    return sheet;
}

// The program itself, launched over the tool's fresh storage as a user who
// has seen this version's pages meets it: the what's-new pictures of the
// song list, the tools menu and the loop panel are taken from it, so that
// they show the words and rows the program has now.
class LaunchedProgram {
public:
    bool launch(const QSize& windowSize)
    {
        // The current version is stored as the last installed one before launch, so the program
        // starts as for a user who has already seen this version's pages.
        plat::UserDefaults::standard().setString(QStringLiteral("lastInstalledVersion"),
                                                 plat::Bundle::applicationVersion());
        app = std::make_unique<plat::Application>(&delegate);
        app->finishLaunching();
        // Each wait gives up after 8 seconds; launch fails if the main screen never appears.
        if (!pumpUntil([this] { return mainScreen() != nullptr; }))
            return false;
        app->window()->resize(windowSize);
        app->window()->show();
        main = mainScreen();
        // Launch succeeds only once the lead sheet has bars, which loopPanelPicture relies on.
        return pumpUntil([this] { return sheetView() && !sheetView()->barsArray.empty(); });
    }
    QRVMasterViewController* mainScreen() const
    {
        // Walks from the window's root to the navigation controller and then to its root; either
        // cast can give nullptr.
        auto* navigation = qobject_cast<QRVNavigationViewController*>(app->window()->rootScreen());
        return navigation ? qobject_cast<QRVMasterViewController*>(navigation->rootScreen()) : nullptr;
    }
    QRVSlashMultiStaffView* sheetView() const
    {
        auto* sheet = qobject_cast<QRVMultiSlashStaffViewController*>(
            QRVMasterControllerManager::sharedManager().realMultiStaffController.data());
        return sheet ? sheet->multiStaffView.data() : nullptr;
    }
    plat::Screen* openMenu(int tag)
    {
        // A different open menu is toggled closed first, then the requested one is opened; a menu
        // that is already open with this tag is left as it is.
        if (main->menuIsOpen && main->curToolsMenuID != tag)
            main->toggleOpenClose(main->toolButton(main->curToolsMenuID));
        if (!main->menuIsOpen)
            main->toggleOpenClose(main->toolButton(tag));
        settle();
        return main->menuController(tag);
    }
    void closeMenu()
    {
        if (main->menuIsOpen)
            main->toggleOpenClose(main->toolButton(main->curToolsMenuID));
        settle();
    }
    // The open side menu as it shows, from its top down to `height`.
    QImage menuPicture(int height)
    {
        settle();
        QWidget* menu = main->rightMenuView;
        // The height is clamped to the menu's own height.
        return menu->grab(QRect(0, 0, menu->width(), std::min(height, menu->height()))).toImage();
    }
    // The song list searched for a word.
    QImage songListPicture(const QString& search)
    {
        // The menu under tag 1 is expected to be the song list; any other type gives an empty
        // image.
        auto* list = qobject_cast<QRVSongListTableViewController*>(openMenu(1));
        if (!list)
            return QImage();
        list->searchTextField->setText(search);
        // The filters are applied straight after the text is set, so the grab shows the filtered
        // list.
        list->applyFilters();
        settle();
        return menuPicture(420);
    }
    // The tools menu with its 12-Key Workout row open.
    QImage workoutPicture()
    {
        // Rows open at once, with their controls laid out.
        plat::TableView::setHeightAnimationDuration(0.0);
        auto* tools = qobject_cast<QRVToolMenuViewController*>(openMenu(5));
        if (!tools)
            return QImage();
        // Waits until the first row's cell exists; a timeout here is not treated as an error.
        pumpUntil([tools] { return tools->tabla->cellForRow(0) != nullptr; });
        for (int row = 0; row < tools->tabla->numberOfRows(); ++row)
            if (auto* cell = qobject_cast<QRV12KeyWorkoutTableViewCell*>(tools->tabla->cellForRow(row))) {
                // Each 12-Key Workout cell is opened if it is closed, then awaited until it is
                // taller than 100 pixels.
                if (!cell->isOpen)
                    cell->openCell();
                pumpUntil([cell] { return cell->height() > 100; });
                settle();
            }
        return menuPicture(420);
    }
    // A press held on the first bar's first beat: the loop panel it opens,
    // with the lead sheet around it.
    QImage loopPanelPicture()
    {
        // The side menu is closed first, so only the sheet and the panel are in the picture.
        closeMenu();
        QRVSlashMultiStaffView* view = sheetView();
        const auto& bar = view->barsArray.front();
        if (bar->slashNotesArray.empty())
            return QImage();
        // Takes the first bar's first slash note through its global index, then converts its
        // layer's centre into the view's coordinates for the press.
        const auto& layer = view->notesArray[size_t(bar->slashNotesArray.front()->globalIndex)]->containerLayer;
        const QPoint at = view->rootLayer()->convertPointFrom(layer->bounds().center(), layer.get()).toPoint();
        // The press is held until the manager reports the loop panel open, and only then released.
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at);
        pumpUntil([] { return QRVMasterControllerManager::sharedManager().isLoopPanelOpen; });
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at);
        QRVLoopPanel* panel = nullptr;
        pumpUntil([this, &panel] {
            panel = app->window()->findChild<QRVLoopPanel*>();
            // The panel counts as found only once it has fully appeared.
            return panel && panel->appearanceState() == plat::Screen::AppearanceState::Appeared;
        });
        if (!panel)
            return QImage();
        settle();
        // The panel's box with the map and sheet just around it.
        QWidget* window = app->window();
        // Without a box, the panel's own widget is framed.
        QWidget* box = panel->box ? static_cast<QWidget*>(panel->box.data()) : panel;
        const QRect frame(box->mapTo(window, QPoint(0, 0)), box->size());
        // A 40-pixel margin around the box, clipped to the window.
        return window->grab(frame.adjusted(-40, -40, 40, 40) & window->rect()).toImage();
    }
    void quit()
    {
        if (app)
            app->terminate();
        app.reset();
    }

private:
    // Polls in event-processing slices of 20 ms and returns false after 8000 ms; on success it
    // also settles.
    static bool pumpUntil(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > 8000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QCoreApplication::sendPostedEvents();
        }
        settle();
        return true;
    }
    AppDelegate delegate;
    std::unique_ptr<plat::Application> app;
    QRVMasterViewController* main = nullptr;
};

std::vector<DemoMenu::Row> playAlongRows()
{
    return {
        {"Tempo and repeats", {"Tempo", "Repeats"}, {"Metronome", "Block chords"}},
        {"Groove style", {"Swing feel"}, {}},
        {"Mixer", {"Piano", "Bass", "Drums"}, {}},
        {"Compressor", {"Amount"}, {}},
        {"Player", {"Highest note"}, {"All chords", "Repeat voicings"}},
    };
}

} // namespace

int main(int argc, char** argv)
{
    // A platform the caller chose is kept; otherwise the offscreen platform is used.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir home;
    // A caller-set BREVANT_HOME is kept; otherwise a temporary folder is used, removed when main
    // returns. Both are set before QApplication and the registrations.
    if (!qEnvironmentVariableIsSet("BREVANT_HOME"))
        qputenv("BREVANT_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    ChordwellRegistration::registerWithPlatform();
    BrevantRegistration::registerWithPlatform();
    if (argc < 2) {
        std::fprintf(stderr, "usage: shell_pictures <folder> [--whatsnew]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool whatsNew = argc > 2 && QByteArray(argv[2]) == "--whatsnew";
    QDir().mkpath(folder);
    // Help tips are switched off before any screen is rendered.
    QRVHelpTipsMaster::sharedHelpTipsMaster().helpTipsIsOn = false;

    bool ok = true;
    if (whatsNew) {
        const QSize picture(900, 420);
        LaunchedProgram program;
        // The window is 1280×800; each picture is framed on a 900×420 canvas.
        if (!program.launch(QSize(1280, 800))) {
            std::fprintf(stderr, "the program did not start\n");
            return 1;
        }
        ok &= save(framed(program.workoutPicture(), picture), folder, "p1.png");
        ok &= save(framed(renderHelp(QSize(600, 400), 31, QString()), picture), folder, "p2.png");
        // The loop panel picture closes the tools menu that the workout picture opened, before the
        // song list opens its own menu.
        ok &= save(framed(program.loopPanelPicture(), picture), folder, "p3.png");
        ok &= save(framed(program.songListPicture(QStringLiteral("cadence")), picture), folder, "p4.png");
        ok &= save(framed(renderHelp(QSize(600, 400), 0, QString()), picture), folder, "p5.png");
        ok &= save(framed(renderHelp(QSize(600, 400), 18, QString()), picture), folder, "p6.png");
        program.quit();
        // The what's-new run stops here, without writing the review pictures.
        return ok ? 0 : 1;
    }
    ok &= save(renderSymbolSheet(), folder, "symbols.png");
    ok &= save(renderMenu(playAlongRows(), 0, QSize(340, 620)), folder, "menu-open-cell.png");
    ok &= save(renderSplit(QSize(1024, 700)), folder, "split-view.png");
    ok &= save(renderHelp(QSize(360, 700), 0, QString()), folder, "help-screen-list.png");
    ok &= save(renderHelp(QSize(360, 700), 18, QString()), folder, "help-screen-topic.png");
    // The what's-new pager is grabbed at page 0 and after five page turns.
    ok &= save(renderPager(QSize(1024, 768), 0), folder, "whats-new-page-0.png");
    ok &= save(renderPager(QSize(1024, 768), 5), folder, "whats-new-page-5.png");
    return ok ? 0 : 1;
}
