#include "store/picturestore.h"

#include "platform/fileutil.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

std::string WithoutFinalSlashes(std::string strPath)
{
    while (!strPath.empty() && strPath.back() == '/')
        strPath.pop_back();
    return strPath;
}

// The folder that holds strPath ("/" for a top-level path, "." for a plain
// name); empty once there is nothing left to climb.
std::string ParentOf(const std::string& strPath)
{
    const std::string strTrimmed = WithoutFinalSlashes(strPath);
    if (strTrimmed.empty() || strTrimmed == ".")
        return std::string();
    const std::size_t nSlash = strTrimmed.find_last_of('/');
    if (nSlash == std::string::npos)
        return std::string(".");
    const std::string strParent = WithoutFinalSlashes(strTrimmed.substr(0, nSlash));
    return strParent.empty() ? std::string("/") : strParent;
}

constexpr int LEVEL_OPEN_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int TEMP_TRIES = 16;

// A file descriptor closed when it goes out of scope.
class CFd {
public:
    explicit CFd(int nFd = -1) : m_nFd(nFd) {}
    ~CFd()
    {
        if (m_nFd >= 0)
            ::close(m_nFd);
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    void Reset(int nFd)
    {
        if (m_nFd >= 0)
            ::close(m_nFd);
        m_nFd = nFd;
    }
    int Release()
    {
        const int nFd = m_nFd;
        m_nFd = -1;
        return nFd;
    }
    int Get() const { return m_nFd; }

private:
    int m_nFd;
};

// Level strName of the folder open as nParentFd, made when missing and opened
// without following a link. -1 with errno ELOOP or ENOTDIR when a link or
// something other than a folder stands there.
int EnterLevel(int nParentFd, const std::string& strName)
{
    if (::mkdirat(nParentFd, strName.c_str(), 0755) != 0 && errno != EEXIST)
        return -1;
    return ::openat(nParentFd, strName.c_str(), LEVEL_OPEN_FLAGS);
}

// ".XXXXXX": six letters and digits for a temporary name.
std::string TempSuffix()
{
    static constexpr char CHARS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static thread_local std::mt19937 random {std::random_device {}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof CHARS - 2);
    std::string strSuffix = ".";
    for (int i = 0; i < 6; ++i)
        strSuffix += CHARS[pick(random)];
    return strSuffix;
}

// Writes strBytes to strName in the folder open as nFolderFd: a new temporary
// file beside it, flushed, then renamed over it.
bool WriteAtomicallyAt(int nFolderFd, const std::string& strName, const std::string& strBytes)
{
    for (int nTry = 0; nTry < TEMP_TRIES; ++nTry) {
        // The temporary name is the picture's name with a suffix after ".jpg",
        // so the store walk never takes it for a picture.
        const std::string strTemp = strName + TempSuffix();
        const int nFd = ::openat(nFolderFd, strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (nFd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        bool bOk = WriteAll(nFd, strBytes.data(), strBytes.size()) && ::fsync(nFd) == 0;
        bOk = (::close(nFd) == 0) && bOk;
        if (bOk && ::renameat(nFolderFd, strTemp.c_str(), nFolderFd, strName.c_str()) == 0)
            return true;
        ::unlinkat(nFolderFd, strTemp.c_str(), 0);
        return false;
    }
    return false;
}

std::string Two(int n)
{
    const char szText[3] = {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10), '\0'};
    return szText;
}

} // namespace

CPictureStore::CPictureStore(std::string strEventFolder)
    : m_freeSpace(&CPictureStore::FreeSpace)
{
    if (!strEventFolder.empty())
        m_strPrefix = WithoutFinalSlashes(std::move(strEventFolder)) + "/";
}

std::string CPictureStore::PicturePath(const unsigned char* pInfo, std::size_t nInfoSize) const
{
    const auto stamp = CPictureStamp::FromInfo(pInfo, nInfoSize);
    if (!stamp || m_strPrefix.empty())
        return std::string();
    return m_strPrefix + stamp->RelativePath();
}

int CPictureStore::OpenSecondFolder(const CPictureStamp& stamp, SaveResult& result)
{
    result = SaveResult::WriteFailed;
    const std::string strEvent = WithoutFinalSlashes(m_strPrefix);
    const std::string strParent = ParentOf(strEvent);
    const std::size_t nSlash = strEvent.find_last_of('/');
    const std::string strEventName = nSlash == std::string::npos ? strEvent : strEvent.substr(nSlash + 1);
    if (strParent.empty() || strEventName.empty() || strEventName == "." || strEventName == "..")
        return -1;
    // The chosen folder is the operator's: a link there is followed.
    CFd folder(::open(strParent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0)
        return -1;
    const std::array<std::string, 6> levels {strEventName,           stamp.CameraFolderName(), stamp.DateFolderName(),
                                             Two(stamp.nHour),       Two(stamp.nMinute),       Two(stamp.nSecond)};
    std::string strPath = strEvent;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (i > 0)
            strPath += "/" + levels[i];
        const int nFd = EnterLevel(folder.Get(), levels[i]);
        if (nFd < 0) {
            if (errno == ELOOP || errno == ENOTDIR) {
                m_strBadLevel = strPath;
                result = SaveResult::NotAFolder;
            }
            return -1;
        }
        folder.Reset(nFd);
    }
    return folder.Release();
}

CPictureStore::SaveResult CPictureStore::SavePicture(const unsigned char* pInfo, std::size_t nInfoSize,
                                                     const std::string& strSourcePath, bool bCheckSpace)
{
    const auto stamp = CPictureStamp::FromInfo(pInfo, nInfoSize);
    if (!stamp || m_strPrefix.empty())
        return SaveResult::Skipped;
    const auto bytes = ReadFileBytes(strSourcePath, MAX_PICTURE_BYTES);
    // An empty source holds no picture; an empty file would only stand in for one.
    if (!bytes || bytes->empty())
        return SaveResult::Skipped;
    if (bCheckSpace && !HasSpaceFor(bytes->size()))
        return SaveResult::DiskFull;
    return SaveBytes(*stamp, *bytes);
}

CPictureStore::SaveResult CPictureStore::SaveBytes(const CPictureStamp& stamp, const std::string& strBytes)
{
    if (m_strPrefix.empty())
        return SaveResult::Skipped;
    SaveResult result = SaveResult::WriteFailed;
    const CFd second(OpenSecondFolder(stamp, result));
    if (second.Get() < 0)
        return result;
    if (!WriteAtomicallyAt(second.Get(), stamp.FileName(), strBytes))
        return SaveResult::WriteFailed;
    m_strLastWritten = m_strPrefix + stamp.RelativePath();
    return SaveResult::Written;
}

bool CPictureStore::HasSpaceFor(std::uint64_t nSize) const
{
    const auto nFree = m_freeSpace ? m_freeSpace(m_strPrefix) : std::nullopt;
    return nFree && nSize < *nFree;
}

std::optional<std::uint64_t> CPictureStore::FreeSpace(const std::string& strPath)
{
    // A folder that does not exist yet will be made on its nearest existing
    // ancestor's file system. Each step removes one level, so this ends.
    for (std::string strTry = strPath.empty() ? std::string(".") : strPath; !strTry.empty();
         strTry = ParentOf(strTry)) {
        struct statvfs st {};
        if (::statvfs(strTry.c_str(), &st) == 0)
            return static_cast<std::uint64_t>(st.f_bavail) * static_cast<std::uint64_t>(st.f_frsize);
        if (errno != ENOENT && errno != ENOTDIR)
            return std::nullopt;
    }
    return std::nullopt;
}

bool CPictureStore::HasDiskSpace(std::uint64_t nSize, const std::string& strPath)
{
    const auto nFree = FreeSpace(strPath);
    return nFree && nSize < *nFree;
}
