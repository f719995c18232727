/*
 * Models the recorder's state behind the simulator's network protocol: the menu settings of
 * kSettings (DT and TM stand for the clock and the timer programs), a four-value status, three
 * event logs and a CSimPictureServer that makes pictures as the simulated clock runs. Handle is
 * the entry point. Chunk requests go straight to the picture server; every other request first
 * brings timer recording up to the clock, syncs pictures, runs Dispatch, which picks a handler by
 * the code's first two letters, and syncs again. m_nStatus[2] tells what records (0 nothing, 1 by
 * hand, 2 alarm, 3 timer), and each start and end is logged newest first. Methods that change the
 * clock, status or cameras sync first, so pictures up to that moment are made under the old state.
 */
#include "sim/recordermodel.h"

#include <algorithm>

namespace {

// ASCII ACK and NAK, sent by Ack and Nak alone or before an answer frame.
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
constexpr std::uint8_t FRAME_START = 0xA0;
constexpr std::uint8_t FRAME_END = 0xAF;
// Last payload byte of a log answer when more records follow.
constexpr std::uint8_t MORE_FOLLOW = 0xFE;
// Fills the fields of a cancelled timer program.
constexpr std::uint8_t UNUSED = 0xFF;
// Offset of the first parameter byte: start byte, length byte, then the four code bytes.
constexpr int PARAM = 6;

// Indexes into kSettings, matching its order: DT is the third entry, RI the tenth, VG the
// twenty-eighth.
constexpr int SET_DT = 2;
constexpr int SET_WD = 5;
constexpr int SET_RI = 9;
constexpr int SET_TM = 11;
constexpr int SET_VG = 27;

struct SettingDef {
    const char* pszSuffix;
    int nDefault;
    int nItems; // values 0 .. nItems - 1; 0 for the clock and the timer program
};

// The recorder's settings in command order, with their factory values.
constexpr SettingDef kSettings[CRecorderModel::SETTING_COUNT] = {
    {"PM", 0, 3}, {"PR", 1, 2}, {"DT", 0, 0}, {"TS", 0, 2}, {"TT", 3, 24},
    {"WD", 0, 2}, {"WM", 1, 3}, {"RQ", 2, 5}, {"RD", 0, 2}, {"RI", 7, 15},
    {"RC", 2, 10}, {"TM", 0, 0}, {"AS", 1, 3}, {"AN", 0, 2}, {"AP", 1, 8},
    {"AT", 2, 10}, {"AF", 3, 8}, {"AQ", 1, 5}, {"AD", 1, 2}, {"AI", 4, 8},
    {"AB", 1, 2}, {"AO", 0, 2}, {"VQ", 1, 2}, {"VD", 0, 2}, {"VW", 1, 2},
    {"VR", 1, 2}, {"VP", 1, 2}, {"VG", 1, 2}, {"VH", 1, 2}, {"VT", 1, 2},
    {"VC", 0, 6}, {"VM", 1, 2}, {"TR", 0, 3}, {"TF", 0, 2}, {"TC", 0, 3},
};

// VG's item count while WD is 1; otherwise VG has the table's 2.
constexpr int MIRRORING_VG_ITEMS = 5;

// The factory timer programs: two weekly, two on a date, the rest cancelled.
constexpr CRecorderModel::Program kPrograms[] = {
    {0, 2, 0, 0, 0x3E, 8, 0, 18, 0, 2, 0, 7, 0, 0},   // Monday to Friday, 08:00-18:00
    {1, 2, 0, 0, 0x41, 10, 0, 16, 30, 3, 1, 9, 1, 0}, // Saturday and Sunday, 10:00-16:30
    {2, 1, 12, 24, 0, 20, 0, 23, 30, 1, 1, 5, 0, 1},  // 24 December, 20:00-23:30
    {3, 1, 1, 1, 0, 0, 0, 6, 0, 4, 0, 10, 1, 1},      // 1 January, 00:00-06:00
};

// An entry of a seeded log, placed this many hours and minutes before the start time.
struct LogSeed {
    int nCode;
    int nHoursAgo;
    int nMinutesAgo;
};

// Listed newest first, as the logs are kept; Seed keeps this order.
constexpr LogSeed kRecSeed[] = {
    {CRecorderModel::TIMER_END, 2, 0},    {CRecorderModel::TIMER_START, 10, 0}, {CRecorderModel::REC_END, 26, 15},
    {CRecorderModel::REC_START, 30, 40},  {CRecorderModel::TIMER_END, 64, 0},   {CRecorderModel::TIMER_START, 72, 0},
    {CRecorderModel::REC_END, 98, 5},     {CRecorderModel::REC_START, 100, 20}, {CRecorderModel::TIMER_END, 112, 0},
    {CRecorderModel::TIMER_START, 120, 0}, {CRecorderModel::REC_END, 141, 33}, {CRecorderModel::REC_START, 150, 2},
};
constexpr LogSeed kAlarmSeed[] = {
    {CRecorderModel::ALARM_END, 4, 54},  {CRecorderModel::ALARM_START, 5, 0},
    {CRecorderModel::ALARM_END, 19, 52}, {CRecorderModel::ALARM_START, 20, 0},
    {CRecorderModel::ALARM_END, 49, 57}, {CRecorderModel::ALARM_START, 50, 0},
    {CRecorderModel::ALARM_END, 89, 55}, {CRecorderModel::ALARM_START, 90, 0},
};
constexpr LogSeed kFailureSeed[] = {
    {301, 12, 7},   // fan
    {250, 80, 41},  // disk
    {105, 200, 18}, // video input of camera 5
};

// Example: BTQT with four status bytes gets length byte 8 and makes an 11-byte frame.
std::string MakeFrame(const std::string& strCode, const std::string& strPayload)
{
    std::string strFrame;
    strFrame += static_cast<char>(FRAME_START);
    strFrame += static_cast<char>(strCode.size() + strPayload.size());
    strFrame += strCode;
    strFrame += strPayload;
    strFrame += static_cast<char>(FRAME_END);
    return strFrame;
}

CRecorderModel::Answer Ack(std::string strFrame = {})
{
    return {std::string(1, ACK), std::move(strFrame)};
}

CRecorderModel::Answer Nak()
{
    return {std::string(1, NAK), {}};
}

std::uint8_t Byte(const std::string& str, std::size_t i)
{
    return static_cast<std::uint8_t>(str[i]);
}

// The length byte minus the four code bytes; a length below 4 gives a negative count that no
// handler accepts.
int ParamCount(const std::string& strFrame)
{
    return Byte(strFrame, 1) - 4;
}

std::deque<SimLogRecord> Seed(const LogSeed* pSeed, std::size_t nCount, const SimDateTime& now)
{
    std::deque<SimLogRecord> log;
    for (std::size_t i = 0; i < nCount; ++i) {
        SimLogRecord record;
        // Example: {REC_END, 26, 15} gives a record 26 * 3600 + 15 * 60 = 94,500 seconds before
        // now.
        record.time = now.AddSeconds(-(pSeed[i].nHoursAgo * 3600LL + pSeed[i].nMinutesAgo * 60LL));
        record.nCode = pSeed[i].nCode;
        log.push_back(record);
    }
    return log;
}

} // namespace

