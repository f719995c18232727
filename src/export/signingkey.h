// The exporting PC's Ed25519 signing key, through OpenSSL's libcrypto. The
// private key is made on first use and kept as a PEM file (PKCS #8) that only
// its owner may read (mode 0600); the public key goes into every bundle as
// PEM, and its fingerprint ("SHA256:" and the hex SHA-256 of its DER
// encoding) is what an operator publishes, so a recipient can tell the
// bundle's key is this PC's.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CSigningKey {
public:
    ~CSigningKey();
    CSigningKey(CSigningKey&&) noexcept;
    CSigningKey& operator=(CSigningKey&&) noexcept;

    // The key in strPath, made there when the file does not exist; nothing,
    // with the reason in strError, when it cannot be read or made (a file that
    // is not a regular one, one that others may read, one that holds no
    // Ed25519 key).
    static std::optional<CSigningKey> LoadOrCreate(const std::string& strPath, std::string& strError);

    // The 64-byte Ed25519 signature of the bytes.
    std::string Sign(std::string_view bytes) const;
    // The public key as PEM ("-----BEGIN PUBLIC KEY-----").
    std::string PublicPem() const;
    std::string Fingerprint() const;

    // Whether signature is the signature of bytes by the public key in PEM.
    static bool Verify(std::string_view publicPem, std::string_view bytes, std::string_view signature);
    // The fingerprint of a public key in PEM; empty when it holds none.
    static std::string FingerprintOf(std::string_view publicPem);

private:
    struct Key;
    explicit CSigningKey(std::unique_ptr<Key> pKey);
    std::unique_ptr<Key> m_pKey;
};
