/*
 * Runs vx2200ctl's backup command. ParseBackupArgs reads six arguments into a CBackupJob, and
 * PrepareBackup fills in the program folder and checks the save folder, the event list, the dates
 * and the event name, in that order. RunBackup then steps a CBackupRun that fetches pictures from
 * the recorder and registers its event in the program folder's event list, so PrepareBackup must
 * come first. A progress bar shows on a terminal, and the first SIGINT or SIGTERM stops the run
 * cleanly. Each refusal or failure is reported on standard error and becomes an exit status, while
 * the summary goes to standard output as text or JSON.
 */
#include "ctlbackup.h"

#include "interruptflag.h"
#include "terminalbar.h"

#include "app/vx2200net.h"
#include "image/vximage.h"
#include "link/vx2200ctrl.h"
#include "platform/scratchdir.h"
#include "platform/stringtable.h"
#include "store/backuprun.h"
#include "store/driveinfo.h"
#include "store/filedbase.h"
#include "store/provenance.h"
#include "store/savecheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <unistd.h>

namespace {

// These have the values of sysexits' EX_DATAERR and EX_CANTCREAT: bad input data, and an output
// that cannot be made.
constexpr int EXIT_DATAERR = 65;
constexpr int EXIT_CANTCREAT = 73;
// Keeps the "N saved" count moving while the percentage stands still.
constexpr int BAR_EVERY = 16; // pictures between redraws of an unchanged bar

// The pickers' range of dates, as the dialog offers them.
constexpr CCivilTime FIRST_DATE {2004, 1, 1, 0, 0, 0};
constexpr CCivilTime LAST_DATE {2038, 1, 18, 23, 59, 0};

bool IsDigits(std::string_view sv)
{
    // An empty field is not digits, so "2004--01" fails on its empty part.
    return !sv.empty() && sv.find_first_not_of("0123456789") == std::string_view::npos;
}

// "dddd-dd-dd" and "dd:dd" (one-digit hours and minutes too), as numbers.
bool ParseDate(const std::string& str, CCivilTime& t)
{
    // Only the shape is checked: "2004-01-23" passes and "2004-1-23" fails on its length. The
    // values are judged later by InPickerRange.
    if (str.size() != 10 || str[4] != '-' || str[7] != '-' || !IsDigits(std::string_view(str).substr(0, 4))
        || !IsDigits(std::string_view(str).substr(5, 2)) || !IsDigits(std::string_view(str).substr(8, 2)))
        return false;
    // Each field is all digits and at most four characters long, so stoi cannot throw here.
    t.nYear = std::stoi(str.substr(0, 4));
    t.nMonth = std::stoi(str.substr(5, 2));
    t.nDay = std::stoi(str.substr(8, 2));
    return true;
}

bool ParseClock(const std::string& str, CCivilTime& t)
{
    const std::size_t nColon = str.find(':');
    // The hour and the minute each take one or two digits: "9:05" and "10:5" pass, while ":05",
    // "123:00", "10:" and "10:005" fail.
    if (nColon == std::string::npos || nColon < 1 || nColon > 2 || str.size() - nColon - 1 < 1
        || str.size() - nColon - 1 > 2 || !IsDigits(std::string_view(str).substr(0, nColon))
        || !IsDigits(std::string_view(str).substr(nColon + 1)))
        return false;
    t.nHour = std::stoi(str.substr(0, nColon));
    t.nMinute = std::stoi(str.substr(nColon + 1));
    // A time given as hh:mm means second 0 of that minute.
    t.nSecond = 0;
    return true;
}

// A refusal: the text of the dialog's notice, without its blank lines.
int Refuse(int nMode)
{
    std::string strText(CStringTable::Load(CSaveCheck::StringIdOfMode(nMode), Language::English));
    // The notice's line breaks become spaces so it fits on one line, and its leading spaces are
    // then cut: "\n\nText" becomes "Text".
    for (char& ch : strText) {
        if (ch == '\n')
            ch = ' ';
    }
    const std::size_t nFirst = strText.find_first_not_of(' ');
    // Text made only of spaces becomes empty instead of failing substr.
    strText = nFirst == std::string::npos ? std::string() : strText.substr(nFirst);
    std::cerr << "vx2200ctl: backup: " << strText << "\n";
    return EXIT_DATAERR;
}

bool InPickerRange(const CCivilTime& t)
{
    // Only < is used, so both ends count: 2038-01-18 23:59 is accepted and any later minute is
    // not.
    return t.IsValid() && !(t < FIRST_DATE) && !(LAST_DATE < t);
}

class CProgressBar {
public:
    void Update(const CBackupRun& run)
    {
        // Redraws when the progress value changes, or after 16 more saved pictures at the same
        // value.
        if (run.Progress() != m_nLast || run.SavedCount() - m_nLastCount >= BAR_EVERY)
            Draw(run.Progress(), run.SavedCount());
    }
    // A run that reached its end shows a full bar.
    void Finish(const CBackupRun& run, bool bInterrupted)
    {
        // A failed or interrupted run keeps its last partial bar.
        if (!run.HasFailed() && !bInterrupted)
            Draw(CBackupRun::RANGE, run.SavedCount());
    }

private:
    void Draw(int nProgress, int nCount)
    {
        // Without a terminal nothing is recorded, so Update keeps calling here and returns at
        // once.
        if (!m_bar.Shown())
            return;
        m_nLast = nProgress;
        m_nLastCount = nCount;
        // Progress runs from 0 to RANGE; RANGE itself prints 100%.
        m_bar.Draw(nProgress * 100 / CBackupRun::RANGE, std::to_string(nCount) + " saved");
    }

