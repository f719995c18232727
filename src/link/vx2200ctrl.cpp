/*
 * Drives a recorder over one socket with fixed-length command frames, each built by MakeFrame from
 * the command table and answered first by an acknowledge byte and then, for reads, by an answer
 * frame whose four code bytes must echo the request. Exchange carries most commands: keys, status,
 * one-byte menu settings, the clock and timer programs. Log reading and picture transfer run their
 * own receive steps. A picture transfer is a move (a step, or a jump to a time), an info record,
 * then an announced size followed by chunks requested one at a time. The connection flag and the
 * socket are shared by every call, and the public calls pass their result through Finish.
 */
#include "link/vx2200ctrl.h"

#include "platform/waiter.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int KEY_FRAME = 8;
constexpr int READ_FRAME = 7;
constexpr int SET_FRAME = 8;        // one parameter byte
constexpr int SET_CLOCK_FRAME = 14; // 7 parameter bytes
constexpr int SET_TIMER_FRAME = 21; // 14 parameter bytes
constexpr int READ_TIMER_FRAME = 8; // the program number
// Answer lengths count the start byte through the end byte: AnswerMatches looks for the end byte
// at the last of them.
constexpr int VALUE_ANSWER = 8;
constexpr int CLOCK_ANSWER = 14;
constexpr int TIMER_ANSWER = 21;
constexpr int STATUS_ANSWER = 11;
constexpr int LOG_ANSWER = 20;
constexpr int PARAM = 6; // first parameter byte of a four-letter frame

constexpr int PICTURE_PARAM = 4;     // first parameter byte of a picture frame
constexpr int PICTURE_MOVE_COUNT = 7; // J0..J6
constexpr int INFO_ANSWER = 46;
constexpr int INFO_RECORD_AT = 7;
constexpr int SIZE_ANSWER = 9;
constexpr int CHUNK_HEADER = 4;
// A chunk header's length byte of 0 stands for a full chunk of 1024 bytes; any other length byte
// above CHUNK_LONGEST is refused.
constexpr int CHUNK_FULL = 1024;      // length byte 0
constexpr std::uint8_t CHUNK_LONGEST = 0x7F;
constexpr std::uint8_t CHUNK_REQUEST = 0x05;

struct ConnectError {
    int nError;
    int nStatus;
};

// Failed connects: the platform's lack of resources gives 1, a missing
// destination 2, everything else (listed or not) 3.
constexpr ConnectError kConnectErrors[] = {
    {EINVAL, 3}, {EMFILE, 1}, {EWOULDBLOCK, 3}, {EINPROGRESS, 3}, {ENOTSOCK, 1},
    {EDESTADDRREQ, 2}, {EAFNOSUPPORT, 3}, {EADDRINUSE, 3}, {EADDRNOTAVAIL, 3},
    {ENETDOWN, 3}, {ENETUNREACH, 3}, {ENOBUFS, 1}, {EISCONN, 3}, {ETIMEDOUT, 3},
    {ECONNREFUSED, 3},
};

// The one-byte settings in the order the recorder takes them all.
constexpr std::array<int, CSettingsImage::SETTING_COUNT> kTransferOrder = {
    1,  // PR
    5,  // WD
    0,  // PM
    3, 4, 6, 7, 8, 9, 10, // TS TT WM RQ RD RI RC
    12, 13, 14, 15, 16, 17, 18, 19, 20, 21, // AS AN AP AT AF AQ AD AI AB AO
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, // VQ VD VW VR VP VG VH VT VC VM
    32, 33, 34, // TR TF TC
};

// Reads the byte as signed: 0x7F gives 127, 0x80 gives -128, 0xFF gives -1.
int Widen(std::uint8_t by)
{
    return static_cast<std::int8_t>(by);
}

// Keeps only the low 8 bits: -1 gives 0xFF, and 300 gives 44.
std::uint8_t LowByte(int n)
{
    return static_cast<std::uint8_t>(n & 0xFF);
}

// Picture answers carry 'J' and a second letter in bytes 2 and 3; the caller's buffer must hold at
// least 4 bytes.
bool IsPictureCode(const std::uint8_t* pAnswer, char chSecond)
{
    return pAnswer[2] == 'J' && pAnswer[3] == static_cast<std::uint8_t>(chSecond);
}

