#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

// The dependency rules of the source tree, applied to one include line at a
// time:
// - Platform includes neither Chordwell nor Brevant; Chordwell never includes
//   Brevant.
// - Chordwell's folders form one order, core <- settings <- pitch <-
//   structures <- notation <- ui: a folder includes only itself and folders to
//   its left. Every Chordwell source lives in one of them.
// - Platform's parts (targets): foundation and graphics (PlatformCore) include
//   no other part; ui, audio and vision include only the core part and
//   themselves. Chordwell includes neither audio nor vision (it links the core
//   and ui parts only).
// - The model (Chordwell core, settings, pitch, structures, notation; Platform
//   foundation, graphics) includes no Qt Widgets header and nothing of
//   Platform/ui.
class IncludeRules {
public:
    // widgetHeaders: the header names of Qt's Widgets module ("QWidget",
    // "qwidget.h", "QtWidgets"...), as listed in its include folder.
    explicit IncludeRules(std::set<std::string> widgetHeaders);

    struct Include {
        std::string target;  // as written between the quotes or brackets
        bool angled = false; // <...> rather than "..."
    };
    // The file included by one source line (an #include or a __has_include
    // test), if any.
    static std::optional<Include> parseLine(const std::string& line);

    // Why the source at sourcePath (relative to the tree, "Chordwell/pitch/X.cpp")
    // must not include it; absent when the edge is allowed.
    std::optional<std::string> violation(const std::string& sourcePath, const Include& include) const;

    // The Chordwell folders in their order.
    static const std::vector<std::string>& chordwellOrder();

private:
    bool isWidgetHeader(const Include& include) const;
    std::set<std::string> widgetHeaders;
};