    CTerminalBar m_bar;
    int m_nLast = -1;
    int m_nLastCount = 0;
};

void ReportKeptAside(const CFileDBase& db)
{
    // The event list could not be read whole, so it was moved aside and a new one started.
    if (!db.KeptAside().empty())
        std::cerr << "vx2200ctl: backup: " << db.FilePath() << " could not be read whole; it was kept as "
                  << db.KeptAside() << " and a new event list was started\n";
}

// The recorder as the address book names it (the entry of its address and
// port), both clocks now, the range asked for.
CProvenance Provenance(CVX2200Ctrl& ctrl, const CBackupJob& job)
{
    CVX2200NETApp app;
    app.LoadSettings();
    CProvenance provenance;
    // The first entry that matches both address and port wins; with no match the name stays empty.
    for (int i = 0; i < app.GetEntryCount(); ++i) {
        if (app.GetEntryIP(i) == job.strRecorderAddress && app.GetEntryPort(i) == job.nRecorderPort) {
            provenance.strRecorderName = app.GetEntryName(i);
            break;
        }
    }
    provenance.strRecorderAddress = job.strRecorderAddress;
    provenance.nRecorderPort = job.nRecorderPort;
    provenance.ReadClocks(&ctrl);
    provenance.strMode = "backup";
    provenance.strFrom = job.start.Format();
    provenance.strTo = job.end.Format();
    provenance.strProgram = CVX2200NETApp::ProgramName();
    return provenance;
}

void PrintSummary(const CBackupRun& run, bool bJson)
{
    const bool bAny = run.SavedCount() > 0;
    if (bJson) {
        using json = nlohmann::json;
        // With nothing saved, first and last are JSON null instead of a time.
        const json j = {{"saved", run.SavedCount()},
                        {"first", bAny ? json(run.FirstSaved().Format()) : json(nullptr)},
                        {"last", bAny ? json(run.LastSaved().Format()) : json(nullptr)}};
        std::cout << j.dump() << "\n";
        return;
    }
    std::cout << "saved=" << run.SavedCount() << " first=" << (bAny ? run.FirstSaved().Format() : "none")
              << " last=" << (bAny ? run.LastSaved().Format() : "none") << "\n";
}

} // namespace

std::string ParseBackupArgs(const std::vector<std::string>& args, CBackupJob& job)
{
    // Exactly ARG_COUNT words, the six the usage line names.
    if (args.size() != static_cast<std::size_t>(CBackupJob::ARG_COUNT))
        return "usage: backup START_DATE START_TIME END_DATE END_TIME FOLDER EVENT";
    // Each end of the range takes a date and then a clock into the same CCivilTime.
    if (!ParseDate(args[0], job.start) || !ParseClock(args[1], job.start) || !ParseDate(args[2], job.end)
        || !ParseClock(args[3], job.end))
        return "backup: dates are YYYY-MM-DD and times hh:mm: " + args[0] + " " + args[1] + " " + args[2] + " "
               + args[3];
    job.strFolder = args[4];
    job.strEventName = args[5];
    return {};
}