// Takes each field from its fixed offset, 6 through 18, of a log answer; only the entry number is
// read as signed, and the others keep their raw bytes.
LogRecord RecordFromAnswer(const std::uint8_t* pAnswer)
{
    LogRecord record;
    record.nEntry = Widen(pAnswer[6]);
    record.byYearHigh = pAnswer[7];
    record.byYearLow = pAnswer[8];
    record.byMonth = pAnswer[9];
    record.byDay = pAnswer[10];
    record.byHour = pAnswer[11];
    record.byMinute = pAnswer[12];
    record.bySecond = pAnswer[13];
    record.byReserved[0] = pAnswer[14];
    record.byReserved[1] = pAnswer[15];
    record.byCodeHigh = pAnswer[16];
    record.byEvent = pAnswer[17];
    record.byMore = pAnswer[18];
    return record;
}

} // namespace

CVX2200Ctrl::CVX2200Ctrl() : m_pSocket(std::make_unique<CVXSocket>())
{
}

// Dropping the controller always closes its connection.
CVX2200Ctrl::~CVX2200Ctrl()
{
    Disconnect();
}

// An error not in the table gives STATUS_FAILED.
int CVX2200Ctrl::MapConnectError(int nError)
{
    for (const ConnectError& e : kConnectErrors) {
        if (e.nError == nError)
            return e.nStatus;
    }
    return STATUS_FAILED;
}

// A second Connect while connected is refused with STATUS_SOCKET; it neither reuses nor replaces
// the open socket.
int CVX2200Ctrl::Connect(const std::string& strIP, int nPort)
{
    if (m_bConnected)
        return Finish(STATUS_SOCKET);
    if (!m_pSocket->Create())
        return Finish(STATUS_SOCKET);
    if (!m_pSocket->Connect(strIP, nPort))
        return Finish(MapConnectError(m_pSocket->GetLastError()));
    m_bConnected = 1;
    return Finish(STATUS_OK);
}

// Takes over an already connected descriptor. When a connection is already open, the offered
// descriptor is closed here so that it does not stay open unowned.
int CVX2200Ctrl::AdoptConnection(int hConnected)
{
    if (m_bConnected) {
        if (hConnected >= 0)
            ::close(hConnected);
        return Finish(STATUS_SOCKET);
    }
    if (!m_pSocket->Adopt(hConnected))
        return Finish(STATUS_SOCKET);
    m_bConnected = 1;
    return Finish(STATUS_OK);
}

void CVX2200Ctrl::Disconnect()
{
    m_bConnected = 0;
    m_pSocket->Close();
}

void CVX2200Ctrl::GetPeer(std::string& strIP, int& nPort) const
{
    // A socket with no peer reports an empty address and port 0, not stale values.
    if (!m_pSocket->GetPeerName(strIP, nPort)) {
        strIP.clear();
        nPort = 0;
    }
}

bool CVX2200Ctrl::IsOneByteSetting(int k)
{
    return CSettingsImage::HoldsSetting(k);
}

// Any byte other than ACK or NAK, such as a late answer byte, counts as a wrong answer rather than
// a refusal.
int CVX2200Ctrl::MapAck(std::uint8_t byAck)
{
    if (byAck == CCommandTable::ACK)
        return STATUS_OK;
    return byAck == CCommandTable::NAK ? STATUS_FAILED : STATUS_WRONG_ANSWER;
}

// Besides the start and end bytes, bytes 2 to 5 must equal the request's four-letter code, so an
// answer to another command is not taken. nAnswer must be at least 6.
bool CVX2200Ctrl::AnswerMatches(const Frame& request, const std::uint8_t* pAnswer, int nAnswer)
{
    return pAnswer[0] == CCommandTable::FRAME_START && pAnswer[nAnswer - 1] == CCommandTable::FRAME_END
        && std::equal(&request[2], &request[6], &pAnswer[2]);
}

bool CVX2200Ctrl::SendFrame(const Frame& frame, int nLength)
{
    // A late answer to an exchange given up earlier must not be taken for the
    // answer to this one.
    m_pSocket->DiscardPending();
    return m_pSocket->SendData(frame.data(), nLength) == nLength;
}