// Maps a key suffix to its handler; the keys that only need an acknowledgement share KeyAccept,
// which changes nothing.
const CRecorderModel::KeyDef CRecorderModel::kKeys[] = {
    {"PO", &CRecorderModel::KeyPowerOn},  {"PF", &CRecorderModel::KeyPowerOff},
    {"PL", &CRecorderModel::KeyPlay},     {"ST", &CRecorderModel::KeyPlayStop},
    {"RV", &CRecorderModel::KeyReverse},  {"PS", &CRecorderModel::KeyPause},
    {"RD", &CRecorderModel::KeyRecord},   {"KH", &CRecorderModel::KeyAccept},
    {"RS", &CRecorderModel::KeyRecordStop}, {"DC", &CRecorderModel::KeyAlarmReset},
    {"MN", &CRecorderModel::KeyAccept},   {"ON", &CRecorderModel::KeyTimer},
    {"SC", &CRecorderModel::KeyAccept},   {"AL", &CRecorderModel::KeyAlarm},
    {"UP", &CRecorderModel::KeyAccept},   {"DW", &CRecorderModel::KeyAccept},
    {"LF", &CRecorderModel::KeyAccept},   {"RT", &CRecorderModel::KeyAccept},
    {"SL", &CRecorderModel::KeyAccept},
};

