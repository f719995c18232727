/*
 * Runs the settings commands: download, upload, diff against the recorder or between two files,
 * and history. It also reads and checks an upload or diff file before connecting. Settings travel
 * as CSettingsImage: ReadRecorder fills one from the link and LoadSettingsFile fills one from a
 * file. CSettingsDiff compares two images, and Differences narrows the result to the chosen pages.
 * Upload keeps the recorder's current settings in the history before writing, and the merged
 * result after. PrepareSettings must run before an upload or diff, so that inv.upload and
 * inv.pages are filled and checked.
 */
#include "ctlsettings.h"

#include "app/vx2200net.h"
#include "link/commandtable.h"
#include "link/vx2200ctrl.h"
#include "platform/fileutil.h"
#include "platform/stringtable.h"
#include "settings/settingsdiff.h"
#include "settings/settingshistory.h"
#include "settings/settingtexts.h"
#include "sweep/sweepbook.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace ctl {

namespace {

using json = nlohmann::json;

void PrintJson(const json& j)
{
    std::cout << j.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
}

// A settings file read whole; 0, 66 (unreadable) or 65 (not 692 bytes).
int LoadSettingsFile(const std::string& strPath, CSettingsImage& image)
{
    // Reading up to one byte past FILE_SIZE tells an oversized file apart from an exact one, which
    // is why the error message can say "or more".
    const auto bytes = ReadFileBytes(strPath, CSettingsImage::FILE_SIZE + 1);
    if (!bytes) {
        std::cerr << "vx2200ctl: " << strPath << ": cannot be read\n";
        return EXIT_NOINPUT;
    }
    if (!image.Decode(*bytes)) {
        std::cerr << "vx2200ctl: " << strPath << ": not a settings file (" << bytes->size()
                  << (bytes->size() > CSettingsImage::FILE_SIZE ? " or more" : "") << " bytes, "
                  << CSettingsImage::FILE_SIZE << " expected); nothing sent\n";
        return EXIT_DATAERR;
    }
    return 0;
}

// The history of the recorder: under its address-book name, the one given by
// @NAME or else the entry whose address and port match, or under the address
// alone.
CSettingsHistory HistoryOf(const Invocation& inv)
{
    CVX2200NETApp app;
    app.LoadSettings();
    const std::string strDataDir = app.GetDataDir();
    std::string strName = inv.strName;
    // The book is searched only when @NAME was not given. The first entry whose port matches, and
    // whose address equals either the resolved IP or the host as typed, wins. With no book or no
    // match, the name stays empty and the address alone is used.
    if (strName.empty()) {
        if (const auto book = CSweepBook::Load(strDataDir)) {
            for (const CSweepEntry& e : *book) {
                if (e.nPort == inv.nPort && (e.strIP == inv.strIP || e.strIP == inv.strHost)) {
                    strName = e.strName;
                    break;
                }
            }
        }
    }
    return CSettingsHistory(strDataDir, strName, inv.strIP, inv.nPort);
}

// The recorder read whole; settings it would not give are named.
int ReadRecorder(CVX2200Ctrl& ctrl, const std::string& strWhat, CSettingsImage& image)
{
    std::vector<int> failed;
    // ReadAllSettings lists the settings it could not get in failed. Those are reported one by
    // one, and the read still counts as a success.
    if (const int n = ctrl.ReadAllSettings(image, &failed))
        return Fail(strWhat + ": the recorder's settings could not be read", n);
    for (const int k : failed)
        std::cerr << "vx2200ctl: " << strWhat << ": MV" << CCommandTable::MenuSuffix(k) << " not read, taken as "
                  << CSettingsImage::NO_VALUE << "\n";
    return 0;
}

std::vector<CSettingDifference> Differences(const CSettingsImage& from, const CSettingsImage& to,
                                            const CPageSelection& pages)
{
    std::vector<CSettingDifference> differences;
    // Every difference is worked out in the current language, and then only those on pages the
    // selection chooses are kept.
    for (CSettingDifference& d : CSettingsDiff::Compare(from, to, CStringTable::CurrentLanguage())) {
        if (pages.Chosen(d.nPage))
            differences.push_back(std::move(d));
    }
    return differences;
}

int PrintDifferences(const std::vector<CSettingDifference>& differences, bool bJson)
{
    if (bJson) {
        json a = json::array();
        for (const CSettingDifference& d : differences)
            a.push_back({{"page", d.strPage}, {"setting", d.strSetting}, {"from", d.strFrom}, {"to", d.strTo}});
        PrintJson(a);
    } else {
        for (const CSettingDifference& d : differences)
            std::cout << CSettingsDiff::Line(d) << "\n";
    }
    // The exit status is 0 when nothing differs and EXIT_DIFFERENT when anything does, in both
    // output forms.
    return differences.empty() ? 0 : EXIT_DIFFERENT;
}

// The values of the chosen pages that no byte carries: they cannot be sent,
// --force or not.
std::vector<std::string> Unsendable(const CSettingsImage& image, const CPageSelection& pages)
{
    std::vector<std::string> out;
    for (int k = 0; k < CCommandTable::MENU_COUNT; ++k) {
        // Only settings on wanted pages are checked, and each value must pass FitsByte to go on
        // the wire.
        if (pages.Wants(k) && !CVX2200Ctrl::FitsByte(image.GetValue(k)))
            out.push_back("MV" + std::string(CCommandTable::MenuSuffix(k)) + " " + std::to_string(image.GetValue(k)));
    }
    // Programs() sits in the loop condition, so no timer field is checked unless the timer
    // programs are chosen.
    for (int p = 0; pages.Programs() && p < TimerProgram::PROGRAM_COUNT; ++p) {
        for (int f = 0; f < TimerProgram::FIELD_COUNT; ++f) {
            if (!CVX2200Ctrl::FitsByte(image.Program(p)[f]))
                out.push_back("timer " + std::to_string(p + 1) + " F" + std::to_string(f) + " "
                              + std::to_string(image.Program(p)[f]));
        }
    }
    return out;
}

int CheckUploadValues(const Invocation& inv)
{
    const std::string& strPath = inv.args[0];
    // Values no byte can carry are refused even with --force. Values outside a setting's list are
    // refused only without --force.
    if (const auto bad = Unsendable(inv.upload, inv.pages); !bad.empty()) {
        for (const std::string& strLine : bad)
            std::cerr << "vx2200ctl: " << strPath << ": " << strLine << " is no byte\n";
        std::cerr << "vx2200ctl: " << strPath << ": values no byte carries cannot be sent; nothing sent\n";
        return EXIT_DATAERR;
    }
    const auto out = CSettingsDiff::OutOfList(inv.upload, CStringTable::CurrentLanguage(), inv.pages);
    if (out.empty())
        return 0;
    for (const std::string& strLine : out)
        std::cerr << "vx2200ctl: " << strPath << ": outside its list: " << strLine << "\n";
    if (inv.bForce)
        return 0;
    std::cerr << "vx2200ctl: " << strPath << ": values outside what the pages offer; nothing sent (--force sends them)\n";
    return EXIT_DATAERR;
}

// "2026-12-13_101500-before-upload-2.vxs": its time and kind.
json HistoryItem(const std::string& strPath)
{
    // When there is no '/', rfind gives npos and npos + 1 wraps to 0, so the whole path is taken
    // as the file name.
    const std::string strFile = strPath.substr(strPath.rfind('/') + 1);
    json item = {{"file", strPath}, {"time", nullptr}, {"kind", nullptr}};
    // The shape is checked first, for example "2026-12-13_101500-before-upload-2.vxs" with '_' at
    // 10 and '-' at 17. That gives the time "2026-12-13 10:15:00" and a kind read from index 18.
    // Other names keep a null time and kind.
    if (strFile.size() < 19 || strFile[10] != '_' || strFile[17] != '-')
        return item;
    item["time"] = strFile.substr(0, 10) + " " + strFile.substr(11, 2) + ":" + strFile.substr(13, 2) + ":"
                   + strFile.substr(15, 2);
    for (const char* pszKind : {"before-upload", "download", "upload"}) {
        if (strFile.compare(18, std::string(pszKind).size(), pszKind) == 0) {
            item["kind"] = pszKind;
            break;
        }
    }
    return item;
}

} // namespace

