/*
 * Compares event names with ASCII-only case folding, collapses repeated '/' in stored paths, finds
 * an event in the database entries by stored or shown name, maps its path to a local folder, and
 * checks a folder before it is deleted as an event's.
 */
#include "store/eventfolder.h"

#include "platform/codepage.h"

namespace {

char LowerAscii(char c)
{
    // Only A to Z are folded; bytes above 0x7F must match exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool CEventFolder::SameName(const std::string& strA, const std::string& strB)
{
    if (strA.size() != strB.size())
        return false;
    for (std::size_t i = 0; i < strA.size(); ++i) {
        if (LowerAscii(strA[i]) != LowerAscii(strB[i]))
            return false;
    }
    return true;
}

std::string CEventFolder::SingleSeparators(const std::string& strPath)
{
    std::string strOut;
    strOut.reserve(strPath.size());
    for (char c : strPath) {
        // A '/' is dropped only when the last byte kept is also '/', so "a//b///c" gives "a/b/c"
        // and a leading "//" gives "/".
        if (c != '/' || strOut.empty() || strOut.back() != '/')
            strOut.push_back(c);
    }
    return strOut;
}

std::optional<CEventEntry> CEventFolder::Find(const CFileDBase::Entries& entries, const std::string& strName)
{
    if (strName.empty())
        return std::nullopt;
    // The stored bytes first: of two entries, one named by bytes and one by
    // its shown name, the bytes decide.
    for (const bool bShown : {false, true}) {
        for (const CEventEntry& entry : entries) {
            if (SameName(bShown ? DisplayName(entry.strName) : entry.strName, strName))
                return CEventEntry {entry.strName, SingleSeparators(entry.strPath)};
        }
    }
    return std::nullopt;
}

std::string CEventFolder::DisplayName(const std::string& strStored)
{
    return CCodePage::Display(strStored);
}

CEventFolder::Location CEventFolder::Locate(const CEventEntry& entry, const CWindowsPath::Places& places)
{
    if (!CWindowsPath::IsWindowsPath(entry.strPath))
        return {SingleSeparators(entry.strPath), false};
    // A Windows path that maps to no folder gives an empty folder, still flagged as Windows.
    return {CWindowsPath::Map(entry.strPath, places).value_or(std::string()), true};
}

bool CEventFolder::IsDeletable(const std::string& strFolder, const std::string& strName)
{
    std::string strPath = SingleSeparators(strFolder);
    // Trailing '/' characters are removed, but a lone root "/" stays and then fails the length
    // test below.
    while (strPath.size() > 1 && strPath.back() == '/')
        strPath.pop_back();
    if (strPath.size() < 2 || strPath.front() != '/' || strName.empty())
        return false;
    const std::string strLast = strPath.substr(strPath.rfind('/') + 1);
    // "/media//backup/Event/" becomes "/media/backup/Event", whose last component "Event" matches
    // the name "EVENT".
    return strLast != "." && strLast != ".." && SameName(strLast, strName);
}
