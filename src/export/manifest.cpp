/*
 * Writes and reads SHA256SUMS text. Format sorts the lines by path and writes each as its hash,
 * two spaces, the path and a newline. Parse splits text of that shape and rejects the whole of it
 * at the first line with the wrong shape, an unsafe path (checked by IsSafePath) or a repeated
 * path.
 */
#include "export/manifest.h"

#include <algorithm>
#include <set>

namespace {

constexpr std::size_t HASH_SIZE = 64;

bool IsHashDigit(char c)
{
    // Only lower-case digits count, so a hash in upper case makes its line unreadable.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

} // namespace

bool CManifest::IsSafePath(std::string_view path)
{
    if (path.empty() || path.size() > MAX_PATH || path.front() == '/')
        return false;
    // A backslash is refused along with control characters, because it separates folders on
    // Windows.
    if (std::any_of(path.begin(), path.end(), [](char c) {
            const auto by = static_cast<unsigned char>(c);
            return by < 0x20 || by == 0x7F || c == '\\';
        }))
        return false;
    // Each pass takes one component up to the next '/': "a/b" passes, while "a//b" fails on its
    // empty middle part.
    while (!path.empty()) {
        const std::size_t nEnd = std::min(path.find('/'), path.size());
        const std::string_view part = path.substr(0, nEnd);
        if (part.empty() || part == "." || part == "..")
            return false;
        // A final '/' names no file.
        if (nEnd < path.size() && nEnd + 1 == path.size())
            return false;
        // On the last part nEnd equals the size, so the whole rest is dropped and the loop ends. A
        // trailing '/' would end the loop the same way with no empty part, which is why it is
        // caught above.
        path.remove_prefix(std::min(nEnd + 1, path.size()));
    }
    return true;
}

std::string CManifest::Format(std::vector<Line> lines)
{
    // Sorting makes the text the same for the same files, whatever order the lines come in.
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.strPath < b.strPath; });
    std::string strText;
    for (const Line& line : lines)
        strText += line.strHash + "  " + line.strPath + "\n";
    return strText;
}

std::optional<std::vector<CManifest::Line>> CManifest::Parse(std::string_view text, std::string& strError)
{
    std::vector<Line> lines;
    std::set<std::string, std::less<>> seen;
    if (text.size() > MAX_BYTES) {
        strError = "the manifest is too large";
        return std::nullopt;
    }
    std::size_t nLine = 0;
    while (!text.empty()) {
        ++nLine;
        const std::size_t nEnd = text.find('\n');
        // The last line needs its '\n' too, so a text cut short is refused.
        if (nEnd == std::string_view::npos) {
            strError = "line " + std::to_string(nLine) + ": no line end";
            return std::nullopt;
        }
        const std::string_view line = text.substr(0, nEnd);
        text.remove_prefix(nEnd + 1);
        // More than 66 characters means a non-empty path follows the 64 digits and two spaces.
        const bool bShape = line.size() > HASH_SIZE + 2 && line[HASH_SIZE] == ' ' && line[HASH_SIZE + 1] == ' '
                         && std::all_of(line.begin(), line.begin() + HASH_SIZE, IsHashDigit);
        if (!bShape) {
            strError = "line " + std::to_string(nLine) + ": not a hash and a file name";
            return std::nullopt;
        }
        const std::string_view path = line.substr(HASH_SIZE + 2);
        if (!IsSafePath(path)) {
            strError = "line " + std::to_string(nLine) + ": names a file outside the bundle";
            return std::nullopt;
        }
        if (!seen.insert(std::string(path)).second) {
            strError = "line " + std::to_string(nLine) + ": names a file twice";
            return std::nullopt;
        }
        lines.push_back({std::string(line.substr(0, HASH_SIZE)), std::string(path)});
    }
    return lines;
}