namespace {

int RecInterval(const CRecorderModel::Config& config)
{
    const SettingDef& ri = kSettings[SET_RI];
    // An out-of-range interval falls back to the factory value: nRecInterval 20 or -1 both give 7,
    // since RI has 15 items.
    return config.nRecInterval >= 0 && config.nRecInterval < ri.nItems ? config.nRecInterval : ri.nDefault;
}

} // namespace

CRecorderModel::CRecorderModel(const Config& config)
    : m_config(config), m_clock(config.start),
      m_pictures(config.nCameras, config.start.ToMs(), CSimPictureServer::IntervalMs(RecInterval(config)),
                 config.nRecordedMinutes)
{
    // InitialState writes the factory RI, so the configured interval is set after it.
    InitialState(config.start);
    m_nSetting[static_cast<std::size_t>(SET_RI)] = RecInterval(config);
    // The camera is lost at start plus nLostAfterSeconds; negative seconds count as 0.
    if (config.nLostCamera > 0)
        m_pictures.Recording().LoseCamera(config.nLostCamera,
                                          config.start.ToMs() + std::max(config.nLostAfterSeconds, 0) * 1000LL);
}

void CRecorderModel::SetCameraLost(int nCamera, bool bLost)
{
    SyncPictures();
    const long long nNowMs = m_clock.NowMs();
    if (bLost)
        m_pictures.Recording().LoseCamera(nCamera, nNowMs);
    else
        m_pictures.Recording().RegainCamera(nCamera, nNowMs);
}

void CRecorderModel::InitialState(const SimDateTime& start)
{
    for (int k = 0; k < SETTING_COUNT; ++k)
        m_nSetting[static_cast<std::size_t>(k)] = kSettings[k].nDefault;
    // Every program first becomes cancelled under its own number, kind 0 and the rest UNUSED; the
    // factory programs then overwrite the first entries.
    for (int n = 0; n < PROGRAM_COUNT; ++n) {
        Program program;
        program.fill(UNUSED);
        program[0] = static_cast<std::uint8_t>(n);
        program[1] = 0;
        m_program[static_cast<std::size_t>(n)] = program;
    }
    std::copy(std::begin(kPrograms), std::end(kPrograms), m_program.begin());
    m_log[LOG_REC] = Seed(kRecSeed, std::size(kRecSeed), start);
    m_log[LOG_ALARM] = Seed(kAlarmSeed, std::size(kAlarmSeed), start);
    m_log[LOG_FAILURE] = Seed(kFailureSeed, std::size(kFailureSeed), start);
}

int CRecorderModel::FindSetting(const std::string& strSuffix) const
{
    for (int k = 0; k < SETTING_COUNT; ++k) {
        if (strSuffix == kSettings[k].pszSuffix)
            return k;
    }
    return -1;
}

int CRecorderModel::GetSetting(int k) const
{
    // DT and TM have no one-byte value, so they read as -1, as an unknown index does.
    if (k < 0 || k >= SETTING_COUNT || k == SET_DT || k == SET_TM)
        return -1;
    return m_nSetting[static_cast<std::size_t>(k)];
}

