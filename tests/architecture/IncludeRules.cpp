#include "IncludeRules.h"

#include <algorithm>
#include <regex>

namespace {

// "Chordwell/pitch/X.h" -> {"Chordwell", "pitch"}; a file directly in a top
// folder has no second part.
std::pair<std::string, std::string> topAndFolder(const std::string& path)
{
    const auto first = path.find('/');
    if (first == std::string::npos)
        return {path, std::string()};
    const std::string top = path.substr(0, first);
    const auto second = path.find('/', first + 1);
    if (second == std::string::npos)
        return {top, std::string()};
    return {top, path.substr(first + 1, second - first - 1)};
}

int chordwellRank(const std::string& folder)
{
    const auto& order = IncludeRules::chordwellOrder();
    const auto it = std::find(order.begin(), order.end(), folder);
    return it == order.end() ? -1 : int(it - order.begin());
}

bool isChordwellModel(const std::string& folder)
{
    return folder != "ui" && chordwellRank(folder) >= 0;
}
bool isPlatformCore(const std::string& folder)
{
    return folder == "foundation" || folder == "graphics";
}

std::string joinedOrder()
{
    std::string text;
    for (const std::string& folder : IncludeRules::chordwellOrder())
        text += (text.empty() ? "" : " <- ") + folder;
    return text;
}

} // namespace

IncludeRules::IncludeRules(std::set<std::string> headers)
    : widgetHeaders(std::move(headers))
{
}

const std::vector<std::string>& IncludeRules::chordwellOrder()
{
    static const std::vector<std::string> order{"core", "settings", "pitch", "structures", "notation", "ui"};
    return order;
}

std::optional<IncludeRules::Include> IncludeRules::parseLine(const std::string& line)
{
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    static const std::regex hasInclude(R"(__has_include\s*\(\s*([<"])([^>"]+)[>"])");
    std::smatch m;
    if (std::regex_search(line, m, directive) || std::regex_search(line, m, hasInclude))
        return Include{m[2].str(), m[1].str() == "<"};
    return std::nullopt;
}

bool IncludeRules::isWidgetHeader(const Include& include) const
{
    std::string name = include.target;
    if (name.rfind("QtWidgets/", 0) == 0)
        return true;
    return widgetHeaders.count(name) > 0;
}

std::optional<std::string> IncludeRules::violation(const std::string& sourcePath, const Include& include) const
{
    const auto [fromTop, fromFolder] = topAndFolder(sourcePath);
    const auto [toTop, toFolder] =
        include.angled ? std::pair<std::string, std::string>() : topAndFolder(include.target);
    const std::string edge = fromTop + "/" + fromFolder + " -> " + include.target;

    if (fromTop == "Platform" && (toTop == "Chordwell" || toTop == "Brevant"))
        return edge + ": Platform includes neither Chordwell nor Brevant";
    if (fromTop == "Chordwell" && toTop == "Brevant")
        return edge + ": Chordwell never includes Brevant";

    if (fromTop == "Chordwell") {
        const int from = chordwellRank(fromFolder);
        if (from < 0)
            return sourcePath + ": a Chordwell source outside the ordered folders (" + joinedOrder() + ")";
        if (toTop == "Chordwell") {
            const int to = chordwellRank(toFolder);
            if (to < 0)
                return edge + ": includes a Chordwell folder outside the order (" + joinedOrder() + ")";
            if (to > from)
                return edge + ": " + fromFolder + " may include only itself and the folders to its left (" +
                    joinedOrder() + ")";
        }
        if (toTop == "Platform" && (toFolder == "audio" || toFolder == "vision"))
            return edge + ": Chordwell links Platform's core and ui parts only";
    }

    if (fromTop == "Platform" && toTop == "Platform" && toFolder != fromFolder && !isPlatformCore(toFolder)) {
        if (isPlatformCore(fromFolder))
            return edge + ": Platform's foundation and graphics (PlatformCore) include no other part";
        return edge + ": a Platform part includes only foundation, graphics and itself";
    }

    const bool model = (fromTop == "Chordwell" && isChordwellModel(fromFolder)) ||
        (fromTop == "Platform" && isPlatformCore(fromFolder));
    if (model && include.angled && isWidgetHeader(include))
        return edge + ": the model includes no Qt Widgets header";
    if (model && toTop == "Platform" && toFolder == "ui")
        return edge + ": the model includes nothing of Platform/ui";
    return std::nullopt;
}
