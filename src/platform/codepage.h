// Texts in the code pages the Windows program wrote: its event database holds
// names and paths in the system's ANSI code page, which on Japanese Windows is
// code page 932 (Shift_JIS with Microsoft's extensions). Conversions go
// through the C library's iconv; nothing here decodes a code page by hand.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class CCodePage {
public:
    // Whether the bytes are well-formed UTF-8.
    static bool IsUtf8(std::string_view bytes);
    // The bytes read as code page 932, in UTF-8; nothing unless every byte
    // converts.
    static std::optional<std::string> FromCp932(std::string_view bytes);
    // The bytes read as UTF-8, each byte that does not fit replaced by U+FFFD.
    static std::string Utf8Lossy(std::string_view bytes);
    // How a stored text is shown: as UTF-8 when it is that, else as code page
    // 932 when it converts whole, else UTF-8 with replacement characters.
    static std::string Display(std::string_view bytes);
};
