/*
 * Builds, stores and reads back the provenance record of an event folder. ReadClocks fills the two
 * clock fields, ToJson turns all fields into indented JSON, and Write puts that text under a
 * temporary name in the folder and renames it over the record. Read returns the stored text only
 * when it is a regular file within MAX_BYTES that parses as a JSON object. Write and Read both
 * enter the folder through OpenEventFolder.
 */
#include "store/provenance.h"

#include "link/vx2200ctrl.h"
#include "platform/fileutil.h"
#include "store/civiltime.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The event folder, entered without following a link at its last level.
int OpenEventFolder(const std::string& strEventFolder)
{
    // O_NOFOLLOW refuses a link only at the last component; links in the folders above it are
    // followed.
    return ::open(strEventFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

std::string CProvenance::ToJson() const
{
    // ordered_json keeps keys in insertion order, so the file lists the recorder first and the
    // program last.
    nlohmann::ordered_json record;
    record["recorder"] = {{"name", strRecorderName}, {"address", strRecorderAddress}, {"port", nRecorderPort}};
    // A recorder clock that could not be read is written as JSON null, not as an empty string.
    record["recorder_clock"] = strRecorderClock.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(strRecorderClock);
    record["pc_clock"] = strPcClock;
    record["mode"] = strMode;
    // Only "image" gets a count; every other mode gets the from/to range.
    if (strMode == "image")
        record["count"] = nCount;
    else
        record["range"] = {{"from", strFrom}, {"to", strTo}};
    record["program"] = strProgram;
    // Names stored as bytes may be no UTF-8: they are kept with replacement
    // characters rather than refused.
    return record.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool CProvenance::Write(const std::string& strEventFolder) const
{
    const int nFolder = OpenEventFolder(strEventFolder);
    if (nFolder < 0)
        return false;
    static thread_local std::mt19937 random {std::random_device {}()};
    // With O_EXCL below, a temporary name already taken makes the open fail and Write returns
    // false; there is no second try.
    const std::string strTemp = std::string(FILE_NAME) + ".tmp" + std::to_string(random() % 1000000);
    const int nFd = ::openat(nFolder, strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool bOk = nFd >= 0;
    if (bOk) {
        const std::string strJson = ToJson();
        bOk = WriteAll(nFd, strJson.data(), strJson.size()) && ::fsync(nFd) == 0;
        // Close is checked too, since a write error can surface only there; the rename happens
        // only after write, fsync and close all succeed, so on failure the earlier record stays
        // and the temporary is removed.
        bOk = ::close(nFd) == 0 && bOk;
        bOk = bOk && ::renameat(nFolder, strTemp.c_str(), nFolder, FILE_NAME) == 0;
        if (!bOk)
            ::unlinkat(nFolder, strTemp.c_str(), 0);
    }
    ::close(nFolder);
    return bOk;
}

std::optional<std::string> CProvenance::Read(const std::string& strEventFolder)
{
    const int nFolder = OpenEventFolder(strEventFolder);
    if (nFolder < 0)
        return std::nullopt;
    // O_NONBLOCK keeps the open from waiting on a FIFO at this name; the S_ISREG check below then
    // rejects it.
    const int nFd = ::openat(nFolder, FILE_NAME, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    ::close(nFolder);
    if (nFd < 0)
        return std::nullopt;
    struct stat st {};
    std::string strText;
    // One read is made: a short read keeps what arrived, and a failed read, an oversized file or a
    // non-regular one leaves the text empty, which then fails to parse.
    if (::fstat(nFd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= MAX_BYTES) {
        strText.resize(static_cast<std::size_t>(st.st_size));
        const ssize_t nRead = ::read(nFd, strText.data(), strText.size());
        strText.resize(nRead > 0 ? static_cast<std::size_t>(nRead) : 0);
    }
    ::close(nFd);
    // With exceptions off, bad input gives a discarded value instead of a throw.
    const nlohmann::json record = nlohmann::json::parse(strText, nullptr, false);
    if (record.is_discarded() || !record.is_object())
        return std::nullopt;
    // The stored bytes are returned as read, not re-serialised.
    return strText;
}

std::string CProvenance::PcClockNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char szTime[40];
    // The ':' inserted below goes before the last two characters, the minutes of the offset.
    std::strftime(szTime, sizeof szTime, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string strTime = szTime;
    // "+0900" as "+09:00".
    if (strTime.size() >= 5)
        strTime.insert(strTime.size() - 2, ":");
    return strTime;
}

void CProvenance::ReadClocks(CVX2200Ctrl* pCtrl)
{
    strRecorderClock.clear();
    int nYear = 0, nMonth = 0, nDay = 0, nHour = 0, nMinute = 0, nSecond = 0;
    // The recorder clock stays empty when pCtrl is null, the call fails or the date it gives is no
    // valid civil time.
    if (pCtrl && pCtrl->GetDateTime(nYear, nMonth, nDay, nHour, nMinute, nSecond) == CVX2200Ctrl::STATUS_OK) {
        const CCivilTime clock {nYear, nMonth, nDay, nHour, nMinute, nSecond};
        if (clock.IsValid())
            strRecorderClock = clock.Format();
    }
    // The PC clock is taken right after the recorder's, keeping the two readings as close as the
    // recorder call allows.
    strPcClock = PcClockNow();
}
