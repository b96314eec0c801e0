// Reads every include line of Platform, Chordwell and Brevant and fails on an
// edge that the layering forbids (IncludeRules.h).
#include "IncludeRules.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The header names in one Qt module's include folder, and the module's own
// name ("QtWidgets", for #include <QtWidgets>).
std::set<std::string> moduleHeaderNames(const fs::path& folder)
{
    // Collects every entry name in the folder, headers and subfolders alike, so the set can answer
    // whether an include target such as <QLabel> belongs to this module.
    std::set<std::string> names;
    // With an error code, the iterator throws nothing on a missing or unreadable folder and yields
    // no entries, so such a folder leaves only its own name in the set; QtWidgetsHeadersAreKnown
    // and ScreenOnlyQtModulesAreKnown catch that case.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    // filename() of a path that ends in a separator is empty, so the folder must be given without
    // a trailing slash for the module's own name to be added.
    names.insert(folder.filename().string());
    return names;
}

std::set<std::string> widgetHeaderNames()
{
    // The folder comes from a build definition, and every test that builds real rules takes its
    // widget names from here, so a wrong folder changes the widget set of all of them at once.
    return moduleHeaderNames(BREVANT_QT_WIDGETS_INCLUDE_DIR);
}

// The other Qt modules only the screens link (through PlatformUi and
// ChordwellUi): printing and the local socket; they sit beside QtWidgets.
std::map<std::string, std::set<std::string>> screenOnlyModules()
{
    // Qt's include root is the parent of the widgets folder, for example .../include/QtWidgets
    // gives .../include, where QtPrintSupport and QtNetwork sit as siblings.
    const fs::path qtInclude = fs::path(BREVANT_QT_WIDGETS_INCLUDE_DIR).parent_path();
    std::map<std::string, std::set<std::string>> modules;
    // Each module is keyed by its folder name, and both keys are always inserted, even when a
    // folder is missing and its set holds only that name.
    for (const char* module : {"QtPrintSupport", "QtNetwork"})
        modules[module] = moduleHeaderNames(qtInclude / module);
    return modules;
}

// Whether a line of the file, without surrounding blanks and backquotes, is
// the text.
bool fileHasLine(const fs::path& file, const std::string& text)
{
    // A file that cannot be opened reads no lines, so the answer is false, the same as for a file
    // without the line.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Blanks and backquotes are trimmed from both ends so that a line written as a Markdown
        // code span, for example "  `a > b`  ", compares equal to "a > b"; a line of only blanks
        // and backquotes is skipped.
        const auto first = line.find_first_not_of(" \t`");
        // The right end also drops a carriage return, so a file saved with CRLF line ends still
        // matches.
        const auto last = line.find_last_not_of(" \t`\r");
        if (first != std::string::npos && line.substr(first, last - first + 1) == text)
            return true;
    }
    return false;
}

} // namespace

// Confirms that the configured folder is the widgets one: sample widget headers, including the
// lowercase qwidget.h, must be present, and QtGui headers must be absent, because
// RulesAllowAndForbidTheRightEdges lets the model include <QGuiApplication> and <QImage>.
TEST(Architecture, QtWidgetsHeadersAreKnown)
{
    const auto names = widgetHeaderNames();
    for (const char* name : {"QWidget", "QPushButton", "QLabel", "QApplication", "QAbstractButton", "qwidget.h"})
        EXPECT_TRUE(names.count(name)) << name << " not found in " << BREVANT_QT_WIDGETS_INCLUDE_DIR;
    EXPECT_FALSE(names.count("QGuiApplication"));
    EXPECT_FALSE(names.count("QImage"));
}

