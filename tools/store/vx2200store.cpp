// vx2200store: the events saved on this computer and their pictures, for
// operators' scripts and for checking stores. It reads the event database of
// the program folder the program uses (ProgDir of its settings file) and walks
// the picture store with the file viewer's own code.
//
//   vx2200store events [--json]
//       one line per event of the database: its name as shown, its folder,
//       and "exists", "missing" or, for an event the Windows program recorded,
//       "windows" and the folder found for it here ("not found"), separated by
//       tabs; backslashes and control characters are written as C escapes
//       (\t, \n, \r, \\, \xHH), so no name can fake a field or a line.
//       --json: one JSON array.
//   vx2200store pictures EVENT CAMERA [YYYY-MM-DD [hh:mm:ss]] [--count N]
//       the pictures of one camera of the event from that time on (from the
//       first without one), one path a line, in the order the file viewer
//       lists and plays them; CAMERA as the page lists it ("03"; "3" is the
//       same camera)
//   vx2200store delete EVENT --yes
//       deletes what the picture store holds in the event's folder as the
//       page does (no link followed, no mount entered, nothing of the
//       operator's) and drops the event once its folder is gone
//   vx2200store import DB [--map WINPREFIX=LINUXPREFIX]... [--dry-run]
//       makes the events of a database the Windows program wrote ordinary
//       events of this program's database (storeimport.h)
//   vx2200store export EVENT OUT [--camera CC] [--from TIME] [--to TIME]
//   vx2200store verify OUT
//   vx2200store key
//       an event handed over as a bundle anyone can check, checking one, and
//       this PC's signing key (storeexport.h)
//
// EVENT is a name as the database holds it or as it is shown. Exit status: 0
// on success; 64 for a usage error; 65 for an event whose folder is not named
// after it or that the Windows program recorded (nothing is deleted); 66 for
// a database, event or camera folder that is not there or cannot be read; 73
// when the database could not be rewritten after a deletion; 74 when
// something was left in the event's folder (each is named).
#include "storeexport.h"
#include "storeimport.h"
#include "storetext.h"

#include "app/vx2200net.h"
#include "platform/parseint.h"
#include "platform/stringtable.h"
#include "store/eventfolder.h"
#include "store/filedbase.h"
#include "store/storewalk.h"
#include "store/treedeleter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace storetext;

constexpr int STRING_CANNOT_DELETE = 310;

using Args = std::vector<std::string>;

int Usage(const std::string& strMessage = std::string())
{
    if (!strMessage.empty())
        std::cerr << "vx2200store: " << strMessage << "\n";
    std::cerr << "usage: vx2200store events [--json]\n"
                 "       vx2200store pictures EVENT CAMERA [YYYY-MM-DD [hh:mm:ss]] [--count N]\n"
                 "       vx2200store delete EVENT --yes\n"
                 "       vx2200store import DB [--map WINPREFIX=LINUXPREFIX]... [--dry-run]\n"
                 "       vx2200store export EVENT OUT [--camera CC] [--from \"YYYY-MM-DD hh:mm:ss\"]"
                 " [--to \"YYYY-MM-DD hh:mm:ss\"]\n"
                 "       vx2200store verify OUT\n"
                 "       vx2200store key\n";
    return EXIT_USAGE;
}

int NotThere(const std::string& strWhat)
{
    return Fail(EXIT_NOINPUT, strWhat);
}

bool Exists(const std::string& strPath)
{
    struct stat st {};
    return ::lstat(strPath.c_str(), &st) == 0;
}

// The program's event database; nothing, with the reason said, when the
// file is not there or cannot be read.
std::optional<CFileDBase::Entries> ReadEvents(const std::string& strProgDir)
{
    CFileDBase db(strProgDir);
    CFileDBase::Entries entries;
    if (!db.Exists()) {
        Fail(EXIT_NOINPUT, "no event database " + Escaped(db.FilePath()));
        return std::nullopt;
    }
    if (!db.GetEntries(entries)) {
        Fail(EXIT_NOINPUT, "the event database " + Escaped(db.FilePath()) + " cannot be read");
        return std::nullopt;
    }
    return entries;
}

