/*
 * Walks a camera folder's pictures in time order through its date, hour, minute and second folders
 * down to the picture files, each level recognised by the shape of its names and listed in sorted
 * order. Components splits a path below the camera folder into level names; FindFrom,
 * FirstDescendant and NextFolder move between second folders, and FirstPicture, NextPicture and
 * FollowingPicture between pictures. ReadLevel keeps one listing per level, and every public call
 * opens a CWalkScope; the cache is dropped when the outermost scope ends, so each top-level call
 * sees the file system afresh.
 */
#include "store/storewalk.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Levels count from the camera folder's parent at 0 (camera names), so the picture files sit one
// level below the second folders.
constexpr int PICTURE_LEVEL = CStoreWalk::SECOND_DEPTH + 1;

// The shape of a name at each level: 'd' stands for a digit, anything else for
// itself.
constexpr std::array<const char*, PICTURE_LEVEL + 1> LEVEL_SHAPE{
    "dd",                    // camera, in the event folder
    "dddd_dd_dd",            // date
    "dd",                    // hour
    "dd",                    // minute
    "dd",                    // second
    "dddddddddddddddd.jpg",  // picture: date, time and frame number
};

// The size must match exactly; each 'd' position takes only '0'..'9' and any other position must
// be that very character, so "1234_05_06" fits "dddd_dd_dd" and "1234-05-06" does not.
bool HasShape(const std::string& strName, int nLevel)
{
    const std::string_view shape = LEVEL_SHAPE[static_cast<std::size_t>(nLevel)];
    if (strName.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool bDigit = strName[i] >= '0' && strName[i] <= '9';
        if (shape[i] == 'd' ? !bDigit : strName[i] != shape[i])
            return false;
    }
    return true;
}

// Runs of '/' made one and a final '/' dropped ("/" stays "/").
std::string Normalise(const std::string& strPath)
{
    // Example: "//e///03/" becomes "/e/03".
    std::string strOut;
    strOut.reserve(strPath.size());
    for (char c : strPath) {
        if (c != '/' || strOut.empty() || strOut.back() != '/')
            strOut.push_back(c);
    }
    if (strOut.size() > 1 && strOut.back() == '/')
        strOut.pop_back();
    return strOut;
}

std::string Join(const std::string& strFolder, const std::string& strName)
{
    // No slash is added to an empty folder or one already ending in '/', so "/" and "03" give
    // "/03".
    return strFolder.empty() || strFolder.back() == '/' ? strFolder + strName : strFolder + "/" + strName;
}

enum class EntryKind { Folder, File, Other };

// What a folder entry is, without following a symbolic link.
EntryKind KindOf(DIR* pDir, const dirent* pEntry)
{
    // Some file systems report DT_UNKNOWN; fstatat without following a link then decides, and
    // anything neither folder nor regular file ends up as Other.
    unsigned char nType = pEntry->d_type;
    if (nType == DT_UNKNOWN) {
        struct stat st {};
        if (::fstatat(::dirfd(pDir), pEntry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return EntryKind::Other;
        nType = S_ISDIR(st.st_mode) ? DT_DIR : (S_ISREG(st.st_mode) ? DT_REG : DT_LNK);
    }
    return nType == DT_DIR ? EntryKind::Folder : (nType == DT_REG ? EntryKind::File : EntryKind::Other);
}

} // namespace

CStoreWalk::CStoreWalk(const std::string& strCameraFolder)
{
    SetCameraFolder(strCameraFolder);
}

void CStoreWalk::SetCameraFolder(const std::string& strCameraFolder)
{
    m_strCameraFolder = Normalise(strCameraFolder);
}

std::string CStoreWalk::TimeKey(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    // The key runs the date with its underscores straight into hour, minute and second, so 1234,
    // 5, 6, 7, 8, 9 gives "1234_05_06070809", the concatenated names of the four folder levels;
    // the large buffer holds the longer text of out-of-range numbers.
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%04d_%02d_%02d%02d%02d%02d", nYear, nMonth, nDay, nHour, nMinute,
                  nSecond);
    return text.data();
}

