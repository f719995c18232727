// vx2200store import: the events of an event database the Windows program
// wrote (copied to this computer, anywhere) made ordinary events of this
// program's database.
//
//   vx2200store import DB [--map WINPREFIX=LINUXPREFIX]... [--dry-run]
//
// Each entry of DB is looked for as the file viewer looks for it: through the
// prefix maps (--map first, then WindowsPathMap of the settings file), then a
// folder of the event folder's name in Data/ beside DB, in the folder that
// holds DB, and in this program folder's Data/. One line per entry: its name
// and path as shown, and the folder found here or "not found". Unless
// --dry-run, every event found is entered under its name in UTF-8 with the
// folder found: an entry of this program's database with the same stored name
// and Windows path is turned into it where it stands (the Windows entry of a
// database copied into the program folder), an event already there by name
// and folder is skipped, anything else is added (at most 255 events). Nothing
// is ever removed; DB is only read, unless it is this program's own database.
//
// Exit status: 0 when every entry was found (and entered); 1 when some were
// not (each is named); 64 usage; 65 DB is no event database; 66 DB cannot be
// read; 73 this program's database cannot be written.
#pragma once

#include "store/windowspath.h"

#include <string>
#include <vector>

struct CImportRequest {
    std::string strDatabase;
    CWindowsPath::PrefixMaps maps; // --map, in order
    bool bDryRun = false;
};

// The arguments after "import"; false on a usage error.
bool ParseImport(const std::vector<std::string>& args, CImportRequest& request);
// settingsMaps: the settings file's WindowsPathMap.
int RunImport(const CImportRequest& request, const std::string& strProgDir,
              const CWindowsPath::PrefixMaps& settingsMaps);
