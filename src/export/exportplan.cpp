/*
 * Builds the export's per-camera picture lists. Make walks each wanted camera folder with
 * CStoreWalk and keeps the pictures whose names fall in the range. PictureOf reads each picture's
 * time and frame number from its file name. Time then gives one camera's finished list its video
 * start times and durations. Cameras with no picture in range are left out, so an empty result
 * means nothing matched.
 */
#include "export/exportplan.h"

#include "store/civiltime.h"
#include "store/storewalk.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// RelativeOf counts back this many '/' separators, so the kept part starts at the camera folder.
constexpr std::size_t PATH_LEVELS = 6; // camera, date, hour, minute, second, picture

int Digits(const std::string& strName, std::size_t nPos, std::size_t nCount)
{
    return std::stoi(strName.substr(nPos, nCount));
}

// The last PATH_LEVELS components of a picture's path, joined by '/'.
std::string RelativeOf(const std::string& strPath)
{
    std::size_t nStart = strPath.size();
    // Each pass moves nStart to the previous '/', and the guard at 0 keeps rfind from being asked
    // for position -1. With "/x/1/2/3/4/5/p", six passes stop on the slash after "x", which gives
    // "1/2/3/4/5/p". A path with fewer separators yields an empty string.
    for (std::size_t n = 0; n < PATH_LEVELS && nStart != std::string::npos; ++n)
        nStart = nStart == 0 ? std::string::npos : strPath.rfind('/', nStart - 1);
    return nStart == std::string::npos ? std::string() : strPath.substr(nStart + 1);
}

// The time a picture's name holds ("YYYYMMDDhhmmssff.jpg").
CExportPicture PictureOf(const std::string& strPath)
{
    CExportPicture picture;
    picture.strPath = strPath;
    picture.strRelative = RelativeOf(strPath);
    const std::string strName = strPath.substr(strPath.rfind('/') + 1);
    const CCivilTime t {Digits(strName, 0, 4), Digits(strName, 4, 2), Digits(strName, 6, 2),
                        Digits(strName, 8, 2), Digits(strName, 10, 2), Digits(strName, 12, 2)};
    picture.nFrame = Digits(strName, 14, 2);
    // A name whose digits make no real date leaves bTimed false, and Time then gives it the
    // previous picture's second.
    picture.bTimed = t.IsValid();
    picture.strTime = t.Format();
    return picture;
}

} // namespace

std::vector<CExportCamera> CExportPlan::Make(const std::string& strEventFolder, int nCamera, const std::string& strFrom,
                                             const std::string& strTo)
{
    std::vector<CExportCamera> cameras;
    CStoreWalk walk;
    // Only a full 14-digit strFrom becomes a walk key; the name checks below still apply both
    // bounds on their own.
    const std::string strFromKey = strFrom.size() == 14 ? CStoreWalk::TimeKey(Digits(strFrom, 0, 4), Digits(strFrom, 4, 2),
                                                                               Digits(strFrom, 6, 2), Digits(strFrom, 8, 2),
                                                                               Digits(strFrom, 10, 2), Digits(strFrom, 12, 2))
                                                        : std::string();
    for (const std::string& strCamera : walk.LevelNames(strEventFolder, 0)) {
        const int nThis = std::stoi(strCamera);
        if (nThis < 1 || nThis > 16 || (nCamera != 0 && nThis != nCamera))
            continue;
        CExportCamera camera {nThis, {}};
        walk.SetCameraFolder(strEventFolder + "/" + strCamera);
        walk.VisitPicturesFrom(strFromKey, std::numeric_limits<std::size_t>::max(), [&](const std::string& strPath) {
            const std::string strName = strPath.substr(strPath.rfind('/') + 1);
            // Only the first 14 characters, the time, are compared, so both bounds are inclusive:
            // a name whose time equals strTo is kept whatever its frame number.
            if (!strFrom.empty() && strName.compare(0, 14, strFrom) < 0)
                return true;
            // The first name past strTo returns false, which tells the visit to stop for this
            // camera.
            if (!strTo.empty() && strName.compare(0, 14, strTo) > 0)
                return false;
            camera.pictures.push_back(PictureOf(strPath));
            return true;
        });
        if (!camera.pictures.empty()) {
            Time(camera.pictures);
            cameras.push_back(std::move(camera));
        }
    }
    return cameras;
}

void CExportPlan::Time(std::vector<CExportPicture>& pictures)
{
    if (pictures.empty())
        return;
    // The seconds since the first picture's; a name without a real time takes
    // the time of the picture before it.
    long long nFirst = 0;
    bool bFirst = true;
    std::vector<long long> seconds(pictures.size(), 0);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string strName = pictures[i].strPath.substr(pictures[i].strPath.rfind('/') + 1);
        const CCivilTime t {Digits(strName, 0, 4), Digits(strName, 4, 2), Digits(strName, 6, 2),
                            Digits(strName, 8, 2), Digits(strName, 10, 2), Digits(strName, 12, 2)};
        // The first timed picture sets the zero point, and untimed pictures before it also get 0.
        if (pictures[i].bTimed && bFirst) {
            nFirst = t.Seconds();
            bFirst = false;
        }
        seconds[i] = pictures[i].bTimed ? t.Seconds() - nFirst : (i > 0 ? seconds[i - 1] : 0);
    }
    std::int64_t nLast = -1;
    // Each pass handles one run of equal seconds. For seconds 0,0,0,1 the times come out as 0,
    // 333, 666 and 1000 ms, since k*1000/3 is rounded down.
    for (std::size_t i = 0; i < pictures.size();) {
        std::size_t nEnd = i;
        while (nEnd < pictures.size() && seconds[nEnd] == seconds[i])
            ++nEnd;
        const std::int64_t nCount = static_cast<std::int64_t>(nEnd - i);
        for (std::size_t k = i; k < nEnd; ++k) {
            std::int64_t nPts = seconds[i] * 1000 + static_cast<std::int64_t>(k - i) * 1000 / nCount;
            // Strictly increasing, whatever the names say.
            if (nPts <= nLast)
                nPts = nLast + 1;
            pictures[k].nPtsMs = nPts;
            nLast = nPts;
        }
        i = nEnd;
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // The last picture has no successor and is held for 1000 ms, so in the example the
        // durations are 333, 333, 334 and 1000.
        const std::int64_t nNext = i + 1 < pictures.size() ? pictures[i + 1].nPtsMs : pictures[i].nPtsMs + 1000;
        // A picture stays on screen until the next one, as on the recorder.
        pictures[i].nDurationMs = std::max<std::int64_t>(1, nNext - pictures[i].nPtsMs);
    }
}
