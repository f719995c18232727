// SHA256SUMS: one line per file of a bundle in the format of sha256sum,
//   <64 lower-case hex digits><space><space><relative path>\n
// sorted by path in byte order, so `sha256sum -c SHA256SUMS` checks it with
// no program of ours. Reading one trusts nothing: a line naming an absolute
// path, a "." or ".." component, an empty component, a backslash or a control
// character, a path given twice, or a line of another shape makes the whole
// manifest unreadable, so nothing outside the bundle is ever named by it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CManifest {
public:
    static constexpr const char* FILE_NAME = "SHA256SUMS";
    static constexpr std::size_t MAX_BYTES = 64 * 1024 * 1024;
    static constexpr std::size_t MAX_PATH = 4096;

    struct Line {
        std::string strHash; // 64 lower-case hex digits
        std::string strPath; // relative, '/' between components
        bool operator==(const Line&) const = default;
    };

    // The manifest's text; lines sorted by path.
    static std::string Format(std::vector<Line> lines);
    // The lines of a manifest; nothing, with the first fault in strError (its
    // line number and what is wrong), when any line is unsound.
    static std::optional<std::vector<Line>> Parse(std::string_view text, std::string& strError);
    // Whether a relative path stays inside the folder it is relative to.
    static bool IsSafePath(std::string_view path);
};