TEST(Architecture, ScreenOnlyQtModulesAreKnown)
{
    // map::at throws on a missing key; screenOnlyModules inserts both keys on every call, so the
    // lookups below always find them.
    const auto modules = screenOnlyModules();
    EXPECT_TRUE(modules.at("QtPrintSupport").count("QPrinter"));
    EXPECT_TRUE(modules.at("QtPrintSupport").count("QPrintDialog"));
    EXPECT_TRUE(modules.at("QtNetwork").count("QLocalSocket"));
    // Gui and Core headers the model uses stay out of them.
    for (const auto& [module, names] : modules)
        for (const char* name : {"QPageLayout", "QPdfWriter", "QUrl", "QImage", "QString"})
            EXPECT_FALSE(names.count(name)) << name << " in " << module;
}

// Runs the real rules over the real source tree and gathers every forbidden include into one
// failure message, rather than one failure per line.
TEST(Architecture, NoSourceIncludesAcrossAForbiddenEdge)
{
    const IncludeRules rules(widgetHeaderNames(), screenOnlyModules());
    const auto report = rules.violationsInTree(BREVANT_SOURCE_DIR);
    // Requiring more than 500 includes read guards against a wrong source folder, where an empty
    // walk would report no violations and pass.
    EXPECT_GT(report.includesRead, 500) << "the tree at " << BREVANT_SOURCE_DIR << " was not read";
    // gtest evaluates the streamed message only when the expectation fails, so front() is reached
    // only with a non-empty list.
    EXPECT_TRUE(report.unreadable.empty()) << report.unreadable.front();
    // Each violation goes on its own indented line of the failure message.
    std::string text;
    for (const std::string& v : report.violations)
        text += "  " + v + "\n";
    EXPECT_TRUE(report.violations.empty()) << report.violations.size() << " forbidden include edge(s):\n" << text;
    // Pairs of folders that include each other are reported apart from the per-line violations, as
    // PairsOfFoldersBothWaysAreReported shows.
    EXPECT_TRUE(report.pairsBothWays.empty()) << ::testing::PrintToString(report.pairsBothWays);
}

