/*
 * Turns a path written on Windows into an existing folder on this machine. Components splits the
 * path at either kind of slash. ParseMaps reads "windows=linux" prefix pairs separated by ';'. Map
 * tries each pair in order, then each search folder joined with the path's last component, and
 * returns the first candidate that IsDirectory accepts.
 */
#include "store/windowspath.h"

#include "platform/codepage.h"
#include "platform/fileutil.h"

#include <algorithm>

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Windows compares names without regard to the case of ASCII letters.
bool SameComponent(const std::string& a, const std::string& b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string WithoutFinalSlashes(std::string strPath)
{
    // Stops at one character, so a lone "/" stays the root and a mapping to it still yields
    // absolute paths.
    while (strPath.size() > 1 && strPath.back() == '/')
        strPath.pop_back();
    return strPath;
}

std::string_view Trim(std::string_view text)
{
    // Example: "  /srv/x \t" becomes "/srv/x"; text of only blanks gives an empty view, which
    // ParseMaps then drops.
    const std::size_t nFirst = text.find_first_not_of(" \t");
    if (nFirst == std::string_view::npos)
        return {};
    return text.substr(nFirst, text.find_last_not_of(" \t") - nFirst + 1);
}

} // namespace

bool CWindowsPath::IsWindowsPath(std::string_view path)
{
    return (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':') || path.find('\\') != std::string_view::npos;
}

std::vector<std::string> CWindowsPath::Components(std::string_view path)
{
    const std::string strText = CCodePage::Display(path);
    std::vector<std::string> components;
    std::string strPart;
    // Runs of separators and leading or trailing ones give no empty component: "C:\\a\" yields
    // "C:" and "a".
    for (const char c : strText) {
        if (c == '\\' || c == '/') {
            if (!strPart.empty())
                components.push_back(std::move(strPart));
            strPart.clear();
        } else {
            strPart += c;
        }
    }
    if (!strPart.empty())
        components.push_back(std::move(strPart));
    return components;
}

CWindowsPath::PrefixMaps CWindowsPath::ParseMaps(std::string_view text)
{
    PrefixMaps maps;
    while (!text.empty()) {
        // With no ';' left, find gives npos and min turns it into the size; removing nEnd + 1,
        // clamped, also skips the ';'.
        const std::size_t nEnd = std::min(text.find(';'), text.size());
        const std::string_view part = text.substr(0, nEnd);
        text.remove_prefix(std::min(nEnd + 1, text.size()));
        // Splits at the first '=', so the Linux side may itself contain '='.
        const std::size_t nEquals = part.find('=');
        if (nEquals == std::string_view::npos)
            continue;
        const std::string_view windows = Trim(part.substr(0, nEquals));
        const std::string_view linux = Trim(part.substr(nEquals + 1));
        if (!windows.empty() && !linux.empty())
            maps.push_back({std::string(windows), std::string(linux)});
    }
    return maps;
}

std::optional<std::string> CWindowsPath::Map(std::string_view path, const Places& places)
{
    const std::vector<std::string> components = Components(path);
    // With "." and ".." refused, the components appended below only ever descend from the mapped
    // folder.
    if (components.empty()
        || std::any_of(components.begin(), components.end(), [](const std::string& s) { return s == "." || s == ".."; }))
        return std::nullopt;
    for (const PrefixMap& map : places.maps) {
        const std::vector<std::string> prefix = Components(map.strWindows);
        // The prefix must be strictly shorter, so a path naming the mapped folder itself is not
        // mapped here.
        if (prefix.empty() || prefix.size() >= components.size()
            || !std::equal(prefix.begin(), prefix.end(), components.begin(), SameComponent))
            continue;
        std::string strFolder = WithoutFinalSlashes(map.strLinux);
        for (std::size_t i = prefix.size(); i < components.size(); ++i)
            strFolder += (strFolder == "/" ? "" : "/") + components[i];
        if (IsDirectory(strFolder))
            return strFolder;
    }
    for (const std::string& strSearch : places.searchFolders) {
        // Example: "C:\Events\Party" with search folder "/mnt/a" tries "/mnt/a/Party".
        const std::string strFolder = WithoutFinalSlashes(strSearch) + "/" + components.back();
        if (!strSearch.empty() && IsDirectory(strFolder))
            return strFolder;
    }
    return std::nullopt;
}
