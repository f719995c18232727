/*
 * Holds the fixed tables behind CSettingTexts: one SettingText per menu setting k with its
 * captions, item list and tab, plus the tab captions and script keys. Items either come from the
 * table, where Text resolves each Item to a string-table text or its own English or Japanese
 * words, or are built for the four settings whose lists vary: SYNC TIME by hour, both intervals
 * from the string table, and the remaining time by disk mode. InList and ValueText both go through
 * Items, so a value's index in that list is its meaning.
 */
#include "settings/settingtexts.h"

#include "link/commandtable.h"

#include <array>
#include <cstdio>
#include <span>

namespace {

// One item: a string-table text, or the dialog's own text in both languages.
struct Item {
    const char* pszEnglish;
    const char* pszJapanese;
    int nStringId = 0;
};

std::string Text(const Item& item, Language lang)
{
    // A nonzero id takes precedence, so items made by S() leave both words empty and take their
    // text from the string table.
    if (item.nStringId != 0)
        return std::string(CStringTable::Load(item.nStringId, lang));
    return lang == Language::Japanese ? item.pszJapanese : item.pszEnglish;
}

constexpr Item S(int nStringId)
{
    return {"", "", nStringId};
}

constexpr Item kPlayMode[] = {{"ALL", "全て"}, {"HDD-A", "HDD-A"}, {"HDD-B", "HDD-B"}};
constexpr Item kSimulRecPlay[] = {{"DISALLOW", "禁止"}, {"ALLOW", "許可"}};
constexpr Item kTimeSync[] = {{"MASTER", "マスター"}, {"SLAVE", "スレーブ"}};
constexpr Item kDiskMode[] = {{"NORMAL", "ノーマル"}, {"MIRRORING", "ミラーリング"}};
constexpr Item kRecMode[] = {{"STOP", "停止"}, {"RE-REC", "上書き"}, {"SERIES", "連続"}};
constexpr Item kQuality[] = {S(206), S(208), S(210), S(212), S(214)};
constexpr Item kOffOn[] = {S(216), S(218)};
constexpr Item kSwPeriod[] = {{"01", "01"}, {"02", "02"}, {"03", "03"}, {"04", "04"}, {"05", "05"},
                              {"10", "10"}, {"15", "15"}, {"20", "20"}, {"30", "30"}, {"60", "60"}};
constexpr Item kAlarmSetting[] = {{"INVALID", "無効"}, {"VALID", "有効"}, {"VAL REC", "有効録画"}};
constexpr Item kAlarmInMode[] = {{"EDGE", "エッジ"}, {"LEVEL", "レベル"}};
constexpr Item kPrePostAlarm[] = {{"00 SEC", "00 秒"}, {"10 SEC", "10 秒"}, {"15 SEC", "15 秒"},
                                  {"20 SEC", "20 秒"}, {"30 SEC", "30 秒"}, {"01 MIN", "01 分"},
                                  {"02 MIN", "02 分"}, {"05 MIN", "05 分"}};
constexpr Item kAlarmPeriod[] = {{"10 SEC", "10 秒"}, {"15 SEC", "15 秒"}, {"20 SEC", "20 秒"},
                                 {"30 SEC", "30 秒"}, {"01 MIN", "01 分"}, {"02 MIN", "02 分"},
                                 {"03 MIN", "03 分"}, {"04 MIN", "04 分"}, {"05 MIN", "05 分"},
                                 {"10 MIN", "10 分"}};
constexpr Item kAlarmOut[] = {{"DURING REC", "録画中"}, {"1 SEC", "1 秒"}};
constexpr Item kHideDisp[] = {S(130), S(132)};
constexpr Item kTimeDispPos[] = {{"UPPER L", "左上"}, {"UPPER C ", "中央上"}, {"UPPER R", "右上"},
                                 {"LOWER L", "左下"}, {"LOWER C", "中央下"}, {"LOWER R", "右下"}};
constexpr Item kBaudRate[] = {{"9600", "9600"}, {"19200", "19200"}, {"38400", "38400"}};
constexpr Item kSwitcherSync[] = {{"OFF", "OFF"}, {"ON", "ON"}, {"TIME SYNC", "時刻同期"}};
constexpr Item kRemainingMirroring[] = {S(130), S(133), S(134), S(136), S(138)};

// The ids skip 329, 331 and 333; position i in this array is interval value i.
constexpr int kIntervalIds[CSettingTexts::INTERVAL_COUNT] = {328, 330, 332, 334, 336, 337, 338, 339,
                                                             340, 341, 342, 343, 344, 345, 346};

// What each setting k shows: its caption, its list and its tab. The clock,
// the timer program, SYNC TIME (built by hour) and the interval lists (from
// the string table) have no fixed list here.
struct SettingText {
    const char* pszEnglish;
    const char* pszJapanese;
    // An empty span marks a setting whose list is built in Items, or that has no list.
    std::span<const Item> items;
    int nPage;
};

// The index into this array is the setting number k, so entries must stay in that order; the size
// is checked against MENU_COUNT.
const std::array<SettingText, CCommandTable::MENU_COUNT> kSettings = {{
    {"PLAY MODE", "再生モード", kPlayMode, 0},
    {"SIMUL REC/PLAY", "録画中再生", kSimulRecPlay, 0},
    {"", "", {}, -1}, // the clock: the time page sets it on its own
    {"TIME SYNC", "時刻同期", kTimeSync, 1},
    {"SYNC TIME", "同期時刻", {}, 1},
    {"DISK MODE", "ディスクモード", kDiskMode, 2},
    {"REC MODE", "録画モード", kRecMode, 2},
    {"PICTURE QUALITY", "画質", kQuality, 3},
    {"AUDIO", "音声", kOffOn, 3},
    {"REC INTERVAL", "録画間隔", {}, 3},
    {"SW CTRL PERIOD", "SW制御周期", kSwPeriod, 3},
    {"", "", {}, -1}, // the timer program
    {"ALARM SETTING", "アラーム設定", kAlarmSetting, 5},
    {"ALARM IN MODE", "アラーム入力", kAlarmInMode, 5},
    {"PRE-ALARM", "プリアラーム", kPrePostAlarm, 5},
    {"ALARM PERIOD", "アラーム録画時間", kAlarmPeriod, 5},
    {"POST-ALARM", "ポストアラーム", kPrePostAlarm, 5},
    {"PICTURE QUALITY", "画質", kQuality, 5},
    {"AUDIO", "音声", kOffOn, 5},
    {"REC INTERVAL", "録画間隔", {}, 5},
    {"BUZZER", "ブザー", kOffOn, 5},
    {"ALARM OUT", "アラーム出力", kAlarmOut, 5},
    {"PICTURE QUALITY", "画質", kHideDisp, 6},
    {"AUDIO", "音声", kHideDisp, 6},
    {"REC MODE", "録画モード", kHideDisp, 6},
    {"RECORDING", "録画中", kHideDisp, 6},
    {"PLAYING", "再生中", kHideDisp, 6},
    {"REMAINING TIME", "残量時間", {}, 6},
    {"DATE", "日付", kHideDisp, 6},
    {"TIME", "時刻", kHideDisp, 6},
    {"TIME DISP POS", "時刻表示位置", kTimeDispPos, 6},
    {"DISK MODE", "ディスクモード", kHideDisp, 6},
    {"RS232C BAUD RATE", "RS232C ボーレート", kBaudRate, 7},
    {"RS232C FLOW CTRL", "RS232C フロー制御", kOffOn, 7},
    {"SWITCHER SYNC", "スイッチャー同期", kSwitcherSync, 7},
}};

// The tabs: their captions in the string table and their names for scripts.
constexpr int kPageCaptionIds[CSettingTexts::PAGE_COUNT] = {115, 116, 117, 118, 119, 120, 121, 123};
// PageOfKey matches these keys exactly, case included.
constexpr const char* kPageKeys[CSettingTexts::PAGE_COUNT] = {"play",  "time",  "disk",    "recording",
                                                              "timer", "alarm", "display", "communication"};

// These are the settings whose lists are built rather than listed: SYNC TIME, the two REC
// INTERVALs and REMAINING TIME. They match the empty spans at 4, 9, 19 and 27 in kSettings.
constexpr int SETTING_TT = 4;
constexpr int SETTING_RI = 9;
constexpr int SETTING_AI = 19;
constexpr int SETTING_VG = 27;
constexpr int HOURS = 24;

std::vector<std::string> ItemTexts(std::span<const Item> items, Language lang)
{
    std::vector<std::string> texts;
    for (const Item& item : items)
        texts.push_back(Text(item, lang));
    return texts;
}

std::vector<std::string> HourItems(Language lang)
{
    std::vector<std::string> texts;
    for (int nHour = 0; nHour < HOURS; ++nHour) {
        char szText[16];
        // Value n is hour n; for example, 9 shows as "09 H" in English and "09 時" in Japanese.
        std::snprintf(szText, sizeof szText, lang == Language::Japanese ? "%02d 時" : "%02d H", nHour);
        texts.emplace_back(szText);
    }
    return texts;
}

bool IsSetting(int k)
{
    return k >= 0 && k < CCommandTable::MENU_COUNT;
}

std::string WithoutLeadingSpaces(const std::string& strText)
{
    const std::size_t nFirst = strText.find_first_not_of(' ');
    // A text of only spaces gives an empty string.
    return nFirst == std::string::npos ? std::string() : strText.substr(nFirst);
}

} // namespace

