/*
 * Scans an INI file line by line, tracking the current group header, and keeps the value of the
 * last matching key line in that group; blanks, tabs and carriage returns are trimmed off names
 * and values.
 */
#include "platform/rawsetting.h"

#include "platform/fileutil.h"

#include <sstream>
#include <string_view>

namespace {

// A larger file is read only up to this size.
constexpr std::size_t MAX_SETTINGS_BYTES = 1 << 20;

std::string_view Trim(std::string_view text)
{
    const std::size_t nFirst = text.find_first_not_of(" \t\r");
    if (nFirst == std::string_view::npos)
        return {};
    const std::size_t nLast = text.find_last_not_of(" \t\r");
    return text.substr(nFirst, nLast - nFirst + 1);
}

std::string Unquoted(std::string_view value)
{
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return std::string(value);
    value = value.substr(1, value.size() - 2);
    std::string strOut;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == '\\' || value[i + 1] == '"'))
            ++i;
        strOut += value[i];
    }
    return strOut;
}

} // namespace

std::optional<std::string> ReadRawSetting(const std::string& strPath, const std::string& strGroup,
                                          const std::string& strKey)
{
    const auto bytes = ReadFileBytes(strPath, MAX_SETTINGS_BYTES);
    if (!bytes)
        return std::nullopt;
    std::optional<std::string> value;
    std::istringstream in(*bytes);
    std::string strGroupNow;
    for (std::string strLine; std::getline(in, strLine);) {
        const std::string_view line = Trim(strLine);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            strGroupNow = std::string(Trim(line.substr(1, line.size() - 2)));
            continue;
        }
        const std::size_t nEquals = line.find('=');
        // A key line before any group header matches only an empty strGroup; lines without = are
        // skipped.
        if (strGroupNow == strGroup && nEquals != std::string_view::npos && Trim(line.substr(0, nEquals)) == strKey)
            value = Unquoted(Trim(line.substr(nEquals + 1)));
    }
    return value;
}
