#include "store/filedbase.h"

#include "platform/filelock.h"
#include "platform/fileutil.h"
#include "platform/prompter.h"
#include "platform/stringtable.h"
#include "store/windowspath.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t COUNT_SIZE = 4;
constexpr const char* MESSAGE_CAPTION = "VX2200NET";

std::size_t EntryOffset(std::size_t nIndex)
{
    return COUNT_SIZE + nIndex * CFileDBase::ENTRY_SIZE;
}

void PutText(std::string& strOut, std::size_t nOffset, std::size_t nFieldSize, const std::string& strText)
{
    const std::string strFit = CFileDBase::FitText(strText, nFieldSize - 1);
    std::memcpy(&strOut[nOffset], strFit.data(), strFit.size());
    // The rest of the field is already zero, the terminator included.
}

std::string GetText(std::string_view bytes, std::size_t nOffset, std::size_t nFieldSize)
{
    const std::string_view field = bytes.substr(nOffset, nFieldSize - 1);
    return std::string(field.substr(0, std::min(field.find('\0'), field.size())));
}

std::int32_t GetInt32(std::string_view bytes)
{
    std::uint32_t nRaw = 0;
    for (std::size_t b = 0; b < COUNT_SIZE; ++b)
        nRaw |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[b])) << (8 * b);
    return static_cast<std::int32_t>(nRaw);
}

// "YYYYMMDD-hhmmss" of the local time now.
std::string DateStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char szStamp[32];
    std::strftime(szStamp, sizeof szStamp, "%Y%m%d-%H%M%S", &local);
    return szStamp;
}

// strPath with ".kept-<date>" added, and "-2", "-3", ... when that is taken:
// an earlier kept file is never replaced.
std::string FreeKeptName(const std::string& strPath)
{
    const std::string strBase = strPath + CFileDBase::KEPT_SUFFIX + DateStamp();
    std::string strName = strBase;
    for (int n = 2; PathExists(strName) && n < 1000; ++n)
        strName = strBase + "-" + std::to_string(n);
    return PathExists(strName) ? std::string() : strName;
}

} // namespace

CFileDBase::CFileDBase(const std::string& strProgDir)
    : m_strFilePath(strProgDir + FILE_NAME)
{
}

bool CFileDBase::Exists() const
{
    return PathExists(m_strFilePath);
}

std::string CFileDBase::FitText(const std::string& strText, std::size_t nMaxBytes)
{
    std::size_t nLen = std::min(strText.find('\0'), strText.size());
    if (nLen <= nMaxBytes)
        return strText.substr(0, nLen);
    nLen = nMaxBytes;
    // The byte at the cut continues a character: step back to its first byte.
    while (nLen > 0 && (static_cast<unsigned char>(strText[nLen]) & 0xC0) == 0x80)
        --nLen;
    return strText.substr(0, nLen);
}

std::string CFileDBase::Encode(const Entries& entries)
{
    std::string strOut(FILE_SIZE, '\0');
    const std::size_t nCount = std::min(entries.size(), static_cast<std::size_t>(MAX_EVENT));
    const auto nStored = static_cast<std::uint32_t>(nCount);
    for (std::size_t b = 0; b < COUNT_SIZE; ++b)
        strOut[b] = static_cast<char>((nStored >> (8 * b)) & 0xFF);
    for (std::size_t i = 0; i < nCount; ++i) {
        PutText(strOut, EntryOffset(i), NAME_SIZE, entries[i].strName);
        PutText(strOut, EntryOffset(i) + NAME_SIZE, PATH_SIZE, entries[i].strPath);
    }
    return strOut;
}

CFileDBase::Entries CFileDBase::Decode(std::string_view bytes)
{
    bytes = bytes.substr(0, std::min(bytes.size(), FILE_SIZE));
    if (bytes.size() < COUNT_SIZE)
        return {};
    const std::size_t nWhole = (bytes.size() - COUNT_SIZE) / ENTRY_SIZE;
    const std::int32_t nStored = std::clamp<std::int32_t>(GetInt32(bytes), 0, MAX_EVENT);
    const std::size_t nCount = std::min(static_cast<std::size_t>(nStored), nWhole);
    Entries entries;
    entries.reserve(nCount);
    for (std::size_t i = 0; i < nCount; ++i)
        entries.push_back({GetText(bytes, EntryOffset(i), NAME_SIZE),
                           GetText(bytes, EntryOffset(i) + NAME_SIZE, PATH_SIZE)});
    return entries;
}

bool CFileDBase::Load()
{
    const auto bytes = ReadFileBytes(m_strFilePath, FILE_SIZE);
    if (!bytes) {
        m_entries.clear();
        return false;
    }
    m_entries = Decode(*bytes);
    return true;
}

