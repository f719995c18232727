/*
 * Imports an event database file from another folder, such as one copied from a Windows PC, into
 * this program folder's database. ReadDatabase accepts the file only when it has the exact size
 * and a count in range. FolderHere finds each entry's picture folder on this computer, either by
 * mapping a Windows path through the --map prefixes and the settings' prefixes, or by taking a
 * local path that is an existing directory. RunImport prints one line per entry, and unless this
 * is a dry run, Enter merges the entries it found into the local database in a single Update.
 */
#include "storeimport.h"

#include "storetext.h"

#include "platform/codepage.h"
#include "platform/fileutil.h"
#include "store/eventfolder.h"
#include "store/filedbase.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>

using namespace storetext;

namespace {

struct Found {
    // An entry identical to this one already in the local database is replaced by the converted
    // entry instead of being added again.
    CEventEntry stored;    // as DB holds it
    CEventEntry converted; // the UTF-8 name and the folder here
};

// An absolute path, "." and ".." worked out: the database holds only such.
std::string Absolute(const std::string& strPath)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(strPath, error);
    // If the path cannot be made absolute, it is kept as given. A trailing slash is stripped
    // except on "/" itself, so "data/./ev/" from /home/u becomes "/home/u/data/ev".
    std::string strOut = error ? strPath : absolute.lexically_normal().string();
    while (strOut.size() > 1 && strOut.back() == '/')
        strOut.pop_back();
    return strOut;
}

std::string FolderOf(const std::string& strPath)
{
    // Making the path absolute first gives a bare "events.db" its real folder; without it,
    // parent_path would be empty.
    return std::filesystem::path(Absolute(strPath)).parent_path().string();
}

// The entries of an event database file; nothing (with the exit status set)
// when it cannot be read or is no event database.
std::optional<CFileDBase::Entries> ReadDatabase(const std::string& strPath, int& nExit)
{
    // Asking for one byte more than FILE_SIZE lets a longer file show up in the size check below.
    const auto bytes = ReadFileBytes(strPath, CFileDBase::FILE_SIZE + 1);
    if (!bytes) {
        nExit = Fail(EXIT_NOINPUT, Escaped(strPath) + " cannot be read");
        return std::nullopt;
    }
    // An event database is always written whole, with a count of 0..255.
    std::int32_t nCount = 0;
    if (bytes->size() == CFileDBase::FILE_SIZE) {
        // The count is the first four bytes, little-endian: bytes 05 00 00 00 give 5. Shifting
        // through uint32 avoids shifting a signed value, and a top byte of 0x80 or more gives a
        // negative count, which is rejected.
        for (int b = 3; b >= 0; --b)
            nCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(nCount) << 8
                                               | static_cast<unsigned char>((*bytes)[static_cast<std::size_t>(b)]));
    }
    // Both checks come before Decode, so Decode only ever sees a whole file whose count is in
    // range.
    if (bytes->size() != CFileDBase::FILE_SIZE || nCount < 0 || nCount > CFileDBase::MAX_EVENT) {
        nExit = Fail(EXIT_DATAERR, Escaped(strPath) + " is no event database");
        return std::nullopt;
    }
    return CFileDBase::Decode(*bytes);
}

// Where an entry's pictures are here: a Windows path mapped, a path of this
// computer's as it is.
std::string FolderHere(const CEventEntry& entry, const CWindowsPath::Places& places)
{
    if (CWindowsPath::IsWindowsPath(entry.strPath))
        return CWindowsPath::Map(entry.strPath, places).value_or(std::string());
    const std::string strFolder = CEventFolder::SingleSeparators(entry.strPath);
    // A local path is used only if that directory exists on this computer.
    return IsDirectory(strFolder) ? strFolder : std::string();
}

// Enters the events found; returns those that could not be entered.
std::vector<Found> Enter(CFileDBase& db, const std::vector<Found>& found, bool& bSaved)
{
    std::vector<Found> left;
    bSaved = db.Update([&](CFileDBase::Entries& entries) {
        for (const Found& f : found) {
            // Importing a database onto itself, or onto a copy of it, matches each stored entry
            // here.
            const auto same = std::find(entries.begin(), entries.end(), f.stored);
            if (same != entries.end()) {
                *same = f.converted; // the copied Windows entry becomes an ordinary one
                continue;
            }
            // An entry with the same name and the same folder is skipped, so running the same
            // import twice adds nothing.
            const bool bThere = std::any_of(entries.begin(), entries.end(), [&](const CEventEntry& e) {
                return CEventFolder::SameName(e.strName, f.converted.strName) && e.strPath == f.converted.strPath;
            });
            if (bThere)
                continue;
            // Once the list reaches MAX_EVENT, later new entries are collected as left over, while
            // entries that replace existing ones still go in.
            if (entries.size() >= static_cast<std::size_t>(CFileDBase::MAX_EVENT))
                left.push_back(f);
            else
                entries.push_back(f.converted);
        }
    });
    return left;
}

} // namespace