int CSettingTexts::PageOf(int k)
{
    // An out-of-range k gives -1, as the clock and timer-program entries do.
    return IsSetting(k) ? kSettings[static_cast<std::size_t>(k)].nPage : -1;
}

std::string CSettingTexts::PageCaption(int nPage, Language lang)
{
    if (nPage < 0 || nPage >= PAGE_COUNT)
        return std::string();
    return std::string(CStringTable::Load(kPageCaptionIds[nPage], lang));
}

const char* CSettingTexts::PageKey(int nPage)
{
    return nPage >= 0 && nPage < PAGE_COUNT ? kPageKeys[nPage] : nullptr;
}

int CSettingTexts::PageOfKey(const std::string& strKey)
{
    // This is a linear search of the eight keys. An empty or unknown key gives -1.
    for (int nPage = 0; nPage < PAGE_COUNT; ++nPage) {
        if (strKey == kPageKeys[nPage])
            return nPage;
    }
    return -1;
}

std::string CSettingTexts::Caption(int k, Language lang)
{
    if (!IsSetting(k))
        return std::string();
    const SettingText& setting = kSettings[static_cast<std::size_t>(k)];
    // The clock and timer-program entries have empty captions, so they return an empty string, as
    // an unknown k does.
    return lang == Language::Japanese ? setting.pszJapanese : setting.pszEnglish;
}