CFileDBase::FileState CFileDBase::Inspect(const std::string& strPath)
{
    struct stat st {};
    if (::lstat(strPath.c_str(), &st) != 0)
        return errno == ENOENT ? FileState::Missing : FileState::Unreadable;
    // Opened the way Load opens it: without blocking, then only a regular file.
    const int nFd = ::open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (nFd < 0)
        return FileState::Unreadable;
    const bool bRegular = ::fstat(nFd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(nFd);
    if (!bRegular)
        return FileState::Unreadable;
    return static_cast<std::size_t>(st.st_size) == FILE_SIZE ? FileState::Whole : FileState::Partial;
}

// A file that is not a whole, readable database goes aside before the table
// replaces it, so its events can still be recovered. False when it is still
// in the way.
bool CFileDBase::KeepAsideIfDamaged()
{
    const FileState state = Inspect(m_strFilePath);
    if (state == FileState::Missing || state == FileState::Whole)
        return true;
    const std::string strKept = FreeKeptName(m_strFilePath);
    if (strKept.empty() || ::rename(m_strFilePath.c_str(), strKept.c_str()) != 0)
        return false;
    m_strKeptAside = strKept;
    GetPrompter().MessageBox(CStringTable::Format(STRING_KEPT_ASIDE, {m_strFilePath, strKept}), MESSAGE_CAPTION,
                             MessageIcon::Warning, MessageButtons::Ok);
    return true;
}

bool CFileDBase::Save()
{
    m_bLastSaveOk = KeepAsideIfDamaged() && WriteFileAtomically(m_strFilePath, Encode(m_entries));
    if (!m_bLastSaveOk)
        GetPrompter().MessageBox(SAVE_ERROR_TEXT, MESSAGE_CAPTION, MessageIcon::Warning, MessageButtons::Ok);
    return m_bLastSaveOk;
}

bool CFileDBase::AddEvent(const std::string& strName, const std::string& strPath)
{
    // A path cut short would name another folder, which the viewer could later
    // list or delete as this event's: such an event is not recorded at all.
    if (FitText(strPath, MAX_PATH_BYTES) != strPath)
        return false;
    CFileLock lock;
    if (lock.Acquire(m_strFilePath + LOCK_SUFFIX) == CFileLock::Result::Busy) {
        m_bLastSaveOk = false;
        GetPrompter().MessageBox(SAVE_ERROR_TEXT, MESSAGE_CAPTION, MessageIcon::Warning, MessageButtons::Ok);
        return false;
    }
    // What another program added since this one read the file stays.
    Load();
    if (IsFull())
        return false;
    m_entries.push_back({FitText(strName, MAX_NAME_BYTES), strPath});
    return Save();
}

bool CFileDBase::Update(const std::function<void(Entries&)>& fnChange)
{
    CFileLock lock;
    if (lock.Acquire(m_strFilePath + LOCK_SUFFIX) == CFileLock::Result::Busy) {
        m_bLastSaveOk = false;
        return false;
    }
    Load();
    fnChange(m_entries);
    if (m_entries.size() > static_cast<std::size_t>(MAX_EVENT))
        m_entries.resize(static_cast<std::size_t>(MAX_EVENT));
    return Save();
}

bool CFileDBase::RemoveEvent(const std::string& strName, const std::string& strPath)
{
    CFileLock lock;
    if (lock.Acquire(m_strFilePath + LOCK_SUFFIX) == CFileLock::Result::Busy || !Load())
        return false;
    const CEventEntry wanted {FitText(strName, MAX_NAME_BYTES), strPath};
    const auto found = std::find(m_entries.rbegin(), m_entries.rend(), wanted);
    if (found == m_entries.rend())
        return true;
    m_entries.erase(std::next(found).base());
    return Save();
}

bool CFileDBase::IsEventNameFree(const std::string& strName)
{
    if (!Load())
        return true;
    // Compared as it would be stored.
    const std::string strStored = FitText(strName, MAX_NAME_BYTES);
    return std::none_of(m_entries.begin(), m_entries.end(),
                        [&](const CEventEntry& entry) { return entry.strName == strStored; });
}

bool CFileDBase::GetAll(Image& image)
{
    if (!Load())
        return false;
    const std::string strBytes = Encode(m_entries);
    std::memcpy(image.data(), strBytes.data(), FILE_SIZE);
    return true;
}

bool CFileDBase::GetEntries(Entries& entries)
{
    const bool bOk = Load();
    entries = m_entries;
    return bOk;
}

bool CFileDBase::RemoveMissing()
{
    CFileLock lock;
    const bool bLocked = lock.Acquire(m_strFilePath + LOCK_SUFFIX) != CFileLock::Result::Busy;
    if (!Load()) {
        // Something that cannot be read stands where the database belongs:
        // it is kept aside and the list starts again, empty.
        if (bLocked && Inspect(m_strFilePath) == FileState::Unreadable)
            Save();
        return false;
    }
    // While another program holds the lock it may be adding: nothing is dropped.
    if (!bLocked)
        return true;
    Entries kept;
    for (const CEventEntry& entry : m_entries) {
        // An event the Windows program recorded names a Windows path, which
        // never exists here: it stays until it is imported.
        if (!entry.strPath.empty() && (PathExists(entry.strPath) || CWindowsPath::IsWindowsPath(entry.strPath)))
            kept.push_back(entry);
    }
    m_entries = std::move(kept);
    Save();
    return true;
}
