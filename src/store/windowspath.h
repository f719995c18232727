// Event folders recorded by the Windows program: its event database names
// them by Windows paths ("C:\Program Files\VX2200NET\Data\Gate", in the
// Windows code page). Such an entry is never dropped for want of a folder of
// that name here; it is looked for where a copy of the Windows program's
// folder puts it, or where the operator's prefix map says.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CWindowsPath {
public:
    struct PrefixMap {
        std::string strWindows; // "C:\Program Files\VX2200NET\"
        std::string strLinux;   // "/home/op/vx2200/"
        bool operator==(const PrefixMap&) const = default;
    };
    using PrefixMaps = std::vector<PrefixMap>;

    // Where to look for a Windows event folder: the prefix maps first (the
    // operator said so), then a folder of the event folder's name in each
    // search folder, in order.
    struct Places {
        PrefixMaps maps;
        std::vector<std::string> searchFolders;
    };

    // A drive letter and a colon at the start, or a backslash anywhere.
    static bool IsWindowsPath(std::string_view path);
    // The path decoded (UTF-8, else code page 932) and split at '\' and '/',
    // a run counting as one separator: {"C:", "Program Files", ...}. Decoding
    // comes first: in code page 932 a backslash byte can end a character.
    static std::vector<std::string> Components(std::string_view path);
    // "WINPREFIX=LINUXPREFIX;..." (the settings file's WindowsPathMap); a
    // part without '=' or with an empty side is left out.
    static PrefixMaps ParseMaps(std::string_view text);
    // The existing folder here that holds the event folder a Windows path
    // names; nothing when none is found. A path with a "." or ".." component
    // is never mapped.
    static std::optional<std::string> Map(std::string_view path, const Places& places);
};