bool ParseImport(const std::vector<std::string>& args, CImportRequest& request)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--dry-run") {
            request.bDryRun = true;
        } else if (args[i] == "--map") {
            if (i + 1 >= args.size())
                return false;
            // Each --map must yield exactly one prefix map; --map may be given more than once.
            const CWindowsPath::PrefixMaps maps = CWindowsPath::ParseMaps(args[++i]);
            if (maps.size() != 1)
                return false;
            request.maps.push_back(maps.front());
        } else if (request.strDatabase.empty() && !args[i].empty() && args[i].front() != '-') {
            request.strDatabase = args[i];
        } else {
            return false;
        }
    }
    return !request.strDatabase.empty();
}

int RunImport(const CImportRequest& request, const std::string& strProgDir,
              const CWindowsPath::PrefixMaps& settingsMaps)
{
    int nExit = 0;
    const auto entries = ReadDatabase(request.strDatabase, nExit);
    if (!entries)
        return nExit;
    CWindowsPath::Places places;
    places.maps = request.maps;
    for (CWindowsPath::PrefixMap& map : places.maps)
        map.strLinux = Absolute(map.strLinux);
    places.maps.insert(places.maps.end(), settingsMaps.begin(), settingsMaps.end());
    const std::string strDbFolder = FolderOf(request.strDatabase);
    // The searched folders are Data beside the database, the database's own folder, and the
    // program folder's Data.
    places.searchFolders = {strDbFolder + "/Data", strDbFolder, strProgDir + "Data"};

    std::vector<Found> found;
    std::size_t nMissing = 0;
    for (const CEventEntry& entry : *entries) {
        const std::string strFound = FolderHere(entry, places);
        const std::string strFolder = strFound.empty() ? strFound : Absolute(strFound);
        std::cout << Shown(entry.strName) << '\t' << Shown(entry.strPath) << '\t'
                  << (strFolder.empty() ? std::string("not found") : Escaped(strFolder)) << '\n';
        if (strFolder.empty()) {
            ++nMissing;
            continue;
        }
        // The name is converted for display (the UTF-8 name) and shortened to fit the database's
        // name field.
        const std::string strName = CFileDBase::FitText(CCodePage::Display(entry.strName), CFileDBase::MAX_NAME_BYTES);
        // A path that is too long is counted as missing rather than cut, because a cut path would
        // name a different folder.
        if (strFolder.size() > CFileDBase::MAX_PATH_BYTES) {
            Fail(0, "event " + Shown(entry.strName) + ": " + Escaped(strFolder) + " is longer than the database holds");
            ++nMissing;
            continue;
        }
        found.push_back({entry, {strName, strFolder}});
    }
    if (nMissing > 0)
        Fail(0, std::to_string(nMissing) + " of " + std::to_string(entries->size()) + " events not found");
    // A dry run, or a run where nothing was found, leaves the database untouched; the status is 1
    // if any entry was missing.
    if (request.bDryRun || found.empty())
        return nMissing > 0 ? 1 : 0;

    CFileDBase db(strProgDir);
    bool bSaved = false;
    const std::vector<Found> left = Enter(db, found, bSaved);
    // If the update cannot be saved, nothing is imported and the status is 73.
    if (!bSaved)
        return Fail(EXIT_CANTCREAT, Escaped(db.FilePath()) + " cannot be written; nothing imported");
    // The local database could not be read whole: it was moved aside, and the import still went
    // ahead.
    if (!db.KeptAside().empty())
        Fail(0, Escaped(db.FilePath()) + " could not be read whole; it was kept as " + Escaped(db.KeptAside()));
    for (const Found& f : left)
        Fail(0, "event " + Shown(f.stored.strName) + " not imported: the event list is full (255 events)");
    // The status is 1 when any entry was missing or did not fit, and 0 otherwise.
    return nMissing > 0 || !left.empty() ? 1 : 0;
}
