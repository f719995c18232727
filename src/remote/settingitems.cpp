/*
 * Wraps CSettingTexts for the Qt pages: each function asks it for texts in
 * CStringTable::CurrentLanguage() and converts the std::string results to QString, so the pages
 * and the plain C++ users see the same texts.
 */
#include "remote/settingitems.h"

#include "settings/settingtexts.h"

namespace {

QStringList ToQt(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& strText : texts)
        list << QString::fromStdString(strText);
    return list;
}

} // namespace

QStringList CSettingItems::Items(int k)
{
    // No mirroring flag is passed, so the remaining-time setting gets CSettingTexts' default list,
    // HIDE and DISP.
    return ToQt(CSettingTexts::Items(k, CStringTable::CurrentLanguage()));
}

QString CSettingItems::Caption(int k)
{
    return QString::fromStdString(CSettingTexts::Caption(k, CStringTable::CurrentLanguage()));
}

QStringList CSettingItems::IntervalItems(int nCount)
{
    return ToQt(CSettingTexts::IntervalItems(nCount, CStringTable::CurrentLanguage()));
}

QStringList CSettingItems::RemainingTimeItems(bool bMirroring)
{
    return ToQt(CSettingTexts::RemainingTimeItems(bMirroring, CStringTable::CurrentLanguage()));
}
