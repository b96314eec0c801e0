/*
 * Checks the tree's include lines against the layering rules and gathers every breach into one
 * report. violationsInTree walks root/Platform, root/Chordwell and root/Brevant, hands each line
 * to parseLine and each include found to violation. violation applies the cross-tree and
 * root-relative rules, then branches into the Chordwell ranking, the Platform part rules,
 * brevantViolation for Brevant sources and modelScreenViolation for model sources. The folder
 * orders are function-local statics. The only instance state is the Qt header sets given to the
 * constructor, so every check is const and keeps nothing between calls.
 */
#include "IncludeRules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace {

// Splits on every '/', keeping empty parts, so the result always has at least one element and
// callers may read parts[0]: "a/b/" gives {"a", "b", ""} and "" gives {""}.
std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            return parts;
        start = slash + 1;
    }
}

// "Chordwell/pitch/X.h" -> {"Chordwell", "pitch"}; a file directly in a top
// folder has no second part.
std::pair<std::string, std::string> topAndFolder(const std::string& path)
{
    // A quoted target with no slash, such as "X.h", yields {"X.h", ""}, so its top matches none of
    // the three tree folders.
    const auto parts = splitPath(path);
    return {parts[0], parts.size() > 2 ? parts[1] : std::string()};
}

// The folder's index in order, or -1 when absent; the empty folder of a file lying directly in a
// top folder always ranks -1.
int rankIn(const std::vector<std::string>& order, const std::string& folder)
{
    const auto it = std::find(order.begin(), order.end(), folder);
    return it == order.end() ? -1 : int(it - order.begin());
}

int chordwellRank(const std::string& folder)
{
    return rankIn(IncludeRules::chordwellOrder(), folder);
}
int brevantRank(const std::string& folder)
{
    return rankIn(IncludeRules::brevantOrder(), folder);
}

// Chordwell's ui is ranked but is not model, so it escapes the screen-header checks.
bool isChordwellModel(const std::string& folder)
{
    return folder != "ui" && chordwellRank(folder) >= 0;
}
bool isPlatformCore(const std::string& folder)
{
    return folder == "foundation" || folder == "graphics";
}
// The Platform parts BrevantModel links.
bool isPlatformForBrevantModel(const std::string& folder)
{
    return isPlatformCore(folder) || folder == "audio" || folder == "vision";
}

std::string chordwellOrderText()
{
    return IncludeRules::joinedOrder(IncludeRules::chordwellOrder());
}
std::string brevantOrderText()
{
    return "Brevant's model order: " + IncludeRules::joinedOrder(IncludeRules::brevantOrder());
}

// Where a path lies inside Brevant: main.cpp, a model folder's own files or
// its ui/ folder. Anything else has no place.
struct BrevantPlace {
    std::string folder; // empty for main.cpp
    bool ui = false;

    bool isMain() const { return folder.empty(); }
    bool isModel() const { return !folder.empty() && !ui; }
    std::string name() const { return isMain() ? "Brevant/main.cpp" : "Brevant/" + folder + (ui ? "/ui" : ""); }
};

// Brevant/controls is not in brevantOrder, so only its ui/ files get a place and a file directly
// in Brevant/controls gets none. With mainAllowed false, as for an include target, main.cpp has no
// place either.
std::optional<BrevantPlace> brevantPlace(const std::string& path, bool mainAllowed)
{
    const auto parts = splitPath(path);
    if (parts[0] != "Brevant")
        return std::nullopt;
    if (mainAllowed && parts.size() == 2 && parts[1] == "main.cpp")
        return BrevantPlace{};
    // The controls folder has screens only.
    if (parts.size() == 4 && parts[1] == IncludeRules::controlsFolder() && parts[2] == "ui" && !parts.back().empty())
        return BrevantPlace{parts[1], true};
    // Three parts are a model file, "Brevant/songs/X.h" giving {songs, false}; a trailing slash
    // leaves an empty last part and is refused.
    if (parts.size() < 3 || parts.size() > 4 || brevantRank(parts[1]) < 0 || parts.back().empty())
        return std::nullopt;
    // Four parts need "ui" as the third, "Brevant/songs/ui/X.h" giving {songs, true}; deeper paths
    // were refused above.
    if (parts.size() == 4 && parts[2] != "ui")
        return std::nullopt;
    return BrevantPlace{parts[1], parts.size() == 4};
}

