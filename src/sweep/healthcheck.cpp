/*
 * Checks one recorder. Run validates the address, then on one CVX2200Ctrl connects and reads the
 * clock; only when that succeeds does it read the status, the failure log and the newest picture,
 * before disconnecting and judging. Each step writes its values or a reason into the shared
 * CRecorderHealth, and ReadNewestPicture relies on the clock that Probe stored. The state file in
 * the data folder links one sweep's failure count to the next.
 */
#include "sweep/healthcheck.h"

#include "link/recorderprobe.h"
#include "link/vx2200ctrl.h"
#include "platform/fileutil.h"
#include "sweep/healthverdict.h"
#include "sweep/sweepstate.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

using SteadyClock = std::chrono::steady_clock;

std::string Number(long long n)
{
    return std::to_string(n);
}

bool IsCancelled(const CHealthCheck::Options& o)
{
    return o.pCancel && o.pCancel->load();
}

// The reason a connect failed, by the socket's error.
CHealthReason ConnectReason(int nError)
{
    // Refused and timed-out connects get their own texts; any other error carries the system's
    // error text as the argument.
    switch (nError) {
    case ECONNREFUSED: return {CHealthReason::REFUSED, {}};
    case ETIMEDOUT: return {CHealthReason::CONNECT_TIMEOUT, {}};
    default: return {CHealthReason::NO_CONNECTION, {std::strerror(nError)}};
    }
}

int Digit2(const std::uint8_t* p)
{
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// The recording time of a picture information record (bytes 5..16,
// YYMMDDhhmmss of 20YY); nullopt unless they are digits of a real time.
std::optional<CCivilTime> RecordTime(const std::uint8_t* pRecord)
{
    for (int i = 5; i < 17; ++i) {
        if (pRecord[i] < '0' || pRecord[i] > '9')
            return std::nullopt;
    }
    const std::uint8_t* p = pRecord + 5;
    // "240315093000" gives 2024-03-15 09:30:00; only digits that IsValid accepts become a time.
    const CCivilTime t {2000 + Digit2(p), Digit2(p + 2), Digit2(p + 4), Digit2(p + 6), Digit2(p + 8), Digit2(p + 10)};
    return t.IsValid() ? std::optional<CCivilTime>(t) : std::nullopt;
}

std::string LogTime(const LogRecord& r)
{
    char sz[48];
    std::snprintf(sz, sizeof sz, "%04d-%02d-%02d %02d:%02d:%02d", r.Year(), r.byMonth, r.byDay, r.byHour,
                  r.byMinute, r.bySecond);
    return sz;
}

std::string FailureText(const LogRecord& r)
{
    const int nId = r.TextId(LogRecord::FAILURE);
    // A record without a text id is named by its failure code, as "failure 12"; trailing blanks of
    // the table text are cut so that one space separates it from the time.
    std::string strText = nId ? std::string(CStringTable::Load(nId, Language::English))
                              : "failure " + Number(r.FailureCode());
    while (!strText.empty() && strText.back() == ' ')
        strText.pop_back();
    return strText + " " + LogTime(r);
}

} // namespace

CCivilTime CHealthCheck::LocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    ::localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

CRecorderHealth CHealthCheck::Run(const CSweepEntry& entry, const Options& options)
{
    CRecorderHealth h;
    h.entry = entry;
    if (CheckAddress(entry, h)) {
        CVX2200Ctrl ctrl;
        CVXSocket& socket = ctrl.Socket();
        ctrl.SetAskToReconnect(false);
        socket.SetServePaint(false);
        socket.SetCancelFlag(options.pCancel);
        // The budget becomes one deadline for every exchange of this check, 20000 ms by default.
        socket.SetDeadline(SteadyClock::now() + std::chrono::milliseconds(options.nBudgetMs));
        // This is taken before Probe connects, so the elapsed time later added to the recorder's
        // clock also counts the connect and the clock exchange.
        const auto clockRead = SteadyClock::now();
        if (Probe(ctrl, options, h)) {
            ReadStatus(ctrl, h);
            ReadFailures(ctrl, options, h);
            // A recorder switched off moves to no picture (it takes only the
            // power keys); its verdict already says it is off.
            if (!h.status || (*h.status)[0] != 0)
                ReadNewestPicture(ctrl, options, clockRead, h);
        }
        ctrl.Disconnect();
    }
    // The flag is read after the exchanges, so a cancel during any of them marks the result, and
    // the note joins the other notes when judged.
    h.bCancelled = IsCancelled(options);
    if (h.bCancelled)
        h.reasons.push_back({CHealthReason::CANCELLED, {}});
    CHealthVerdict::Judge(h);
    return h;
}

