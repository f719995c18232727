// The manifest of an evidence bundle (SHA256SUMS), read from bytes of any
// length and content, as vx2200store verify reads a bundle it was handed:
// what it accepts names only files inside the bundle, and writes back to the
// same lines.
#include "export/manifest.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace {

// Names a file inside the bundle: relative, and no component empty, "." or
// "..". A name that only begins with two dots ("..notes") is a file like any.
bool StaysInside(const std::string& strPath)
{
    if (strPath.empty() || strPath.front() == '/' || strPath.back() == '/')
        return false;
    std::istringstream parts(strPath);
    std::string strPart;
    while (std::getline(parts, strPart, '/')) {
        if (strPart.empty() || strPart == "." || strPart == "..")
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string strText(reinterpret_cast<const char*>(pData), nSize);
    std::string strError;
    const auto lines = CManifest::Parse(strText, strError);
    if (!lines) {
        if (strError.empty())
            __builtin_trap();
        return 0;
    }
    for (const CManifest::Line& line : *lines) {
        if (!CManifest::IsSafePath(line.strPath) || !StaysInside(line.strPath) || line.strHash.size() != 64)
            __builtin_trap();
    }
    const auto again = CManifest::Parse(CManifest::Format(*lines), strError);
    if (!again || again->size() != lines->size())
        __builtin_trap();
    return 0;
}
