// Where an event's pictures came from, kept beside them: the recorder's name
// and address, the recorder's clock and the PC's clock when the save started
// (their difference is the first thing asked of evidence), the mode and
// range of the save and the program's version. A small JSON file in the event
// folder itself, outside the camera folders, so the walk and the Windows
// program never see it; Delete removes it with the pictures.
#pragma once

#include <optional>
#include <string>

class CVX2200Ctrl;

class CProvenance {
public:
    static constexpr const char* FILE_NAME = "VX2200NET-provenance.json";
    static constexpr std::size_t MAX_BYTES = 64 * 1024;

    std::string strRecorderName;
    std::string strRecorderAddress;
    int nRecorderPort = 0;
    std::string strRecorderClock; // "YYYY-MM-DD hh:mm:ss"; empty when it could not be read
    std::string strPcClock;       // local time with its offset, "YYYY-MM-DDThh:mm:ss+hh:mm"
    std::string strMode;          // "backup" or "image"
    std::string strFrom;          // backup: the range asked for
    std::string strTo;
    int nCount = 0;               // image: the pictures asked for
    std::string strProgram;       // "VX2200NET 1.10"

    // The record as JSON text.
    std::string ToJson() const;
    // Writes it into the event folder (made and entered without following a
    // link), replacing an earlier one atomically. False when it cannot.
    bool Write(const std::string& strEventFolder) const;
    // The record kept in an event folder, as JSON text; nothing when there is
    // none, or it is no regular file, too large or no JSON object.
    static std::optional<std::string> Read(const std::string& strEventFolder);
    // The PC's clock now, as strPcClock holds it.
    static std::string PcClockNow();
    // Reads the recorder's clock through pCtrl (left empty when it cannot be
    // read) and takes the PC's, one right after the other.
    void ReadClocks(CVX2200Ctrl* pCtrl);
};
