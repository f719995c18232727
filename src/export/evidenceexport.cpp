/*
 * Runs an evidence export in steps, so a caller can show progress and cancel between pictures.
 * Start resolves the event folder, refuses an output inside it, plans the pictures, loads the
 * signing key, creates the bundle folder and opens the contact sheet. Step then copies pictures
 * one by one through CopyNext, which starts and ends each camera's video, and it calls Finish once
 * every camera is ended. Work holds all state between calls, from the cursor to the manifest lines
 * gathered as files are written. Fail, Cancel and the destructor discard the unpublished folder;
 * only Finish's Publish gives the bundle its name.
 */
#include "export/evidenceexport.h"

#include "export/bundlefolder.h"
#include "export/contactsheet.h"
#include "export/exportplan.h"
#include "export/mkvwriter.h"
#include "export/sha256.h"
#include "export/signingkey.h"
#include "image/jpeg.h"
#include "platform/codepage.h"
#include "store/provenance.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Json = nlohmann::ordered_json;

std::string CameraName(int nCamera)
{
    // "%02d" pads to two digits: camera 3 gives "03" and camera 12 gives "12", so VideoName(3) is
    // "camera-03.mkv".
    char szName[8];
    std::snprintf(szName, sizeof szName, "%02d", nCamera);
    return szName;
}

std::string VideoName(int nCamera)
{
    return "camera-" + CameraName(nCamera) + ".mkv";
}

// "2004-01-23 13:45:20 07f": the recording time and the frame number.
std::string Caption(const CExportPicture& picture)
{
    char szFrame[8];
    std::snprintf(szFrame, sizeof szFrame, " %02df", picture.nFrame);
    return picture.strTime + szFrame;
}

std::string Subtitle(const CExportPicture& picture)
{
    // The recording time followed by two spaces and the padded frame, such as "  frame 07" for
    // frame 7.
    char szFrame[16];
    std::snprintf(szFrame, sizeof szFrame, "  frame %02d", picture.nFrame);
    return picture.strTime + szFrame;
}