// One exchange: the frame's first nSend bytes, the acknowledge, and when
// nAnswer is not 0 an answer frame of nAnswer bytes, copied to pAnswer only when
// it is accepted. Buffers start zeroed, so an exchange interrupted by a
// reconnection (which delivers nothing) ends as a wrong answer.
int CVX2200Ctrl::Exchange(const Frame& frame, int nSend, std::uint8_t* pAnswer, int nAnswer)
{
    if (!SendFrame(frame, nSend))
        return STATUS_FAILED;
    std::uint8_t byAck = 0;
    if (m_pSocket->ReceiveData(&byAck, 1) != 1)
        return STATUS_FAILED;
    if (const int nStatus = MapAck(byAck); nStatus != STATUS_OK || nAnswer == 0)
        return nStatus;
    // The answer goes to a local frame first, so the caller's buffer keeps its contents when the
    // answer is short or does not match.
    Frame answer {};
    if (m_pSocket->ReceiveData(answer.data(), nAnswer) != nAnswer)
        return STATUS_FAILED;
    if (!AnswerMatches(frame, answer.data(), nAnswer))
        return STATUS_WRONG_ANSWER;
    std::memcpy(pAnswer, answer.data(), static_cast<std::size_t>(nAnswer));
    return STATUS_OK;
}

int CVX2200Ctrl::SendKey(int nIndex)
{
    // Only indexes from KEY_FIRST to KEY_COUNT - 1 are sent; any other is refused before anything
    // goes out.
    if (nIndex < CCommandTable::KEY_FIRST || nIndex >= CCommandTable::KEY_COUNT)
        return Finish(STATUS_FAILED);
    return Finish(Exchange(MakeFrame(nIndex), KEY_FRAME));
}

int CVX2200Ctrl::RecordKey()
{
    std::array<int, 4> nStatus {};
    // The query's own result is not checked: when it fails, the status stored by the last
    // successful query decides which key is sent.
    QueryStatus(nStatus);
    return SendKey(m_nDvrStatus[2] == 1 ? CCommandTable::KEY_BTRS : CCommandTable::KEY_BTRD);
}

int CVX2200Ctrl::PowerKey()
{
    std::array<int, 4> nStatus {};
    QueryStatus(nStatus);
    // A nonzero first status value sends the power-off key, and anything else the power-on key.
    // The wait follows either way, even when the key failed.
    if (m_nDvrStatus[0] != 0) {
        const int nResult = SendKey(CCommandTable::KEY_BTPF);
        WaitMilliseconds(POWER_OFF_WAIT_MS);
        return nResult;
    }
    const int nResult = SendKey(CCommandTable::KEY_BTPO);
    WaitMilliseconds(POWER_ON_WAIT_MS);
    return nResult;
}

// The four status values are the signed bytes at PARAM to PARAM + 3. They are stored, and copied
// to nStatus, only when the exchange succeeds.
int CVX2200Ctrl::QueryStatus(std::array<int, 4>& nStatus)
{
    std::uint8_t answer[STATUS_ANSWER] = {};
    const int nResult = Exchange(MakeFrame(CCommandTable::STATUS_BTQT), READ_FRAME, answer, STATUS_ANSWER);
    if (nResult == STATUS_OK) {
        for (std::size_t i = 0; i < 4; ++i)
            m_nDvrStatus[i] = Widen(answer[PARAM + i]);
        nStatus = m_nDvrStatus;
    }
    return Finish(nResult);
}

int CVX2200Ctrl::SetMenuValue(int k, int nValue)
{
    // A value no byte carries (the widened 0xFF, -1, is one) is never sent
    // cut to its low byte as another value.
    if (!IsOneByteSetting(k) || !FitsByte(nValue))
        return Finish(STATUS_FAILED);
    Frame frame = MakeFrame(CCommandTable::MENU_SET_FIRST + k);
    frame[PARAM] = LowByte(nValue);
    return Finish(Exchange(frame, SET_FRAME));
}