void CRecorderModel::SetSetting(int k, int nByte)
{
    // Stores the low byte without the item range check that the menu command makes; the sync runs
    // even when k is refused.
    if (GetSetting(k) >= 0)
        m_nSetting[static_cast<std::size_t>(k)] = nByte & 0xFF;
    SyncPictures();
}

void CRecorderModel::SetStatus(const std::array<int, 4>& nStatus)
{
    // Syncing before the change closes the time up to now under the old status; syncing after
    // starts the new status at the same instant.
    SyncPictures();
    m_nStatus = nStatus;
    SyncPictures();
}

// A recording that runs when the clock is set ends at the old time and goes on
// from the new one.
void CRecorderModel::SetClock(const SimDateTime& dt)
{
    SyncPictures();
    const long long nOldMs = m_clock.NowMs();
    m_clock.Set(dt);
    m_pictures.ClockChanged(nOldMs, m_clock.NowMs());
}

long long CRecorderModel::PicturePosition()
{
    // Pictures are made only when synced, so each reader syncs first to see everything up to the
    // clock's now.
    SyncPictures();
    return m_pictures.Position();
}

long long CRecorderModel::PictureCount()
{
    SyncPictures();
    return m_pictures.Recording().Count();
}

CSimRecording::Picture CRecorderModel::PictureAt(long long nIndex)
{
    SyncPictures();
    return m_pictures.Recording().At(nIndex);
}

CSimRecording::Picture CRecorderModel::FindPicture(const SimDateTime& dt, int nFrame)
{
    SyncPictures();
    const CSimRecording& recording = m_pictures.Recording();
    // Find maps a time in ms and a frame number to an index, which At turns into a picture.
    return recording.At(recording.Find(dt.ToMs(), nFrame));
}

CRecorderModel::Program CRecorderModel::GetProgram(int n) const
{
    // An out-of-range number gives an all-zero program.
    return n >= 0 && n < PROGRAM_COUNT ? m_program[static_cast<std::size_t>(n)] : Program {};
}

void CRecorderModel::SetProgram(int n, const Program& program)
{
    if (n >= 0 && n < PROGRAM_COUNT)
        m_program[static_cast<std::size_t>(n)] = program;
}

std::vector<SimLogRecord> CRecorderModel::GetLog(int nKind) const
{
    if (nKind < 0 || nKind >= LOG_KINDS)
        return {};
    const auto& log = m_log[static_cast<std::size_t>(nKind)];
    return {log.begin(), log.end()};
}

void CRecorderModel::SetLog(int nKind, const std::vector<SimLogRecord>& records)
{
    if (nKind >= 0 && nKind < LOG_KINDS)
        m_log[static_cast<std::size_t>(nKind)].assign(records.begin(), records.end());
}

CRecorderModel::Answer CRecorderModel::Handle(const SimRequest& request, SimFault fault)
{
    // Chunk requests come in the middle of an upload, which nothing changes.
    if (request.kind == SimRequest::Kind::ChunkRequest)
        return m_pictures.Handle(request, fault, IsOn());
    // Timer recording is brought up to the clock first, so the sync works with the recording state
    // that holds now.
    UpdateTimerRecording();
    SyncPictures();
    Answer answer = Dispatch(request, fault);
    SyncPictures();
    return answer;
}

void CRecorderModel::SyncPictures()
{
    // Recording counts whenever m_nStatus[2] is non-zero, at the interval of the current RI
    // setting.
    const int nInterval = m_nSetting[static_cast<std::size_t>(SET_RI)];
    m_pictures.Sync(m_clock.NowMs(), m_nStatus[2] != 0, CSimPictureServer::IntervalMs(nInterval));
}

