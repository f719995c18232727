/*
 * Runs the health sweep from the command line. The entries come from the address book, either all
 * of them or only the named ones. A CFleetSweep checks them in the background while the main
 * thread polls every 50 ms, counts each finished verdict into a progress line, and cancels on an
 * interrupt. When the sweep is done, the results are ordered red, amber, green and printed as a
 * table or as JSON. The worst verdict becomes the exit status, unless an interrupt was caught.
 */
#include "ctlsweep.h"

#include "ctlbook.h"
#include "ctlcommands.h"
#include "interruptflag.h"
#include "platform/parseint.h"
#include "sweep/fleetsweep.h"
#include "sweep/healthjson.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace ctl {

namespace {

// The usual shell status for a program ended by SIGINT (128 + 2).
constexpr int EXIT_INTERRUPTED = 130;
// How often the main thread checks the interrupt flag and collects finished results; it is also
// how often the progress line is redrawn.
constexpr auto POLL_EVERY = std::chrono::milliseconds(50);

// A width of 0 means no padding and no separator after the cell; only the last column, which has
// no fixed length, uses it.
struct Column {
    const char* pszHeading;
    std::size_t nWidth;
};

// Must stay in the order Cells returns its cells, since PrintTable pairs the two by position;
// adding a column means changing both.
constexpr Column kColumns[] = {
    {"VERDICT", 7}, {"NAME", 20}, {"ADDRESS", 21}, {"CLOCK", 7}, {"P B R D", 7},
    {"NEW", 3}, {"NEWEST PICTURE", 19}, {"CAM", 3}, {"AGE", 6}, {"REASONS", 0},
};

// ANSI bold red, yellow or green; any verdict other than RED and AMBER falls through to green.
const char* ColourOf(CRecorderHealth::Verdict verdict)
{
    switch (verdict) {
    case CRecorderHealth::RED: return "\033[1;31m";
    case CRecorderHealth::AMBER: return "\033[1;33m";
    default: return "\033[1;32m";
    }
}

// Colour is used only when standard output is a terminal, NO_COLOR is unset and TERM is not
// "dumb", so output piped to a file stays plain.
bool UseColour()
{
    const char* pszTerm = std::getenv("TERM");
    return ::isatty(STDOUT_FILENO) == 1 && !std::getenv("NO_COLOR") && !(pszTerm && std::string(pszTerm) == "dumb");
}

// Characters a UTF-8 text takes (continuation bytes do not count).
std::size_t Width(const std::string& str)
{
    // Counts the bytes that are not of the form 10xxxxxx: "Café" is 5 bytes (é is 0xC3 0xA9) and
    // gives 4.
    return static_cast<std::size_t>(std::count_if(str.begin(), str.end(), [](char ch) {
        return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }));
}

std::string Pad(const std::string& str, std::size_t nWidth)
{
    const std::size_t n = Width(str);
    // Never truncates: a text at or over the width comes back unchanged, so a long name pushes the
    // rest of its row to the right.
    return n >= nWidth ? str : str + std::string(nWidth - n, ' ');
}

template <typename T>
std::string Or(const std::optional<T>& value, const std::string& strSuffix = "")
{
    // An absent value prints as "-"; otherwise the number is followed by the suffix, so 42 with
    // "s" gives "42s".
    return value ? std::to_string(*value) + strSuffix : "-";
}

std::string Signed(const std::optional<long long>& value)
{
    // The sign is explicit: 185 gives "+185s", 0 gives "0s", and -3 gives "-3s" (to_string
    // supplies the minus).
    return !value ? "-" : (*value > 0 ? "+" : "") + std::to_string(*value) + "s";
}

std::vector<std::string> Cells(const CRecorderHealth& h)
{
    // The four status numbers are joined by spaces to line up under "P B R D"; the text is "- - -
    // -" when there is no status.
    std::string strStatus = "- - - -";
    if (h.status) {
        const auto& s = *h.status;
        strStatus = std::to_string(s[0]) + " " + std::to_string(s[1]) + " " + std::to_string(s[2]) + " "
                    + std::to_string(s[3]);
    }
    std::string strReasons;
    for (const CHealthReason& r : h.reasons)
        strReasons += (strReasons.empty() ? "" : "; ") + r.English();
    return {CRecorderHealth::VerdictName(h.verdict),
            h.entry.strName,
            h.entry.strIP + ":" + std::to_string(h.entry.nPort),
            Signed(h.clockOffset),
            strStatus,
            Or(h.newFailures),
            h.newestPicture ? h.newestPicture->Format() : "-",
            Or(h.newestCamera),
            Or(h.pictureAge, "s"),
            strReasons.empty() ? "-" : strReasons};
}

void PrintTable(const std::vector<CRecorderHealth>& results)
{
    const bool bColour = UseColour();
    std::string strLine;
    for (const Column& c : kColumns)
        strLine += Pad(c.pszHeading, c.nWidth) + (c.nWidth ? "  " : "");
    std::cout << strLine << "\n";
    for (const CRecorderHealth& h : results) {
        const std::vector<std::string> cells = Cells(h);
        strLine.clear();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            std::string strCell = Pad(cells[i], kColumns[i].nWidth);
            // The colour codes are added after padding, so their invisible bytes do not count
            // toward the column width.
            if (i == 0 && bColour)
                strCell = ColourOf(h.verdict) + strCell + "\033[0m";
            strLine += strCell + (kColumns[i].nWidth ? "  " : "");
        }
        std::cout << strLine << "\n";
    }
}