// Whether a header name belongs to a Qt module, by its name or its
// "QtModule/" prefix.
bool inModule(const std::string& module, const std::set<std::string>& headers, const std::string& name)
{
    // rfind at position 0 is a prefix test: "QtWidgets/QWidget" matches by prefix, a bare
    // "QWidget" only through the listed header names.
    return name.rfind(module + "/", 0) == 0 || headers.count(name) > 0;
}

} // namespace

IncludeRules::IncludeRules(std::set<std::string> headers, std::map<std::string, std::set<std::string>> modules)
    : widgetHeaders(std::move(headers))
    , screenOnlyModules(std::move(modules))
{
}

const std::vector<std::string>& IncludeRules::chordwellOrder()
{
    static const std::vector<std::string> order{"core", "settings", "pitch", "structures", "notation", "ui"};
    return order;
}

const std::vector<std::string>& IncludeRules::brevantOrder()
{
    static const std::vector<std::string> order{"settings", "instruments", "map",       "songs", "playback", "analysis",
                                                "input",    "slashstaff",  "leadsheet", "menus", "shell"};
    return order;
}

const std::string& IncludeRules::controlsFolder()
{
    static const std::string folder = "controls";
    return folder;
}

// For the current order this gives "controls/ui <- settings/ui, instruments/ui, ..., menus/ui <-
// shell/ui"; shell is left out of the middle list because it closes the line.
std::string IncludeRules::screenLayerOrder()
{
    std::string screens;
    for (const std::string& folder : brevantOrder())
        if (folder != "shell")
            screens += (screens.empty() ? "" : ", ") + folder + "/ui";
    return controlsFolder() + "/ui <- " + screens + " <- shell/ui";
}

std::string IncludeRules::folderOf(const std::string& path)
{
    const auto parts = splitPath(path);
    // A path of one or two parts, such as "Chordwell/X.h", is its own folder, so each such file
    // counts as a separate folder in the edge map.
    if (parts.size() <= 2)
        return path;
    if (parts[0] == "Brevant" && parts.size() >= 4 && parts[2] == "ui")
        return parts[0] + "/" + parts[1] + "/ui";
    return parts[0] + "/" + parts[1];
}

std::string IncludeRules::joinedOrder(const std::vector<std::string>& order)
{
    std::string text;
    for (const std::string& folder : order)
        text += (text.empty() ? "" : " <- ") + folder;
    return text;
}

std::optional<IncludeRules::Include> IncludeRules::parseLine(const std::string& line)
{
    // The directive must start the line after optional blanks; group 1 is the opening delimiter
    // and group 2 the name. A __has_include test is matched anywhere on the line.
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    static const std::regex hasInclude(R"(__has_include\s*\(\s*([<"])([^>"]+)[>"])");
    std::smatch m;
    if (std::regex_search(line, m, directive) || std::regex_search(line, m, hasInclude))
        return Include{m[2].str(), m[1].str() == "<"};
    return std::nullopt;
}

bool IncludeRules::isWidgetHeader(const Include& include) const
{
    return inModule("QtWidgets", widgetHeaders, include.target);
}

std::optional<std::string> IncludeRules::screenOnlyModule(const Include& include) const
{
    // The map is walked in key order, so when two modules claim a header the alphabetically first
    // module is named.
    for (const auto& [module, headers] : screenOnlyModules)
        if (inModule(module, headers, include.target))
            return module;
    return std::nullopt;
}

// The model's side of the model/screen split, the same for Chordwell's
// model, Platform's core and Brevant's model folders.
std::optional<std::string> IncludeRules::modelScreenViolation(const std::string& edge, const Include& include) const
{
    // Angled names are checked against the Qt sets only; quoted names only against the tree's ui
    // folders, so a quoted Qt header name passes here.
    if (include.angled) {
        if (isWidgetHeader(include))
            return edge + ": the model includes no Qt Widgets header";
        if (const auto module = screenOnlyModule(include))
            return edge + ": the model includes no " + *module + " header (only the screens link it)";
        return std::nullopt;
    }
    const auto [toTop, toFolder] = topAndFolder(include.target);
    if (toTop == "Platform" && toFolder == "ui")
        return edge + ": the model includes nothing of Platform/ui";
    if (toTop == "Chordwell" && toFolder == "ui")
        return edge + ": the model includes nothing of Chordwell/ui";
    return std::nullopt;
}