int CVX2200Ctrl::GetMenuValue(int k, int& nValue)
{
    if (!IsOneByteSetting(k))
        return Finish(STATUS_FAILED);
    std::uint8_t answer[VALUE_ANSWER] = {};
    const int nResult = Exchange(MakeFrame(CCommandTable::MENU_VALUE_FIRST + k), READ_FRAME, answer, VALUE_ANSWER);
    // nValue keeps its value on failure. Because the byte is widened as signed, a setting written
    // as 200 (0xC8) reads back as -56.
    if (nResult == STATUS_OK)
        nValue = Widen(answer[PARAM]);
    return Finish(nResult);
}

int CVX2200Ctrl::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    Frame frame = MakeFrame(CCommandTable::MENU_SET_FIRST + CCommandTable::MENU_DT);
    // The year goes as its high byte and then its low byte: 2024 becomes 0x07 and 0xE8. The other
    // values are sent as their low bytes with no range test.
    const int nValues[] = {nYear >> 8, nYear, nMonth, nDay, nHour, nMinute, nSecond};
    for (std::size_t i = 0; i < std::size(nValues); ++i)
        frame[PARAM + i] = LowByte(nValues[i]);
    return Finish(Exchange(frame, SET_CLOCK_FRAME));
}

int CVX2200Ctrl::GetDateTime(int& nYear, int& nMonth, int& nDay, int& nHour, int& nMinute, int& nSecond)
{
    std::uint8_t a[CLOCK_ANSWER] = {};
    const int nResult = Exchange(MakeFrame(CCommandTable::MENU_VALUE_FIRST + CCommandTable::MENU_DT), READ_FRAME,
                                 a, CLOCK_ANSWER);
    if (nResult == STATUS_OK) {
        // The year bytes are read unsigned, so 0x07 and 0xE8 give 7 * 256 + 232 = 2024. On failure
        // every output keeps its value.
        nYear = a[PARAM] * 256 + a[PARAM + 1];
        nMonth = a[PARAM + 2];
        nDay = a[PARAM + 3];
        nHour = a[PARAM + 4];
        nMinute = a[PARAM + 5];
        nSecond = a[PARAM + 6];
    }
    return Finish(nResult);
}

// Accepts both readings of a byte, signed (-128 to -1) and unsigned (0 to 255). 256 and -129 are
// refused.
bool CVX2200Ctrl::FitsByte(int n)
{
    return n >= -128 && n <= 255;
}

int CVX2200Ctrl::SetTimerProgram(const TimerProgram& program)
{
    // Every field is tested before the frame is built, so one field out of range means nothing is
    // sent.
    for (int f = 0; f < TimerProgram::FIELD_COUNT; ++f) {
        if (!FitsByte(program[f]))
            return Finish(STATUS_FAILED);
    }
    Frame frame = MakeFrame(CCommandTable::MENU_SET_FIRST + CCommandTable::MENU_TM);
    for (int f = 0; f < TimerProgram::FIELD_COUNT; ++f)
        frame[static_cast<std::size_t>(PARAM + f)] = LowByte(program[f]);
    return Finish(Exchange(frame, SET_TIMER_FRAME));
}

int CVX2200Ctrl::GetTimerProgram(int n, TimerProgram& program)
{
    if (n < 0 || n >= TimerProgram::PROGRAM_COUNT)
        return Finish(STATUS_FAILED);
    Frame frame = MakeFrame(CCommandTable::MENU_VALUE_FIRST + CCommandTable::MENU_TM);
    // The program number is the only parameter of the read request.
    frame[PARAM] = LowByte(n);
    std::uint8_t answer[TIMER_ANSWER] = {};
    const int nResult = Exchange(frame, READ_TIMER_FRAME, answer, TIMER_ANSWER);
    if (nResult == STATUS_OK) {
        for (int f = 0; f < TimerProgram::FIELD_COUNT; ++f)
            program[f] = Widen(answer[PARAM + f]);
    }
    return Finish(nResult);
}

const std::array<int, CSettingsImage::SETTING_COUNT>& CVX2200Ctrl::TransferOrder()
{
    return kTransferOrder;
}

