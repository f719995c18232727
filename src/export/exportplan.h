// What an export takes from an event: the pictures of each camera in the
// order the file viewer walks them, each with its place below the event
// folder, its recording time and frame number, and the time its video frame
// starts. Pictures within one second are spread evenly over it in
// frame-number order, so the video's times always increase.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CExportPicture {
    std::string strPath;     // full path
    std::string strRelative; // "CC/YYYY_MM_DD/hh/mm/ss/NAME.jpg"
    std::string strTime;     // "YYYY-MM-DD hh:mm:ss"
    int nFrame = 0;
    bool bTimed = false;     // the name holds a real date and time
    std::int64_t nPtsMs = 0; // from the camera's first picture
    std::int64_t nDurationMs = 1000; // until the next picture
};

struct CExportCamera {
    int nCamera = 0; // 1..16
    std::vector<CExportPicture> pictures;
};

class CExportPlan {
public:
    // The pictures of the event folder's cameras (nCamera 0: every camera)
    // from strFrom to strTo ("YYYYMMDDhhmmss", inclusive; empty: open), with
    // the walk's rules: only real folders and files of the store's shapes.
    static std::vector<CExportCamera> Make(const std::string& strEventFolder, int nCamera, const std::string& strFrom,
                                           const std::string& strTo);
    // Spreads the pictures of each second over it, in order.
    static void Time(std::vector<CExportPicture>& pictures);
};
