// The event database VX2200DB.db, read from a file of any length and content:
// never more than 255 events, names and folders within their fields, nothing
// read past the data; and what is read writes back whole. Names are shown
// decoded (UTF-8, code page 932 or replacement characters, always UTF-8) and
// Windows paths mapped to folders, whatever their bytes.
#include "fuzztempdir.h"

#include "platform/codepage.h"
#include "store/eventfolder.h"
#include "store/filedbase.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string strBytes(reinterpret_cast<const char*>(pData), nSize);
    const CFileDBase::Entries decoded = CFileDBase::Decode(strBytes);
    if (decoded.size() > static_cast<std::size_t>(CFileDBase::MAX_EVENT))
        __builtin_trap();
    for (const CEventEntry& entry : decoded) {
        if (entry.strName.size() > CFileDBase::MAX_NAME_BYTES || entry.strPath.size() > CFileDBase::MAX_PATH_BYTES)
            __builtin_trap();
    }
    if (CFileDBase::Encode(decoded).size() != CFileDBase::FILE_SIZE)
        __builtin_trap();

    // Through the file, as the program reads it.
    FuzzWriteFile(FuzzTempDir() + CFileDBase::FILE_NAME, strBytes);
    CFileDBase db(FuzzTempDir());
    CFileDBase::Entries entries;
    if (!db.GetEntries(entries) || entries != decoded)
        __builtin_trap();
    db.IsEventNameFree(entries.empty() ? std::string("x") : entries.back().strName);

    CWindowsPath::Places places;
    places.maps = CWindowsPath::ParseMaps(entries.empty() ? std::string() : entries.front().strPath);
    places.searchFolders = {FuzzTempDir()};
    for (const CEventEntry& entry : entries) {
        if (!CCodePage::IsUtf8(CEventFolder::DisplayName(entry.strName)))
            __builtin_trap();
        const CEventFolder::Location where = CEventFolder::Locate(entry, places);
        if (where.bWindows != CWindowsPath::IsWindowsPath(entry.strPath))
            __builtin_trap();
        CEventFolder::Find(entries, CEventFolder::DisplayName(entry.strName));
    }
    return 0;
}
