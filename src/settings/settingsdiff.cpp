/*
 * Turns two settings images into named differences. Settings are walked in tab order, their values
 * compared as numbers and named through CSettingTexts, and then each timer program is compared by
 * its rendered line. OutOfList walks the same order to report, for the chosen pages only, values
 * that no page list offers.
 */
#include "settings/settingsdiff.h"

#include "link/commandtable.h"
#include "settings/settingtexts.h"
#include "settings/timerrowtext.h"

namespace {

// The DISK MODE value that means mirroring; it picks which remaining-time list names a value.
constexpr int DISK_MIRRORING = 1;

// The settings the file holds, in the order of the tabs that show them.
std::vector<int> SettingsInTabOrder()
{
    std::vector<int> order;
    for (int nPage = 0; nPage < CSettingTexts::PAGE_COUNT; ++nPage) {
        for (int k = 0; k < CCommandTable::MENU_COUNT; ++k) {
            // Settings with no tab (PageOf gives -1) never match a page, so the clock and the
            // timer-program setting are left out of the order.
            if (CSettingsImage::HoldsSetting(k) && CSettingTexts::PageOf(k) == nPage)
                order.push_back(k);
        }
    }
    return order;
}

std::string ProgramName(int nProgram)
{
    // Programs are shown numbered from 1, so program 0 is named "1".
    return std::to_string(nProgram + 1);
}

} // namespace

bool CSettingsDiff::Mirroring(const CSettingsImage& image)
{
    return image.GetValue(CSettingTexts::SETTING_DISK_MODE) == DISK_MIRRORING;
}

std::vector<CSettingDifference> CSettingsDiff::Compare(const CSettingsImage& from, const CSettingsImage& to,
                                                       Language lang)
{
    std::vector<CSettingDifference> differences;
    for (const int k : SettingsInTabOrder()) {
        const int nFrom = from.GetValue(k);
        const int nTo = to.GetValue(k);
        // Raw numbers are compared, so a change shows even when neither value is in its list.
        if (nFrom == nTo)
            continue;
        const int nPage = CSettingTexts::PageOf(k);
        differences.push_back({nPage, k, -1, CSettingTexts::PageCaption(nPage, lang), CSettingTexts::Caption(k, lang),
                               CSettingTexts::ValueText(k, nFrom, lang, Mirroring(from)),
                               CSettingTexts::ValueText(k, nTo, lang, Mirroring(to))});
    }
    for (int p = 0; p < TimerProgram::PROGRAM_COUNT; ++p) {
        const std::string strFrom = CTimerRowText::Line(from.Program(p), lang);
        const std::string strTo = CTimerRowText::Line(to.Program(p), lang);
        if (strFrom == strTo)
            continue;
        differences.push_back({CSettingTexts::TIMER_PAGE, -1, p, CSettingTexts::PageCaption(CSettingTexts::TIMER_PAGE, lang),
                               ProgramName(p), strFrom, strTo});
    }
    return differences;
}

std::string CSettingsDiff::Line(const CSettingDifference& d)
{
    return d.strPage + " / " + d.strSetting + ": " + d.strFrom + " -> " + d.strTo;
}

std::vector<std::string> CSettingsDiff::OutOfList(const CSettingsImage& image, Language lang, const CPageSelection& pages)
{
    std::vector<std::string> out;
    for (const int k : SettingsInTabOrder()) {
        const int nValue = image.GetValue(k);
        if (pages.Wants(k) && !CSettingTexts::InList(k, nValue, Mirroring(image)))
            out.push_back(CSettingTexts::PageCaption(CSettingTexts::PageOf(k), lang) + " / " + CSettingTexts::Caption(k, lang)
                          + ": " + std::to_string(nValue));
    }
    // The page check sits in the loop condition, so no program is examined unless the timer page
    // is chosen.
    for (int p = 0; pages.Programs() && p < TimerProgram::PROGRAM_COUNT; ++p) {
        if (!CTimerRowText::InList(image.Program(p)))
            out.push_back(CSettingTexts::PageCaption(CSettingTexts::TIMER_PAGE, lang) + " / " + ProgramName(p) + ": "
                          + CTimerRowText::Line(image.Program(p), lang));
    }
    return out;
}