// Only a dotted IPv4 address and a port of 1..65535 are tried.
bool CHealthCheck::CheckAddress(const CSweepEntry& entry, CRecorderHealth& h)
{
    in_addr addr {};
    // inet_pton returns 1 only for dotted IPv4 text, so a host name such as "gate.local" is
    // refused and quoted in the reason.
    if (::inet_pton(AF_INET, entry.strIP.c_str(), &addr) != 1) {
        h.reasons.push_back({CHealthReason::BAD_ADDRESS, {"\"" + entry.strIP + "\""}});
        return false;
    }
    if (entry.nPort < 1 || entry.nPort > 65535) {
        h.reasons.push_back({CHealthReason::BAD_PORT, {Number(entry.nPort)}});
        return false;
    }
    return true;
}

// Connect and read the clock, as the connection dialog's probe judges it.
bool CHealthCheck::Probe(CVX2200Ctrl& ctrl, const Options& options, CRecorderHealth& h)
{
    if (ctrl.Connect(h.entry.strIP, h.entry.nPort) != 0) {
        h.reasons.push_back(ConnectReason(ctrl.Socket().GetLastError()));
        return false;
    }
    CCivilTime t;
    const int nStatus = ctrl.GetDateTime(t.nYear, t.nMonth, t.nDay, t.nHour, t.nMinute, t.nSecond);
    // The PC's clock is read right after the recorder's and before the status test, so the offset
    // compares two nearly simultaneous readings.
    const CCivilTime pc = options.fnPcClock ? options.fnPcClock() : LocalTime();
    if (nStatus != 0) {
        h.reasons.push_back({CHealthReason::CLOCK_NOT_READ, {Number(nStatus)}});
        return false;
    }
    // A clock that answers with an implausible year counts as no answer: bReachable stays false.
    if (t.nYear < CRecorderProbe::MIN_YEAR || t.nYear > CRecorderProbe::MAX_YEAR) {
        h.reasons.push_back({CHealthReason::CLOCK_YEAR, {Number(t.nYear)}});
        return false;
    }
    h.bReachable = true;
    h.clock = t;
    // The offset is recorder minus PC: a recorder at 10:00:30 against a PC at 10:00:00 gives +30
    // (fast).
    h.clockOffset = t.Seconds() - pc.Seconds();
    return true;
}

void CHealthCheck::ReadStatus(CVX2200Ctrl& ctrl, CRecorderHealth& h)
{
    std::array<int, 4> s {};
    // On a failed query the status stays empty, so the verdict skips the status tests and the JSON
    // gives nulls for all four.
    if (const int nStatus = ctrl.QueryStatus(s))
        h.reasons.push_back({CHealthReason::STATUS_NOT_READ, {Number(nStatus)}});
    else
        h.status = s;
}

