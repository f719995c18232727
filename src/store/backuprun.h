// A timed backup: every picture the recorder recorded from a start time to an
// end time, fetched one at a time and stored in an event folder of the picture
// store. The progress dialog runs it from its 20-ms timer and `vx2200ctl
// backup` from its loop; both see the same pictures, paths and bytes.
//
// Start fetches the picture at the start time (the recorder's J0), makes the
// event folder and enters the event in the database before any picture is
// stored, so whatever ends the run leaves its pictures listed; a run that
// saved nothing takes the entry back when it is concluded. Each Step then
// stores the picture in hand and fetches the next one (J1).
//
// The run finishes with the first picture at or after the end time (it is
// still stored) or when the recorder stays on its newest picture (the
// recording ends before the end time). It fails when a picture cannot be
// stored ("Backup Failed."). It ends early, which is no success, when the next
// picture cannot be fetched or decoded (the link lost) and when the recorder's
// pictures stop moving towards the end time: MAX_STALL_STEPS pictures in a
// row, none later than the latest one stored (records the store refuses,
// frame numbers that cycle within a second, pictures that go back in time).
// The bound counts what the recorder answers, never time.
#pragma once

#include "store/civiltime.h"
#include "store/picturestore.h"
#include "store/provenance.h"

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CFileDBase;
class CVXImage;

class CBackupRun {
public:
    static constexpr int STRING_RUNNING = 255;  // "Backup Recording to Host PC."
    static constexpr int STRING_FAILED = 265;   // "Backup Failed."
    static constexpr int STRING_FINISHED = 269; // "Backup Finsihed."
    static constexpr int STRING_ENDED_EARLY = 2002; // "Backup ended early: %1 pictures saved."
    // Pictures in a row that bring the run no closer to the end time before
    // it ends early: more than the frames one second can hold.
    static constexpr int MAX_STALL_STEPS = 128;
    // The bar once the run has stopped fetching.
    static constexpr int PROGRESS_ENDED = 99;
    static constexpr int RANGE = 100;

    // image: the picture object, whose test.jpg is copied into the store.
    // strBackupFolder: the folder chosen for the backup; the event folder is
    // that folder and the event name joined by one '/'.
    CBackupRun(CVXImage& image, const std::string& strBackupFolder, const std::string& strEventName,
               const CCivilTime& start, const CCivilTime& end);
    ~CBackupRun();
    CBackupRun(const CBackupRun&) = delete;
    CBackupRun& operator=(const CBackupRun&) = delete;

    // strFolder and strName joined by exactly one '/' ("/" and "E" give "/E").
    static std::string EventFolderOf(const std::string& strFolder, const std::string& strName);

    // The database the event is entered in (none: not entered).
    void SetDatabase(CFileDBase* pDb) { m_pDb = pDb; }
    // Where the pictures come from, written beside them when the run starts
    // (none: no record).
    void SetProvenance(const CProvenance& provenance) { m_provenance = provenance; }

    // Fetches the picture at the start time and, when it came, makes the event
    // folder (one level) and enters the event. False when the first picture
    // could not be fetched (the run has failed to start, nothing is stored) or
    // the database could not be written (the run has failed, nothing stored).
    bool Start();
    // One tick: stores the picture in hand and fetches the next one.
    void Step();
    // The operator ends the run: the next Step fetches nothing more.
    void Stop() { m_bRunning = false; }
    // After the run: a run that saved nothing takes its database entry back
    // and removes the event folder it made, when that is empty. Called once;
    // the destructor calls it too.
    void Conclude();

    bool FailedToStart() const { return m_bFailedToStart; }
    // The event could not be entered in the database: nothing was stored.
    bool RegisterFailed() const { return m_bRegisterFailed; }
    // Over without reaching the end time nor the end of the recording.
    bool EndedEarly() const { return m_nTextId == STRING_ENDED_EARLY; }
    // Reached the end time or the end of the recording.
    bool Finished() const { return m_nTextId == STRING_FINISHED; }
    // Whether a Step has a picture in hand to store.
    bool IsFetching() const { return m_bFetchOk; }
    // Finished, failed or failed to start: "Please Wait.." goes and the button
    // reads "OK".
    bool IsOver() const { return m_bOver; }
    bool HasFailed() const { return m_nTextId == STRING_FAILED; }
    // The bar (0..100) and the text (a string id) as the last Step left them.
    int Progress() const { return m_nProgress; }
    int TextId() const { return m_nTextId; }

    const std::string& EventFolder() const { return m_strEventFolder; }
    const std::string& EventName() const { return m_strEventName; }
    int SavedCount() const { return m_nSaved; }
    // The recording times of the first and the last picture stored.
    const CCivilTime& FirstSaved() const { return m_firstSaved; }
    const CCivilTime& LastSaved() const { return m_lastSaved; }

private:
    using Info = std::array<std::uint8_t, CPictureStamp::INFO_SIZE>;

    void StorePicture(const CPictureStamp& stamp);
    void CountStall(const std::optional<CPictureStamp>& stamp);
    void FetchNext();
    void Finish();
    void EndEarly();
    void Fail();
    static bool SamePicture(const Info& a, const Info& b);

    CVXImage& m_image;
    CFileDBase* m_pDb = nullptr;
    std::optional<CProvenance> m_provenance;
    std::string m_strEventName;
    std::string m_strEventFolder;
    CPictureStore m_store;
    CCivilTime m_start;
    CCivilTime m_end;
    long long m_nTotal = 0;         // end - start, in seconds
    long long m_nCurrent = LLONG_MIN; // the time of the picture in hand, once read
    std::unique_ptr<std::uint8_t[]> m_pFrame;
    Info m_info {};

    long long m_nLatestKey = LLONG_MIN; // time and frame of the latest picture stored
    int m_nStall = 0;
    bool m_bMadeEventFolder = false;
    bool m_bRegistered = false;
    bool m_bRegisterFailed = false;
    bool m_bConcluded = false;
    bool m_bRunning = true;
    bool m_bFetchOk = false;
    bool m_bFailedToStart = false;
    bool m_bOver = false;
    int m_nProgress = 0;
    int m_nTextId = STRING_RUNNING;
    int m_nSaved = 0;
    CCivilTime m_firstSaved;
    CCivilTime m_lastSaved;
};