int CVX2200Ctrl::ReadAllSettings(CSettingsImage& image, std::vector<int>* pFailed)
{
    for (const int k : kTransferOrder) {
        // The setting starts from the image's value. A setting that fails leaves the image
        // unchanged, is listed in pFailed, and the loop goes on.
        int nValue = image.GetValue(k);
        if (GetMenuValue(k, nValue) == STATUS_OK)
            image.SetValue(k, nValue);
        else if (pFailed)
            pFailed->push_back(k);
    }
    for (int n = 0; n < TimerProgram::PROGRAM_COUNT; ++n) {
        TimerProgram program = image.Program(n);
        // Unlike the settings, the first timer program that fails ends the read. Programs read
        // before it are already stored in the image.
        if (const int nResult = GetTimerProgram(n, program); nResult != STATUS_OK)
            return nResult;
        image.Program(n) = program;
    }
    return Finish(STATUS_OK);
}

int CVX2200Ctrl::WriteAllSettings(const CSettingsImage& image)
{
    return WriteSettings(image, [](int) { return true; }, true);
}

int CVX2200Ctrl::WriteSettings(const CSettingsImage& image, const std::function<bool(int k)>& fnWanted, bool bPrograms)
{
    // Every wanted setting and every program is sent even after a failure, and the result is the
    // first failure met.
    int nFirstFailure = STATUS_OK;
    const auto note = [&nFirstFailure](int nResult) {
        if (nFirstFailure == STATUS_OK)
            nFirstFailure = nResult;
    };
    for (const int k : kTransferOrder) {
        if (fnWanted(k))
            note(SetMenuValue(k, image.GetValue(k)));
    }
    for (int p = 0; bPrograms && p < TimerProgram::PROGRAM_COUNT; ++p)
        note(SetTimerProgram(image.Program(p)));
    return Finish(nFirstFailure);
}

// An unknown kind gives no store and 0 slots, and ReadLog refuses it.
LogRecord* CVX2200Ctrl::LogStore(int nKind, int& nSlots)
{
    switch (nKind) {
    case LogRecord::REC: nSlots = LOG_REC_SLOTS; return m_LogRD;
    case LogRecord::ALARM: nSlots = LOG_ALARM_SLOTS; return m_LogAL;
    case LogRecord::FAILURE: nSlots = LOG_FAILURE_SLOTS; return m_LogTR;
    default: nSlots = 0; return nullptr;
    }
}

// The first command fetches slot 0; follow-up commands fetch the next slots for
// as long as the recorder marks that more follow, at most 500 times, and never
// beyond the store's last slot.
int CVX2200Ctrl::ReadLog(int nKind)
{
    int nSlots = 0;
    LogRecord* pStore = LogStore(nKind, nSlots);
    if (!pStore)
        return Finish(STATUS_FAILED);
    // The whole store is cleared first, so slots not reached by this read hold no records from an
    // earlier one.
    std::fill(pStore, pStore + nSlots, LogRecord {});
    std::uint8_t answer[LOG_ANSWER] = {};
    // Each kind owns two adjacent commands, the first read and its follow-up: kind 2 uses LOG_LGRD
    // + 4 and LOG_LGRD + 5.
    const int nFirst = CCommandTable::LOG_LGRD + 2 * nKind;
    if (const int nResult = Exchange(MakeFrame(nFirst), READ_FRAME, answer, LOG_ANSWER); nResult != STATUS_OK)
        return Finish(nResult);
    pStore[0] = RecordFromAnswer(answer);
    return Finish(ReadFollowUps(nKind, pStore, nSlots, pStore[0].byMore == LogRecord::MORE_FOLLOW));
}

int CVX2200Ctrl::ReadFollowUps(int nKind, LogRecord* pStore, int nSlots, bool bMore)
{
    const Frame next = MakeFrame(CCommandTable::LOG_LGRD + 2 * nKind + 1);
    // Slot 0 already holds the record of the first command.
    int nFilled = 1;
    for (int nAsked = 0; bMore && nAsked < LOG_FOLLOW_UP_LIMIT && nFilled < nSlots; ++nAsked) {
        if (!SendFrame(next, READ_FRAME))
            return STATUS_FAILED;
        std::uint8_t byAck = 0;
        // This loop does its own receiving instead of calling Exchange. A missing acknowledge
        // therefore counts as a wrong answer, and a short answer as the end of the log.
        if (m_pSocket->ReceiveData(&byAck, 1) != 1)
            return STATUS_WRONG_ANSWER;
        if (const int nStatus = MapAck(byAck); nStatus != STATUS_OK)
            return nStatus;
        std::uint8_t answer[LOG_ANSWER] = {};
        if (m_pSocket->ReceiveData(answer, LOG_ANSWER) != LOG_ANSWER)
            return STATUS_OK; // the records so far are the log
        // A mismatched answer fails the read, but the records already stored stay in the store.
        if (!AnswerMatches(next, answer, LOG_ANSWER))
            return STATUS_WRONG_ANSWER;
        pStore[nFilled] = RecordFromAnswer(answer);
        bMore = pStore[nFilled].byMore == LogRecord::MORE_FOLLOW;
        ++nFilled;
    }
    return STATUS_OK;
}