TEST(Architecture, ReadsIncludeLines)
{
    const struct {
        const char* line;
        const char* target; // nullptr: no include
        bool angled;
    } cases[] = {
        {R"(#include "Chordwell/pitch/QRVCNode.h")", "Chordwell/pitch/QRVCNode.h", false},
        {"  #  include <QWidget>  // comment", "QWidget", true},
        {R"(#if __has_include("Chordwell/structures/QRVStructure.h"))", "Chordwell/structures/QRVStructure.h", false},
        {"#include <QtWidgets/QLabel>", "QtWidgets/QLabel", true},
        {"// not an include: #include \"Brevant/x.h\"", nullptr, false},
        {"#pragma once", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto include = IncludeRules::parseLine(c.line);
        if (!c.target) {
            EXPECT_FALSE(include.has_value());
            continue;
        }
        // ASSERT_TRUE returns from the whole test body, so a missing parse ends the test before
        // include is dereferenced below.
        ASSERT_TRUE(include.has_value());
        EXPECT_EQ(include->target, c.target);
        EXPECT_EQ(include->angled, c.angled);
    }
}

// Each rule, on edges that must pass and edges that must fail.
TEST(Architecture, RulesAllowAndForbidTheRightEdges)
{
    // Hand-written header sets keep these cases independent of the installed Qt; "qwidget.h" and
    // the module name "QtWidgets" are listed so that lowercase and whole-module includes count as
    // widgets.
    const IncludeRules rules({"QWidget", "QPushButton", "QLabel", "qwidget.h", "QtWidgets"},
                             {{"QtPrintSupport", {"QPrinter", "QPrintDialog"}}, {"QtNetwork", {"QLocalSocket"}}});
    // Read together, the Chordwell cases give an order: core may not include settings, settings
    // may not include pitch, and pitch may include both but not structures or notation; ui may
    // include notation, while notation may not include ui.
    const struct {
        const char* source;
        const char* line;
        bool allowed;
    } cases[] = {
        // Chordwell's order.
        {"Chordwell/pitch/A.cpp", R"(#include "Chordwell/pitch/B.h")", true},
        {"Chordwell/pitch/A.cpp", R"(#include "Chordwell/settings/B.h")", true},
        {"Chordwell/pitch/A.cpp", R"(#include "Chordwell/core/B.h")", true},
        {"Chordwell/pitch/A.cpp", R"(#include "Chordwell/structures/B.h")", false},
        {"Chordwell/pitch/A.h", R"(#include "Chordwell/notation/B.h")", false},
        {"Chordwell/core/A.cpp", R"(#include "Chordwell/settings/B.h")", false},
        {"Chordwell/settings/A.cpp", R"(#if __has_include("Chordwell/pitch/B.h"))", false},
        {"Chordwell/notation/A.cpp", R"(#include "Chordwell/ui/B.h")", false},
        {"Chordwell/ui/A.cpp", R"(#include "Chordwell/notation/B.h")", true},
        {"Chordwell/pitch/A.cpp", R"(#include "Chordwell/elsewhere/B.h")", false},
        {"Chordwell/elsewhere/A.cpp", R"(#include <QString>)", false},
        // Between the three parts of the tree.
        {"Platform/foundation/A.cpp", R"(#include "Chordwell/core/B.h")", false},
        {"Platform/ui/A.cpp", R"(#include "Brevant/shell/B.h")", false},
        {"Chordwell/ui/A.cpp", R"(#include "Brevant/shell/B.h")", false},
        {"Brevant/shell/ui/A.cpp", R"(#include "Chordwell/ui/B.h")", true},
        {"Brevant/shell/A.cpp", R"(#include "Platform/audio/B.h")", true},
        {"Brevant/map/A.cpp", R"(#include "Chordwell/notation/B.h")", true},
        // Platform's parts.
        {"Platform/graphics/A.cpp", R"(#include "Platform/foundation/B.h")", true},
        {"Platform/graphics/A.cpp", R"(#include "Platform/ui/B.h")", false},
        {"Platform/ui/A.cpp", R"(#include "Platform/graphics/B.h")", true},
        {"Platform/ui/A.cpp", R"(#include "Platform/audio/B.h")", false},
        {"Platform/audio/A.cpp", R"(#include "Platform/foundation/B.h")", true},
        {"Platform/vision/A.cpp", R"(#include "Platform/audio/B.h")", false},
        {"Chordwell/ui/A.cpp", R"(#include "Platform/ui/B.h")", true},
        {"Chordwell/ui/A.cpp", R"(#include "Platform/audio/B.h")", false},
        {"Chordwell/notation/A.cpp", R"(#include "Platform/vision/B.h")", false},
        // Widgets stay out of the model.
        {"Chordwell/settings/A.cpp", "#include <QWidget>", false},
        {"Chordwell/core/A.cpp", "#include <qwidget.h>", false},
        {"Chordwell/notation/A.h", "#include <QtWidgets/QLabel>", false},
        {"Chordwell/pitch/A.h", "#include <QtWidgets>", false},
        {"Platform/graphics/A.cpp", "#include <QPushButton>", false},
        {"Chordwell/structures/A.cpp", R"(#include "Platform/ui/Screen.h")", false},
        {"Chordwell/settings/A.cpp", "#include <QGuiApplication>", true},
        {"Chordwell/ui/A.cpp", "#include <QPushButton>", true},
        {"Platform/ui/A.cpp", "#include <QWidget>", true},
        {"Brevant/shell/ui/A.cpp", "#include <QLabel>", true},
        // Qt modules only the screens link stay out of the model.
        {"Chordwell/notation/A.cpp", "#include <QPrinter>", false},
        {"Platform/foundation/A.cpp", "#include <QtNetwork/QLocalSocket>", false},
        {"Platform/ui/A.cpp", "#include <QPrintDialog>", true},
        {"Chordwell/notation/A.cpp", "#include <QPageLayout>", true},
        // Brevant's model order.
        {"Brevant/songs/A.cpp", R"(#include "Brevant/songs/B.h")", true},
        {"Brevant/songs/A.h", R"(#include "Brevant/settings/B.h")", true},
        {"Brevant/songs/A.cpp", R"(#include "Brevant/map/B.h")", true},
        {"Brevant/shell/A.cpp", R"(#include "Brevant/instruments/B.h")", true},
        {"Brevant/songs/A.cpp", R"(#include "Brevant/playback/B.h")", false},
        {"Brevant/settings/A.h", R"(#include "Brevant/instruments/B.h")", false},
        {"Brevant/map/A.cpp", R"(#if __has_include("Brevant/shell/B.h"))", false},
        {"Brevant/menus/A.cpp", R"(#include "Brevant/shell/B.h")", false},
        // Brevant's model never includes a screen.
        {"Brevant/songs/A.cpp", R"(#include "Brevant/songs/ui/B.h")", false},
        {"Brevant/shell/A.cpp", R"(#include "Brevant/shell/ui/B.h")", false},
        {"Brevant/shell/A.cpp", R"(#include "Brevant/settings/ui/B.h")", false},
        {"Brevant/songs/A.cpp", R"(#include "Platform/ui/B.h")", false},
        {"Brevant/songs/A.h", R"(#include "Chordwell/ui/B.h")", false},
        {"Brevant/songs/A.cpp", "#include <QWidget>", false},
        {"Brevant/input/A.cpp", "#include <QtWidgets/QLabel>", false},
        {"Brevant/menus/A.cpp", "#include <QPrinter>", false},
        {"Brevant/shell/A.cpp", "#include <QLocalSocket>", false},
        {"Brevant/songs/A.cpp", "#include <QImage>", true},
        // ... and of Chordwell and Platform only what BrevantModel links.
        {"Brevant/settings/A.cpp", R"(#include "Chordwell/core/B.h")", true},
        {"Brevant/settings/A.cpp", R"(#include "Chordwell/elsewhere/B.h")", false},
        {"Brevant/playback/A.cpp", R"(#include "Platform/audio/B.h")", true},
        {"Brevant/input/A.cpp", R"(#include "Platform/vision/B.h")", true},
        {"Brevant/map/A.cpp", R"(#include "Platform/graphics/B.h")", true},
        {"Brevant/map/A.cpp", R"(#include "Platform/elsewhere/B.h")", false},
        // Brevant's screens.
        {"Brevant/settings/ui/A.cpp", R"(#include "Brevant/shell/B.h")", true},
        {"Brevant/songs/ui/A.cpp", R"(#include "Brevant/settings/B.h")", true},
        {"Brevant/songs/ui/A.cpp", R"(#include "Brevant/songs/ui/B.h")", true},
        {"Brevant/settings/ui/A.h", R"(#include "Brevant/shell/ui/B.h")", false},
        {"Brevant/songs/ui/A.cpp", R"(#include "Brevant/shell/ui/B.h")", false},
        {"Brevant/leadsheet/ui/A.cpp", R"(#if __has_include("Brevant/shell/ui/B.h"))", false},
        {"Brevant/songs/ui/A.cpp", R"(#include "Brevant/map/ui/B.h")", false},
        {"Brevant/map/ui/A.cpp", R"(#include "Brevant/songs/ui/B.h")", false},
        {"Brevant/menus/ui/A.cpp", R"(#if __has_include("Brevant/playback/ui/B.h"))", false},
        {"Brevant/shell/ui/A.cpp", R"(#include "Brevant/leadsheet/ui/B.h")", true},
        {"Brevant/shell/ui/A.cpp", R"(#include "Brevant/settings/ui/B.h")", true},
        {"Brevant/songs/ui/A.cpp", R"(#include "Platform/ui/B.h")", true},
        {"Brevant/songs/ui/A.cpp", "#include <QPrinter>", true},
        {"Brevant/songs/ui/A.cpp", R"(#include "Chordwell/elsewhere/B.h")", true},
        // The screen layer below every screen folder.
        {"Brevant/songs/ui/A.cpp", R"(#include "Brevant/controls/ui/B.h")", true},
        {"Brevant/shell/ui/A.cpp", R"(#include "Brevant/controls/ui/B.h")", true},
        {"Brevant/controls/ui/A.cpp", R"(#include "Brevant/controls/ui/B.h")", true},
        {"Brevant/controls/ui/A.cpp", R"(#include "Brevant/songs/B.h")", true},
        {"Brevant/controls/ui/A.cpp", R"(#include "Platform/ui/B.h")", true},
        {"Brevant/controls/ui/A.cpp", "#include <QWidget>", true},
        {"Brevant/controls/ui/A.cpp", R"(#include "Brevant/songs/ui/B.h")", false},
        {"Brevant/controls/ui/A.h", R"(#include "Brevant/shell/ui/B.h")", false},
        {"Brevant/songs/A.cpp", R"(#include "Brevant/controls/ui/B.h")", false},
        {"Brevant/shell/A.cpp", R"(#include "Brevant/controls/ui/B.h")", false},
        {"Brevant/controls/A.cpp", R"(#include "Brevant/songs/B.h")", false},
        {"Brevant/songs/ui/A.cpp", R"(#include "Brevant/controls/B.h")", false},
        {"Brevant/controls/ui/deeper/A.cpp", R"(#include "Brevant/songs/B.h")", false},
        {"Brevant/main.cpp", R"(#include "Brevant/controls/ui/B.h")", true},
        {"Brevant/main.cpp", R"(#include "Brevant/shell/ui/B.h")", true},
        {"Brevant/main.cpp", R"(#include "Brevant/songs/ui/B.h")", true},
        {"Brevant/main.cpp", R"(#include "Brevant/shell/B.h")", true},
        {"Brevant/main.cpp", "#include <QApplication>", true},
        // Every Brevant source, and every Brevant file included, has a place.
        {"Brevant/extra/A.cpp", "#include <QString>", false},
        {"Brevant/extra/A.cpp", R"(#include "Brevant/settings/B.h")", false},
        {"Brevant/songs/ui/deeper/A.cpp", R"(#include "Brevant/songs/B.h")", false},
        {"Brevant/songs/screens/A.cpp", R"(#include "Brevant/songs/B.h")", false},
        {"Brevant/A.cpp", R"(#include "Brevant/songs/B.h")", false},
        {"Brevant/ui/A.cpp", R"(#include "Brevant/songs/B.h")", false},
        {"Brevant/songs/ui/A.cpp", R"(#include "Brevant/extra/B.h")", false},
        {"Brevant/main.cpp", R"(#include "Brevant/songs/ui/deeper/B.h")", false},
        {"Brevant/shell/A.cpp", R"(#include "Brevant/main.cpp")", false},
        // A quoted include with a folder names the file from the tree's root.
        {"Brevant/songs/A.cpp", R"(#include "B.h")", true},
        {"Chordwell/core/A.cpp", R"(#include "BuildInfo.h")", true},
        {"Brevant/songs/A.cpp", R"(#include "ui/B.h")", false},
        {"Brevant/songs/ui/A.cpp", R"(#include "../../map/ui/B.h")", false},
        {"Chordwell/pitch/A.cpp", R"(#include "../notation/B.h")", false},
    };
    // violation returns a reason for a forbidden edge and nothing for an allowed one; value_or
    // prints that reason, or "allowed", when a case disagrees with its expected answer.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + ": " + c.line);
        const auto include = IncludeRules::parseLine(c.line);
        // Every line in this table is an include, so a failed parse means a broken case, and it
        // ends the test.
        ASSERT_TRUE(include.has_value());
        const auto why = rules.violation(c.source, *include);
        EXPECT_EQ(!why.has_value(), c.allowed) << why.value_or("allowed");
    }
}