CRecorderModel::Answer CRecorderModel::Dispatch(const SimRequest& request, SimFault fault)
{
    // Any request but a picture frame ends a running upload; chunk requests never get here,
    // because Handle passes them on before Dispatch.
    if (request.kind != SimRequest::Kind::Frame || !request.IsPicture())
        m_pictures.EndUpload();
    if (request.kind == SimRequest::Kind::BadFrame)
        return Nak();
    // Other kinds, such as junk bytes, get an empty answer.
    if (request.kind != SimRequest::Kind::Frame)
        return {}; // junk goes unanswered
    if (request.IsPicture())
        return m_pictures.Handle(request, fault, IsOn());
    const std::string& strFrame = request.strBytes;
    const std::string strCode = request.Code();
    const std::string strFamily = strCode.substr(0, 2);
    // BTQT without parameters is the status query; with one it reaches HandleKey and is refused
    // there.
    if (strCode == "BTQT" && ParamCount(strFrame) == 0)
        return HandleStatus();
    if (strFamily == "BT")
        return HandleKey(strFrame);
    if (strFamily == "MS")
        return HandleMenuSet(strFrame);
    if (strFamily == "MV")
        return HandleMenuValue(strFrame, fault);
    if (strFamily == "LG")
        return HandleLog(strFrame, fault);
    return Nak(); // SESD and anything unknown
}

CRecorderModel::Answer CRecorderModel::HandleStatus()
{
    std::string strPayload;
    for (const int n : m_nStatus)
        strPayload += static_cast<char>(n & 0xFF);
    return Ack(MakeFrame("BTQT", strPayload));
}

CRecorderModel::Answer CRecorderModel::HandleKey(const std::string& strFrame)
{
    if (ParamCount(strFrame) != 1)
        return Nak();
    // The key is the code's last two letters; the parameter byte itself is not read.
    const std::string strSuffix = strFrame.substr(4, 2);
    for (const KeyDef& key : kKeys) {
        if (strSuffix != key.pszSuffix)
            continue;
        const bool bPowerKey = strSuffix == "PO" || strSuffix == "PF";
        if (!IsOn() && !bPowerKey)
            return Nak(); // a recorder that is off takes only its power keys
        return (this->*key.handler)() ? Ack() : Nak();
    }
    return Nak(); // the key form of BTQT, and unknown keys
}

CRecorderModel::Answer CRecorderModel::HandleMenuSet(const std::string& strFrame)
{
    const int k = FindSetting(strFrame.substr(4, 2));
    // Expected parameters: 7 clock bytes for DT, a whole program for TM, one byte otherwise.
    const int nParams = k == SET_DT ? 7 : (k == SET_TM ? PROGRAM_SIZE : 1);
    if (k < 0 || ParamCount(strFrame) != nParams || !MenuWritable() || !Applies(k))
        return Nak();
    if (k == SET_DT) {
        SimDateTime dt;
        // Year in two bytes, high byte first: 0x07 0xD4 gives 7 * 256 + 212 = 2004.
        dt.nYear = Byte(strFrame, PARAM) * 256 + Byte(strFrame, PARAM + 1);
        dt.nMonth = Byte(strFrame, PARAM + 2);
        dt.nDay = Byte(strFrame, PARAM + 3);
        dt.nHour = Byte(strFrame, PARAM + 4);
        dt.nMinute = Byte(strFrame, PARAM + 5);
        dt.nSecond = Byte(strFrame, PARAM + 6);
        if (!dt.IsValid() || dt.nYear < 2001 || dt.nYear > 2999)
            return Nak();
        SetClock(dt);
        return Ack();
    }
    if (k == SET_TM) {
        Program program;
        for (int f = 0; f < PROGRAM_SIZE; ++f)
            program[static_cast<std::size_t>(f)] = Byte(strFrame, static_cast<std::size_t>(PARAM + f));
        if (!ValidProgram(program))
            return Nak();
        // The program's own first byte chooses its slot; ValidProgram has already checked it is
        // below PROGRAM_COUNT.
        m_program[program[0]] = program;
        return Ack();
    }
    const int nValue = Byte(strFrame, PARAM);
    if (!ValidSetting(k, nValue))
        return Nak();
    m_nSetting[static_cast<std::size_t>(k)] = nValue;
    if (k == SET_WD && nValue == 0 && m_nSetting[SET_VG] > 1)
        m_nSetting[SET_VG] = 1; // the remaining-time display has two choices without mirroring
    return Ack();
}

