// vx2200store's evidence commands:
//
//   vx2200store export EVENT OUT [--camera CC] [--from "YYYY-MM-DD hh:mm:ss"]
//                                [--to "YYYY-MM-DD hh:mm:ss"]
//       writes the bundle OUT (which must not exist) of the event's pictures
//       (export/evidenceexport.h); a progress bar on a terminal; Ctrl-C stops
//       it and removes what was written
//   vx2200store verify OUT
//       checks a bundle again: every file's hash, files added, the signature
//   vx2200store key
//       the fingerprint of this PC's signing key (made on first use)
//
// Exit status: export: 0 done, 1 done but pictures that could not be read
// (named; event.json names them too), 64 usage, 65 OUT inside the event's
// folder, 66 no database, event, event folder or picture in the range, 73 OUT
// exists or cannot be written (a full disk), or the key cannot be read or
// made, 130 interrupted. verify: 0 when everything holds, 1 when anything
// does not (each named), 66 no bundle there. key: 0, or 73.
#pragma once

#include "store/windowspath.h"

#include <string>
#include <vector>

struct CExportRequestArgs {
    std::string strEvent;
    std::string strOut;
    int nCamera = 0;
    std::string strFrom; // "YYYYMMDDhhmmss"
    std::string strTo;
};

// The arguments after "export"; false on a usage error.
bool ParseExport(const std::vector<std::string>& args, CExportRequestArgs& request);
int RunExport(const CExportRequestArgs& request, const std::string& strProgDir, const std::string& strDataDir,
              const CWindowsPath::Places& places);
int RunVerify(const std::string& strBundle);
int RunKey(const std::string& strDataDir);