std::optional<CStoreWalk::Names> CStoreWalk::Components(const std::string& strPath) const
{
    // Without a camera folder no path lies below it.
    if (m_strCameraFolder.empty())
        return std::nullopt;
    const std::string strNormal = Normalise(strPath);
    if (strNormal.compare(0, m_strCameraFolder.size(), m_strCameraFolder) != 0)
        return std::nullopt;
    // An empty rest means the path is the camera folder itself, which has no components.
    std::string_view rest = std::string_view(strNormal).substr(m_strCameraFolder.size());
    if (rest.empty())
        return Names{};
    // Only a whole component matches: "/e/03" holds "/e/03/x", not "/e/031".
    if (rest.front() != '/' && m_strCameraFolder != "/")
        return std::nullopt;
    // Each step drops one '/' and takes the text up to the next; with camera folder "/e/03",
    // "/e/03/1234_05_06/07" gives {"1234_05_06", "07"}.
    Names components;
    while (!rest.empty()) {
        if (rest.front() == '/')
            rest.remove_prefix(1);
        const std::size_t nEnd = std::min(rest.find('/'), rest.size());
        components.emplace_back(rest.substr(0, nEnd));
        rest.remove_prefix(nEnd);
    }
    return components;
}

std::string CStoreWalk::FolderOf(const Names& components, std::size_t nCount) const
{
    // Rebuilds the path of the first nCount components; a count beyond their number stops at the
    // last.
    std::string strFolder = m_strCameraFolder;
    for (std::size_t i = 0; i < nCount && i < components.size(); ++i)
        strFolder = Join(strFolder, components[i]);
    return strFolder;
}

std::string CStoreWalk::PathKey(const std::string& strPath) const
{
    // The key is the components run together: a second folder's key has TimeKey's form and a
    // picture's adds its file name, so plain string order is time order; a path outside the camera
    // folder gives an empty key.
    const auto components = Components(strPath);
    std::string strKey;
    if (components) {
        for (const std::string& strPart : *components)
            strKey += strPart;
    }
    return strKey;
}

CStoreWalk::CWalkScope::CWalkScope(CStoreWalk& walk) : m_walk(walk)
{
    // Public methods that call one another only deepen the count, so the cache lives exactly as
    // long as the outermost call.
    ++m_walk.m_nScopeDepth;
}

CStoreWalk::CWalkScope::~CWalkScope()
{
    if (--m_walk.m_nScopeDepth == 0)
        m_walk.m_cache.clear();
}

// The names of a level's folder, read once per call: the folder last read at
// each level is kept while the call runs. A reference into the cache stays
// good while only deeper levels are read.
const CStoreWalk::Names& CStoreWalk::ReadLevel(const std::string& strFolder, int nLevel)
{
    // The level is clamped into the slot range; since the scope clears the cache, the first read
    // of each call sizes it again to one slot per level.
    const std::size_t nSlot = static_cast<std::size_t>(std::clamp(nLevel, 0, PICTURE_LEVEL));
    if (m_cache.size() <= nSlot)
        m_cache.resize(static_cast<std::size_t>(PICTURE_LEVEL) + 1);
    CachedLevel& cached = m_cache[nSlot];
    // A different folder at the same level replaces the slot's listing, which is why a reference
    // is good only while deeper levels are read.
    if (!cached.bValid || cached.strFolder != strFolder) {
        cached.names = EnumerateLevel(strFolder, nLevel);
        cached.strFolder = strFolder;
        cached.bValid = true;
    }
    return cached.names;
}