std::optional<std::string> IncludeRules::violation(const std::string& sourcePath, const Include& include) const
{
    const auto [fromTop, fromFolder] = topAndFolder(sourcePath);
    // Angled includes get an empty top, so none of the tree-layering rules below apply to system
    // or library headers.
    const auto [toTop, toFolder] =
        include.angled ? std::pair<std::string, std::string>() : topAndFolder(include.target);
    const auto brevantFrom = brevantPlace(sourcePath, true);
    const std::string edge = (brevantFrom ? brevantFrom->name() : fromTop + "/" + fromFolder) + " -> " + include.target;

    if (fromTop == "Platform" && (toTop == "Chordwell" || toTop == "Brevant"))
        return edge + ": Platform includes neither Chordwell nor Brevant";
    if (fromTop == "Chordwell" && toTop == "Brevant")
        return edge + ": Chordwell never includes Brevant";
    // Catches relative paths such as "ui/X.h" or "../songs/X.h", whose first part is no tree top;
    // a slash-free quoted name like "X.h" passes.
    if (!include.angled && include.target.find('/') != std::string::npos && toTop != "Platform" &&
        toTop != "Chordwell" && toTop != "Brevant")
        return edge +
            ": a quoted include with a folder names the file from the tree's root (Platform/, "
            "Chordwell/ or Brevant/), so that the layering sees the edge";

    // Brevant sources take only the cross-tree and root-relative rules above; everything else
    // about them is decided in brevantViolation.
    if (fromTop == "Brevant")
        return brevantViolation(sourcePath, include);

    if (fromTop == "Chordwell") {
        const int from = chordwellRank(fromFolder);
        // A source directly in Chordwell/ has an empty folder, ranks -1 and is reported once per
        // include line it holds.
        if (from < 0)
            return sourcePath + ": a Chordwell source outside the ordered folders (" + chordwellOrderText() + ")";
        if (toTop == "Chordwell") {
            const int to = chordwellRank(toFolder);
            if (to < 0)
                return edge + ": includes a Chordwell folder outside the order (" + chordwellOrderText() + ")";
            // With core at 0 and notation at 4, pitch (2) including notation is refused while
            // notation including pitch passes.
            if (to > from)
                return edge + ": " + fromFolder + " may include only itself and the folders to its left (" +
                    chordwellOrderText() + ")";
        }
        if (toTop == "Platform" && (toFolder == "audio" || toFolder == "vision"))
            return edge + ": Chordwell links Platform's core and ui parts only";
    }

    // Including one's own part or foundation and graphics is always allowed; anything else within
    // Platform is refused, with a separate message when the includer is itself a core part.
    if (fromTop == "Platform" && toTop == "Platform" && toFolder != fromFolder && !isPlatformCore(toFolder)) {
        if (isPlatformCore(fromFolder))
            return edge + ": Platform's foundation and graphics (PlatformCore) include no other part";
        return edge + ": a Platform part includes only foundation, graphics and itself";
    }

    // Only these sources reach the model/screen check; Chordwell/ui and Platform's ui, audio and
    // vision do not.
    const bool model = (fromTop == "Chordwell" && isChordwellModel(fromFolder)) ||
        (fromTop == "Platform" && isPlatformCore(fromFolder));
    if (model)
        return modelScreenViolation(edge, include);
    return std::nullopt;
}

