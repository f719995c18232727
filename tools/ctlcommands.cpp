/*
 * Maps each vx2200ctl command name to the function that runs it through the table kCommands, and
 * checks arguments before the link is used. The header's comments give the order: a command is
 * found with FindCommand and its arguments checked with CheckArgs before anything is sent, and
 * Prepare does the backup's checks before connecting. Only then is the table's fnRun called on a
 * connected CVX2200Ctrl. The run functions rely on that earlier check and ignore the results of
 * ParseInt, ParseValue, ParseDateTime and ParsePictureArgs. Link failures go through Fail, which
 * prints the status and returns it as the exit status.
 */
#include "ctlcommands.h"

#include "ctlsettings.h"

#include "image/vximage.h"
#include "link/vx2200ctrl.h"
#include "platform/fileutil.h"
#include "platform/parseint.h"
#include "platform/scratchdir.h"
#include "platform/stringtable.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace ctl {

namespace {

using json = nlohmann::json;

// One JSON value on a line of its own; texts from the recorder that are no
// UTF-8 get U+FFFD, never an exception.
void PrintJson(const json& j)
{
    // An indent of -1 keeps the whole value on one line, and ensure_ascii false leaves UTF-8
    // unescaped.
    std::cout << j.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
}

const char* StatusText(int nStatus)
{
    // Codes 1 to 3 each get their own text; any other status gets the generic "failed".
    switch (nStatus) {
    case 1: return "socket cannot be created, or already connected";
    case 2: return "wrong answer";
    case 3: return "refused, or not sent or not answered";
    default: return "failed";
    }
}

std::string Upper(std::string str)
{
    // The cast to unsigned char keeps std::toupper defined for bytes above 127.
    for (char& ch : str)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return str;
}

std::string FormatDateTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    char sz[64];
    // The fields are zero-padded, so 2024, 5, 7, 9, 3, 0 gives "2024-05-07 09:03:00".
    std::snprintf(sz, sizeof sz, "%04d-%02d-%02d %02d:%02d:%02d", nYear, nMonth, nDay, nHour, nMinute, nSecond);
    return sz;
}

// A one-byte setting by its suffix, or -1.
int SettingOf(const std::string& strSuffix)
{
    // The suffix is upper-cased, so "pl" and "PL" find the same index. An index that HoldsSetting
    // rejects becomes -1, like an unknown suffix.
    const int k = CCommandTable::MenuIndex(Upper(strSuffix));
    return CSettingsImage::HoldsSetting(k) ? k : -1;
}

int KeyOf(const std::string& strCode)
{
    // Each code from KEY_FIRST up to KEY_COUNT is compared with the upper-cased text, and the
    // first match wins.
    for (int i = CCommandTable::KEY_FIRST; i < CCommandTable::KEY_COUNT; ++i) {
        if (CCommandTable::Code(i) == Upper(strCode))
            return i;
    }
    return -1;
}

int LogKindOf(const std::string& strName)
{
    if (strName == "rec")
        return LogRecord::REC;
    if (strName == "alarm")
        return LogRecord::ALARM;
    // Only these three lower-case names are accepted; anything else is -1, which CheckArgs
    // reports.
    return strName == "failure" ? LogRecord::FAILURE : -1;
}

// A setting value as it goes on the wire: a signed or unsigned byte.
bool ParseValue(const std::string& strText, int& nValue)
{
    // The range -128..255 accepts a value in either byte reading, so both -1 and 255 pass.
    return ParseInt(strText, -128, 255, nValue);
}

int RunStatus(CVX2200Ctrl& ctrl, const Invocation& inv)
{
    // The four values come back in the order printed: power, playback, recording, disk.
    std::array<int, 4> s {};
    if (const int n = ctrl.QueryStatus(s))
        return Fail("status", n);
    if (inv.bJson)
        PrintJson({{"power", s[0]}, {"playback", s[1]}, {"recording", s[2]}, {"disk", s[3]}});
    else
        std::cout << "power=" << s[0] << " playback=" << s[1] << " recording=" << s[2] << " disk=" << s[3] << "\n";
    return 0;
}

int RunKey(CVX2200Ctrl& ctrl, const Invocation& inv)
{
    // KeyOf cannot give -1 here, because CheckArgs has already refused unknown keys.
    if (const int n = ctrl.SendKey(KeyOf(inv.args[0])))
        return Fail("key " + Upper(inv.args[0]), n);
    return 0;
}

