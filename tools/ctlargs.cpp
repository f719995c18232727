/*
 * Splits vx2200ctl's words into recorder, command, arguments and options in one pass; CheckOptions
 * then decides, once the command is known, whether the options given belong to it.
 */
#include "ctlargs.h"

namespace {

// Needs more than the two dashes, so a lone "--" is never taken for an option.
bool IsOption(const std::string& str)
{
    return str.size() > 2 && str.compare(0, 2, "--") == 0;
}

} // namespace

bool CCtlCommandLine::IsBookCommand(const std::string& strCommand)
{
    return strCommand == "sweep" || strCommand == "names" || strCommand == "diff" || strCommand == "history";
}

std::string CCtlCommandLine::Parse(const std::vector<std::string>& words)
{
    // Where the command word stands: first for the book's own commands, after
    // @NAME, or after HOST PORT.
    std::size_t nCommand = 2;
    if (!words.empty() && IsBookCommand(words[0]))
        nCommand = 0;
    else if (!words.empty() && words[0].size() > 1 && words[0][0] == '@')
        nCommand = 1;
    // Too few words for the command to exist, an empty list included, is a usage error.
    if (words.size() <= nCommand)
        return "usage";
    // The command word is checked too, so "--json" cannot stand in for a command.
    for (std::size_t i = 0; i <= nCommand; ++i) {
        if (IsOption(words[i]))
            return "options come after the command word: " + words[i];
    }
    if (nCommand == 1)
        strName = words[0].substr(1);
    if (nCommand == 2) {
        strHost = words[0];
        strPort = words[1];
    }
    strCommand = words[nCommand];
    bool bOptionsEnded = false;
    for (std::size_t i = nCommand + 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        // Only the first "--" ends the options; any later one is kept as an argument.
        if (!bOptionsEnded && w == "--") {
            bOptionsEnded = true;
            continue;
        }
        if (bOptionsEnded || !IsOption(w)) {
            args.push_back(w);
            continue;
        }
        if (w == "--json") {
            bJson = true;
        } else if (w == "--jobs" || w.compare(0, 7, "--jobs=") == 0) {
            bJobsGiven = true;
            // "--jobs=4" takes what follows the seven characters, and "--jobs 4" takes the next
            // word; "--jobs=" leaves strJobs empty without an error here.
            if (w != "--jobs")
                strJobs = w.substr(7);
            else if (i + 1 < words.size())
                strJobs = words[++i];
            else
                return "--jobs needs a number";
        } else if (w == "--pages" || w.compare(0, 8, "--pages=") == 0) {
            bPagesGiven = true;
            if (w != "--pages")
                strPages = w.substr(8);
            else if (i + 1 < words.size())
                strPages = words[++i];
            else
                return "--pages needs a list of pages";
        } else if (w == "--force") {
            bForce = true;
        } else if (w == "--names") {
            bNamesGiven = true;
            // Takes each following word up to the next option: "--names a b --json" gives a and b
            // and leaves --json to the loop.
            while (i + 1 < words.size() && !IsOption(words[i + 1]))
                names.push_back(words[++i]);
            if (names.empty())
                return "--names needs at least one name";
        } else {
            return "unknown option " + w;
        }
    }
    return {};
}

// The caller says whether its command takes --json. --jobs and --names belong only to sweep, and
// --pages and --force only to upload; when both of a pair are misplaced, the error names --jobs or
// --pages.
std::string CCtlCommandLine::CheckOptions(bool bTakesJson) const
{
    if (bJson && !bTakesJson)
        return strCommand + " takes no --json";
    if ((bJobsGiven || bNamesGiven) && strCommand != "sweep")
        return std::string(bJobsGiven ? "--jobs" : "--names") + " belongs to sweep";
    if ((bPagesGiven || bForce) && strCommand != "upload")
        return std::string(bPagesGiven ? "--pages" : "--force") + " belongs to upload";
    return {};
}
