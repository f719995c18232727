#include "store/backuprun.h"

#include "image/vximage.h"
#include "platform/fileutil.h"
#include "store/filedbase.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int CMD_AT_TIME = 0;
constexpr int CMD_FORWARD = 1;

// The bytes of a record that tell one picture from another: its time, its
// camera and its frame number.
struct Span {
    std::size_t nOffset;
    std::size_t nSize;
};
constexpr Span IDENTITY_SPANS[] = {
    {CPictureStamp::TIME_OFFSET, 12},
    {CPictureStamp::CAMERA_OFFSET, 1},
    {CPictureStamp::FRAME_OFFSET, 2},
};

CCivilTime TimeOf(const CPictureStamp& stamp)
{
    return {stamp.nYear, stamp.nMonth, stamp.nDay, stamp.nHour, stamp.nMinute, stamp.nSecond};
}

// Orders pictures by recording time, then by frame number within the second.
long long KeyOf(const CPictureStamp& stamp)
{
    return TimeOf(stamp).Seconds() * 100 + stamp.nFrame;
}

} // namespace

CBackupRun::CBackupRun(CVXImage& image, const std::string& strBackupFolder, const std::string& strEventName,
                       const CCivilTime& start, const CCivilTime& end)
    : m_image(image), m_strEventName(strEventName), m_strEventFolder(EventFolderOf(strBackupFolder, strEventName)),
      m_store(m_strEventFolder), m_start(start), m_end(end), m_nTotal(end.Seconds() - start.Seconds()),
      m_pFrame(new (std::nothrow) std::uint8_t[CVXImage::FRAME_BYTES])
{
}

CBackupRun::~CBackupRun()
{
    Conclude();
}

std::string CBackupRun::EventFolderOf(const std::string& strFolder, const std::string& strName)
{
    std::string strPath = strFolder;
    while (!strPath.empty() && strPath.back() == '/')
        strPath.pop_back();
    return strPath + "/" + strName;
}

bool CBackupRun::Start()
{
    const CCivilTime& t = m_start;
    m_bFetchOk = m_pFrame
              && m_image.FetchPicture(m_info.data(), m_pFrame.get(), CMD_AT_TIME, t.nYear - 2000, t.nMonth, t.nDay,
                                      t.nHour, t.nMinute, t.nSecond);
    if (!m_bFetchOk) {
        m_nTextId = STRING_FAILED;
        m_bFailedToStart = true;
        m_bOver = true;
        return false;
    }
    // Made here, one level; a folder that cannot be made fails the first store.
    m_bMadeEventFolder = MakeDirectory(m_strEventFolder);
    // Entered before the first picture is stored: whatever ends the run, the
    // file viewer lists what it stored.
    if (m_pDb) {
        if (!m_pDb->AddEvent(m_strEventName, m_strEventFolder)) {
            m_bRegisterFailed = true;
            Fail();
            m_bFetchOk = false;
            return false;
        }
        m_bRegistered = true;
    }
    // A record that cannot be written costs the run nothing: an export then
    // says the event has none.
    if (m_provenance)
        m_provenance->Write(m_strEventFolder);
    return true;
}

void CBackupRun::Conclude()
{
    if (m_bConcluded)
        return;
    m_bConcluded = true;
    if (m_nSaved > 0)
        return;
    if (m_bRegistered && m_pDb)
        m_pDb->RemoveEvent(m_strEventName, m_strEventFolder);
    // Only a folder this run made, and only while it holds nothing but the
    // record this run wrote.
    if (m_bMadeEventFolder) {
        if (m_provenance)
            ::unlink((m_strEventFolder + "/" + CProvenance::FILE_NAME).c_str());
        ::rmdir(m_strEventFolder.c_str());
    }
}

void CBackupRun::Step()
{
    if (!m_bFetchOk) {
        m_nProgress = PROGRESS_ENDED;
        return;
    }
    if (m_nCurrent >= m_end.Seconds() || !m_bRunning) {
        m_bFetchOk = false;
        return;
    }
    // A record whose time or camera is no picture's is passed over: it never
    // becomes a path.
    const auto stamp = CPictureStamp::FromInfo(m_info.data(), m_info.size());
    CountStall(stamp);
    if (stamp)
        StorePicture(*stamp);
    if (m_nStall >= MAX_STALL_STEPS) {
        EndEarly();
        return;
    }
    FetchNext();
}

// A picture no later than the latest one stored, or a record the store
// refuses, brings the run no closer to its end.
void CBackupRun::CountStall(const std::optional<CPictureStamp>& stamp)
{
    const long long nKey = stamp ? KeyOf(*stamp) : LLONG_MIN;
    if (stamp && nKey > m_nLatestKey) {
        m_nLatestKey = nKey;
        m_nStall = 0;
    } else {
        ++m_nStall;
    }
}

void CBackupRun::StorePicture(const CPictureStamp& stamp)
{
    m_nCurrent = TimeOf(stamp).Seconds();
    const long long nSpan = m_nCurrent - m_start.Seconds();
    if (m_nTotal > 0 && nSpan < m_nTotal)
        m_nProgress = static_cast<int>(std::clamp<long long>(nSpan * RANGE / m_nTotal, 0, RANGE));
    else
        Finish(); // the first picture at or after the end: still stored
    if (m_store.SavePicture(m_info.data(), m_info.size(), m_image.GetTestFilePath(), false)
        != CPictureStore::SaveResult::Written) {
        Fail();
        return;
    }
    if (m_nSaved++ == 0)
        m_firstSaved = TimeOf(stamp);
    m_lastSaved = TimeOf(stamp);
}

void CBackupRun::FetchNext()
{
    const Info previous = m_info;
    m_bFetchOk = m_image.FetchPicture(m_info.data(), m_pFrame.get(), CMD_FORWARD) != 0;
    if (!m_bFetchOk) {
        // The link lost, or a picture that would not come or decode: the
        // pictures up to the end time were not all saved.
        EndEarly();
        return;
    }
    // The recorder stays on its newest picture when asked for the next one: a
    // range that ends after the recording would otherwise store that picture
    // again on every tick, for ever.
    if (SamePicture(previous, m_info)) {
        m_bFetchOk = false;
        Finish();
    }
}

void CBackupRun::Finish()
{
    // A run that has failed stays failed.
    if (m_nTextId != STRING_FAILED)
        m_nTextId = STRING_FINISHED;
    m_bOver = true;
    m_bFetchOk = false;
}

void CBackupRun::EndEarly()
{
    // A run that has failed or finished keeps what it said.
    if (m_nTextId == STRING_RUNNING)
        m_nTextId = STRING_ENDED_EARLY;
    m_bOver = true;
    m_bFetchOk = false;
}

void CBackupRun::Fail()
{
    m_nTextId = STRING_FAILED;
    m_bRunning = false;
    m_bOver = true;
}

bool CBackupRun::SamePicture(const Info& a, const Info& b)
{
    return std::all_of(std::begin(IDENTITY_SPANS), std::end(IDENTITY_SPANS), [&](const Span& span) {
        return std::memcmp(a.data() + span.nOffset, b.data() + span.nOffset, span.nSize) == 0;
    });
}
