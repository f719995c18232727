#include "platform/codepage.h"

#include <cerrno>
#include <iconv.h>

namespace {

constexpr const char* REPLACEMENT = "\xEF\xBF\xBD"; // U+FFFD
constexpr std::size_t OUT_CHUNK = 256;

// One iconv conversion descriptor, closed when it goes out of scope.
class CConverter {
public:
    CConverter(const char* pszTo, const char* pszFrom) : m_cd(::iconv_open(pszTo, pszFrom)) {}
    ~CConverter()
    {
        if (IsOpen())
            ::iconv_close(m_cd);
    }
    CConverter(const CConverter&) = delete;
    CConverter& operator=(const CConverter&) = delete;
    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of in as it can, appending to out; in is left at the
    // first byte that does not convert (EILSEQ) or that starts an unfinished
    // sequence (EINVAL). True when all of in converted.
    bool Convert(std::string_view& in, std::string& out)
    {
        char szOut[OUT_CHUNK];
        while (!in.empty()) {
            char* pIn = const_cast<char*>(in.data());
            std::size_t nIn = in.size();
            char* pOut = szOut;
            std::size_t nOut = sizeof szOut;
            const std::size_t nDone = ::iconv(m_cd, &pIn, &nIn, &pOut, &nOut);
            const int nError = errno;
            out.append(szOut, static_cast<std::size_t>(pOut - szOut));
            in.remove_prefix(in.size() - nIn);
            if (nDone != static_cast<std::size_t>(-1))
                continue;
            if (nError != E2BIG)
                return false;
        }
        // Any shift state is flushed; neither code page here has one.
        return true;
    }

private:
    iconv_t m_cd;
};

} // namespace

bool CCodePage::IsUtf8(std::string_view bytes)
{
    CConverter converter("UTF-8", "UTF-8");
    std::string strOut;
    return converter.IsOpen() && converter.Convert(bytes, strOut);
}

std::optional<std::string> CCodePage::FromCp932(std::string_view bytes)
{
    CConverter converter("UTF-8", "CP932");
    std::string strOut;
    if (!converter.IsOpen() || !converter.Convert(bytes, strOut))
        return std::nullopt;
    return strOut;
}

std::string CCodePage::Utf8Lossy(std::string_view bytes)
{
    CConverter converter("UTF-8", "UTF-8");
    std::string strOut;
    if (!converter.IsOpen())
        return strOut;
    // Each byte that does not fit becomes one replacement character; the
    // conversion goes on after it. Every round consumes at least one byte.
    while (!converter.Convert(bytes, strOut) && !bytes.empty()) {
        strOut += REPLACEMENT;
        bytes.remove_prefix(1);
    }
    return strOut;
}

std::string CCodePage::Display(std::string_view bytes)
{
    if (IsUtf8(bytes))
        return std::string(bytes);
    if (auto cp932 = FromCp932(bytes))
        return *cp932;
    return Utf8Lossy(bytes);
}