CRecorderModel::Answer CRecorderModel::HandleMenuValue(const std::string& strFrame, SimFault fault)
{
    const std::string strCode = strFrame.substr(2, 4);
    const int k = FindSetting(strFrame.substr(4, 2));
    // TM takes the program number as its one parameter, the others take none; reading checks
    // neither power nor MenuWritable.
    if (k < 0 || ParamCount(strFrame) != (k == SET_TM ? 1 : 0) || !Applies(k))
        return Nak();
    if (k == SET_DT) {
        const SimDateTime now = m_clock.Now();
        // The BadYear fault reports 2000, a year the set command refuses.
        const int nYear = fault == SimFault::BadYear ? 2000 : now.nYear;
        const int nValues[] = {nYear >> 8, nYear, now.nMonth, now.nDay, now.nHour, now.nMinute, now.nSecond};
        std::string strPayload;
        for (const int n : nValues)
            strPayload += static_cast<char>(n & 0xFF);
        return Ack(MakeFrame(strCode, strPayload));
    }
    if (k == SET_TM) {
        const int n = Byte(strFrame, PARAM);
        if (n >= PROGRAM_COUNT)
            return Nak();
        const Program& program = m_program[static_cast<std::size_t>(n)];
        return Ack(MakeFrame(strCode, std::string(program.begin(), program.end())));
    }
    return Ack(MakeFrame(strCode, std::string(1, static_cast<char>(m_nSetting[static_cast<std::size_t>(k)]))));
}

CRecorderModel::Answer CRecorderModel::HandleLog(const std::string& strFrame, SimFault fault)
{
    static const char* const kCodes[LOG_KINDS][2] = {{"RD", "RQ"}, {"AL", "AQ"}, {"TR", "TQ"}};
    if (ParamCount(strFrame) != 0)
        return Nak();
    const std::string strSuffix = strFrame.substr(4, 2);
    for (int nKind = 0; nKind < LOG_KINDS; ++nKind) {
        // The first code of a pair restarts at the newest record, the second steps to the next,
        // with one cursor per kind. Example: RD, RQ, RQ reads records 0, 1 and 2.
        const bool bFirst = strSuffix == kCodes[nKind][0];
        if (!bFirst && strSuffix != kCodes[nKind][1])
            continue;
        std::size_t& nCursor = m_nLogCursor[static_cast<std::size_t>(nKind)];
        nCursor = bFirst ? 0 : nCursor + 1;
        return Ack(LogAnswer(strFrame.substr(2, 4), nKind, nCursor, fault == SimFault::EndlessLog));
    }
    return Nak();
}

// Record nIndex of a log (newest first) as a 20-byte answer. Past the last
// record comes an empty one. A recorder with the endless fault goes round its
// records again and always says that more follow.
std::string CRecorderModel::LogAnswer(const std::string& strCode, int nKind, std::size_t nIndex, bool bEndless) const
{
    const auto& log = m_log[static_cast<std::size_t>(nKind)];
    SimLogRecord record;
    bool bMore = false;
    if (bEndless) {
        if (!log.empty())
            record = log[nIndex % log.size()];
        else
            record.time = m_clock.Now();
        bMore = true;
    } else if (nIndex < log.size()) {
        record = log[nIndex];
        bMore = nIndex + 1 < log.size();
    } else {
        record.byFlag = 0;
        record.time = SimDateTime {0, 0, 0, 0, 0, 0};
    }
    // Thirteen payload bytes plus the four code bytes give length 17; with the start, length and
    // end bytes that makes the 20-byte frame.
    const int nValues[] = {record.byFlag, record.time.nYear >> 8, record.time.nYear, record.time.nMonth,
                           record.time.nDay, record.time.nHour, record.time.nMinute, record.time.nSecond,
                           record.byExtra[0], record.byExtra[1], record.nCode >> 8, record.nCode,
                           bMore ? MORE_FOLLOW : 0};
    std::string strPayload;
    for (const int n : nValues)
        strPayload += static_cast<char>(n & 0xFF);
    return MakeFrame(strCode, strPayload);
}

