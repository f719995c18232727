/*
 * Reads a data folder's entry.txt through CEntryFile and turns the decoded records into sweep
 * entries, numbered by their place in the decoded list. Find matches names exactly, and Suggest
 * offers near names by case-folded substring or edit distance.
 */
#include "sweep/sweepbook.h"

#include "platform/fileutil.h"
#include "store/entryfile.h"

#include <algorithm>
#include <cctype>

namespace {

// Stored files are read whole; a stored book is at most twice its content
// size (every content byte an LF).
constexpr std::size_t kEntryReadLimit = 2 * CEntryFile::CONTENT_SIZE + 16;
constexpr std::size_t kCloseEdits = 3;

std::string Lower(std::string str)
{
    for (char& ch : str)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return str;
}

// Levenshtein distance on bytes; both texts are at most 31 bytes in a book.
std::size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Only one row is kept, and nDiagonal holds the previous row's value at j-1 before it is
        // overwritten. "gate" and "gates" are 1 apart; "kitten" and "sitting" are 3 apart.
        std::size_t nDiagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t nAbove = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, nDiagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            nDiagonal = nAbove;
        }
    }
    return row[b.size()];
}

} // namespace

std::string CSweepBook::FilePath(const std::string& strDataDir)
{
    // This is plain concatenation, so the folder must end in a separator: "/data/" gives
    // "/data/entry.txt".
    return strDataDir + "entry.txt";
}

std::optional<std::vector<CSweepEntry>> CSweepBook::Load(const std::string& strDataDir)
{
    const auto stored = ReadFileBytes(FilePath(strDataDir), kEntryReadLimit);
    if (!stored)
        return std::nullopt;
    CEntryFile::Records records;
    const int nCount = CEntryFile::Decode(*stored, records);
    std::vector<CSweepEntry> entries;
    for (int i = 0; i < nCount; ++i) {
        const CEntryRecord& r = records[static_cast<std::size_t>(i)];
        // The position in the decoded list becomes nIndex, the number the sweep compares with
        // nKeepPositionIndex.
        entries.push_back({i, r.strName, r.strIP, r.nPort});
    }
    return entries;
}

const CSweepEntry* CSweepBook::Find(const std::vector<CSweepEntry>& entries, const std::string& strName)
{
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&strName](const CSweepEntry& e) { return e.strName == strName; });
    return it == entries.end() ? nullptr : &*it;
}

std::vector<std::string> CSweepBook::Suggest(const std::vector<CSweepEntry>& entries, const std::string& strName,
                                             std::size_t nMax)
{
    const std::string strWanted = Lower(strName);
    std::vector<std::string> close;
    for (const CSweepEntry& e : entries) {
        const std::string strLower = Lower(e.strName);
        // For an empty name the substring test is skipped, since every name contains it, and only
        // names of at most three bytes then match.
        const bool bClose = (!strWanted.empty() && strLower.find(strWanted) != std::string::npos)
            || EditDistance(strLower, strWanted) <= kCloseEdits;
        // Matches beyond nMax are dropped, and book order is kept.
        if (bClose && close.size() < nMax)
            close.push_back(e.strName);
    }
    if (!close.empty())
        return close;
    for (std::size_t i = 0; i < entries.size() && i < nMax; ++i)
        close.push_back(entries[i].strName);
    return close;
}