// A Brevant violation names its edge from the source's place, and the rule
// with the model order, so that the reader sees where the include may go.
TEST(Architecture, BrevantViolationsNameTheEdgeAndTheOrder)
{
    // One widget name is enough here, because each case is a folder edge and the test checks only
    // the text of the reason.
    const IncludeRules rules({"QWidget"});
    // These are the same strings the README tests look for, so each message quotes the order in
    // the words the README uses.
    const std::string models = IncludeRules::joinedOrder(IncludeRules::brevantOrder());
    const std::string screens = IncludeRules::screenLayerOrder();
    const struct {
        const char* source;
        const char* line;
        const char* edge;
        const char* rule;
        // A reference to models or screens, both of which outlive the array in this scope.
        const std::string& order;
    } cases[] = {
        {"Brevant/songs/A.cpp", R"(#include "Brevant/playback/B.h")", "Brevant/songs -> Brevant/playback/B.h",
         "songs may include only its own folder and the model folders to its left", models},
        {"Brevant/songs/A.cpp", R"(#include "Brevant/settings/ui/B.h")", "Brevant/songs -> Brevant/settings/ui/B.h",
         "the model includes no screen", models},
        {"Brevant/map/ui/A.cpp", R"(#include "Brevant/songs/ui/B.h")", "Brevant/map/ui -> Brevant/songs/ui/B.h",
         "only shell/ui reaches another subsystem's screens", screens},
        {"Brevant/map/ui/A.cpp", R"(#include "Brevant/shell/ui/B.h")", "Brevant/map/ui -> Brevant/shell/ui/B.h",
         "no screen folder includes shell/ui", screens},
        {"Brevant/controls/ui/A.cpp", R"(#include "Brevant/map/ui/B.h")", "Brevant/controls/ui -> Brevant/map/ui/B.h",
         "controls/ui lies below every screen folder", screens},
        {"Brevant/extra/A.cpp", R"(#include "Brevant/songs/B.h")", "Brevant/extra/A.cpp",
         "a Brevant source outside the known places", models},
        {"Brevant/songs/ui/A.cpp", R"(#include "Brevant/extra/B.h")", "Brevant/songs/ui -> Brevant/extra/B.h",
         "outside the known folders", models},
    };
    // Each reason must name the edge as the source folder, "->" and the include target, or by its
    // file for a source outside the known places; it must also name the rule and the whole order.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + ": " + c.line);
        const auto why = rules.violation(c.source, *IncludeRules::parseLine(c.line));
        ASSERT_TRUE(why.has_value());
        EXPECT_NE(why->find(c.edge), std::string::npos) << *why;
        EXPECT_NE(why->find(c.rule), std::string::npos) << *why;
        EXPECT_NE(why->find(c.order), std::string::npos) << *why;
    }
}