int RunDownload(CVX2200Ctrl& ctrl, const Invocation& inv)
{
    CSettingsImage image;
    if (const int n = ReadRecorder(ctrl, "download", image))
        return n;
    // Failing to keep the history copy only warns; the output file is still written.
    const std::string strKept = HistoryOf(inv).Keep(image, CSettingsHistory::Kind::Download);
    if (strKept.empty())
        std::cerr << "vx2200ctl: download: no copy could be kept in the settings history\n";
    if (!WriteFileAtomically(inv.args[0], image.Encode())) {
        std::cerr << "vx2200ctl: " << inv.args[0] << ": cannot be written\n";
        return EXIT_CANTCREAT;
    }
    return 0;
}

int RunUpload(CVX2200Ctrl& ctrl, const Invocation& inv)
{
    CSettingsImage current;
    // The current settings are read first, so the differences can be shown and kept before
    // anything is written.
    if (const int n = ReadRecorder(ctrl, "upload", current)) {
        std::cerr << "vx2200ctl: upload: nothing sent\n";
        return n;
    }
    const auto differences = Differences(current, inv.upload, inv.pages);
    for (const CSettingDifference& d : differences)
        std::cerr << CSettingsDiff::Line(d) << "\n";
    // Equal settings send nothing and exit 0, unless --force asks for a write anyway.
    if (differences.empty() && !inv.bForce) {
        std::cerr << "vx2200ctl: upload: the recorder already holds these settings; nothing sent (--force sends "
                     "them anyway)\n";
        return 0;
    }
    CSettingsHistory history = HistoryOf(inv);
    // A copy of the recorder's settings must be kept before writing. Without it, nothing is sent
    // and the exit status is 73.
    if (history.Keep(current, CSettingsHistory::Kind::BeforeUpload).empty()) {
        std::cerr << "vx2200ctl: upload: the recorder's settings could not be kept in the settings history ("
                  << history.Folder() << "); nothing sent\n";
        return EXIT_CANTCREAT;
    }
    // The predicate limits the write to settings on wanted pages, and Programs() decides whether
    // the timer programs go too.
    if (const int n = ctrl.WriteSettings(
            inv.upload, [&inv](int k) { return inv.pages.Wants(k); }, inv.pages.Programs()))
        return Fail("upload", n);
    // The history then gets the current settings with the chosen pages taken from the file. A
    // failure to keep this copy is ignored.
    history.Keep(inv.pages.Merged(current, inv.upload), CSettingsHistory::Kind::Upload);
    return 0;
}

