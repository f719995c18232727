// Every recorder's earlier settings, kept in the data folder: each Download,
// each Upload and the read-all just before each upload leave a dated copy,
//   settings-history/NAME (IP PORT)/YYYY-MM-DD_hhmmss-download.vxs
//                                  .../YYYY-MM-DD_hhmmss-before-upload.vxs
//                                  .../YYYY-MM-DD_hhmmss-upload.vxs
// written atomically and never over another (a second copy of the same
// second and kind gets "-2", "-3"). A recorder keeps at most MAX_COPIES: the
// oldest go first, but never the newest before-upload copy. The recorder's
// folder is named after its address-book entry (the address and port alone
// for a recorder the address book does not hold); every character that
// cannot stand in a file name becomes '_', so no name leaves the folder.
#pragma once

#include "link/settingsimage.h"

#include <string>
#include <vector>

class CSettingsHistory {
public:
    static constexpr const char* FOLDER = "settings-history";
    static constexpr int MAX_COPIES = 100;

    enum class Kind { Download, BeforeUpload, Upload };

    // strDataDir ends with '/'; an empty one keeps nothing.
    CSettingsHistory(const std::string& strDataDir, const std::string& strName, const std::string& strIP, int nPort);

    // "NAME (IP PORT)", or "IP PORT" without a name, made safe.
    static std::string FolderName(const std::string& strName, const std::string& strIP, int nPort);
    const std::string& Folder() const { return m_strFolder; }

    // Keeps a copy; its path, or empty when it could not be written.
    std::string Keep(const CSettingsImage& image, Kind kind);
    // The copies kept, oldest first (full paths).
    std::vector<std::string> List() const;

    static const char* KindName(Kind kind); // "download", "before-upload", "upload"

private:
    void Prune();

    std::string m_strFolder;
};