// The toggles read the status first; a failed read is reported, not guessed past.
int RunToggle(CVX2200Ctrl& ctrl, const std::string& strName, int (CVX2200Ctrl::*fnToggle)())
{
    // The status values are thrown away; the read only shows that the recorder answers before a
    // toggle is sent.
    std::array<int, 4> s {};
    if (const int n = ctrl.QueryStatus(s))
        return Fail(strName, n);
    // This calls the member function passed in, either PowerKey or RecordKey.
    if (const int n = (ctrl.*fnToggle)())
        return Fail(strName, n);
    return 0;
}

int RunGet(CVX2200Ctrl& ctrl, const Invocation& inv)
{
    const std::string strSuffix = Upper(inv.args[0]);
    int nValue = 0;
    if (const int n = ctrl.GetMenuValue(SettingOf(strSuffix), nValue))
        return Fail("get " + strSuffix, n);
    if (inv.bJson)
        PrintJson({{strSuffix, nValue}});
    else
        std::cout << strSuffix << "=" << nValue << "\n";
    return 0;
}

int RunSet(CVX2200Ctrl& ctrl, const Invocation& inv)
{
    const std::string strSuffix = Upper(inv.args[0]);
    int nValue = 0;
    // The parse result is ignored because CheckArgs has already checked the value's range.
    ParseValue(inv.args[1], nValue);
    if (const int n = ctrl.SetMenuValue(SettingOf(strSuffix), nValue))
        return Fail("set " + strSuffix, n);
    return 0;
}

int RunClock(CVX2200Ctrl& ctrl, const Invocation& inv)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (const int n = ctrl.GetDateTime(y, mo, d, h, mi, s))
        return Fail("clock", n);
    if (inv.bJson)
        PrintJson({{"clock", FormatDateTime(y, mo, d, h, mi, s)}});
    else
        std::cout << FormatDateTime(y, mo, d, h, mi, s) << "\n";
    return 0;
}

bool ParseDateTime(const std::string& strDate, const std::string& strTime, std::array<int, 6>& v)
{
    char chEnd = 0;
    // The trailing %c makes any extra character give four conversions, so "2024-05-07x" is
    // refused. Only exactly three numbers in each part pass.
    if (std::sscanf(strDate.c_str(), "%d-%d-%d%c", &v[0], &v[1], &v[2], &chEnd) != 3
        || std::sscanf(strTime.c_str(), "%d:%d:%d%c", &v[3], &v[4], &v[5], &chEnd) != 3)
        return false;
    // Each field is checked only against its own range, with years from 0 to 65535.
    return v[0] >= 0 && v[0] <= 65535 && v[1] >= 1 && v[1] <= 12 && v[2] >= 1 && v[2] <= 31 && v[3] >= 0
        && v[3] <= 23 && v[4] >= 0 && v[4] <= 59 && v[5] >= 0 && v[5] <= 59;
}

int RunSetClock(CVX2200Ctrl& ctrl, const Invocation& inv)
{
    std::array<int, 6> v {};
    ParseDateTime(inv.args[0], inv.args[1], v);
    if (const int n = ctrl.SetDateTime(v[0], v[1], v[2], v[3], v[4], v[5]))
        return Fail("set-clock", n);
    return 0;
}

// The names of the 14 fields of a timer program in JSON, in field order.
constexpr const char* kTimerFields[TimerProgram::FIELD_COUNT] = {
    "program", "mode", "month", "day", "weekdays", "start_hour", "start_minute", "end_hour", "end_minute",
    "quality", "audio", "interval", "rec_pattern", "motion_pattern"};

int RunTimer(CVX2200Ctrl& ctrl, const Invocation& inv)
{
    int nProgram = 0;
    // The program is numbered from 1 on the command line and from 0 for GetTimerProgram, so "timer
    // 3" reads index 2.
    ParseInt(inv.args[0], 1, TimerProgram::PROGRAM_COUNT, nProgram);
    TimerProgram program;
    if (const int n = ctrl.GetTimerProgram(nProgram - 1, program))
        return Fail("timer " + inv.args[0], n);
    if (inv.bJson) {
        json j = json::object();
        // nlohmann::json's default object sorts its keys, so the JSON does not keep the field
        // order that the text line below keeps.
        for (int f = 0; f < TimerProgram::FIELD_COUNT; ++f)
            j[kTimerFields[f]] = program[f];
        PrintJson(j);
        return 0;
    }
    for (int f = 0; f < TimerProgram::FIELD_COUNT; ++f)
        std::cout << (f ? " " : "") << program[f];
    std::cout << "\n";
    return 0;
}