std::optional<std::string> IncludeRules::brevantViolation(const std::string& sourcePath, const Include& include) const
{
    const auto from = brevantPlace(sourcePath, true);
    if (!from)
        return sourcePath +
            ": a Brevant source outside the known places (Brevant/main.cpp, Brevant/<folder>/X, "
            "Brevant/<folder>/ui/X; " +
            brevantOrderText() + ")";
    const std::string edge = from->name() + " -> " + include.target;
    // As in violation, angled includes leave the target top empty and fall through to the
    // non-Brevant checks at the end.
    const auto [toTop, toFolder] =
        include.angled ? std::pair<std::string, std::string>() : topAndFolder(include.target);

    if (toTop == "Brevant") {
        // mainAllowed is false, so including Brevant/main.cpp is reported as an unknown place.
        const auto to = brevantPlace(include.target, false);
        if (!to)
            return edge +
                ": includes a Brevant place outside the known folders (Brevant/<folder>/X, "
                "Brevant/<folder>/ui/X; " +
                brevantOrderText() + ")";
        if (from->isModel() && to->ui)
            return edge + ": the model includes no screen (Brevant/*/ui); " + from->folder +
                " may include only its own folder and the model folders to its left (" + brevantOrderText() + ")";
        // A model's own folder has equal rank and passes; for example shell (10) including songs
        // (3) passes, songs including shell does not.
        if (from->isModel() && brevantRank(to->folder) > brevantRank(from->folder))
            return edge + ": " + from->folder + " may include only its own folder and the model folders to its left (" +
                brevantOrderText() + ")";
        const std::string screens = "the screen layer's order: " + screenLayerOrder();
        // Only cross-folder includes between two screen folders are limited, and shell/ui is
        // exempt, so it may include every screen. main.cpp and screens including model folders
        // never reach this block.
        if (from->ui && to->ui && to->folder != from->folder && from->folder != "shell") {
            if (to->folder == "shell")
                return edge + ": no screen folder includes shell/ui; shell/ui includes the screens, and a screen " +
                    "reaches the main screen through an interface in " + controlsFolder() + "/ui (" + screens + ")";
            if (from->folder == controlsFolder())
                return edge + ": " + controlsFolder() + "/ui lies below every screen folder and includes none (" +
                    screens + ")";
            if (to->folder != controlsFolder())
                return edge + ": " + from->name() + " includes any model folder, its own ui/ and " +
                    controlsFolder() + "/ui; only shell/ui reaches another subsystem's screens (" + screens + ")";
        }
        return std::nullopt;
    }

    // main.cpp and screens may include any Chordwell or Platform folder; only model files are
    // limited below.
    if (!from->isModel())
        return std::nullopt;
    if (const auto why = modelScreenViolation(edge, include))
        return why;
    // A target directly in Chordwell/ has an empty folder and is refused here, as is Chordwell/ui.
    if (toTop == "Chordwell" && !isChordwellModel(toFolder))
        return edge + ": the Brevant model includes only Chordwell's model folders (" + chordwellOrderText() + ")";
    if (toTop == "Platform" && !isPlatformForBrevantModel(toFolder))
        return edge + ": the Brevant model includes only Platform's foundation, graphics, audio and vision";
    return std::nullopt;
}

IncludeRules::TreeReport IncludeRules::violationsInTree(const std::string& root) const
{
    static const std::set<std::string> sourceExtensions{".h", ".hpp", ".cpp", ".cc", ".cxx"};
    TreeReport report;
    // Folder edges, each with the first place that makes it.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> edges;
    for (const char* top : {"Platform", "Chordwell", "Brevant"}) {
        std::error_code error;
        // Built with an error code, so a missing top folder leaves the iterator at its end and is
        // reported under unreadable rather than thrown.
        fs::recursive_directory_iterator it(fs::path(root) / top, error);
        // increment(error) stops the walk at the first failing entry; the remaining entries of
        // that top folder go unchecked.
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            const fs::path& path = it->path();
            std::error_code typeError;
            // A type query that fails reads as not regular and the entry is skipped.
            if (!it->is_regular_file(typeError) || !sourceExtensions.count(path.extension().string()))
                continue;
            // The generic form uses '/' on every platform, which splitPath and the rules expect.
            const std::string relative = path.lexically_relative(root).generic_string();
            std::ifstream in(path);
            if (!in) {
                report.unreadable.push_back(relative);
                continue;
            }
            const std::string fromFolder = folderOf(relative);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const auto include = parseLine(line);
                if (!include)
                    continue;
                // Counts every parsed include, angled ones too, whether or not it breaks a rule.
                ++report.includesRead;
                const auto [toTop, toFolder] =
                    include->angled ? std::pair<std::string, std::string>() : topAndFolder(include->target);
                // Edges are recorded only for quoted tree targets and never within one folder, so
                // a folder's self-includes cannot form a pair.
                if (toTop == "Platform" || toTop == "Chordwell" || toTop == "Brevant") {
                    const std::string to = folderOf(include->target);
                    if (to != fromFolder)
                        edges[{fromFolder, to}].push_back(relative + ":" + std::to_string(number));
                }
                if (const auto why = violation(relative, *include))
                    report.violations.push_back(relative + ":" + std::to_string(number) + ": " + *why);
            }
        }
        if (error)
            report.unreadable.push_back(std::string(top) + ": " + error.message());
    }
    for (const auto& [edge, places] : edges) {
        // Each unordered pair is reported once, from its smaller side; the map's key order keeps
        // pairsBothWays sorted, and front() is the first include seen for that direction.
        const auto back = edges.find({edge.second, edge.first});
        if (edge.first < edge.second && back != edges.end())
            report.pairsBothWays.push_back(edge.first + " <-> " + edge.second + " (" + places.front() + "; " +
                                           back->second.front() + ")");
    }
    // Sorting makes the report independent of the order in which the directory walk returns files.
    std::sort(report.violations.begin(), report.violations.end());
    return report;
}