int ListEvents(const CFileDBase::Entries& entries, const CWindowsPath::Places& places, bool bJson)
{
    QJsonArray events;
    for (const CEventEntry& entry : entries) {
        const CEventFolder::Location where = CEventFolder::Locate(entry, places);
        const bool bExists = !where.bWindows && Exists(entry.strPath);
        if (bJson) {
            events.append(QJsonObject {{"name", Json(entry.strName)},
                                       {"path", Json(entry.strPath)},
                                       {"exists", bExists},
                                       {"windows", where.bWindows},
                                       {"found", where.bWindows && !where.strFolder.empty()
                                                     ? QJsonValue(QString::fromStdString(where.strFolder))
                                                     : QJsonValue(QJsonValue::Null)}});
            continue;
        }
        std::cout << Shown(entry.strName) << '\t' << Shown(entry.strPath) << '\t';
        if (where.bWindows)
            std::cout << "windows\t" << (where.strFolder.empty() ? std::string("not found") : Escaped(where.strFolder));
        else
            std::cout << (bExists ? "exists" : "missing");
        std::cout << '\n';
    }
    if (bJson)
        std::cout << QJsonDocument(events).toJson(QJsonDocument::Indented).toStdString();
    return 0;
}

// "03" for "3", "03" and "003": the camera folder's name.
std::optional<std::string> CameraName(const std::string& strText)
{
    int nCamera = 0;
    if (!ParseInt(strText, 1, 16, nCamera))
        return std::nullopt;
    char szName[8];
    std::snprintf(szName, sizeof szName, "%02d", nCamera);
    return std::string(szName);
}

bool ParseFields(const std::string& strText, char cSeparator, const int (&limits)[3][2], int (&values)[3])
{
    const std::size_t nFirst = strText.find(cSeparator);
    const std::size_t nSecond = nFirst == std::string::npos ? nFirst : strText.find(cSeparator, nFirst + 1);
    if (nSecond == std::string::npos || strText.find(cSeparator, nSecond + 1) != std::string::npos)
        return false;
    const std::string parts[3] = {strText.substr(0, nFirst), strText.substr(nFirst + 1, nSecond - nFirst - 1),
                                  strText.substr(nSecond + 1)};
    for (int i = 0; i < 3; ++i) {
        if (parts[i].empty() || !ParseInt(parts[i], limits[i][0], limits[i][1], values[i]))
            return false;
    }
    return true;
}

// The time key of "YYYY-MM-DD" and "hh:mm:ss" (00:00:00 when empty).
std::optional<std::string> TimeKeyOf(const std::string& strDate, const std::string& strTime)
{
    static constexpr int DATE_LIMITS[3][2] = {{2000, 2099}, {1, 12}, {1, 31}};
    static constexpr int TIME_LIMITS[3][2] = {{0, 23}, {0, 59}, {0, 59}};
    int date[3] = {};
    int time[3] = {};
    if (!ParseFields(strDate, '-', DATE_LIMITS, date) || (!strTime.empty() && !ParseFields(strTime, ':', TIME_LIMITS, time)))
        return std::nullopt;
    return CStoreWalk::TimeKey(date[0], date[1], date[2], time[0], time[1], time[2]);
}

struct PictureRequest {
    std::string strEvent;
    std::string strCamera;
    std::string strKey; // empty: from the first picture
    std::size_t nCount = std::numeric_limits<std::size_t>::max();
};

// pictures EVENT CAMERA [DATE [TIME] | "DATE TIME"] [--count N]; false on a usage error.
bool ParsePictures(const Args& args, PictureRequest& request)
{
    Args rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--count") {
            int nCount = 0;
            if (i + 1 >= args.size() || !ParseInt(args[++i], 1, std::numeric_limits<int>::max(), nCount))
                return false;
            request.nCount = static_cast<std::size_t>(nCount);
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.size() < 2 || rest.size() > 4)
        return false;
    request.strEvent = rest[0];
    const auto camera = CameraName(rest[1]);
    if (!camera)
        return false;
    request.strCamera = *camera;
    if (rest.size() == 2)
        return true;
    std::string strDate = rest[2];
    std::string strTime = rest.size() == 4 ? rest[3] : std::string();
    if (rest.size() == 3 && strDate.find(' ') != std::string::npos) {
        strTime = strDate.substr(strDate.find(' ') + 1);
        strDate = strDate.substr(0, strDate.find(' '));
    }
    const auto key = TimeKeyOf(strDate, strTime);
    if (!key)
        return false;
    request.strKey = *key;
    return true;
}

int ListPictures(const CFileDBase::Entries& entries, const CWindowsPath::Places& places,
                 const PictureRequest& request)
{
    const auto event = CEventFolder::Find(entries, request.strEvent);
    if (!event)
        return NotThere("no event named " + Escaped(request.strEvent));
    const std::string strFolder = CEventFolder::Locate(*event, places).strFolder;
    const std::string strCameraFolder = strFolder + "/" + request.strCamera;
    // The camera folders the page offers: real folders, never links.
    CStoreWalk walk;
    const std::vector<std::string> cameras = strFolder.empty() ? std::vector<std::string>() : walk.LevelNames(strFolder, 0);
    if (std::find(cameras.begin(), cameras.end(), request.strCamera) == cameras.end())
        return NotThere("event " + Shown(event->strName) + " has no camera folder " + request.strCamera
                        + (strFolder.empty() ? std::string() : " in " + Escaped(strFolder)));
    walk.SetCameraFolder(strCameraFolder);
    walk.VisitPicturesFrom(request.strKey, request.nCount, [](const std::string& strPicture) {
        std::cout << Escaped(strPicture) << '\n';
        return static_cast<bool>(std::cout);
    });
    return 0;
}