int RunSetTimer(CVX2200Ctrl& ctrl, const Invocation& inv)
{
    TimerProgram program;
    // args[0] is the program number, and args[1..14] become F0..F13. CheckArgs has made F0 equal
    // the number minus 1, so the program itself carries its slot.
    for (int f = 0; f < TimerProgram::FIELD_COUNT; ++f)
        ParseValue(inv.args[static_cast<std::size_t>(f + 1)], program[f]);
    if (const int n = ctrl.SetTimerProgram(program))
        return Fail("set-timer " + inv.args[0], n);
    return 0;
}

std::string LogText(const LogRecord& record, int nKind)
{
    // A record with a text id prints its English text from the string table. Without one, it
    // prints its numeric code in parentheses.
    if (const int nId = record.TextId(nKind))
        return std::string(CStringTable::Load(nId, Language::English));
    if (nKind == LogRecord::FAILURE)
        return "(failure " + std::to_string(record.FailureCode()) + ")";
    return "(event " + std::to_string(record.byEvent) + ")";
}

int RunLog(CVX2200Ctrl& ctrl, const Invocation& inv)
{
    const int nKind = LogKindOf(inv.args[0]);
    // ReadLog fills the control's store for this kind, so LogStore has to come after it to see the
    // records.
    if (const int n = ctrl.ReadLog(nKind))
        return Fail("log " + inv.args[0], n);
    int nSlots = 0;
    const LogRecord* pStore = ctrl.LogStore(nKind, nSlots);
    json records = json::array();
    for (int i = 0; i < nSlots; ++i) {
        const LogRecord& r = pStore[i];
        // Slots holding no entry are skipped, so the count printed can be lower than nSlots.
        if (!r.HoldsEntry(nKind))
            continue;
        const std::string strTime = FormatDateTime(r.Year(), r.byMonth, r.byDay, r.byHour, r.byMinute, r.bySecond);
        if (inv.bJson)
            records.push_back({{"time", strTime}, {"event", LogText(r, nKind)},
                               {"code", nKind == LogRecord::FAILURE ? r.FailureCode() : int {r.byEvent}}});
        else
            std::cout << strTime << " " << LogText(r, nKind) << "\n";
    }
    if (inv.bJson)
        PrintJson(records);
    return 0;
}

// picture MOVE [YYYY-MM-DD hh:mm:ss] OUT.jpg: the move, the time for move 0
// and the output file, from the arguments.
struct PictureArgs {
    int nMove = 0;
    std::array<int, 6> time {}; // year .. second, for move 0
    std::string strOut;
};

bool ParsePictureArgs(const Args& a, PictureArgs& p)
{
    // Move 0 takes four arguments (move, date, time, output); moves 1..6 take two (move, output).
    if (!ParseInt(a[0], 0, 6, p.nMove) || a.size() != (p.nMove == 0 ? 4u : 2u))
        return false;
    // The year must fit 2000..2099 because only the year minus 2000 is sent (see RunPicture).
    if (p.nMove == 0 && (!ParseDateTime(a[1], a[2], p.time) || p.time[0] < 2000 || p.time[0] > 2099))
        return false;
    // The output file is the last argument in both forms; an empty name is refused.
    p.strOut = a.back();
    return !p.strOut.empty();
}

// Recorder bytes as text: digits as they are, anything else as '?'.
std::string Digits(const std::uint8_t* p, int n)
{
    std::string str;
    for (int i = 0; i < n; ++i)
        str += std::isdigit(p[i]) ? static_cast<char>(p[i]) : '?';
    return str;
}

// "time=YYYY-MM-DD hh:mm:ss frame=FF camera=C size=S" from the information record.
std::string PictureLine(const std::uint8_t* pInfo, int nSize)
{
    // Bytes 5..16 are read as YYMMDDhhmmss and given a "20" prefix, so "240507090300" becomes
    // "2024-05-07 09:03:00". The frame comes from bytes 32..33, and the camera from byte 17 plus
    // one.
    const std::string t = Digits(pInfo + 5, 12);
    return "time=20" + t.substr(0, 2) + "-" + t.substr(2, 2) + "-" + t.substr(4, 2) + " " + t.substr(6, 2) + ":"
           + t.substr(8, 2) + ":" + t.substr(10, 2) + " frame=" + Digits(pInfo + 32, 2)
           + " camera=" + std::to_string(pInfo[17] + 1) + " size=" + std::to_string(nSize);
}