// A picture file's bytes, read without following a link at its name and
// only from a regular file of a picture's size; nothing when it cannot be.
std::optional<std::string> ReadPicture(const std::string& strPath)
{
    // O_NONBLOCK keeps a FIFO at the path from blocking the open; the S_ISREG check below then
    // rejects it.
    const int nFd = ::open(strPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (nFd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<std::string> bytes;
    // The size is checked before allocating, so a file larger than MAX_PICTURE_BYTES is never
    // buffered.
    if (::fstat(nFd, &st) == 0 && S_ISREG(st.st_mode)
        && static_cast<std::size_t>(st.st_size) <= CEvidenceExport::MAX_PICTURE_BYTES) {
        std::string strBytes(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t nDone = 0;
        while (nDone < strBytes.size()) {
            const ssize_t nRead = ::read(nFd, strBytes.data() + nDone, strBytes.size() - nDone);
            if (nRead < 0 && errno == EINTR)
                continue;
            if (nRead <= 0)
                break;
            nDone += static_cast<std::size_t>(nRead);
        }
        // A file that shrank after fstat ends in a short read and yields nothing, not a truncated
        // picture.
        if (nDone == strBytes.size())
            bytes = std::move(strBytes);
    }
    ::close(nFd);
    return bytes;
}

} // namespace

// All state of one running export, kept between Step calls. nCamera and nPicture form the cursor
// that CopyNext advances. lines gathers manifest entries as each file is written, and notInVideo
// and cameraInfo gather what EventJson writes.
struct CEvidenceExport::Work {
    std::vector<CExportCamera> cameras;
    std::size_t nTotal = 0;
    std::size_t nDone = 0;
    std::size_t nCamera = 0;  // the camera in hand
    std::size_t nPicture = 0; // its next picture
    CBundleFolder folder;
    std::optional<CSigningKey> key;
    std::vector<CManifest::Line> lines;
    std::unique_ptr<CMkvWriter> pVideo;
    int nVideoWidth = 0;
    int nVideoHeight = 0;
    std::size_t nVideoFrames = 0;
    Json notInVideo = Json::array();
    Json cameraInfo = Json::array();
    std::vector<std::string> unreadable;
    bool bSheet = false;
};

CEvidenceExport::CEvidenceExport(Request request, CContactSheet* pSheet)
    : m_request(std::move(request)), m_pSheet(pSheet)
{
}

CEvidenceExport::~CEvidenceExport()
{
    // An export dropped before it is Done leaves no partial bundle. The video writer is released
    // before the folder holding its file is removed.
    if (m_pWork && m_state != State::Done) {
        m_pWork->pVideo.reset();
        m_pWork->folder.Discard();
    }
}

std::size_t CEvidenceExport::DonePictures() const
{
    return m_pWork ? m_pWork->nDone : 0;
}

std::size_t CEvidenceExport::TotalPictures() const
{
    return m_pWork ? m_pWork->nTotal : 0;
}

const std::vector<std::string>& CEvidenceExport::Unreadable() const
{
    // Before Start there is no Work, so a static empty list is returned, whose reference stays
    // valid.
    static const std::vector<std::string> none;
    return m_pWork ? m_pWork->unreadable : none;
}

std::string CEvidenceExport::KeyOfTime(const std::string& strTime)
{
    // "YYYY-MM-DD hh:mm:ss"
    static constexpr const char* SHAPE = "dddd-dd-dd dd:dd:dd";
    // Only the exact shape is accepted, and only its digits are kept: "1234-56-78 90:12:34" gives
    // "12345678901234". Any other length or character gives an empty key.
    if (strTime.size() != std::strlen(SHAPE))
        return std::string();
    std::string strKey;
    for (std::size_t i = 0; i < strTime.size(); ++i) {
        const bool bDigit = strTime[i] >= '0' && strTime[i] <= '9';
        if (SHAPE[i] == 'd' ? !bDigit : strTime[i] != SHAPE[i])
            return std::string();
        if (bDigit)
            strKey += strTime[i];
    }
    return strKey;
}

std::string CEvidenceExport::CurrentUser()
{
    const passwd* pUser = ::getpwuid(::getuid());
    char szHost[256] = {};
    ::gethostname(szHost, sizeof szHost - 1);
    return std::string(pUser ? pUser->pw_name : "?") + "@" + szHost;
}

std::string CEvidenceExport::BundleName(const std::string& strEventShown)
{
    std::string strName;
    for (const char c : strEventShown)
        strName += (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '_' : c;
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char szStamp[32];
    std::strftime(szStamp, sizeof szStamp, "-evidence-%Y%m%d-%H%M%S", &local);
    // "." or ".." alone would name a folder that already exists, so they, like an empty name,
    // become "event". The local time stamp is then appended.
    return (strName.empty() || strName == "." || strName == ".." ? std::string("event") : strName) + szStamp;
}

bool CEvidenceExport::Fail(const std::string& strError, Fault fault)
{
    // Any failure ends the run: the state blocks further Steps, and an unpublished folder is
    // removed.
    m_state = State::Failed;
    m_fault = fault;
    m_strError = strError;
    if (m_pWork) {
        m_pWork->pVideo.reset();
        m_pWork->folder.Discard();
    }
    return false;
}

void CEvidenceExport::Cancel()
{
    if (m_state != State::Running)
        return;
    m_state = State::Cancelled;
    m_pWork->pVideo.reset();
    m_pWork->folder.Discard();
}

bool CEvidenceExport::Start()
{
    m_pWork = std::make_unique<Work>();
    m_state = State::Running;
    Work& w = *m_pWork;
    char szEvent[PATH_MAX];
    if (m_request.strEventFolder.empty() || !::realpath(m_request.strEventFolder.c_str(), szEvent))
        return Fail(m_request.strEventFolder + ": the event's folder is not there", Fault::NoEvent);
    // The bundle never lands inside the event it is made of.
    const std::string strOutParent = std::string(m_request.strOut).substr(0, m_request.strOut.find_last_of('/') + 1);
    char szOut[PATH_MAX];
    const std::string strEvent = szEvent;
    if (::realpath(strOutParent.empty() ? "." : strOutParent.c_str(), szOut)) {
        const std::string strParent = szOut;
        // Matches the event itself, or a prefix that ends in a slash, so "/x/event2" is not taken
        // as inside "/x/event".
        if (strParent == strEvent || strParent.rfind(strEvent + "/", 0) == 0)
            return Fail(m_request.strOut + " lies inside the event's folder", Fault::Inside);
    }
    w.cameras = CExportPlan::Make(strEvent, m_request.nCamera, m_request.strFrom, m_request.strTo);
    for (const CExportCamera& camera : w.cameras)
        w.nTotal += camera.pictures.size();
    if (w.nTotal == 0)
        return Fail("no pictures of the event in that range", Fault::NoPictures);
    std::string strError;
    // The key is loaded before the folder is made, so a key failure leaves nothing on disk.
    w.key = CSigningKey::LoadOrCreate(m_request.strKeyPath, strError);
    if (!w.key)
        return Fail(strError, Fault::Key);
    m_strFingerprint = w.key->Fingerprint();
    if (!w.folder.Create(m_request.strOut, strError))
        return Fail(strError);
    if (m_pSheet) {
        // The sheet is written straight into the bundle folder, so Discard removes it with the
        // rest.
        w.bSheet = m_pSheet->Begin(w.folder.PathOf(SHEET_NAME), CCodePage::Display(m_request.strEventName));
        if (!w.bSheet)
            return Fail(w.folder.PathOf(SHEET_NAME) + ": the contact sheet cannot be written");
    }
    return true;
}

bool CEvidenceExport::Step(std::size_t nPictures)
{
    if (m_state != State::Running)
        return false;
    Work& w = *m_pWork;
    // The loop also stops once the last camera is ended, so a large nPictures never runs past the
    // plan.
    for (std::size_t n = 0; n < nPictures && w.nCamera < w.cameras.size(); ++n) {
        if (!CopyNext())
            return false;
    }
    if (w.nCamera < w.cameras.size())
        return true;
    // Finish returns false on success too, leaving the state Done. Step's true therefore means
    // only that more pictures remain.
    return Finish();
}

// The next picture: copied, hashed, added to its camera's video and the
// sheet. The first of a camera starts its video; the last ends it.
bool CEvidenceExport::CopyNext()
{
    Work& w = *m_pWork;
    const CExportCamera& camera = w.cameras[w.nCamera];
    if (w.nPicture == 0 && !StartCamera(camera))
        return false;
    const CExportPicture& picture = camera.pictures[w.nPicture];
    const std::string strRelative = std::string(PICTURES_FOLDER) + "/" + picture.strRelative;
    const std::optional<std::string> bytes = ReadPicture(picture.strPath);
    std::string strError;
    // An unreadable picture is not copied, but it is still counted as done and shown on the sheet
    // with no bytes, so progress reaches nTotal.
    if (!bytes) {
        w.unreadable.push_back(picture.strPath);
        w.notInVideo.push_back({{"path", strRelative}, {"reason", "the picture file could not be read; not copied"}});
    } else {
        std::string strHash;
        if (!w.folder.Write(strRelative, *bytes, strHash, strError))
            return Fail(strError);
        // The manifest line is added before the video is tried, so a picture left out of the video
        // is still listed with its hash.
        w.lines.push_back({strHash, strRelative});
        if (!AddToVideo(camera, picture, *bytes, strRelative))
            return false;
    }
    if (w.bSheet)
        m_pSheet->Picture(bytes ? std::string_view(*bytes) : std::string_view(), Caption(picture));
    ++w.nDone;
    // The last picture of a camera closes its video and moves the cursor to the next camera.
    if (++w.nPicture == camera.pictures.size())
        return EndCamera(camera);
    return true;
}

bool CEvidenceExport::StartCamera(const CExportCamera& camera)
{
    Work& w = *m_pWork;
    // AddToVideo opens the video lazily on the first picture it accepts, so a camera with no such
    // picture gets no video file and "video" stays null.
    w.pVideo.reset();
    w.nVideoWidth = 0;
    w.nVideoHeight = 0;
    w.nVideoFrames = 0;
    if (w.bSheet)
        m_pSheet->Camera(camera.nCamera, camera.pictures.size());
    return true;
}

// A picture that is no JPEG, is empty or of another size than the video's
// first frame stays out of the video and is named in event.json.
bool CEvidenceExport::AddToVideo(const CExportCamera& camera, const CExportPicture& picture, const std::string& bytes,
                                 const std::string& strRelative)
{
    Work& w = *m_pWork;
    int nWidth = 0;
    int nHeight = 0;
    const char* pszReason = nullptr;
    // The checks run in order, and the first that holds gives the reason. The first accepted
    // picture fixes the width and height that every later one must match.
    if (bytes.empty())
        pszReason = "the picture file is empty";
    else if (!CJpeg::ReadSize(bytes, nWidth, nHeight) || nWidth <= 0 || nHeight <= 0)
        pszReason = "the picture file is no JPEG picture";
    else if (!picture.bTimed)
        pszReason = "the picture's name holds no real date and time";
    else if (w.pVideo && (nWidth != w.nVideoWidth || nHeight != w.nVideoHeight))
        pszReason = "the picture is of another size than the video's first";
    if (pszReason) {
        w.notInVideo.push_back({{"path", strRelative}, {"reason", pszReason}});
        return true;
    }
    std::string strError;
    if (!w.pVideo) {
        const std::string strEvent = CCodePage::Display(m_request.strEventName);
        // The recording range comes from the camera's first and last planned pictures, whether or
        // not they made it into the video.
        const CMkvWriter::Tags tags {{"title", strEvent + " camera " + CameraName(camera.nCamera)},
                                     {"EVENT", strEvent},
                                     {"CAMERA", CameraName(camera.nCamera)},
                                     {"FIRST_RECORDING", camera.pictures.front().strTime},
                                     {"LAST_RECORDING", camera.pictures.back().strTime},
                                     {"PROGRAM", m_request.strProgram}};
        w.pVideo = std::make_unique<CMkvWriter>();
        if (!w.pVideo->Open(w.folder.PathOf(VideoName(camera.nCamera)), nWidth, nHeight, tags, strError))
            return Fail(VideoName(camera.nCamera) + ": " + strError);
        w.nVideoWidth = nWidth;
        w.nVideoHeight = nHeight;
    }
    if (!w.pVideo->AddFrame(bytes, picture.nPtsMs, picture.nDurationMs, Subtitle(picture), strError))
        return Fail(VideoName(camera.nCamera) + ": " + strError);
    ++w.nVideoFrames;
    return true;
}

bool CEvidenceExport::EndCamera(const CExportCamera& camera)
{
    Work& w = *m_pWork;
    Json info {{"camera", camera.nCamera},
               {"pictures", camera.pictures.size()},
               {"first", camera.pictures.front().strTime},
               {"last", camera.pictures.back().strTime},
               {"video", nullptr},
               {"video_frames", w.nVideoFrames}};
    // The writer made this file rather than Write, so once it is closed the file is read back from
    // disk to get its manifest hash.
    if (w.pVideo) {
        std::string strError;
        const std::string strName = VideoName(camera.nCamera);
        const bool bClosed = w.pVideo->Close(strError);
        w.pVideo.reset();
        if (!bClosed)
            return Fail(strName + ": " + strError);
        const auto hash = CSha256::HashFile(w.folder.PathOf(strName));
        if (!hash)
            return Fail(strName + ": cannot be read back");
        w.lines.push_back({*hash, strName});
        info["video"] = strName;
    }
    w.cameraInfo.push_back(std::move(info));
    ++w.nCamera;
    w.nPicture = 0;
    return true;
}

std::string CEvidenceExport::EventJson() const
{
    const Work& w = *m_pWork;
    Json event;
    event["event"] = CCodePage::Display(m_request.strEventName);
    event["selection"] = {{"camera", m_request.nCamera == 0 ? Json("all") : Json(m_request.nCamera)},
                          {"from", m_request.strFrom.empty() ? Json(nullptr) : Json(m_request.strFrom)},
                          {"to", m_request.strTo.empty() ? Json(nullptr) : Json(m_request.strTo)}};
    event["cameras"] = w.cameraInfo;
    event["pictures"] = w.nTotal;
    event["not_in_video"] = w.notInVideo;
    const auto provenance = CProvenance::Read(m_request.strEventFolder);
    if (provenance) {
        // Parsed with exceptions turned off, so a malformed record does not throw here.
        event["provenance"] = Json::parse(*provenance, nullptr, false);
    } else {
        event["provenance"] = nullptr;
        event["provenance_note"] = "no record of where the pictures came from: the event was saved before such "
                                   "records were kept, or by another program";
    }
    event["program"] = m_request.strProgram;
    event["exported_at"] = CProvenance::PcClockNow();
    event["exported_by"] = m_request.strUser;
    event["signing_key"] = m_strFingerprint;
    // Indented by two spaces. The replace handler writes U+FFFD for bytes that are not valid UTF-8
    // instead of throwing.
    return event.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// The sheet, event.json, then the manifest and its signature; last, the
// bundle takes its name.
bool CEvidenceExport::Finish()
{
    Work& w = *m_pWork;
    std::string strError;
    std::string strHash;
    if (w.bSheet) {
        if (!m_pSheet->Finish())
            return Fail(w.folder.PathOf(SHEET_NAME) + ": the contact sheet could not be written");
        const auto hash = CSha256::HashFile(w.folder.PathOf(SHEET_NAME));
        if (!hash)
            return Fail(std::string(SHEET_NAME) + ": cannot be read back");
        // The sheet is hashed only after its Finish has written it out.
        w.lines.push_back({*hash, SHEET_NAME});
    }
    if (!w.folder.Write(EVENT_JSON_NAME, EventJson(), strHash, strError))
        return Fail(strError);
    w.lines.push_back({strHash, EVENT_JSON_NAME});
    // The manifest covers the pictures, videos, sheet and event.json. The key, manifest and
    // signature are written after it and are not listed in it.
    const std::string strManifest = CManifest::Format(w.lines);
    const std::string strSignature = w.key->Sign(strManifest);
    if (strSignature.empty())
        return Fail("the manifest could not be signed");
    // Publish comes last, so the bundle appears under its name only once every file is in place. A
    // failure anywhere here discards the folder.
    if (!w.folder.Write(PUBLIC_KEY_NAME, w.key->PublicPem(), strHash, strError)
        || !w.folder.Write(CManifest::FILE_NAME, strManifest, strHash, strError)
        || !w.folder.Write(SIGNATURE_NAME, strSignature, strHash, strError) || !w.folder.Publish(strError))
        return Fail(strError);
    m_state = State::Done;
    // False with the state Done tells Step's caller there is nothing more to do.
    return false;
}
