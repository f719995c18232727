/*
 * Builds an export's folder under a hidden temporary name beside its destination, fills it, then
 * renames it into place. Create must succeed first. It sets the temporary path that PathOf,
 * MakeFoldersFor and Write build on, and the destination that Publish renames to. Write and
 * MakeFoldersFor accept only paths that CManifest::IsSafePath allows. Discard, which the
 * destructor also runs, deletes the temporary folder unless Publish has succeeded.
 */
#include "export/bundlefolder.h"

#include "export/manifest.h"
#include "export/sha256.h"
#include "platform/fileutil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string ErrnoText()
{
    return std::strerror(errno);
}

} // namespace

// An object dropped before Publish succeeds takes its unfinished folder with it.
CBundleFolder::~CBundleFolder()
{
    Discard();
}

bool CBundleFolder::Create(const std::string& strDestination, std::string& strError)
{
    std::string strOut = strDestination;
    // Trailing slashes would leave an empty filename below: "out/b//" becomes "out/b", while "/"
    // stays as it is.
    while (strOut.size() > 1 && strOut.back() == '/')
        strOut.pop_back();
    const std::filesystem::path destination(strOut);
    struct stat st {};
    // lstat is used so that even a dangling link at the destination counts as taken.
    if (::lstat(strOut.c_str(), &st) == 0) {
        strError = strOut + " exists already";
        return false;
    }
    const std::string strParent = destination.has_parent_path() ? destination.parent_path().string() : ".";
    std::error_code error;
    std::filesystem::create_directories(strParent, error);
    // For "out/b" the template is "out/.b.partial-XXXXXX". Because it sits in the destination's
    // own parent, the later rename stays within one folder.
    std::string strTemplate = strParent + "/." + destination.filename().string() + ".partial-XXXXXX";
    std::vector<char> name(strTemplate.begin(), strTemplate.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        strError = strParent + ": " + ErrnoText();
        return false;
    }
    ::chmod(name.data(), 0755);
    m_strPath = name.data();
    m_strDestination = strOut;
    return true;
}

std::string CBundleFolder::PathOf(const std::string& strRelative) const
{
    return m_strPath + "/" + strRelative;
}

bool CBundleFolder::MakeFoldersFor(const std::string& strRelative, std::string& strError)
{
    if (!CManifest::IsSafePath(strRelative)) {
        strError = strRelative + ": not a name inside the bundle";
        return false;
    }
    for (std::size_t nSlash = strRelative.find('/'); nSlash != std::string::npos;
         nSlash = strRelative.find('/', nSlash + 1)) {
        const std::string strFolder = PathOf(strRelative.substr(0, nSlash));
        // Each prefix up to a slash is made in turn: "a/b/c.jpg" makes "a", then "a/b". A folder
        // that is already there is accepted.
        if (::mkdir(strFolder.c_str(), 0755) != 0 && errno != EEXIST) {
            strError = strFolder + ": " + ErrnoText();
            return false;
        }
    }
    return true;
}

bool CBundleFolder::Write(const std::string& strRelative, std::string_view bytes, std::string& strHash,
                          std::string& strError)
{
    if (!MakeFoldersFor(strRelative, strError))
        return false;
    const std::string strPath = PathOf(strRelative);
    const int nFd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (nFd < 0) {
        strError = strPath + ": " + ErrnoText();
        return false;
    }
    const bool bWritten = WriteAll(nFd, bytes.data(), bytes.size());
    // Saved because close can change errno. The write's error is reported when the write failed;
    // otherwise close's error is reported.
    const int nWriteErrno = errno;
    if (::close(nFd) != 0 || !bWritten) {
        strError = strPath + ": " + std::strerror(bWritten ? errno : nWriteErrno);
        return false;
    }
    CSha256 hash;
    hash.Update(bytes);
    strHash = hash.HexDigest();
    return true;
}

bool CBundleFolder::Publish(std::string& strError)
{
    // RENAME_NOREPLACE makes the rename fail with EEXIST rather than replace a destination that
    // appeared after Create.
    int nResult = ::renameat2(AT_FDCWD, m_strPath.c_str(), AT_FDCWD, m_strDestination.c_str(), RENAME_NOREPLACE);
    // A file system without that rename: look first, then rename.
    if (nResult != 0 && errno == EINVAL) {
        struct stat st {};
        // Setting EEXIST by hand makes a destination found here report the same error as the
        // one-step rename.
        nResult = ::lstat(m_strDestination.c_str(), &st) == 0 ? (errno = EEXIST, -1)
                                                               : ::rename(m_strPath.c_str(), m_strDestination.c_str());
    }
    if (nResult != 0) {
        strError = m_strDestination + ": " + ErrnoText();
        return false;
    }
    m_bPublished = true;
    return true;
}

void CBundleFolder::Discard()
{
    // There is nothing to remove before Create or after Publish. Clearing the path makes a second
    // call do nothing.
    if (m_bPublished || m_strPath.empty())
        return;
    std::error_code error;
    std::filesystem::remove_all(m_strPath, error);
    m_strPath.clear();
}
