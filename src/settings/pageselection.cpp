/*
 * Keeps one chosen flag per settings tab and uses it to decide what an upload takes from a file.
 * Parse builds it from script keys, Choose and Chosen serve the tick boxes, and Merged copies the
 * chosen pages' values from the file over the current image.
 */
#include "pageselection.h"

#include "link/commandtable.h"
#include "settingtexts.h"

#include <algorithm>

// m_bChosen is sized 8 by hand, so this stops the build if the tab count changes.
static_assert(CSettingTexts::PAGE_COUNT == 8);

CPageSelection::CPageSelection()
{
    m_bChosen.fill(true);
}

std::optional<CPageSelection> CPageSelection::Parse(const std::string& strList, std::string& strBad)
{
    CPageSelection selection;
    selection.m_bChosen.fill(false);
    std::size_t nStart = 0;
    // The <= makes an empty list or a trailing comma yield an empty key, which PageOfKey rejects.
    // For example, "recording,timer" gives keys at 0..8 and 10..14, then nStart becomes 16 and the
    // loop ends.
    while (nStart <= strList.size()) {
        const std::size_t nEnd = std::min(strList.find(',', nStart), strList.size());
        const std::string strKey = strList.substr(nStart, nEnd - nStart);
        const int nPage = CSettingTexts::PageOfKey(strKey);
        if (nPage < 0) {
            strBad = strKey;
            return std::nullopt;
        }
        selection.m_bChosen[static_cast<std::size_t>(nPage)] = true;
        nStart = nEnd + 1;
    }
    return selection;
}

void CPageSelection::Choose(int nPage, bool bChosen)
{
    if (nPage >= 0 && nPage < CSettingTexts::PAGE_COUNT)
        m_bChosen[static_cast<std::size_t>(nPage)] = bChosen;
}

bool CPageSelection::Chosen(int nPage) const
{
    return nPage >= 0 && nPage < CSettingTexts::PAGE_COUNT && m_bChosen[static_cast<std::size_t>(nPage)];
}

bool CPageSelection::Any() const
{
    return std::find(m_bChosen.begin(), m_bChosen.end(), true) != m_bChosen.end();
}

bool CPageSelection::Wants(int k) const
{
    return Chosen(CSettingTexts::PageOf(k));
}

bool CPageSelection::Programs() const
{
    return Chosen(CSettingTexts::TIMER_PAGE);
}

CSettingsImage CPageSelection::Merged(const CSettingsImage& current, const CSettingsImage& file) const
{
    // Starting from current means settings on unchosen pages keep the recorder's values, and so
    // does the clock, which has no page.
    CSettingsImage merged = current;
    for (int k = 0; k < CCommandTable::MENU_COUNT; ++k) {
        if (Wants(k))
            merged.SetValue(k, file.GetValue(k));
    }
    if (Programs()) {
        for (int p = 0; p < TimerProgram::PROGRAM_COUNT; ++p)
            merged.Program(p) = file.Program(p);
    }
    return merged;
}