// The failure records new since the previous sweep, by the state kept in the
// data folder; the state moves on only after a log read whole.
void CHealthCheck::ReadFailures(CVX2200Ctrl& ctrl, const Options& options, CRecorderHealth& h)
{
    // A failed log read leaves newFailures empty and the state file untouched.
    if (const int nStatus = ctrl.ReadFailureLog()) {
        h.reasons.push_back({CHealthReason::LOG_NOT_READ, {Number(nStatus)}});
        return;
    }
    int nSlots = 0;
    const LogRecord* pStore = ctrl.LogStore(LogRecord::FAILURE, nSlots);
    // With no data folder, no state is read or written, and every sweep is a first sweep.
    const std::string strFolder = options.strDataDir.empty() ? std::string() : CSweepState::Folder(options.strDataDir);
    const std::string strPath = strFolder + CSweepState::FileName(h.entry.strIP, h.entry.nPort);
    const bool bStored = !strFolder.empty() && PathExists(strPath);
    std::optional<std::string> stored;
    if (bStored)
        stored = ReadFileBytes(strPath, CSweepState::MAX_FILE_BYTES + 1);
    // A file that exists but cannot be read or parsed gives no previous state, which is reported
    // below as damaged rather than as a first sweep.
    const std::optional<CSweepState> previous = stored ? CSweepState::Parse(*stored) : std::nullopt;
    const std::string strCount = Number(CSweepState::CountRecords(pStore, nSlots));
    if (previous) {
        h.newFailures = previous->CountNew(pStore, nSlots);
        if (const LogRecord* pNewest = previous->NewestNew(pStore, nSlots))
            h.reasons.push_back({CHealthReason::NEW_FAILURES, {Number(*h.newFailures), FailureText(*pNewest)}});
    } else {
        h.newFailures = 0;
        h.reasons.push_back({bStored ? CHealthReason::STATE_DAMAGED : CHealthReason::FIRST_SWEEP, {strCount}});
    }
    if (strFolder.empty())
        return;
    // The state is rewritten from this whole log after every successful read, so the next sweep
    // counts from here.
    MakeDirectory(strFolder);
    if (!WriteFileAtomically(strPath, CSweepState::FromLog(pStore, nSlots).Encode()))
        h.reasons.push_back({CHealthReason::STATE_NOT_SAVED, {strPath}});
}

// J6, then JI: the newest picture's time and camera, and its age against the
// recorder's clock as it runs on since it was read.
void CHealthCheck::ReadNewestPicture(CVX2200Ctrl& ctrl, const Options& options, SteadyClock::time_point clockRead,
                                     CRecorderHealth& h)
{
    std::uint8_t before[CVX2200Ctrl::PICTURE_INFO_BYTES] = {};
    // The position is kept only when asked and when the current record carries a real time to go
    // back to.
    const bool bKeep = options.bKeepPicturePosition && ctrl.PictureInfo(before) == 0 && RecordTime(before);
    std::uint8_t record[CVX2200Ctrl::PICTURE_INFO_BYTES] = {};
    int nStatus = ctrl.PictureStep(6);
    if (nStatus == 0)
        nStatus = ctrl.PictureInfo(record);
    const auto now = SteadyClock::now();
    if (nStatus != 0) {
        h.reasons.push_back({CHealthReason::PICTURE_NOT_READ, {Number(nStatus)}});
    } else if (const std::optional<CCivilTime> t = RecordTime(record); t && record[17] < 16) {
        h.newestPicture = t;
        h.newestCamera = record[17] + 1;
        const long long nElapsed = std::chrono::duration_cast<std::chrono::seconds>(now - clockRead).count();
        // The recorder's clock is carried forward by the time since clockRead, less the picture's
        // time: a clock of 10:00:00 with 4 s elapsed and a picture at 09:59:10 gives 54 s.
        h.pictureAge = h.clock->Seconds() + nElapsed - t->Seconds();
    } else {
        h.reasons.push_back({CHealthReason::PICTURE_RECORD_BAD, {}});
    }
    // The old position is restored even when J6 or JI failed; the year goes back as two digits, so
    // 2024 becomes 24.
    if (bKeep) {
        const CCivilTime t = *RecordTime(before);
        ctrl.PictureAtTime(t.nYear - 2000, t.nMonth, t.nDay, t.nHour, t.nMinute, t.nSecond);
    }
}
