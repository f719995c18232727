// A Matroska file of JPEG pictures through FFmpeg's libavformat: a video
// track whose frames are the pictures' JPEG bytes unchanged (MJPEG stream
// copy: nothing is decoded or encoded), a text subtitle track with a line per
// picture, and tags. Times are in milliseconds.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class CMkvWriter {
public:
    using Tags = std::map<std::string, std::string>;

    CMkvWriter();
    ~CMkvWriter();
    CMkvWriter(const CMkvWriter&) = delete;
    CMkvWriter& operator=(const CMkvWriter&) = delete;

    // Starts the file: the video track nWidth x nHeight, the subtitle track,
    // the file's tags. False, with the reason in strError, when it cannot.
    bool Open(const std::string& strPath, int nWidth, int nHeight, const Tags& tags, std::string& strError);
    // One picture at nPtsMs for nDurationMs, and its subtitle line for the
    // same time. Times must increase from frame to frame.
    bool AddFrame(std::string_view jpeg, std::int64_t nPtsMs, std::int64_t nDurationMs, std::string_view subtitle,
                  std::string& strError);
    // Ends the file (its index and sizes); false when it could not be written.
    bool Close(std::string& strError);

private:
    struct Muxer;
    std::unique_ptr<Muxer> m_pMuxer;
};
