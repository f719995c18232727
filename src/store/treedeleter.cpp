#include "store/treedeleter.h"

#include "store/provenance.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr int FOLDER_OPEN_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr std::size_t PICTURE_STEM = 16;  // date, time and frame digits
constexpr std::size_t TEMP_SUFFIX = 7;    // ".XXXXXX" of a picture being written
constexpr std::array<const char*, 3> CLUTTER {"Thumbs.db", "desktop.ini", ".DS_Store"};

bool IsDotOrDotDot(const char* pszName)
{
    return pszName[0] == '.' && (pszName[1] == '\0' || (pszName[1] == '.' && pszName[2] == '\0'));
}

bool IsDigits(const std::string& strText, std::size_t nPos, std::size_t nCount)
{
    if (nPos + nCount > strText.size())
        return false;
    return std::all_of(strText.begin() + static_cast<std::ptrdiff_t>(nPos),
                       strText.begin() + static_cast<std::ptrdiff_t>(nPos + nCount),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The number of nCount digits at nPos, when they are digits and lie in range.
std::optional<int> Number(const std::string& strText, std::size_t nPos, std::size_t nCount, int nMin, int nMax)
{
    if (!IsDigits(strText, nPos, nCount))
        return std::nullopt;
    const int n = std::stoi(strText.substr(nPos, nCount));
    return n >= nMin && n <= nMax ? std::optional<int>(n) : std::nullopt;
}

bool IsTwoDigits(const std::string& strName, int nMin, int nMax)
{
    return strName.size() == 2 && Number(strName, 0, 2, nMin, nMax).has_value();
}

// "yyyy_mm_dd" as the store names a date folder (the year is 2000 + the
// recorder's two digits).
bool IsDateName(const std::string& strName)
{
    return strName.size() == 10 && strName[4] == '_' && strName[7] == '_' && Number(strName, 0, 4, 2000, 2099)
        && Number(strName, 5, 2, 1, 12) && Number(strName, 8, 2, 1, 31);
}

// "<date and time of its folders><frame>.jpg", or the same with the suffix of
// a picture being written.
bool IsPictureName(const std::string& strName, const std::string& strKey)
{
    const std::size_t nPlain = PICTURE_STEM + 4;
    if (strName.size() != nPlain && strName.size() != nPlain + TEMP_SUFFIX)
        return false;
    if (strKey.size() != 14 || strName.compare(0, 14, strKey) != 0 || !IsDigits(strName, 14, 2)
        || strName.compare(PICTURE_STEM, 4, ".jpg") != 0)
        return false;
    if (strName.size() == nPlain)
        return true;
    return strName[nPlain] == '.' && std::all_of(strName.begin() + static_cast<std::ptrdiff_t>(nPlain + 1),
                                                  strName.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// The key a store folder adds for the levels below it: the date's digits, or
// the two digits of an hour, a minute or a second (the camera adds none).
std::string KeyPart(const std::string& strName, int nLevel)
{
    if (nLevel == CTreeDeleter::LEVEL_CAMERA)
        return std::string();
    if (nLevel == CTreeDeleter::LEVEL_CAMERA + 1)
        return strName.substr(0, 4) + strName.substr(5, 2) + strName.substr(8, 2);
    return strName;
}

// unlinkat that counts an entry already gone as removed.
bool RemoveAt(int nParentFd, const std::string& strName, int nFlags)
{
    return ::unlinkat(nParentFd, strName.c_str(), nFlags) == 0 || errno == ENOENT;
}

// Opens a folder entry of nParentFd for reading without following a link,
// giving it the owner's read and search rights when it lacks them. -1 with
// errno set on failure; ELOOP or ENOTDIR when the entry is no longer a folder.
int OpenFolderAt(int nParentFd, const std::string& strName, mode_t nMode)
{
    int nFd = ::openat(nParentFd, strName.c_str(), FOLDER_OPEN_FLAGS);
    if (nFd < 0 && errno == EACCES &&
        ::fchmodat(nParentFd, strName.c_str(), (nMode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW) == 0)
        nFd = ::openat(nParentFd, strName.c_str(), FOLDER_OPEN_FLAGS);
    return nFd;
}

// Where an open folder is mounted: its mount id where the kernel tells it,
// else its device; and whether it is the root of a mount itself.
struct MountOf {
    unsigned long long nId = 0;
    bool bById = false;
    bool bRoot = false;
    bool bKnown = false;
};

MountOf ReadMount(int nFd)
{
    MountOf mount;
    struct statx stx {};
    if (::statx(nFd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_MNT_ID, &stx) != 0)
        return mount;
    mount.bKnown = true;
    mount.bById = (stx.stx_mask & STATX_MNT_ID) != 0;
    mount.nId = mount.bById ? stx.stx_mnt_id : ::makedev(stx.stx_dev_major, stx.stx_dev_minor);
    mount.bRoot = (stx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0
               && (stx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    return mount;
}

// The names in an open folder, "." and ".." left out, in byte order. They are
// read before any is removed, so the removals never disturb the enumeration.
std::vector<std::string> ReadNames(DIR* pDir)
{
    std::vector<std::string> names;
    while (const dirent* pEntry = ::readdir(pDir)) {
        if (!IsDotOrDotDot(pEntry->d_name))
            names.emplace_back(pEntry->d_name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

bool CTreeDeleter::IsProvenanceName(const std::string& strName)
{
    const std::string strRecord = CProvenance::FILE_NAME;
    if (strName == strRecord)
        return true;
    // A record being written: its name, ".tmp" and digits.
    const std::string strTemp = strRecord + ".tmp";
    return strName.size() > strTemp.size() && strName.compare(0, strTemp.size(), strTemp) == 0
        && IsDigits(strName, strTemp.size(), strName.size() - strTemp.size());
}

bool CTreeDeleter::IsClutter(const std::string& strName)
{
    return std::find(CLUTTER.begin(), CLUTTER.end(), strName) != CLUTTER.end();
}

bool CTreeDeleter::IsStoreName(const std::string& strName, int nLevel, const std::string& strKey)
{
    switch (nLevel) {
    case LEVEL_CAMERA:
        return IsTwoDigits(strName, 1, 16);
    case LEVEL_CAMERA + 1:
        return IsDateName(strName);
    case LEVEL_CAMERA + 2:
        return IsTwoDigits(strName, 0, 23);
    case LEVEL_CAMERA + 3:
    case LEVEL_CAMERA + 4:
        return IsTwoDigits(strName, 0, 59);
    case LEVEL_PICTURE:
        return IsPictureName(strName, strKey);
    default:
        return false;
    }
}

struct CTreeDeleter::Walk {
    MountOf eventMount;
    std::vector<std::string> left;

    bool Leave(const std::string& strPath)
    {
        left.push_back(strPath);
        return false;
    }

    // Entry strName of the folder open as nParentFd, at nLevel below the
    // event; false when it stays.
    bool RemoveEntry(int nParentFd, const std::string& strName, const std::string& strPath, int nLevel,
                     const std::string& strKey)
    {
        struct stat st {};
        if (::fstatat(nParentFd, strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT || Leave(strPath);
        if (S_ISLNK(st.st_mode))
            return RemoveAt(nParentFd, strName, 0) || Leave(strPath);
        const bool bPicture = nLevel == LEVEL_PICTURE && IsStoreName(strName, nLevel, strKey);
        const bool bRecord = nLevel == LEVEL_CAMERA && IsProvenanceName(strName);
        if (S_ISREG(st.st_mode) && (bPicture || bRecord || IsClutter(strName)))
            return RemoveAt(nParentFd, strName, 0) || Leave(strPath);
        if (S_ISDIR(st.st_mode) && nLevel < LEVEL_PICTURE && IsStoreName(strName, nLevel, strKey))
            return RemoveFolder(nParentFd, strName, strPath, nLevel, strKey + KeyPart(strName, nLevel), st.st_mode);
        // Not the store's: the operator's, and named.
        return Leave(strPath);
    }

    // Empties a folder of the store (or the event folder, level 0) and removes
    // it when nothing is left in it.
    bool RemoveFolder(int nParentFd, const std::string& strName, const std::string& strPath, int nLevel,
                      const std::string& strKey, mode_t nMode)
    {
        const int nFd = OpenFolderAt(nParentFd, strName, nMode);
        if (nFd < 0) {
            // Swapped for a link or a file since it was looked at: a link goes,
            // anything else is looked at again as what it is now.
            if (errno == ELOOP || errno == ENOTDIR)
                return RemoveEntry(nParentFd, strName, strPath, nLevel, strKey);
            return errno == ENOENT || Leave(strPath);
        }
        const MountOf mount = ReadMount(nFd);
        const bool bSameMount = mount.bKnown && mount.bById == eventMount.bById && mount.nId == eventMount.nId
                             && (nLevel == 0 || !mount.bRoot);
        if (!bSameMount) {
            ::close(nFd);
            return Leave(strPath);
        }
        // Entries can only be removed from a folder the owner may write and search.
        struct stat st {};
        if (::fstat(nFd, &st) == 0 && (st.st_mode & S_IRWXU) != S_IRWXU)
            ::fchmod(nFd, (st.st_mode & 07777) | S_IRWXU);
        DIR* pDir = ::fdopendir(nFd);
        if (!pDir) {
            ::close(nFd);
            return Leave(strPath);
        }
        bool bEmptied = true;
        for (const std::string& strChild : ReadNames(pDir))
            bEmptied = RemoveEntry(::dirfd(pDir), strChild, strPath + "/" + strChild, nLevel + 1, strKey) && bEmptied;
        ::closedir(pDir);
        // A folder that keeps something of the operator's stays; what it keeps
        // is named already.
        if (!bEmptied)
            return false;
        if (RemoveAt(nParentFd, strName, AT_REMOVEDIR))
            return true;
        // A link put in its place meanwhile goes; the folder it replaced is
        // no longer in the event.
        if (errno == ENOTDIR && RemoveAt(nParentFd, strName, 0))
            return true;
        return Leave(strPath);
    }
};

std::vector<std::string> CTreeDeleter::DeleteTree(const std::string& strFolder)
{
    std::string strPath = strFolder;
    while (strPath.size() > 1 && strPath.back() == '/')
        strPath.pop_back();
    const std::size_t nSlash = strPath.find_last_of('/');
    const std::string strName = nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
    const std::string strParent =
        nSlash == std::string::npos ? std::string(".") : (nSlash == 0 ? std::string("/") : strPath.substr(0, nSlash));
    if (strName.empty() || IsDotOrDotDot(strName.c_str()))
        return {strFolder};

    // The folders above the event are the operator's path: links there are
    // followed, and nothing above the event is ever changed.
    const int nParentFd = ::open(strParent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (nParentFd < 0)
        return errno == ENOENT ? std::vector<std::string>{} : std::vector<std::string>{strPath};
    Walk walk;
    struct stat st {};
    if (::fstatat(nParentFd, strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        const bool bGone = errno == ENOENT;
        ::close(nParentFd);
        return bGone ? std::vector<std::string>{} : std::vector<std::string>{strPath};
    }
    if (S_ISLNK(st.st_mode)) {
        if (!RemoveAt(nParentFd, strName, 0))
            walk.left.push_back(strPath);
    } else if (S_ISDIR(st.st_mode)) {
        const int nFd = ::openat(nParentFd, strName.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        walk.eventMount = nFd >= 0 ? ReadMount(nFd) : MountOf {};
        if (nFd >= 0)
            ::close(nFd);
        if (walk.eventMount.bKnown)
            walk.RemoveFolder(nParentFd, strName, strPath, 0, std::string(), st.st_mode);
        else
            walk.left.push_back(strPath);
    } else {
        // Not a folder: not an event's, and left as it is.
        walk.left.push_back(strPath);
    }
    ::close(nParentFd);
    return walk.left;
}
