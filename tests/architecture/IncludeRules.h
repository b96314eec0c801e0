#pragma once
#include <map>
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
//   foundation, graphics; every Brevant folder's own files) includes no Qt
//   Widgets header, no header of another Qt module only the screens link, and
//   nothing of Platform/ui.
// - Brevant: every source is Brevant/main.cpp, Brevant/<folder>/X (the
//   folder's model, library BrevantModel) or Brevant/<folder>/ui/X (its
//   screens, library BrevantUi), for a folder of the model order settings <-
//   instruments <- map <- songs <- playback <- analysis <- input <- slashstaff
//   <- leadsheet <- menus <- shell.
//   A model file includes Brevant/Y/... only for Y its own folder or one to
//   its left, never a Brevant ui/ folder, and of the layers below only what
//   BrevantModel links: Chordwell's model folders and Platform's foundation,
//   graphics, audio and vision.
//   The screens form a layer order of their own: Brevant/controls/ui (the
//   controls and the interfaces every screen builds on; no model folder) <-
//   every subsystem's Brevant/X/ui <- Brevant/shell/ui. A screen in
//   Brevant/X/ui includes any model folder, Brevant/X/ui and
//   Brevant/controls/ui, never Brevant/shell/ui; Brevant/controls/ui includes
//   no other ui/ folder; only Brevant/shell/ui and Brevant/main.cpp include
//   another subsystem's ui/ folder.
// - No two folders include each other (Platform/X, Chordwell/X, Brevant/X
//   and Brevant/X/ui each count as a folder).
// - A quoted include with a folder in it names the file from the tree's root
//   ("Brevant/songs/X.h", not "ui/X.h" or "../songs/X.h"), so that no edge
//   hides from these rules.
class IncludeRules {
public:
    // widgetHeaders: the header names of Qt's Widgets module ("QWidget",
    // "qwidget.h", "QtWidgets"...), as listed in its include folder.
    // screenOnlyModules: other Qt modules that only the screens link (module
    // folder name, "QtPrintSupport", to its header names).
    explicit IncludeRules(std::set<std::string> widgetHeaders,
                          std::map<std::string, std::set<std::string>> screenOnlyModules = {});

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

    // The rules applied to every source (.h, .hpp, .cpp, .cc, .cxx) under
    // root/Platform, root/Chordwell and root/Brevant.
    struct TreeReport {
        std::vector<std::string> violations; // "file:line: edge: rule", sorted
        // "A <-> B (file:line; file:line)": folders that include each other,
        // with the first include of each direction; sorted.
        std::vector<std::string> pairsBothWays;
        int includesRead = 0;
        std::vector<std::string> unreadable; // folders and files that could not be read
    };
    TreeReport violationsInTree(const std::string& root) const;

    // The Chordwell folders in their order.
    static const std::vector<std::string>& chordwellOrder();
    // Brevant's model folders in their order, bottom to top.
    static const std::vector<std::string>& brevantOrder();
    // The folder of Brevant's screen layer below every screen folder.
    static const std::string& controlsFolder();
    // The screen layer's order as Brevant's README writes it:
    // "controls/ui <- settings/ui, ..., menus/ui <- shell/ui".
    static std::string screenLayerOrder();
    // The folder a tree path lies in: "Chordwell/pitch", "Brevant/songs",
    // "Brevant/songs/ui"; a file directly in a top folder is its own.
    static std::string folderOf(const std::string& path);
    // An order as its README writes it: "core <- settings <- ...".
    static std::string joinedOrder(const std::vector<std::string>& order);

private:
    bool isWidgetHeader(const Include& include) const;
    // The screen-only Qt module an angled include belongs to, if any.
    std::optional<std::string> screenOnlyModule(const Include& include) const;
    std::optional<std::string> brevantViolation(const std::string& sourcePath, const Include& include) const;
    std::optional<std::string> modelScreenViolation(const std::string& edge, const Include& include) const;

    std::set<std::string> widgetHeaders;
    std::map<std::string, std::set<std::string>> screenOnlyModules;
};
