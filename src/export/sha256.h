// SHA-256 through OpenSSL's libcrypto: incremental over bytes, or over a
// whole file, as the lower-case hexadecimal text sha256sum prints.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CSha256 {
public:
    static constexpr std::size_t HEX_SIZE = 64;

    CSha256();
    ~CSha256();
    CSha256(const CSha256&) = delete;
    CSha256& operator=(const CSha256&) = delete;

    void Update(const void* pData, std::size_t nSize);
    void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
    // The digest of everything given since the last Reset, as hex; the hash
    // starts again afterwards.
    std::string HexDigest();
    // The raw 32 bytes, likewise.
    std::string Digest();
    void Reset();

    static std::string Hex(std::string_view bytes);
    // The hex digest of a regular file's bytes, read without following a link
    // at its last component; nothing when it cannot be read.
    static std::optional<std::string> HashFile(const std::string& strPath);

private:
    struct Context;
    std::unique_ptr<Context> m_pContext;
};
