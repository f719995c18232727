/*
 * Keeps dated copies of settings images in one folder per recorder. Keep encodes the image and
 * writes it under a timestamped name through WriteNew, which never replaces an existing file.
 * Prune then trims the folder to MAX_COPIES using List's oldest-first order. Folder names come
 * from FolderName, with characters unsafe in file names replaced.
 */
#include "settings/settingshistory.h"

#include "platform/fileutil.h"

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* EXTENSION = ".vxs";
constexpr std::size_t STAMP_SIZE = 17; // "YYYY-MM-DD_hhmmss"

bool IsUnsafe(char c)
{
    // Control characters, DEL and characters forbidden in file names on common systems count as
    // unsafe, so the folder name can hold no path separator.
    const auto by = static_cast<unsigned char>(c);
    return by < 0x20 || by == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"'
        || c == '<' || c == '>' || c == '|';
}

std::string NowStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char szStamp[32];
    std::strftime(szStamp, sizeof szStamp, "%Y-%m-%d_%H%M%S", &local);
    return szStamp;
}

bool IsCopyName(const std::string& strName)
{
    // A name must be longer than the stamp plus the extension, end in .vxs, and have '-' at 4 and
    // 7 and '_' at 10; the digits are not checked. WriteNew's temporaries end in ".vxs.XXXXXX", so
    // they fail the ending test.
    return strName.size() > STAMP_SIZE + 4 && strName.compare(strName.size() - 4, 4, EXTENSION) == 0
        && strName[4] == '-' && strName[7] == '-' && strName[10] == '_';
}

// Makes a new file: false when the name is taken (or cannot be written).
bool WriteNew(const std::string& strPath, const std::string& strBytes)
{
    // mkstemp replaces the XXXXXX, so the temporary sits in the same folder as the target, which
    // the later link needs.
    std::string strTemp = strPath + ".XXXXXX";
    const int nFd = ::mkstemp(strTemp.data());
    if (nFd < 0)
        return false;
    // The bytes are flushed before the copy gets its name. The fchmod and close below still run
    // after an earlier failure, so the descriptor is always closed.
    bool bOk = WriteAll(nFd, strBytes.data(), strBytes.size()) && ::fsync(nFd) == 0;
    bOk = ::fchmod(nFd, 0644) == 0 && bOk;
    bOk = ::close(nFd) == 0 && bOk;
    // A link, not a rename: a copy already there is never replaced. The
    // caller tells a name taken (EEXIST) from a failure by errno, so the
    // temporary's removal must not change it.
    bOk = bOk && ::link(strTemp.c_str(), strPath.c_str()) == 0;
    const int nError = errno;
    ::unlink(strTemp.c_str());
    errno = nError;
    return bOk;
}

} // namespace

CSettingsHistory::CSettingsHistory(const std::string& strDataDir, const std::string& strName,
                                   const std::string& strIP, int nPort)
    : m_strFolder(strDataDir.empty() ? std::string() : strDataDir + FOLDER + "/" + FolderName(strName, strIP, nPort))
{
}

std::string CSettingsHistory::FolderName(const std::string& strName, const std::string& strIP, int nPort)
{
    const std::string strAddress = strIP + " " + std::to_string(nPort);
    std::string strFolder = strName.empty() ? strAddress : strName + " (" + strAddress + ")";
    std::replace_if(strFolder.begin(), strFolder.end(), IsUnsafe, '_');
    // A leading dot would hide the folder (and "." or ".." would leave it).
    if (strFolder.empty() || strFolder[0] == '.')
        strFolder.insert(strFolder.begin(), '_');
    return strFolder;
}

const char* CSettingsHistory::KindName(Kind kind)
{
    switch (kind) {
    case Kind::Download: return "download";
    case Kind::BeforeUpload: return "before-upload";
    case Kind::Upload: return "upload";
    }
    return "copy";
}

std::string CSettingsHistory::Keep(const CSettingsImage& image, Kind kind)
{
    if (m_strFolder.empty())
        return std::string(); // no data folder: never a folder relative to wherever we run
    std::error_code error;
    // The error is ignored here and the directory check below decides, so an existing folder is
    // fine.
    std::filesystem::create_directories(m_strFolder, error);
    if (!IsDirectory(m_strFolder))
        return std::string();
    // The stamp is taken once, so each retry keeps the same second and only the suffix changes:
    // none on the first try, then -2, -3 and so on up to -999.
    const std::string strBase = m_strFolder + "/" + NowStamp() + "-" + KindName(kind);
    const std::string strBytes = image.Encode();
    for (int n = 1; n < 1000; ++n) {
        const std::string strPath = strBase + (n == 1 ? std::string() : "-" + std::to_string(n)) + EXTENSION;
        if (WriteNew(strPath, strBytes)) {
            Prune();
            return strPath;
        }
        // Any failure other than a taken name ends the attempt, because another suffix would not
        // help.
        if (errno != EEXIST)
            return std::string();
    }
    return std::string();
}

std::vector<std::string> CSettingsHistory::List() const
{
    // The date and time lead every name; copies of one second are told apart
    // by when they were written.
    struct Copy {
        std::string strStamp;
        long long nWrittenNs = 0;
        std::string strPath;
    };
    std::vector<Copy> copies;
    if (DIR* pDir = ::opendir(m_strFolder.c_str())) {
        while (const dirent* pEntry = ::readdir(pDir)) {
            const std::string strName = pEntry->d_name;
            struct stat st {};
            // AT_SYMLINK_NOFOLLOW together with S_ISREG skips symbolic links and directories, so
            // only plain files are listed and later removed by Prune.
            if (!IsCopyName(strName) || ::fstatat(::dirfd(pDir), strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0
                || !S_ISREG(st.st_mode))
                continue;
            copies.push_back({strName.substr(0, STAMP_SIZE),
                              static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                              m_strFolder + "/" + strName});
        }
        ::closedir(pDir);
    }
    // Sorting by stamp, then by modification time in nanoseconds, then by path puts copies from
    // one second in the order they were written.
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return std::tie(a.strStamp, a.nWrittenNs, a.strPath) < std::tie(b.strStamp, b.nWrittenNs, b.strPath);
    });
    std::vector<std::string> paths;
    for (const Copy& copy : copies)
        paths.push_back(copy.strPath);
    return paths;
}

void CSettingsHistory::Prune()
{
    std::vector<std::string> copies = List();
    if (copies.size() <= static_cast<std::size_t>(MAX_COPIES))
        return;
    const std::string strBefore = std::string("-") + KindName(Kind::BeforeUpload);
    // The newest before-upload copy is searched from the end. The match starts at the last '/', so
    // a folder name containing "-before-upload" does not count.
    const auto newestBefore = std::find_if(copies.rbegin(), copies.rend(), [&](const std::string& strPath) {
        return strPath.find(strBefore, strPath.rfind('/')) != std::string::npos;
    });
    const std::string strKeep = newestBefore != copies.rend() ? *newestBefore : std::string();
    std::size_t nExcess = copies.size() - static_cast<std::size_t>(MAX_COPIES);
    // Oldest copies are removed first, and the kept before-upload copy is skipped. A failed unlink
    // does not reduce the excess, so the next copy is tried instead.
    for (const std::string& strPath : copies) {
        if (nExcess == 0)
            break;
        if (strPath == strKeep)
            continue;
        if (::unlink(strPath.c_str()) == 0)
            --nExcess;
    }
}