bool CRecorderModel::Applies(int k) const
{
    static constexpr int kDualDiskOnly[] = {0, SET_WD, 31}; // PM, WD, VM
    // In single-disk mode PM, WD and VM are refused for both reading and setting.
    return !m_config.bSingleDisk || std::find(std::begin(kDualDiskOnly), std::end(kDualDiskOnly), k)
                                        == std::end(kDualDiskOnly);
}

bool CRecorderModel::ValidSetting(int k, int nValue) const
{
    int nItems = kSettings[k].nItems;
    if (k == SET_VG && m_nSetting[SET_WD] == 1)
        nItems = MIRRORING_VG_ITEMS;
    return nValue >= 0 && nValue < nItems;
}

// A cancelled program may carry anything in its unused fields; a program that
// records needs a real date or weekday set and real times.
bool CRecorderModel::ValidProgram(const Program& p) const
{
    // Kind 0 is cancelled, 1 a date, 2 a weekly set; the date check takes day 31 in any month.
    if (p[0] >= PROGRAM_COUNT || p[1] > 2)
        return false;
    if (p[1] == 0)
        return true;
    // The weekday mask needs at least one of its low seven bits and no higher one; 0x3E passes.
    const bool bWhen = p[1] == 1 ? (p[2] >= 1 && p[2] <= 12 && p[3] >= 1 && p[3] <= 31) : (p[4] > 0 && p[4] < 0x80);
    return bWhen && p[5] < 24 && p[6] < 60 && p[7] < 24 && p[8] < 60 && p[9] < 5 && p[10] < 2 && p[11] < 15
        && p[12] < 2 && p[13] < 2;
}

void CRecorderModel::AddLog(int nKind, int nCode)
{
    auto& log = m_log[static_cast<std::size_t>(nKind)];
    SimLogRecord record;
    record.time = m_clock.Now();
    record.nCode = nCode;
    // Newest at the front; past LOG_KEEP the oldest record is dropped.
    log.push_front(record);
    if (log.size() > LOG_KEEP)
        log.pop_back();
}

void CRecorderModel::StopRecording()
{
    // The end record matches what was recording: 1 by hand, 2 alarm, 3 timer, with timer ends
    // going to the recording log.
    switch (m_nStatus[2]) {
    case 1: AddLog(LOG_REC, REC_END); break;
    case 2: AddLog(LOG_ALARM, ALARM_END); break;
    case 3: AddLog(LOG_REC, TIMER_END); break;
    default: break;
    }
    m_nStatus[2] = 0;
}

bool CRecorderModel::TimerProgramActive(const SimDateTime& now) const
{
    // Minutes since midnight; a start after the end wraps past midnight: 22:00-02:00 is 1320 to
    // 120, so 01:00 (60) is inside, while equal times never record.
    const int nNow = now.nHour * 60 + now.nMinute;
    for (const Program& p : m_program) {
        const bool bToday = (p[1] == 1 && p[2] == now.nMonth && p[3] == now.nDay)
            || (p[1] == 2 && (p[4] >> now.Weekday()) & 1);
        if (!bToday)
            continue;
        const int nStart = p[5] * 60 + p[6];
        const int nEnd = p[7] * 60 + p[8];
        const bool bInside = nStart < nEnd ? (nNow >= nStart && nNow < nEnd) : (nNow >= nStart || nNow < nEnd);
        if (nStart != nEnd && bInside)
            return true;
    }
    return false;
}

