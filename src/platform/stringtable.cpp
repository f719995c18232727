/*
 * Looks up resource texts by binary search in the per-language tables and fills numbered
 * placeholders; the language is found once from the locale variables and kept in an atomic until
 * SetLanguage changes it.
 */
#include "platform/stringtable.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace {

std::atomic<int> g_nLanguage{-1};

const StringEntry* Find(int nId, Language lang)
{
    const StringEntry* pBegin = lang == Language::Japanese ? kStringsJapanese : kStringsEnglish;
    const std::size_t nCount = lang == Language::Japanese ? kStringsJapaneseCount : kStringsEnglishCount;
    const StringEntry* pEnd = pBegin + nCount;
    // lower_bound needs each table sorted by id; with a repeated id the first entry wins.
    const StringEntry* p = std::lower_bound(pBegin, pEnd, nId,
        [](const StringEntry& e, int id) { return e.nId < id; });
    return (p != pEnd && p->nId == nId) ? p : nullptr;
}

// The language part of a locale name such as "ja_JP.UTF-8".
bool IsJapaneseLocale(const char* pszLocale)
{
    // Matches ja alone or followed by _, . or @, so ja and ja_JP.UTF-8 count while a longer
    // language code that begins with ja does not.
    return pszLocale && pszLocale[0] == 'j' && pszLocale[1] == 'a'
        && (pszLocale[2] == '\0' || pszLocale[2] == '_' || pszLocale[2] == '.' || pszLocale[2] == '@');
}

} // namespace

Language CStringTable::DetectLanguage()
{
    for (const char* pszVar : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* pszValue = std::getenv(pszVar);
        // The first variable that is set and not empty decides: LC_MESSAGES=C with LANG=ja_JP
        // gives English.
        if (pszValue && *pszValue)
            return IsJapaneseLocale(pszValue) ? Language::Japanese : Language::English;
    }
    return Language::English;
}

Language CStringTable::CurrentLanguage()
{
    int n = g_nLanguage.load();
    // -1 means not yet detected; the first call detects the language and stores it.
    if (n < 0) {
        n = static_cast<int>(DetectLanguage());
        g_nLanguage.store(n);
    }
    return static_cast<Language>(n);
}

void CStringTable::SetLanguage(Language lang)
{
    g_nLanguage.store(static_cast<int>(lang));
}

std::string_view CStringTable::Load(int nId)
{
    return Load(nId, CurrentLanguage());
}

std::string_view CStringTable::Load(int nId, Language lang)
{
    const StringEntry* p = Find(nId, lang);
    return p ? std::string_view(p->pszText) : std::string_view();
}

bool CStringTable::Has(int nId, Language lang)
{
    return Find(nId, lang) != nullptr;
}


std::string CStringTable::Format(int nId, std::initializer_list<std::string_view> args)
{
    return Format(nId, CurrentLanguage(), args);
}

std::string CStringTable::Format(int nId, Language lang, std::initializer_list<std::string_view> args)
{
    const std::string_view text = Load(nId, lang);
    std::string strOut;
    strOut.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // nArg is the index the next character names, '1' giving 0; a % at the very end gets
        // args.size(), which names no argument.
        const std::size_t nArg = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : args.size();
        // With args {x, y}, %1/%2 gives x/y, %3 stays %3, and %10 gives x0; an inserted text is
        // copied without being scanned again.
        if (text[i] == '%' && nArg < args.size() && text[i + 1] >= '1') {
            strOut += *(args.begin() + nArg);
            ++i;
        } else {
            strOut += text[i];
        }
    }
    return strOut;
}