// A small tree in a temporary folder, with planted includes.
class PlantedTree : public ::testing::Test {
protected:
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so pattern holds the
    // real name afterwards; a fatal failure here skips the test body.
    void SetUp() override
    {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "architecture-tree-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
        root = pattern;
    }
    void TearDown() override
    {
        std::error_code error;
        // root stays empty when SetUp failed, so nothing is removed in that case.
        if (!root.empty())
            fs::remove_all(root, error);
    }
    // Creates the parent folders first; the temporary stream closes at the end of its statement,
    // so the file is complete before the tree is walked.
    void write(const std::string& relative, const std::string& text)
    {
        std::error_code error;
        fs::create_directories((root / relative).parent_path(), error);
        std::ofstream(root / relative) << text;
    }
    fs::path root;
};

// Only one edge per file breaks a rule here: a screen may include a model folder (songs/ui to
// shell), shell/ui may include map/ui, and main.cpp may include shell/ui and <QApplication>.
TEST_F(PlantedTree, TheWalkerReportsExactlyThePlantedViolations)
{
    write("Platform/foundation/A.cpp", "#include \"Platform/foundation/B.h\"\n#include \"Chordwell/core/C.h\"\n");
    write("Chordwell/pitch/A.h",
          "#pragma once\n#include \"Chordwell/core/B.h\"\n#include \"Chordwell/notation/C.h\"\n");
    write("Brevant/songs/A.cpp",
          "#include \"Brevant/settings/B.h\"\n// #include \"Brevant/shell/B.h\"\n#include \"Brevant/playback/C.h\"\n"
          "#include <QWidget>\n");
    write("Brevant/songs/ui/A.cpp",
          "#include \"Brevant/controls/ui/B.h\"\n#include \"Brevant/shell/C.h\"\n#include \"Brevant/map/ui/D.h\"\n");
    // A screen reaching up into the main screen.
    write("Brevant/map/ui/A.cpp", "#include \"Brevant/controls/ui/B.h\"\n#include \"Brevant/shell/ui/M.h\"\n");
    // shell/ui including map/ui is allowed on its own; it becomes half of the pair reported below
    // because map/ui/A.cpp includes shell/ui back.
    write("Brevant/shell/ui/A.cpp", "#include \"Brevant/map/ui/B.h\"\n#include \"Brevant/controls/ui/C.h\"\n");
    write("Brevant/main.cpp", "#include \"Brevant/shell/ui/A.h\"\n#include <QApplication>\n");
    write("Brevant/extra/A.cpp", "\n#include <QString>\n");
    // Not sources: never read.
    write("Brevant/songs/notes.txt", "#include \"Brevant/shell/ui/B.h\"\n");
    write("Brevant/resources/A.xml", "#include \"Brevant/shell/ui/B.h\"\n");

    const IncludeRules rules(widgetHeaderNames(), screenOnlyModules());
    const auto report = rules.violationsInTree(root.string());
    // The entries are compared by index, so the report must list violations in this order, sorted
    // by file path and then by line.
    const std::vector<std::pair<std::string, std::string>> expected{
        // place, and a part of the message that shows the edge or the rule
        {"Brevant/extra/A.cpp:2", "a Brevant source outside the known places"},
        {"Brevant/map/ui/A.cpp:2", "Brevant/map/ui -> Brevant/shell/ui/M.h"},
        {"Brevant/songs/A.cpp:3", "Brevant/songs -> Brevant/playback/C.h"},
        {"Brevant/songs/A.cpp:4", "Brevant/songs -> QWidget"},
        {"Brevant/songs/ui/A.cpp:3", "Brevant/songs/ui -> Brevant/map/ui/D.h"},
        {"Chordwell/pitch/A.h:3", "Chordwell/pitch -> Chordwell/notation/C.h"},
        {"Platform/foundation/A.cpp:2", "Platform/foundation -> Chordwell/core/C.h"},
    };
    ASSERT_EQ(report.violations.size(), expected.size()) << ::testing::PrintToString(report.violations);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string& found = report.violations[i];
        // Each violation begins with its place, "path:line", up to the first ": ".
        EXPECT_EQ(found.substr(0, found.find(": ")), expected[i].first) << found;
        EXPECT_NE(found.find(expected[i].second), std::string::npos) << found;
    }
    EXPECT_EQ(report.includesRead, 17);
    EXPECT_TRUE(report.unreadable.empty());
    // The screen reaching up makes map/ui and shell/ui include each other.
    EXPECT_EQ(report.pairsBothWays,
              std::vector<std::string>{"Brevant/map/ui <-> Brevant/shell/ui (Brevant/map/ui/A.cpp:2; "
                                       "Brevant/shell/ui/A.cpp:1)"});
}

