/*
 * Holds an Ed25519 key in an OpenSSL EVP_PKEY, with every BIO, key and digest context in a
 * unique_ptr so each return path frees it. LoadOrCreate either makes a key and writes it as PEM to
 * a new owner-only file, or reads an existing file after checking that it is regular and has no
 * group or other permission bits. Sign, PublicPem and Fingerprint use the held key; Verify and
 * FingerprintOf are static and work from a public key given as PEM text.
 */
#include "export/signingkey.h"

#include "export/sha256.h"
#include "platform/fileutil.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t MAX_KEY_FILE = 16 * 1024;
// Ed25519 signatures are 64 bytes; Sign sizes its buffer to this and Verify turns away any other
// length before asking OpenSSL.
constexpr std::size_t SIGNATURE_SIZE = 64;

struct BioFree {
    void operator()(BIO* p) const { BIO_free(p); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;

struct KeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

struct MdCtxFree {
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

std::string BioText(BIO* pBio)
{
    char* pData = nullptr;
    const long nSize = BIO_get_mem_data(pBio, &pData);
    // The pointer is into the BIO's own buffer and has no terminator, so the text is copied by
    // length before the BIO is freed.
    return nSize > 0 ? std::string(pData, static_cast<std::size_t>(nSize)) : std::string();
}

KeyPtr PublicFromPem(std::string_view pem)
{
    BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio)
        return nullptr;
    KeyPtr key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    // A public key of another type is refused here, so Verify and FingerprintOf treat it like no
    // key at all.
    if (key && EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return key;
}

std::string FingerprintOfKey(EVP_PKEY* pKey)
{
    unsigned char* pDer = nullptr;
    // With a null *pDer, i2d_PUBKEY allocates the DER bytes itself; they are hashed and then
    // released with OPENSSL_free.
    const int nSize = i2d_PUBKEY(pKey, &pDer);
    if (nSize <= 0)
        return std::string();
    CSha256 hash;
    hash.Update(pDer, static_cast<std::size_t>(nSize));
    OPENSSL_free(pDer);
    return "SHA256:" + hash.HexDigest();
}

// Writes a new key file only its owner may read: made with O_EXCL, so an
// existing file (or a link put there) is never written through.
bool WriteNewKeyFile(const std::string& strPath, const std::string& strPem)
{
    const int nFd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (nFd < 0)
        return false;
    // The close result counts even after a failed write, and any failure unlinks the file, so no
    // partial key stays for a later load to refuse.
    bool bOk = WriteAll(nFd, strPem.data(), strPem.size()) && ::fsync(nFd) == 0;
    bOk = ::close(nFd) == 0 && bOk;
    if (!bOk)
        ::unlink(strPath.c_str());
    return bOk;
}

} // namespace

struct CSigningKey::Key {
    KeyPtr key;
};

CSigningKey::CSigningKey(std::unique_ptr<Key> pKey) : m_pKey(std::move(pKey)) {}
CSigningKey::~CSigningKey() = default;
CSigningKey::CSigningKey(CSigningKey&&) noexcept = default;
CSigningKey& CSigningKey::operator=(CSigningKey&&) noexcept = default;

std::optional<CSigningKey> CSigningKey::LoadOrCreate(const std::string& strPath, std::string& strError)
{
    struct stat st {};
    // Only a path that does not exist leads to a new key; any other lstat error falls through to
    // the next check and is reported as not a regular file.
    if (::lstat(strPath.c_str(), &st) != 0 && errno == ENOENT) {
        KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
        BioPtr bio(BIO_new(BIO_s_mem()));
        if (!key || !bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
            strError = "no signing key could be made";
            return std::nullopt;
        }
        if (!WriteNewKeyFile(strPath, BioText(bio.get()))) {
            strError = strPath + ": the signing key cannot be written: " + std::strerror(errno);
            return std::nullopt;
        }
        return CSigningKey(std::make_unique<Key>(Key {std::move(key)}));
    }
    // lstat does not follow links, so a symbolic link at strPath fails S_ISREG here.
    if (::lstat(strPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        strError = strPath + ": the signing key is not a regular file";
        return std::nullopt;
    }
    // Any group or other bit refuses the file: mode 0640 leaves 0040 and fails, while 0600 and
    // 0400 pass.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        strError = strPath + ": the signing key may be read by others (its mode must be 0600)";
        return std::nullopt;
    }
    // When the capped read yields nothing, bio and key stay null and the single error below covers
    // it.
    const auto pem = ReadFileBytes(strPath, MAX_KEY_FILE);
    BioPtr bio(pem ? BIO_new_mem_buf(pem->data(), static_cast<int>(pem->size())) : nullptr);
    KeyPtr key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) {
        strError = strPath + ": holds no Ed25519 private key";
        return std::nullopt;
    }
    return CSigningKey(std::make_unique<Key>(Key {std::move(key)}));
}

std::string CSigningKey::Sign(std::string_view bytes) const
{
    MdCtxPtr ctx(EVP_MD_CTX_new());
    // nSize goes in as the buffer's size and comes back as the length written; no digest is named
    // because Ed25519 signs the whole message in one call. Any failure gives an empty string.
    std::string strSignature(SIGNATURE_SIZE, '\0');
    std::size_t nSize = strSignature.size();
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, m_pKey->key.get()) != 1
        || EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(strSignature.data()), &nSize,
                          reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())
               != 1)
        return std::string();
    strSignature.resize(nSize);
    return strSignature;
}

std::string CSigningKey::PublicPem() const
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PUBKEY(bio.get(), m_pKey->key.get()) != 1)
        return std::string();
    return BioText(bio.get());
}

std::string CSigningKey::Fingerprint() const
{
    return FingerprintOfKey(m_pKey->key.get());
}

bool CSigningKey::Verify(std::string_view publicPem, std::string_view bytes, std::string_view signature)
{
    const KeyPtr key = PublicFromPem(publicPem);
    MdCtxPtr ctx(EVP_MD_CTX_new());
    return key && ctx && signature.size() == SIGNATURE_SIZE
        && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1
        && EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())
               == 1;
}

std::string CSigningKey::FingerprintOf(std::string_view publicPem)
{
    const KeyPtr key = PublicFromPem(publicPem);
    return key ? FingerprintOfKey(key.get()) : std::string();
}