// The picture line's fields as a JSON object: the frame and camera as
// numbers (the frame null when its bytes are no digits).
json PictureObject(const std::uint8_t* pInfo, int nSize)
{
    const std::string t = Digits(pInfo + 5, 12);
    const std::string strFrame = Digits(pInfo + 32, 2);
    return {{"time", "20" + t.substr(0, 2) + "-" + t.substr(2, 2) + "-" + t.substr(4, 2) + " " + t.substr(6, 2) + ":"
                         + t.substr(8, 2) + ":" + t.substr(10, 2)},
            {"frame", strFrame.find('?') == std::string::npos ? json(std::stoi(strFrame)) : json(nullptr)},
            {"camera", pInfo[17] + 1},
            {"size", nSize}};
}

int RunPicture(CVX2200Ctrl& ctrl, const Invocation& inv)
{
    PictureArgs p;
    ParsePictureArgs(inv.args, p);
    // CVXImage writes the fetched picture into this scratch folder; it is then copied to OUT from
    // there.
    CScratchDir folder("vx2200ctl");
    if (folder.Path().empty()) {
        std::cerr << "vx2200ctl: picture: no temporary folder can be made\n";
        return EXIT_CANTCREAT;
    }
    CVXImage image(&ctrl, folder.Path());
    std::array<std::uint8_t, CVXImage::INFO_SIZE> info {};
    const auto pFrame = std::make_unique<std::uint8_t[]>(CVXImage::FRAME_BYTES);
    const std::array<int, 6>& t = p.time;
    // For move 0, the year is sent as an offset from 2000. For other moves, the time array is
    // still all zeros, because ParseDateTime never ran on it.
    if (!image.FetchPicture(info.data(), pFrame.get(), p.nMove, p.nMove == 0 ? t[0] - 2000 : 0, t[1], t[2], t[3],
                            t[4], t[5])) {
        // A nonzero m_nResult marks a link failure and returns that status. Otherwise the fetch
        // ran but yielded no usable picture, which gives 65.
        if (ctrl.m_nResult != 0)
            return Fail("picture " + inv.args[0], ctrl.m_nResult);
        std::cerr << "vx2200ctl: picture " << inv.args[0]
                  << ": no picture (none announced, larger than 535680 bytes, or not a picture that decodes)\n";
        return EXIT_DATAERR;
    }
    // The file CVXImage wrote is read back and written to OUT; failing either step gives 73.
    const auto bytes = ReadFileBytes(image.GetTestFilePath(), CVXImage::FRAME_BYTES);
    if (!bytes || !WriteFileAtomically(p.strOut, *bytes)) {
        std::cerr << "vx2200ctl: " << p.strOut << ": cannot be written\n";
        return EXIT_CANTCREAT;
    }
    if (inv.bJson)
        PrintJson(PictureObject(info.data(), image.GetLastFileSize()));
    else
        std::cout << PictureLine(info.data(), image.GetLastFileSize()) << "\n";
    return 0;
}

// Each row holds the name, the argument count, the usage text, the run function, a second allowed
// count, whether --json is taken and whether no link is needed. picture accepts 2 or 4 arguments,
// matching ParsePictureArgs. history is the only row that runs without connecting.
const std::vector<CommandDef> kCommands = {
    {"status", 0, "status [--json]", RunStatus, -1, true},
    {"key", 1, "key CODE", RunKey},
    {"power", 0, "power", [](CVX2200Ctrl& c, const Invocation&) { return RunToggle(c, "power", &CVX2200Ctrl::PowerKey); }},
    {"record", 0, "record", [](CVX2200Ctrl& c, const Invocation&) { return RunToggle(c, "record", &CVX2200Ctrl::RecordKey); }},
    {"get", 1, "get SUFFIX [--json]", RunGet, -1, true},
    {"set", 2, "set SUFFIX VALUE", RunSet},
    {"clock", 0, "clock [--json]", RunClock, -1, true},
    {"set-clock", 2, "set-clock YYYY-MM-DD hh:mm:ss", RunSetClock},
    {"timer", 1, "timer N [--json]", RunTimer, -1, true},
    {"set-timer", 15, "set-timer N F0 .. F13", RunSetTimer},
    {"log", 1, "log rec|alarm|failure [--json]", RunLog, -1, true},
    {"download", 1, "download FILE", RunDownload},
    {"upload", 1, "upload FILE [--pages PAGE,..] [--force]", RunUpload},
    {"diff", 1, "diff FILE [--json]", RunDiff, -1, true},
    {"history", 0, "history [--json]", RunHistory, -1, true, true},
    {"picture", 2, "picture MOVE [YYYY-MM-DD hh:mm:ss] OUT.jpg [--json]", RunPicture, 4, true},
    {"backup", CBackupJob::ARG_COUNT, "backup START_DATE START_TIME END_DATE END_TIME FOLDER EVENT [--json]",
     [](CVX2200Ctrl& c, const Invocation& inv) {
         // The job is copied because inv is const. strProgDir was already filled by Prepare before
         // connecting; the recorder address, port and --json are added for the run.
         CBackupJob job = inv.backup;
         job.strRecorderAddress = inv.strIP;
         job.nRecorderPort = inv.nPort;
         job.bJson = inv.bJson;
         return RunBackup(c, job);
     },
     -1, true},
};

} // namespace

