/*
 * Computes SHA-256 through OpenSSL's EVP digest calls, keeping the EVP_MD_CTX in a private Context
 * so callers never see OpenSSL types. The constructor starts a digest, Update feeds bytes, and
 * Digest finishes it and calls Reset at once, so one object can hash several messages in turn.
 * HashFile streams a file through a local CSha256 in 64 KiB reads.
 */
#include "export/sha256.h"

#include <openssl/evp.h>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct CSha256::Context {
    EVP_MD_CTX* pCtx = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(pCtx); }
};

CSha256::CSha256() : m_pContext(std::make_unique<Context>())
{
    Reset();
}

CSha256::~CSha256() = default;

void CSha256::Reset()
{
    EVP_DigestInit_ex(m_pContext->pCtx, EVP_sha256(), nullptr);
}

void CSha256::Update(const void* pData, std::size_t nSize)
{
    EVP_DigestUpdate(m_pContext->pCtx, pData, nSize);
}

std::string CSha256::Digest()
{
    // The array holds the largest digest any EVP algorithm yields; nSize receives the real length,
    // 32 for SHA-256, and only that many bytes are returned.
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
    unsigned int nSize = 0;
    EVP_DigestFinal_ex(m_pContext->pCtx, digest.data(), &nSize);
    Reset();
    return std::string(reinterpret_cast<const char*>(digest.data()), nSize);
}

std::string CSha256::HexDigest()
{
    return Hex(Digest());
}

std::string CSha256::Hex(std::string_view bytes)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string strHex;
    strHex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto by = static_cast<unsigned char>(c);
        // Each byte gives two digits, high nibble first: 0xA7 becomes "a7".
        strHex += DIGITS[by >> 4];
        strHex += DIGITS[by & 0x0F];
    }
    return strHex;
}

std::optional<std::string> CSha256::HashFile(const std::string& strPath)
{
    // O_NONBLOCK keeps open from waiting on a FIFO or device before fstat turns away anything that
    // is not a regular file; O_NOFOLLOW fails on a symbolic link.
    const int nFd = ::open(strPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (nFd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(nFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(nFd);
        return std::nullopt;
    }
    CSha256 hash;
    std::array<char, 1 << 16> buffer {};
    for (;;) {
        const ssize_t nRead = ::read(nFd, buffer.data(), buffer.size());
        if (nRead == 0)
            break;
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0) {
            ::close(nFd);
            return std::nullopt;
        }
        hash.Update(buffer.data(), static_cast<std::size_t>(nRead));
    }
    ::close(nFd);
    return hash.HexDigest();
}
