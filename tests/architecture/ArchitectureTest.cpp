// Reads every include line of Platform, Chordwell and Brevant and fails on an
// edge that the layering forbids (IncludeRules.h).
#include "IncludeRules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::set<std::string> widgetHeaderNames()
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(BREVANT_QT_WIDGETS_INCLUDE_DIR, error))
        names.insert(entry.path().filename().string());
    names.insert("QtWidgets");
    return names;
}

bool isSource(const fs::path& path)
{
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".cxx";
}

// Every forbidden edge of the tree, one line each: "file:line: edge: rule";
// counts the include lines read.
std::vector<std::string> violationsInTree(const fs::path& root, const IncludeRules& rules, int& includesRead)
{
    std::vector<std::string> found;
    includesRead = 0;
    for (const char* top : {"Platform", "Chordwell", "Brevant"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file() || !isSource(entry.path()))
                continue;
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const auto include = IncludeRules::parseLine(line);
                if (!include)
                    continue;
                ++includesRead;
                if (const auto why = rules.violation(relative, *include))
                    found.push_back(relative + ":" + std::to_string(number) + ": " + *why);
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

TEST(Architecture, QtWidgetsHeadersAreKnown)
{
    const auto names = widgetHeaderNames();
    for (const char* name : {"QWidget", "QPushButton", "QLabel", "QApplication", "QAbstractButton", "qwidget.h"})
        EXPECT_TRUE(names.count(name)) << name << " not found in " << BREVANT_QT_WIDGETS_INCLUDE_DIR;
    EXPECT_FALSE(names.count("QGuiApplication"));
    EXPECT_FALSE(names.count("QImage"));
}

TEST(Architecture, NoSourceIncludesAcrossAForbiddenEdge)
{
    const IncludeRules rules(widgetHeaderNames());
    int includesRead = 0;
    const auto found = violationsInTree(BREVANT_SOURCE_DIR, rules, includesRead);
    EXPECT_GT(includesRead, 500) << "the tree at " << BREVANT_SOURCE_DIR << " was not read";
    std::string report;
    for (const std::string& v : found)
        report += "  " + v + "\n";
    EXPECT_TRUE(found.empty()) << found.size() << " forbidden include edge(s):\n" << report;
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
        ASSERT_TRUE(include.has_value());
        EXPECT_EQ(include->target, c.target);
        EXPECT_EQ(include->angled, c.angled);
    }
}

// Each rule, on edges that must pass and edges that must fail.
TEST(Architecture, RulesAllowAndForbidTheRightEdges)
{
    const IncludeRules rules({"QWidget", "QPushButton", "QLabel", "qwidget.h", "QtWidgets"});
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
        {"Brevant/shell/A.cpp", R"(#include "Chordwell/ui/B.h")", true},
        {"Brevant/shell/A.cpp", R"(#include "Platform/audio/B.h")", true},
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
        {"Brevant/shell/A.cpp", "#include <QLabel>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + ": " + c.line);
        const auto include = IncludeRules::parseLine(c.line);
        ASSERT_TRUE(include.has_value());
        const auto why = rules.violation(c.source, *include);
        EXPECT_EQ(!why.has_value(), c.allowed) << why.value_or("allowed");
    }
}