// Whether the event is still listed after its folder went.
bool StillListed(CFileDBase& db, const CEventEntry& event)
{
    CFileDBase::Entries now;
    return !db.LastSaveOk() || !db.GetEntries(now) || std::find(now.begin(), now.end(), event) != now.end();
}

int DeleteEvent(const std::string& strProgDir, const CFileDBase::Entries& entries, const Args& args)
{
    const bool bYes = args.size() == 2 && args[1] == "--yes";
    if (args.empty() || args.size() > 2 || (args.size() == 2 && !bYes))
        return Usage();
    const auto event = CEventFolder::Find(entries, args[0]);
    if (!event)
        return NotThere("no event named " + Escaped(args[0]));
    const std::string strName = Shown(event->strName);
    const std::string strPath = Shown(event->strPath);
    if (CWindowsPath::IsWindowsPath(event->strPath))
        return Fail(EXIT_DATAERR, "event " + strName + " was saved on Windows (" + strPath
                                      + "); import it first: vx2200store import " + Escaped(strProgDir)
                                      + CFileDBase::FILE_NAME + "; nothing deleted");
    if (!bYes)
        return Fail(EXIT_USAGE, "deleting event " + strName + " deletes the pictures saved in " + strPath + "; add --yes");
    if (!CEventFolder::IsDeletable(event->strPath, event->strName))
        return Fail(EXIT_DATAERR, strPath + " is not the folder of event " + strName + "; nothing deleted");
    const std::vector<std::string> left = CTreeDeleter::DeleteTree(event->strPath);
    std::string strCannot(CStringTable::Load(STRING_CANNOT_DELETE, Language::English));
    strCannot.erase(0, strCannot.find_first_not_of('\n'));
    for (const std::string& strLeft : left)
        Fail(EXIT_IOERR, strCannot + " " + Escaped(strLeft));
    // The database keeps the events whose folders are still there.
    CFileDBase db(strProgDir);
    db.RemoveMissing();
    if (!left.empty())
        return EXIT_IOERR;
    if (!Exists(event->strPath) && StillListed(db, *event))
        return Fail(EXIT_CANTCREAT, Escaped(db.FilePath()) + " could not be rewritten; event " + strName + " is still listed");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const Args all(argv + 1, argv + argc);
    if (all.empty())
        return Usage();
    const std::string& strCommand = all[0];
    const Args args(all.begin() + 1, all.end());
    static const std::vector<std::string> COMMANDS {"events", "pictures", "delete", "import", "export", "verify", "key"};
    if (std::find(COMMANDS.begin(), COMMANDS.end(), strCommand) == COMMANDS.end())
        return Usage("unknown command " + strCommand);
    PictureRequest request;
    CImportRequest import;
    CExportRequestArgs exportArgs;
    const bool bJson = strCommand == "events" && args.size() == 1 && args[0] == "--json";
    if ((strCommand == "events" && !args.empty() && !bJson)
        || (strCommand == "pictures" && !ParsePictures(args, request))
        || (strCommand == "import" && !ParseImport(args, import))
        || (strCommand == "export" && !ParseExport(args, exportArgs)) || (strCommand == "verify" && args.size() != 1)
        || (strCommand == "key" && !args.empty()))
        return Usage();
    // Checking a bundle needs no program folder at all.
    if (strCommand == "verify")
        return RunVerify(args[0]);

    // The program folder exactly as the program finds it.
    CVX2200NETApp app;
    app.LoadSettings();
    const std::string& strProgDir = app.GetProgDir();
    if (strCommand == "import")
        return RunImport(import, strProgDir, app.GetWindowsPlaces().maps);
    if (strCommand == "export")
        return RunExport(exportArgs, strProgDir, app.GetDataDir(), app.GetWindowsPlaces());
    if (strCommand == "key")
        return RunKey(app.GetDataDir());
    const auto entries = ReadEvents(strProgDir);
    if (!entries)
        return EXIT_NOINPUT;
    if (strCommand == "events")
        return ListEvents(*entries, app.GetWindowsPlaces(), bJson);
    if (strCommand == "pictures")
        return ListPictures(*entries, app.GetWindowsPlaces(), request);
    return DeleteEvent(strProgDir, *entries, args);
}
