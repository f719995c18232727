// An event handed over as a bundle anyone can check: a new folder holding
//   pictures/CC/YYYY_MM_DD/hh/mm/ss/NAME.jpg   the event's picture files, byte for byte
//   camera-CC.mkv        a Matroska video per camera: the JPEG bytes as frames
//                        (no decoding), a subtitle line with each picture's
//                        time and frame number, tags naming the event
//   contact-sheet.pdf    captioned thumbnails, camera by camera
//   event.json           what the bundle holds and where it came from
//   SHA256SUMS           sha256sum's format, every file above
//   SHA256SUMS.sig       the Ed25519 signature of SHA256SUMS (64 bytes)
//   signing-key.pem      the public key that checks it
// Everything is written into a hidden folder beside the destination, which
// takes the destination's name only once the signature is written: an export
// that is interrupted, cancelled or fails (a full disk) leaves nothing that
// checks, and its hidden folder is removed.
//
// Shared by vx2200store export and the PC File Viewer page: Start, then Step
// until it returns false (a tick of the page's timer, or the tool's loop).
#pragma once

#include "export/manifest.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CContactSheet;
struct CExportCamera;
struct CExportPicture;

class CEvidenceExport {
public:
    static constexpr const char* SIGNATURE_NAME = "SHA256SUMS.sig";
    static constexpr const char* PUBLIC_KEY_NAME = "signing-key.pem";
    static constexpr const char* SHEET_NAME = "contact-sheet.pdf";
    static constexpr const char* EVENT_JSON_NAME = "event.json";
    static constexpr const char* PICTURES_FOLDER = "pictures";
    // The exporting PC's private key, in the data folder.
    static constexpr const char* PRIVATE_KEY_NAME = "evidence-signing-key.pem";
    // Pictures larger than this are not read (no recorder picture comes near).
    static constexpr std::size_t MAX_PICTURE_BYTES = 16 * 1024 * 1024;

    struct Request {
        std::string strEventName;   // as stored in the event database
        std::string strEventFolder; // where its pictures are here
        int nCamera = 0;            // 1..16; 0 for every camera
        std::string strFrom;        // "YYYYMMDDhhmmss", inclusive; empty: from the first
        std::string strTo;          // likewise; empty: to the last
        std::string strOut;         // the bundle's folder, which must not exist
        std::string strKeyPath;     // the private key (made on first use)
        std::string strProgram;     // "VX2200NET 1.10"
        std::string strUser;        // who exports, "user@host"
    };

    enum class State { Idle, Running, Done, Failed, Cancelled };
    // Why an export failed.
    enum class Fault {
        None,
        NoEvent,    // the event's folder is not there
        NoPictures, // nothing in the range asked for
        Inside,     // the bundle would lie inside the event's folder
        Key,        // the signing key cannot be read or made
        Write,      // the bundle cannot be written (it exists, a full disk)
    };

    CEvidenceExport(Request request, CContactSheet* pSheet);
    ~CEvidenceExport();
    CEvidenceExport(const CEvidenceExport&) = delete;
    CEvidenceExport& operator=(const CEvidenceExport&) = delete;

    // Checks the request, lists the pictures, loads or makes the key and
    // starts the hidden folder. False (Failed, with Error()) when it cannot.
    bool Start();
    // Copies the next pictures (at most nPictures); after the last one,
    // writes the videos' ends, the sheet, event.json, the manifest and the
    // signature and gives the bundle its name. True while there is more.
    bool Step(std::size_t nPictures = 16);
    // Stops the export; what was written goes.
    void Cancel();

    State GetState() const { return m_state; }
    Fault GetFault() const { return m_fault; }
    const std::string& Error() const { return m_strError; }
    std::size_t DonePictures() const;
    std::size_t TotalPictures() const;
    // The signing key's fingerprint, once started.
    const std::string& Fingerprint() const { return m_strFingerprint; }
    // Pictures that could not be read at all (named in event.json; the rest
    // of the bundle is whole).
    const std::vector<std::string>& Unreadable() const;

    // "YYYY-MM-DD hh:mm:ss" to "YYYYMMDDhhmmss"; empty for any other text.
    static std::string KeyOfTime(const std::string& strTime);
    // "user@host" of whoever runs the program.
    static std::string CurrentUser();
    // A bundle's folder name for an event exported now:
    // "<event>-evidence-YYYYMMDD-hhmmss", with '/' and control characters
    // of the name as '_'.
    static std::string BundleName(const std::string& strEventShown);

private:
    struct Work;
    bool Fail(const std::string& strError, Fault fault = Fault::Write);
    bool CopyNext();
    bool StartCamera(const CExportCamera& camera);
    bool AddToVideo(const CExportCamera& camera, const CExportPicture& picture, const std::string& bytes,
                    const std::string& strRelative);
    bool EndCamera(const CExportCamera& camera);
    std::string EventJson() const;
    bool Finish();

    Request m_request;
    CContactSheet* m_pSheet;
    State m_state = State::Idle;
    Fault m_fault = Fault::None;
    std::string m_strError;
    std::string m_strFingerprint;
    std::unique_ptr<Work> m_pWork;
};