// A move of the picture position: the frame up to its end byte, then the
// acknowledge.
int CVX2200Ctrl::PictureMove(const Frame& frame, int nIndex)
{
    // A move receives no answer frame, only the acknowledge. Its length comes from the command
    // table.
    return Finish(Exchange(frame, CCommandTable::FrameLength(nIndex)));
}

int CVX2200Ctrl::PictureStep(int j)
{
    // Only steps 1 to 6 are taken here. J0 is the jump to a time, which PictureAtTime builds.
    if (j < 1 || j >= PICTURE_MOVE_COUNT)
        return Finish(STATUS_FAILED);
    const int nIndex = CCommandTable::PICTURE_J0 + j;
    return PictureMove(MakeFrame(nIndex), nIndex);
}

int CVX2200Ctrl::PictureAtTime(int nYear2000, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    const int nValues[] = {nYear2000, nMonth, nDay, nHour, nMinute, nSecond};
    Frame frame = MakeFrame(CCommandTable::PICTURE_J0);
    std::size_t i = PICTURE_PARAM;
    for (const int n : nValues) {
        // Each value goes as two ASCII digits from byte 4 on: a year of 24 becomes '2','4' and a
        // month of 7 becomes '0','7'. A value outside 0 to 99 refuses the whole move before
        // anything is sent.
        if (n < 0 || n > 99)
            return Finish(STATUS_FAILED);
        frame[i++] = static_cast<std::uint8_t>('0' + n / 10);
        frame[i++] = static_cast<std::uint8_t>('0' + n % 10);
    }
    return PictureMove(frame, CCommandTable::PICTURE_J0);
}

// The info answer comes with no acknowledge byte first, and only its start byte and 'J','I' code
// are checked. pRecord must hold PICTURE_INFO_BYTES bytes.
int CVX2200Ctrl::PictureInfo(std::uint8_t* pRecord)
{
    const int nIndex = CCommandTable::PICTURE_JI;
    if (!SendFrame(MakeFrame(nIndex), CCommandTable::FrameLength(nIndex)))
        return Finish(STATUS_FAILED);
    std::uint8_t answer[INFO_ANSWER] = {};
    if (m_pSocket->ReceiveData(answer, INFO_ANSWER) != INFO_ANSWER)
        return Finish(STATUS_FAILED);
    if (answer[0] != CCommandTable::FRAME_START || !IsPictureCode(answer, 'I'))
        return Finish(STATUS_WRONG_ANSWER);
    std::memcpy(pRecord, answer + INFO_RECORD_AT, PICTURE_INFO_BYTES);
    return Finish(STATUS_OK);
}

