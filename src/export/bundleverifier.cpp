/*
 * Checks a finished bundle through a descriptor on its folder, so every later open is an openat
 * below it. Verify reads and parses the manifest, then hashes each file the manifest names through
 * HashInside. It then walks the whole tree with ListTree to find unnamed files and anything that
 * is no regular file. Last, it checks the signature over the manifest bytes already read, using
 * the key file in the bundle. Problems become Finding entries rather than stopping the check; only
 * a missing or unparsable manifest ends it early.
 */
#include "export/bundleverifier.h"

#include "export/evidenceexport.h"
#include "export/manifest.h"
#include "export/sha256.h"
#include "export/signingkey.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Finding = CBundleVerifier::Finding;
using Kind = Finding::Kind;

// Limit for the key and signature files, which are read whole.
constexpr std::size_t MAX_SMALL_FILE = 64 * 1024;

// A descriptor closed when it goes out of scope.
struct CFd {
    int n = -1;
    explicit CFd(int nFd) : n(nFd) {}
    ~CFd()
    {
        if (n >= 0)
            ::close(n);
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
};

// Opens a relative path below the bundle's folder one level at a time,
// never through a link: -1 with errno (ELOOP for a link, ENOENT for nothing
// there, EINVAL for something that is no regular file).
int OpenInside(int nRoot, const std::string& strRelative)
{
    // Works on a duplicate, so closing each level's folder never closes the caller's root.
    int nFolder = ::dup(nRoot);
    std::size_t nStart = 0;
    for (std::size_t nSlash = strRelative.find('/'); nSlash != std::string::npos;
         nStart = nSlash + 1, nSlash = strRelative.find('/', nStart)) {
        const std::string strPart = strRelative.substr(nStart, nSlash - nStart);
        // With O_DIRECTORY and O_NOFOLLOW, a link or any other non-folder component fails with
        // ENOTDIR. Below, that is turned into ELOOP so callers report it as a link.
        const int nNext = ::openat(nFolder, strPart.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int nError = errno;
        ::close(nFolder);
        if (nNext < 0) {
            errno = nError == ENOTDIR ? ELOOP : nError;
            return -1;
        }
        nFolder = nNext;
    }
    // O_NONBLOCK keeps a FIFO from hanging the open; fstat then rejects it along with any other
    // non-regular file.
    const int nFd = ::openat(nFolder, strRelative.substr(nStart).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const int nError = errno;
    ::close(nFolder);
    if (nFd < 0) {
        errno = nError;
        return -1;
    }
    struct stat st {};
    if (::fstat(nFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(nFd);
        errno = EINVAL;
        return -1;
    }
    return nFd;
}

std::optional<std::string> ReadSmall(int nRoot, const std::string& strName, std::size_t nLimit)
{
    const CFd file(OpenInside(nRoot, strName));
    if (file.n < 0)
        return std::nullopt;
    std::string strBytes;
    std::array<char, 65536> buffer {};
    for (;;) {
        const ssize_t nRead = ::read(file.n, buffer.data(), buffer.size());
        if (nRead < 0 && errno == EINTR)
            continue;
        // The size is checked before appending. With a limit of 65536, a 65536-byte file passes
        // and ends on the next read of 0. A 65537-byte file fails when its extra byte arrives.
        if (nRead < 0 || strBytes.size() + static_cast<std::size_t>(std::max<ssize_t>(nRead, 0)) > nLimit)
            return std::nullopt;
        if (nRead == 0)
            return strBytes;
        strBytes.append(buffer.data(), static_cast<std::size_t>(nRead));
    }
}

// Streams the file in 64 KiB reads, so its size is not limited. On failure, errno stays as the
// open or read left it, for the caller to classify.
std::optional<std::string> HashInside(int nRoot, const std::string& strRelative)
{
    const CFd file(OpenInside(nRoot, strRelative));
    if (file.n < 0)
        return std::nullopt;
    CSha256 hash;
    std::array<char, 1 << 16> buffer {};
    for (;;) {
        const ssize_t nRead = ::read(file.n, buffer.data(), buffer.size());
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0)
            return std::nullopt;
        if (nRead == 0)
            return hash.HexDigest();
        hash.Update(buffer.data(), static_cast<std::size_t>(nRead));
    }
}

// Every entry below the bundle's folder: regular files by relative path, and
// anything else that is no folder (links above all) as findings.
void ListTree(int nFolder, const std::string& strPrefix, int nDepth, std::set<std::string>& files,
              std::vector<Finding>& findings)
{
    // Depth 0 is the bundle folder itself. With MAX_DEPTH 32, the 33rd level of nesting is
    // reported and not entered.
    if (nDepth > CBundleVerifier::MAX_DEPTH) {
        findings.push_back({Kind::Added, strPrefix, "folders nested too deep"});
        return;
    }
    // fdopendir takes over the descriptor it is given and closedir closes it. It therefore gets a
    // duplicate, and the caller's descriptor stays open.
    const int nDup = ::dup(nFolder);
    DIR* pDir = nDup >= 0 ? ::fdopendir(nDup) : nullptr;
    if (!pDir) {
        if (nDup >= 0)
            ::close(nDup);
        findings.push_back({Kind::Unreadable, strPrefix, "cannot be read"});
        return;
    }
    std::vector<std::string> names;
    while (const dirent* pEntry = ::readdir(pDir)) {
        const std::string strName = pEntry->d_name;
        if (strName != "." && strName != "..")
            names.push_back(strName);
    }
    for (const std::string& strName : names) {
        const std::string strPath = strPrefix.empty() ? strName : strPrefix + "/" + strName;
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW makes a link show up as a link. An entry that vanished or cannot be
        // stat'ed is skipped without a finding.
        if (::fstatat(::dirfd(pDir), strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISLNK(st.st_mode)) {
            findings.push_back({Kind::Link, strPath, "is a symbolic link"});
        } else if (S_ISDIR(st.st_mode)) {
            // A folder that cannot be opened is skipped without a finding.
            const CFd child(::openat(::dirfd(pDir), strName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (child.n >= 0)
                ListTree(child.n, strPath, nDepth + 1, files, findings);
        } else if (S_ISREG(st.st_mode)) {
            files.insert(strPath);
        } else {
            findings.push_back({Kind::Added, strPath, "is no regular file"});
        }
    }
    ::closedir(pDir);
}

} // namespace

CBundleVerifier::Result CBundleVerifier::Verify(const std::string& strBundle)
{
    Result result;
    // No bundle folder, or no readable manifest, leaves bFound false. Holds then fails even though
    // findings is empty.
    const CFd root(::open(strBundle.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.n < 0)
        return result;
    const auto manifest = ReadSmall(root.n, CManifest::FILE_NAME, CManifest::MAX_BYTES);
    if (!manifest)
        return result;
    result.bFound = true;
    std::string strError;
    // A manifest that does not parse is the only finding, and no file is hashed against it.
    const auto lines = CManifest::Parse(*manifest, strError);
    if (!lines) {
        result.findings.push_back({Kind::Manifest, CManifest::FILE_NAME, strError});
        return result;
    }
    std::set<std::string> named;
    for (const CManifest::Line& line : *lines) {
        named.insert(line.strPath);
        const auto hash = HashInside(root.n, line.strPath);
        if (!hash) {
            // errno still holds what OpenInside or read set, and that picks the finding's kind.
            const Kind kind = errno == ELOOP ? Kind::Link : (errno == ENOENT ? Kind::Missing : Kind::Unreadable);
            result.findings.push_back({kind, line.strPath,
                                       kind == Kind::Link ? "lies behind a symbolic link"
                                                          : (kind == Kind::Missing ? "is missing" : "cannot be read")});
        } else if (*hash != line.strHash) {
            result.findings.push_back({Kind::Changed, line.strPath, "has changed"});
        } else {
            ++result.nChecked;
        }
    }
    std::set<std::string> files;
    ListTree(root.n, std::string(), 0, files, result.findings);
    // The manifest, signature and key files are not listed in the manifest, so they are exempt
    // from the added-file check.
    const std::set<std::string> own {CManifest::FILE_NAME, CEvidenceExport::SIGNATURE_NAME,
                                     CEvidenceExport::PUBLIC_KEY_NAME};
    for (const std::string& strFile : files) {
        if (!named.count(strFile) && !own.count(strFile))
            result.findings.push_back({Kind::Added, strFile, "was added"});
    }
    // The fingerprint is filled in whenever the key can be read, even when the signature is
    // missing or does not verify.
    const auto key = ReadSmall(root.n, CEvidenceExport::PUBLIC_KEY_NAME, MAX_SMALL_FILE);
    const auto signature = ReadSmall(root.n, CEvidenceExport::SIGNATURE_NAME, MAX_SMALL_FILE);
    if (key)
        result.strFingerprint = CSigningKey::FingerprintOf(*key);
    // The signature is checked over the exact manifest bytes read at the start, the same bytes the
    // hashes were checked against.
    if (!key || !signature)
        result.findings.push_back({Kind::Signature, !key ? CEvidenceExport::PUBLIC_KEY_NAME : CEvidenceExport::SIGNATURE_NAME,
                                   "is missing"});
    else if (!CSigningKey::Verify(*key, *manifest, *signature))
        result.findings.push_back({Kind::Signature, CEvidenceExport::SIGNATURE_NAME,
                                   "does not match SHA256SUMS and signing-key.pem"});
    return result;
}