int RunDiff(CVX2200Ctrl& ctrl, const Invocation& inv)
{
    CSettingsImage current;
    // A failed read gives EXIT_DIFF_TROUBLE, kept apart from EXIT_DIFFERENT so that a failure
    // never reads as a difference.
    if (ReadRecorder(ctrl, "diff", current))
        return EXIT_DIFF_TROUBLE;
    // A default CPageSelection is passed rather than inv.pages, so --pages does not narrow a diff.
    return PrintDifferences(Differences(current, inv.upload, CPageSelection()), inv.bJson);
}

int RunDiffFiles(const std::string& strFrom, const std::string& strTo, bool bJson)
{
    CSettingsImage from;
    CSettingsImage to;
    if (const int nExit = LoadSettingsFile(strFrom, from))
        return nExit;
    if (const int nExit = LoadSettingsFile(strTo, to))
        return nExit;
    return PrintDifferences(Differences(from, to, CPageSelection()), bJson);
}

int RunHistory(CVX2200Ctrl&, const Invocation& inv)
{
    // No link is used here; the recorder is found by name or address alone.
    const std::vector<std::string> copies = HistoryOf(inv).List();
    if (inv.bJson) {
        json a = json::array();
        for (const std::string& strPath : copies)
            a.push_back(HistoryItem(strPath));
        PrintJson(a);
        return 0;
    }
    for (const std::string& strPath : copies)
        std::cout << strPath << "\n";
    return 0;
}

int PrepareSettings(Invocation& inv, const std::string& strPages, bool bPagesGiven)
{
    // Only upload and diff read a settings file before connecting.
    if (inv.strCommand != "upload" && inv.strCommand != "diff")
        return 0;
    if (bPagesGiven) {
        std::string strBad;
        const auto pages = CPageSelection::Parse(strPages, strBad);
        // An unknown page name in --pages is a usage error with exit status 64.
        if (!pages)
            return UsageError("unknown page \"" + strBad
                              + "\" (pages: play, time, disk, recording, timer, alarm, display, communication)");
        inv.pages = *pages;
    }
    if (const int nExit = LoadSettingsFile(inv.args[0], inv.upload))
        return nExit;
    // The value checks apply only to an upload; diff only needs the file to decode.
    return inv.strCommand == "upload" ? CheckUploadValues(inv) : 0;
}

} // namespace ctl