CStoreWalk::Names CStoreWalk::EnumerateLevel(const std::string& strFolder, int nLevel)
{
    // Counts real listings only; cache hits do not reach here.
    ++m_nFolderReads;
    Names names;
    DIR* pDir = ::opendir(strFolder.c_str());
    // A folder that cannot be opened lists as empty.
    if (!pDir)
        return names;
    // The picture level takes regular files only, the levels above folders only; a link is neither
    // and is never entered.
    const EntryKind wanted = nLevel == PICTURE_LEVEL ? EntryKind::File : EntryKind::Folder;
    while (const dirent* pEntry = ::readdir(pDir)) {
        const std::string strName = pEntry->d_name;
        // "." and ".." never have the shape of a level.
        if (HasShape(strName, nLevel) && KindOf(pDir, pEntry) == wanted)
            names.push_back(strName);
    }
    ::closedir(pDir);
    // Fixed-width digit names sort by time, and the binary searches in NextFolder and FindFrom
    // rely on this order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string CStoreWalk::FirstPicture(const std::string& strFolder)
{
    const CWalkScope scope(*this);
    const Names pictures = ReadLevel(strFolder, PICTURE_LEVEL);
    return pictures.empty() ? std::string() : Join(strFolder, pictures.front());
}

std::string CStoreWalk::NextPicture(const std::string& strFolder, const std::string& strCurrent)
{
    const CWalkScope scope(*this);
    const auto folder = Components(strFolder);
    const auto current = Components(strCurrent);
    // Both paths must lie below the camera folder and strCurrent must not be the camera folder
    // itself.
    if (!folder || !current || current->empty())
        return std::string();
    const std::string strFolderKey = PathKey(strFolder);
    const std::string strCurrentKey = PathKey(strCurrent);
    for (const std::string& strName : ReadLevel(strFolder, PICTURE_LEVEL)) {
        // The first picture whose key passes the current one is the next, so strCurrent need not
        // exist any more.
        if (strFolderKey + strName > strCurrentKey)
            return Join(strFolder, strName);
    }
    return std::string();
}

std::string CStoreWalk::FirstDescendant(const std::string& strFolder, int nLevel, int nDepth)
{
    // Depth first, taking names in order; a branch with nothing at the wanted depth gives empty
    // and the next sibling is tried.
    if (nLevel >= nDepth)
        return strFolder;
    for (const std::string& strName : ReadLevel(strFolder, nLevel + 1)) {
        std::string strFound = FirstDescendant(Join(strFolder, strName), nLevel + 1, nDepth);
        if (!strFound.empty())
            return strFound;
    }
    return std::string();
}

std::string CStoreWalk::NextFolder(const std::string& strStart)
{
    const CWalkScope scope(*this);
    const auto start = Components(strStart);
    // The start must be a folder from the date level down to the second level.
    if (!start || start->empty() || start->size() > static_cast<std::size_t>(SECOND_DEPTH))
        return std::string();
    const int nDepth = static_cast<int>(start->size());
    // Climb one level at a time; at each, the siblings after the current
    // folder, in order, down to the depth of the start.
    for (int nLevel = nDepth; nLevel >= 1; --nLevel) {
        const std::string strParent = FolderOf(*start, static_cast<std::size_t>(nLevel - 1));
        const std::string& strCurrent = (*start)[static_cast<std::size_t>(nLevel - 1)];
        const Names& names = ReadLevel(strParent, nLevel);
        // upper_bound skips the current name and everything before it even when the current folder
        // is gone; names stays good because FirstDescendant reads only deeper levels.
        for (auto it = std::upper_bound(names.begin(), names.end(), strCurrent); it != names.end(); ++it) {
            std::string strFound = FirstDescendant(Join(strParent, *it), nLevel, nDepth);
            if (!strFound.empty())
                return strFound;
        }
    }
    return std::string();
}

bool CStoreWalk::HasPicture(const std::string& strFolder)
{
    const CWalkScope scope(*this);
    const std::string strPicture = FirstPicture(strFolder);
    struct stat st {};
    // The stat confirms the listed picture is still there.
    return !strPicture.empty() && ::stat(strPicture.c_str(), &st) == 0;
}

std::string CStoreWalk::FindFrom(const std::string& strFolder, int nLevel, const Names& target)
{
    // target holds the date, hour, minute and second names, indexed from level 1.
    const std::string& strTarget = target[static_cast<std::size_t>(nLevel - 1)];
    const Names& names = ReadLevel(strFolder, nLevel);
    for (auto it = std::lower_bound(names.begin(), names.end(), strTarget); it != names.end(); ++it) {
        const std::string& strName = *it;
        const std::string strPath = Join(strFolder, strName);
        // Equal so far: the levels below must still reach the target; past it,
        // the first second folder of this branch is the answer.
        std::string strFound = strName == strTarget
                                   ? (nLevel == SECOND_DEPTH ? strPath : FindFrom(strPath, nLevel + 1, target))
                                   : FirstDescendant(strPath, nLevel, SECOND_DEPTH);
        // A branch equal to the target but holding nothing at or after it falls through to the
        // later siblings.
        if (!strFound.empty())
            return strFound;
    }
    return std::string();
}

std::string CStoreWalk::StartFolder(const std::string& strTimeKey)
{
    const CWalkScope scope(*this);
    if (m_strCameraFolder.empty())
        return std::string();
    if (strTimeKey.empty())
        return FirstDescendant(m_strCameraFolder, 0, SECOND_DEPTH);
    // An empty key starts at the very first second folder; a key of any other wrong length finds
    // nothing.
    if (strTimeKey.size() != TIME_KEY_SIZE)
        return std::string();
    // "1234_05_06070809" splits into "1234_05_06", "07", "08" and "09".
    const Names target{strTimeKey.substr(0, 10), strTimeKey.substr(10, 2), strTimeKey.substr(12, 2),
                       strTimeKey.substr(14, 2)};
    return FindFrom(m_strCameraFolder, 1, target);
}

std::string CStoreWalk::FollowingPicture(const std::string& strPicture)
{
    const CWalkScope scope(*this);
    const auto components = Components(strPicture);
    // Only a path at exactly the picture level is accepted.
    if (!components || components->size() != static_cast<std::size_t>(PICTURE_LEVEL))
        return std::string();
    const std::string strFolder = FolderOf(*components, SECOND_DEPTH);
    // The next picture in the same second folder, else the first of each later second folder,
    // skipping empty ones.
    std::string strNext = NextPicture(strFolder, strPicture);
    // Each NextFolder lies strictly later than the one before, so this ends.
    for (std::string strNextFolder = strFolder; strNext.empty();) {
        strNextFolder = NextFolder(strNextFolder);
        if (strNextFolder.empty())
            break;
        strNext = FirstPicture(strNextFolder);
    }
    return strNext;
}

std::vector<std::string> CStoreWalk::PicturesFrom(const std::string& strTimeKey, std::size_t nMax)
{
    std::vector<std::string> pictures;
    VisitPicturesFrom(strTimeKey, nMax, [&pictures](const std::string& strPicture) {
        // Collecting never stops the walk, so only nMax limits it.
        pictures.push_back(strPicture);
        return true;
    });
    return pictures;
}

std::size_t CStoreWalk::VisitPicturesFrom(const std::string& strTimeKey, std::size_t nMax,
                                          const std::function<bool(const std::string&)>& fnVisit)
{
    const CWalkScope scope(*this);
    std::size_t nVisited = 0;
    // A zero limit visits nothing and lists no folder.
    if (nMax == 0)
        return nVisited;
    for (std::string strFolder = StartFolder(strTimeKey); !strFolder.empty(); strFolder = NextFolder(strFolder)) {
        // A copy: fnVisit may walk too.
        const Names pictures = ReadLevel(strFolder, PICTURE_LEVEL);
        for (const std::string& strName : pictures) {
            ++nVisited;
            // The count includes the picture whose visit returned false, and the walk stops at the
            // nMax-th.
            if (!fnVisit(Join(strFolder, strName)) || nVisited >= nMax)
                return nVisited;
        }
    }
    return nVisited;
}

std::vector<std::string> CStoreWalk::LevelNames(const std::string& strFolder, int nLevel)
{
    const CWalkScope scope(*this);
    // A level outside 0..PICTURE_LEVEL lists nothing; level 0 lists camera-shaped folders, and the
    // result is a copy of the cached listing.
    if (nLevel < 0 || nLevel > PICTURE_LEVEL)
        return {};
    return ReadLevel(strFolder, nLevel);
}