const std::vector<CommandDef>& Commands()
{
    return kCommands;
}

const CommandDef* FindCommand(const std::string& strName)
{
    for (const CommandDef& c : kCommands) {
        // This is a linear search of the table, comparing the name as text against each pszName.
        if (strName == c.pszName)
            return &c;
    }
    return nullptr;
}

int Fail(const std::string& strWhat, int nStatus)
{
    // For example, a refused clock read prints "vx2200ctl: clock: status 3 (refused, ...)" and
    // makes 3 the exit status.
    std::cerr << "vx2200ctl: " << strWhat << ": status " << nStatus << " (" << StatusText(nStatus) << ")\n";
    return nStatus;
}

int UsageError(const std::string& strMessage)
{
    std::cerr << "vx2200ctl: " << strMessage << "\n";
    return EXIT_USAGE;
}

// The arguments of each command, checked before anything is sent. Returns an
// error text, empty when they are good.
std::string CheckArgs(const std::string& strCommand, const Args& a)
{
    int n = 0;
    // Each test is guarded by its command name, so a command with no test here falls through to an
    // empty, accepted result.
    if (strCommand == "key" && KeyOf(a[0]) < 0)
        return "unknown key " + a[0];
    if ((strCommand == "get" || strCommand == "set") && SettingOf(a[0]) < 0)
        return "unknown setting " + a[0] + " (the clock and the timer programs have commands of their own)";
    if (strCommand == "set" && !ParseValue(a[1], n))
        return "value out of range: " + a[1];
    std::array<int, 6> v {};
    if (strCommand == "set-clock" && !ParseDateTime(a[0], a[1], v))
        return "bad date and time: " + a[0] + " " + a[1];
    // n keeps the program number after this check, and the set-timer loop below compares F0
    // against it.
    if ((strCommand == "timer" || strCommand == "set-timer") && !ParseInt(a[0], 1, TimerProgram::PROGRAM_COUNT, n))
        return "timer program out of range: " + a[0];
    if (strCommand == "set-timer") {
        const int nProgram = n;
        for (std::size_t f = 1; f < a.size(); ++f) {
            if (!ParseValue(a[f], n))
                return "timer field out of range: " + a[f];
            // f == 1 is F0, so "set-timer 3" needs F0 to be 2.
            if (f == 1 && n != nProgram - 1)
                return "field F0 must be the program number minus 1";
        }
    }
    if (strCommand == "log" && LogKindOf(a[0]) < 0)
        return "unknown log " + a[0];
    // The backup is parsed into a throwaway job just for its error text; Prepare parses it again
    // into inv.backup.
    CBackupJob backup;
    if (strCommand == "backup")
        return ParseBackupArgs(a, backup);
    PictureArgs picture;
    if (strCommand == "picture" && !ParsePictureArgs(a, picture))
        return "usage: picture MOVE OUT.jpg with MOVE 1..6, or picture 0 YYYY-MM-DD hh:mm:ss OUT.jpg "
               "(years 2000..2099)";
    return {};
}


int Prepare(Invocation& inv)
{
    // Only backup has work before connecting here. ParseBackupArgs fills inv.backup, whose errors
    // CheckArgs already reported, and PrepareBackup then sets strProgDir and runs the dialog's
    // checks.
    if (inv.strCommand == "backup") {
        ParseBackupArgs(inv.args, inv.backup);
        if (const int nExit = PrepareBackup(inv.backup))
            return nExit;
    }
    return 0;
}

} // namespace ctl