int CVX2200Ctrl::PictureUpload(std::uint8_t* pBuffer, int& nSize)
{
    nSize = 0;
    const int nIndex = CCommandTable::PICTURE_JU;
    if (!SendFrame(MakeFrame(nIndex), CCommandTable::FrameLength(nIndex)))
        return Finish(STATUS_FAILED);
    std::uint8_t answer[SIZE_ANSWER] = {};
    if (m_pSocket->ReceiveData(answer, SIZE_ANSWER) != SIZE_ANSWER || answer[0] != CCommandTable::FRAME_START)
        return Finish(STATUS_FAILED);
    if (!IsPictureCode(answer, 'V'))
        return Finish(STATUS_WRONG_ANSWER);
    // The size is big-endian in bytes 4 to 7: 00 01 2C 00 gives 76800.
    const std::uint32_t nAnnounced = std::uint32_t {answer[4]} << 24 | std::uint32_t {answer[5]} << 16
                                     | std::uint32_t {answer[6]} << 8 | answer[7];
    // Reported as announced; a size an int cannot hold stays above every buffer.
    nSize = static_cast<int>(std::min<std::uint32_t>(nAnnounced, INT_MAX));
    // A size of 0, or one larger than the buffer, ends the upload before any chunk is asked for.
    // m_nResult is returned as it stands, and nSize still reports the announced size.
    if (nAnnounced == 0 || nAnnounced > static_cast<std::uint32_t>(PICTURE_BUFFER_BYTES))
        return m_nResult;
    int nEnd = 0;
    // Chunks are requested until one arrives marked 'X', and the first chunk that fails ends the
    // upload.
    for (bool bLast = false; !bLast;) {
        if (const int nStatus = ReceiveChunk(pBuffer, nEnd, bLast); nStatus != STATUS_OK)
            return Finish(nStatus);
    }
    return Finish(STATUS_OK);
}

// One chunk, asked for with 0x05, stored at the end of the picture so far.
// Returns 0, with bLast set for the last chunk, or 2.
int CVX2200Ctrl::ReceiveChunk(std::uint8_t* pBuffer, int& nEnd, bool& bLast)
{
    const std::uint8_t byRequest = CHUNK_REQUEST;
    if (m_pSocket->SendData(&byRequest, 1) != 1)
        return STATUS_WRONG_ANSWER;
    std::uint8_t header[CHUNK_HEADER] = {};
    if (m_pSocket->ReceiveData(header, CHUNK_HEADER) != CHUNK_HEADER || header[0] != CCommandTable::FRAME_START
        || !(IsPictureCode(header, 'W') || IsPictureCode(header, 'X')) || header[1] > CHUNK_LONGEST)
        return STATUS_WRONG_ANSWER;
    bLast = IsPictureCode(header, 'X');
    // A length byte of 0 means 1024 bytes, and any other value is the byte count itself, 1 to 127.
    const int nCount = header[1] == 0 ? CHUNK_FULL : header[1];
    const int nRoom = PICTURE_BUFFER_BYTES - nEnd;
    // Only the last chunk may reach past the buffer, and only from inside it.
    if (nCount > nRoom && (!bLast || nRoom == 0))
        return STATUS_WRONG_ANSWER;
    const int nStore = std::min(nCount, nRoom);
    std::uint8_t surplus[CHUNK_FULL];
    // With 50 bytes of room left and a last chunk of 100, 50 bytes are stored and the other 50 are
    // read into surplus and dropped, so the trailer is still read in its place.
    const int nDrop = nCount - nStore;
    // After a reconnection a receive returns without data (and goes on doing so
    // once the program is to end): the chunk never arrived.
    if (m_pSocket->ReceiveData(pBuffer + nEnd, nStore) != nStore
        || (nDrop > 0 && m_pSocket->ReceiveData(surplus, nDrop) != nDrop) || m_pSocket->m_bReconnecting)
        return STATUS_WRONG_ANSWER;
    nEnd += nStore;
    // The trailer byte is read to keep the stream in step, and its value is not checked.
    std::uint8_t byTrailer = 0;
    if (m_pSocket->ReceiveData(&byTrailer, 1) != 1 || m_pSocket->m_bReconnecting)
        return STATUS_WRONG_ANSWER;
    return STATUS_OK;
}

int CVX2200Ctrl::TransferPicture(std::uint8_t* pRecord, std::uint8_t* pBuffer, int& nSize, int j, int nYear2000,
                                 int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    nSize = 0;
    // j other than 0 steps the position, and j of 0 jumps to the given time. The info record and
    // the upload follow only while each step succeeds, and the first failure is returned.
    int nStatus = j != 0 ? PictureStep(j) : PictureAtTime(nYear2000, nMonth, nDay, nHour, nMinute, nSecond);
    if (nStatus == STATUS_OK)
        nStatus = PictureInfo(pRecord);
    if (nStatus == STATUS_OK)
        nStatus = PictureUpload(pBuffer, nSize);
    return nStatus;
}