std::vector<std::string> CSettingTexts::Items(int k, Language lang, bool bMirroring)
{
    if (!IsSetting(k))
        return {};
    // The built lists are picked by number first, so their empty spans in kSettings are never
    // read. Every other setting gets its table list, which is empty for the clock and the timer
    // program.
    switch (k) {
    case SETTING_TT: return HourItems(lang);
    case SETTING_RI: return IntervalItems(INTERVAL_COUNT, lang);
    // The alarm interval list is the first eight items of the same list, so a shared value means
    // the same interval on both pages.
    case SETTING_AI: return IntervalItems(ALARM_INTERVAL_COUNT, lang);
    case SETTING_VG: return RemainingTimeItems(bMirroring, lang);
    default: return ItemTexts(kSettings[static_cast<std::size_t>(k)].items, lang);
    }
}

std::vector<std::string> CSettingTexts::IntervalItems(int nCount, Language lang)
{
    std::vector<std::string> texts;
    // nCount is capped at INTERVAL_COUNT, so a larger request returns 15 texts and zero or a
    // negative count returns none.
    for (int i = 0; i < nCount && i < INTERVAL_COUNT; ++i)
        texts.emplace_back(CStringTable::Load(kIntervalIds[i], lang));
    return texts;
}

std::vector<std::string> CSettingTexts::RemainingTimeItems(bool bMirroring, Language lang)
{
    // Without mirroring the list is HIDE and DISP, the same two items the display page's other
    // settings use.
    return bMirroring ? ItemTexts(kRemainingMirroring, lang) : ItemTexts(kHideDisp, lang);
}

bool CSettingTexts::InList(int k, int nValue, bool bMirroring)
{
    // Only the list's length matters, so the English list serves for both languages. For example,
    // REMAINING TIME value 3 is in the list only with mirroring, where the list has five items.
    return nValue >= 0 && static_cast<std::size_t>(nValue) < Items(k, Language::English, bMirroring).size();
}

std::string CSettingTexts::ValueText(int k, int nValue, Language lang, bool bMirroring)
{
    const std::vector<std::string> items = Items(k, lang, bMirroring);
    // A value out of range, negative included, gives its number; for example, PLAY MODE value 7
    // shows as "7" rather than as any item.
    if (nValue >= 0 && static_cast<std::size_t>(nValue) < items.size())
        return WithoutLeadingSpaces(items[static_cast<std::size_t>(nValue)]);
    return std::to_string(nValue);
}