int PrepareBackup(CBackupJob& job)
{
    // The program folder the program itself uses: its settings file decides.
    CVX2200NETApp app;
    app.LoadSettings();
    job.strProgDir = app.GetProgDir();
    CFileDBase db(job.strProgDir);
    // A nonzero code from ValidatePath is mapped to the dialog's notice for that problem.
    if (const int nPath = CSaveCheck::ValidatePath(&db, CDriveInfo::FromSystem(), job.strFolder, job.strEventName))
        return Refuse(CSaveCheck::PathMode(nPath));
    // Checked before the dates, so a full list is reported even when the times are also wrong.
    if (db.IsFull()) {
        std::cerr << "vx2200ctl: backup: the event list of " << db.FilePath()
                  << " is full (255 events); nothing saved\n";
        return EXIT_DATAERR;
    }
    if (!InPickerRange(job.start) || !InPickerRange(job.end))
        return Refuse(CSaveCheck::MODE_TIME);
    if (CSaveCheck::IsBlankName(job.strEventName))
        return Refuse(CSaveCheck::MODE_NO_NAME);
    if (CSaveCheck::IsBadName(job.strEventName))
        return Refuse(CSaveCheck::MODE_BAD_NAME);
    if (!CSaveCheck::IsTimeRange(job.start, job.end))
        return Refuse(CSaveCheck::MODE_TIME);
    return 0;
}

int RunBackup(CVX2200Ctrl& ctrl, const CBackupJob& job)
{
    // test.jpg of this run lies in a folder of its own, never in the
    // program's.
    CScratchDir scratch("vx2200ctl");
    // An empty path means no scratch folder could be made.
    if (scratch.Path().empty()) {
        std::cerr << "vx2200ctl: backup: no temporary folder can be made\n";
        return EXIT_CANTCREAT;
    }
    CVXImage image(&ctrl, scratch.Path());
    CVX2200NETApp::CreateDirectoryPath(job.strFolder);
    CBackupRun run(image, job.strFolder, job.strEventName, job.start, job.end);
    // Entered right after the first picture came, before any is stored:
    // whatever ends the run now, what it stores is listed.
    CFileDBase db(job.strProgDir);
    // The event list is set before Start so the event is registered as the run starts.
    run.SetDatabase(&db);
    run.SetProvenance(Provenance(ctrl, job));
    if (!run.Start()) {
        // A false Start means either the event list could not be written or no first picture came.
        if (run.RegisterFailed()) {
            std::cerr << "vx2200ctl: backup: " << db.FilePath() << ": cannot be written; nothing saved\n";
            return EXIT_CANTCREAT;
        }
        // The recorder's status becomes the exit status; zero is replaced so a run that failed
        // never exits 0.
        const int nStatus = ctrl.m_nResult != 0 ? ctrl.m_nResult : CVX2200Ctrl::STATUS_WRONG_ANSWER;
        std::cerr << "vx2200ctl: backup: no picture at or after " << job.start.Format() << ": status " << nStatus
                  << "; nothing saved\n";
        return nStatus;
    }
    ReportKeptAside(db);
    // Installed only once fetching begins; a signal before this ends the program as usual.
    CInterruptFlag::Catch();
    {
        // The bar lives in this block, so its destructor ends the bar's line before the summary
        // prints.
        CProgressBar bar;
        while (run.IsFetching()) {
            // Stop is asked for, and the loop keeps stepping until the run reports it is no longer
            // fetching.
            if (CInterruptFlag::IsSet())
                run.Stop();
            run.Step();
            bar.Update(run);
        }
        bar.Finish(run, CInterruptFlag::IsSet());
    }
    // A run that saved nothing takes its event back.
    run.Conclude();
    PrintSummary(run, job.bJson);
    // A write failure outranks an interrupt, which outranks an early end, in choosing the exit
    // status.
    if (run.HasFailed()) {
        std::cerr << "vx2200ctl: backup: a picture could not be written below " << run.EventFolder() << "\n";
        return EXIT_CANTCREAT;
    }
    if (CInterruptFlag::IsSet())
        return CBackupJob::EXIT_INTERRUPTED;
    if (run.EndedEarly()) {
        std::cerr << "vx2200ctl: backup: ended before " << job.end.Format() << " (the recorder's pictures stopped"
                  << " coming or moving towards it); " << run.SavedCount() << " pictures saved\n";
        return CBackupJob::EXIT_ENDED_EARLY;
    }
    return 0;
}