// In timer standby the recorder records while a timer program's time has come.
void CRecorderModel::UpdateTimerRecording()
{
    // Only in timer standby (m_nStatus[0] is 2); a recording by hand or by alarm is neither
    // replaced nor ended here.
    const bool bActive = m_nStatus[0] == 2 && TimerProgramActive(m_clock.Now());
    if (bActive && m_nStatus[2] == 0) {
        m_nStatus[2] = 3;
        AddLog(LOG_REC, TIMER_START);
    } else if (!bActive && m_nStatus[2] == 3) {
        StopRecording();
    }
}

void CRecorderModel::TriggerAlarm()
{
    // Ignored while off or during an alarm; a recording by hand or by timer is ended and logged
    // before the alarm starts.
    if (!IsOn() || m_nStatus[2] == 2)
        return;
    SyncPictures();
    StopRecording();
    m_nStatus[2] = 2;
    AddLog(LOG_ALARM, ALARM_START);
    SyncPictures();
}

bool CRecorderModel::KeyPowerOn()
{
    // Only off goes to on; on and timer standby stay as they are.
    if (m_nStatus[0] == 0)
        m_nStatus[0] = 1;
    return true;
}

bool CRecorderModel::KeyPowerOff()
{
    // Ends any recording, with its log entry, and any playback.
    StopRecording();
    m_nStatus[1] = 0;
    m_nStatus[0] = 0;
    return true;
}

bool CRecorderModel::KeyPlay()
{
    if (m_nStatus[2] != 0 && m_nSetting[1] == 0)
        return false; // SIMUL REC/PLAY is DISALLOW
    // Play toggles between 2 and 3; any other playback value becomes 2.
    m_nStatus[1] = m_nStatus[1] == 2 ? 3 : 2;
    return true;
}

bool CRecorderModel::KeyPlayStop()
{
    m_nStatus[1] = 0;
    return true;
}

bool CRecorderModel::KeyReverse()
{
    if (m_nStatus[2] != 0 && m_nSetting[1] == 0)
        return false;
    m_nStatus[1] = m_nStatus[1] == 4 ? 5 : 4;
    return true;
}

// Pause holds the playback; pressed again while paused it steps a frame.
bool CRecorderModel::KeyPause()
{
    // With nothing playing this only acknowledges; from 6 it returns to 1.
    if (m_nStatus[1] != 0)
        m_nStatus[1] = m_nStatus[1] == 1 ? 6 : 1;
    return true;
}

bool CRecorderModel::KeyRecord()
{
    // A running recording of any kind is left as it is and still acknowledged.
    if (m_nStatus[2] == 0) {
        m_nStatus[2] = 1;
        AddLog(LOG_REC, REC_START);
    }
    return true;
}

bool CRecorderModel::KeyRecordStop()
{
    StopRecording();
    return true;
}

bool CRecorderModel::KeyAlarmReset()
{
    // Only an alarm recording is ended here.
    if (m_nStatus[2] == 2) {
        m_nStatus[2] = 0;
        AddLog(LOG_ALARM, ALARM_END);
    }
    return true;
}

// Timer standby on and off; not while recording by hand or by alarm.
bool CRecorderModel::KeyTimer()
{
    if (m_nStatus[2] == 1 || m_nStatus[2] == 2)
        return false;
    // Toggles between 1 and 2 and updates at once, so a program already in its time starts
    // recording, and leaving standby ends a timer recording.
    m_nStatus[0] = m_nStatus[0] == 2 ? 1 : 2;
    UpdateTimerRecording();
    return true;
}

bool CRecorderModel::KeyAlarm()
{
    TriggerAlarm();
    return true;
}

bool CRecorderModel::KeyAccept()
{
    return true;
}