// Folders that include each other are found in the model, among the screens
// and between Chordwell's folders, also where each edge alone looks allowed to
// the rules that see one line.
TEST_F(PlantedTree, PairsOfFoldersBothWaysAreReported)
{
    write("Brevant/songs/A.cpp", "#include \"Brevant/playback/B.h\"\n");
    write("Brevant/playback/B.cpp", "#include \"Brevant/songs/A.h\"\n#include \"Brevant/songs/C.h\"\n");
    // controls/ui to menus/ui breaks "controls/ui lies below every screen folder"; the reverse
    // edge is allowed, so the pair report ties the two folders together.
    write("Brevant/controls/ui/A.cpp", "#include \"Brevant/menus/ui/B.h\"\n");
    write("Brevant/menus/ui/B.cpp", "#include \"Brevant/controls/ui/A.h\"\n");
    write("Chordwell/pitch/A.cpp", "#include \"Chordwell/structures/B.h\"\n");
    write("Chordwell/structures/B.cpp", "#include \"Chordwell/pitch/A.h\"\n");
    // One way only: no pair.
    write("Brevant/songs/ui/A.cpp", "#include \"Brevant/songs/A.h\"\n");

    const auto report = IncludeRules({"QWidget"}).violationsInTree(root.string());
    const std::vector<std::string> expected{
        "Brevant/controls/ui <-> Brevant/menus/ui (Brevant/controls/ui/A.cpp:1; Brevant/menus/ui/B.cpp:1)",
        "Brevant/playback <-> Brevant/songs (Brevant/playback/B.cpp:1; Brevant/songs/A.cpp:1)",
        "Chordwell/pitch <-> Chordwell/structures (Chordwell/pitch/A.cpp:1; Chordwell/structures/B.cpp:1)",
    };
    EXPECT_EQ(report.pairsBothWays, expected);
    // The per-line rules catch the edge against each order as well.
    EXPECT_EQ(report.violations.size(), 3u) << ::testing::PrintToString(report.violations);
}

