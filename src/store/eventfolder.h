// Finding an event's folder by its name, as the file viewer and vx2200store
// both do, and telling whether a folder may be deleted as an event's.
//
// Names are compared as the event list compares them: ASCII letters without
// regard to their case, every other byte as it is ("Event" and "EVENT" are one
// event; the first entry of the table is the one that counts). A name is
// stored as the bytes it was saved with (UTF-8 here, the Windows code page in
// a database the Windows program wrote) and shown decoded; it is found by its
// bytes and by the name as shown.
#pragma once

#include "store/filedbase.h"
#include "store/windowspath.h"

#include <optional>
#include <string>

class CEventFolder {
public:
    static bool SameName(const std::string& strA, const std::string& strB);

    // The first entry named strName, its path with every run of '/' made one
    // (a folder chosen at a file system's root gives a doubled one); nothing
    // for an empty name or when no entry has it.
    static std::optional<CEventEntry> Find(const CFileDBase::Entries& entries, const std::string& strName);
    // The name as it is shown: UTF-8, else the Windows code page, else with
    // replacement characters.
    static std::string DisplayName(const std::string& strStored);

    // Where an event's pictures are on this computer: its path (runs of '/'
    // made one), or for an event the Windows program recorded, the folder
    // its Windows path maps to (empty when none is found).
    struct Location {
        std::string strFolder;
        bool bWindows = false;
    };
    static Location Locate(const CEventEntry& entry, const CWindowsPath::Places& places);

    // Whether strFolder may be deleted as the folder of event strName: an
    // absolute path below the root whose last component is the name, as the
    // save function builds it. A database entry edited by hand to name another
    // folder (a home folder, a relative path) is refused.
    static bool IsDeletable(const std::string& strFolder, const std::string& strName);

    static std::string SingleSeparators(const std::string& strPath);
};