// Redraws a single line in place on standard error, but only when standard error is a terminal.
// The destructor erases the line, so the output that follows starts clean.
class CProgressLine {
public:
    CProgressLine() : m_bShown(::isatty(STDERR_FILENO) == 1) {}
    ~CProgressLine()
    {
        if (m_bDrawn)
            std::fputs("\r\033[K", stderr);
    }
    void Update(const CFleetSweep& sweep, const int (&nCounts)[3])
    {
        if (!m_bShown)
            return;
        std::fprintf(stderr, "\r\033[Ksweeping %d/%d: %d red, %d amber, %d green", sweep.Finished(), sweep.Total(),
                     nCounts[CRecorderHealth::RED], nCounts[CRecorderHealth::AMBER],
                     nCounts[CRecorderHealth::GREEN]);
        std::fflush(stderr);
        m_bDrawn = true;
    }

private:
    bool m_bShown;
    bool m_bDrawn = false;
};

// The entries to sweep: the whole book, or the named ones in book order.
int ChooseEntries(const CCtlCommandLine& cl, std::vector<CSweepEntry>& entries, std::string& strDataDir)
{
    std::vector<CSweepEntry> book;
    if (const int nExit = LoadBook(book, strDataDir))
        return nExit;
    // An empty book is an error even when no names were given, so a sweep never runs over nothing.
    if (book.empty()) {
        std::cerr << "vx2200ctl: sweep: the address book holds no recorder\n";
        return EXIT_NO_BOOK;
    }
    if (!cl.bNamesGiven) {
        entries = book;
        return 0;
    }
    // Entries are taken in book order, not in the order given; a name given twice still takes its
    // book entry once.
    for (const CSweepEntry& e : book) {
        if (std::find(cl.names.begin(), cl.names.end(), e.strName) != cl.names.end())
            entries.push_back(e);
    }
    // Each given name is then looked up on its own, so a name missing from the book ends the
    // command with FindByName's status before any sweep starts.
    for (const std::string& strName : cl.names) {
        CSweepEntry found;
        if (const int nExit = FindByName(book, strName, found))
            return nExit;
    }
    return 0;
}

// Red first, then amber, then green; book order within each.
std::vector<CRecorderHealth> InVerdictOrder(const CFleetSweep& sweep)
{
    std::vector<CRecorderHealth> results;
    for (const auto& r : sweep.Results()) {
        // Result slots that hold no value are left out of both the output and the exit status.
        if (r)
            results.push_back(*r);
    }
    // Sorting by descending verdict puts red first, because ExitStatus treats red as 2 and green
    // as 0. stable_sort keeps book order among equal verdicts.
    std::stable_sort(results.begin(), results.end(),
                     [](const CRecorderHealth& a, const CRecorderHealth& b) { return a.verdict > b.verdict; });
    return results;
}

int ExitStatus(const std::vector<CRecorderHealth>& results)
{
    int nWorst = CRecorderHealth::GREEN;
    for (const CRecorderHealth& h : results)
        nWorst = std::max(nWorst, static_cast<int>(h.verdict));
    return nWorst; // 0 green, 1 amber, 2 red
}

} // namespace

int RunSweep(const CCtlCommandLine& cl)
{
    if (!cl.args.empty())
        return UsageError("usage: vx2200ctl sweep [--json] [--jobs N] [--names NAME...]");
    CFleetSweep::Options options;
    // --jobs must parse as an integer from 1 to MAX_JOBS; without the option, the default in
    // Options stays.
    if (cl.bJobsGiven && !ParseInt(cl.strJobs, 1, CFleetSweep::MAX_JOBS, options.nJobs))
        return UsageError("--jobs takes 1.." + std::to_string(CFleetSweep::MAX_JOBS) + ": " + cl.strJobs);
    std::vector<CSweepEntry> entries;
    // The data directory that LoadBook finds is handed to the health checks through options.check.
    if (const int nExit = ChooseEntries(cl, entries, options.check.strDataDir))
        return nExit;

    // The first signal cancels the sweep; a second ends the program at once.
    CInterruptFlag::Catch();
    CFleetSweep sweep(entries, options);
    sweep.Start();
    // Indexed by verdict, so every verdict must lie in 0..2.
    int nCounts[3] = {};
    {
        CProgressLine progress;
        while (!sweep.IsDone()) {
            // Cancel is asked for again on every poll while the flag stays set; the loop still
            // waits for IsDone.
            if (CInterruptFlag::IsSet())
                sweep.Cancel();
            std::this_thread::sleep_for(POLL_EVERY);
            // TakeFinished hands over only results not taken before, so each recorder is counted
            // once.
            for (const CRecorderHealth& h : sweep.TakeFinished())
                ++nCounts[h.verdict];
            progress.Update(sweep, nCounts);
        }
    }
    sweep.Wait();
    const std::vector<CRecorderHealth> results = InVerdictOrder(sweep);
    if (cl.bJson)
        std::cout << CHealthJson::Array(results);
    else
        PrintTable(results);
    // Partial results are printed first even when interrupted; the interrupt status then replaces
    // the verdict status.
    if (CInterruptFlag::IsSet()) {
        std::cerr << "vx2200ctl: sweep: interrupted; " << sweep.Finished() << " of " << sweep.Total()
                  << " recorders swept\n";
        return EXIT_INTERRUPTED;
    }
    return ExitStatus(results);
}

} // namespace ctl