TEST_F(PlantedTree, AMissingPartOfTheTreeIsReportedUnread)
{
    // Only the Brevant part is planted, so the Platform and Chordwell folders are missing; each is
    // reported as unreadable, Platform first, while the one include present is still read.
    write("Brevant/songs/A.cpp", "#include \"Brevant/songs/B.h\"\n");
    const auto report = IncludeRules({"QWidget"}).violationsInTree(root.string());
    EXPECT_TRUE(report.violations.empty());
    EXPECT_EQ(report.includesRead, 1);
    ASSERT_EQ(report.unreadable.size(), 2u);
    // rfind with start position 0 returns 0 only when the entry begins with the given text, which
    // makes it a starts-with test.
    EXPECT_EQ(report.unreadable[0].rfind("Platform: ", 0), 0u) << report.unreadable[0];
    EXPECT_EQ(report.unreadable[1].rfind("Chordwell: ", 0), 0u) << report.unreadable[1];
}

// The orders the test enforces are the ones the READMEs state.
TEST(Architecture, BrevantReadmeStatesTheModelOrder)
{
    // fileHasLine strips backquotes, so the README may show the order as a code span.
    const fs::path readme = fs::path(BREVANT_SOURCE_DIR) / "Brevant" / "README.md";
    ASSERT_TRUE(fs::exists(readme)) << readme;
    const std::string order = IncludeRules::joinedOrder(IncludeRules::brevantOrder());
    EXPECT_TRUE(fileHasLine(readme, order)) << readme << " has no line \"" << order << "\"";
}

TEST(Architecture, BrevantReadmeStatesTheScreenLayerOrder)
{
    // There is no existence check here; a missing README gives a plain false from fileHasLine, and
    // the test above reports the missing file.
    const fs::path readme = fs::path(BREVANT_SOURCE_DIR) / "Brevant" / "README.md";
    const std::string order = IncludeRules::screenLayerOrder();
    EXPECT_TRUE(fileHasLine(readme, order)) << readme << " has no line \"" << order << "\"";
}

TEST(Architecture, ChordwellReadmeStatesTheOrder)
{
    const fs::path readme = fs::path(BREVANT_SOURCE_DIR) / "Chordwell" / "README.md";
    ASSERT_TRUE(fs::exists(readme)) << readme;
    // chordwellOrder is joined by the same joinedOrder as the Brevant model order, so both READMEs
    // state their order in the same form.
    const std::string order = IncludeRules::joinedOrder(IncludeRules::chordwellOrder());
    EXPECT_TRUE(fileHasLine(readme, order)) << readme << " has no line \"" << order << "\"";
}
