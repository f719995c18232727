/*
 * Builds two scratch camera folders, one of 1,000 and one of 20,000 date folders, then lists every
 * picture of each with CStoreWalk. It prints the time and folder reads per picture for each, and
 * the ratio of the two times. BuildCamera makes the tree on disk. ListAll walks it ROUNDS + 1
 * times, drops the first round and keeps the median of the rest. Both cameras sit in one
 * CScratchDir that is held for the whole run.
 */
#include "walk_bench.h"

#include "platform/scratchdir.h"
#include "store/storewalk.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Date folder counts of the two cameras; with one picture each, they are also the picture counts a
// walk should report.
constexpr int SMALL = 1000;
constexpr int LARGE = 20000;
constexpr int ROUNDS = 5;

// Result of ListAll: the median time per picture, the folder reads per picture of the last round,
// and the pictures counted.
struct Listing {
    double dUsPerPicture = 0;
    double dReadsPerPicture = 0;
    std::size_t nPictures = 0;
};

// A camera folder of nDates date folders, each holding one second folder with
// one (empty) picture file: the walk reads names, never the pictures.
bool BuildCamera(const std::string& strCamera, int nDates)
{
    if (::mkdir(strCamera.c_str(), 0755) != 0)
        return false;
    for (int i = 0; i < nDates; ++i) {
        // 28 days of each month of each year from 2000 on: 336 dates a year.
        const int nYear = 2000 + i / 336;
        // Example: i = 400 gives year 2001, month 1 + 14 % 12 = 3 and day 1 + 8 = 9, so folder
        // 2001_03_09; as days stop at 28, every i gives a distinct valid date.
        const int nMonth = 1 + i / 28 % 12;
        const int nDay = 1 + i % 28;
        char szDate[32];
        std::snprintf(szDate, sizeof szDate, "/%04d_%02d_%02d", nYear, nMonth, nDay);
        std::string strPath = strCamera + szDate;
        // The path grows one level at a time, so each folder exists before the next is made inside
        // it; mkdir fails on a folder that exists, so building into a used camera folder returns
        // false.
        for (const char* pszLevel : {"", "/12", "/30", "/15"}) {
            strPath += pszLevel;
            if (::mkdir(strPath.c_str(), 0755) != 0)
                return false;
        }
        char szPicture[32];
        std::snprintf(szPicture, sizeof szPicture, "/%04d%02d%02d12301500.jpg", nYear, nMonth, nDay);
        // O_EXCL makes an existing picture file a failure.
        const int nFd = ::open((strPath + szPicture).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (nFd < 0)
            return false;
        ::close(nFd);
    }
    return true;
}

Listing ListAll(const std::string& strCamera)
{
    std::vector<double> times;
    Listing listing;
    // r runs from 0 to ROUNDS, so there are six walks with ROUNDS 5, of which five are timed.
    for (int r = 0; r <= ROUNDS; ++r) {
        CStoreWalk walk(strCamera);
        std::size_t nCount = 0;
        const auto t0 = Clock::now();
        // An empty start and the largest size_t as the limit ask for every picture; the visitor
        // only counts and returns true.
        walk.VisitPicturesFrom(std::string(), static_cast<std::size_t>(-1), [&](const std::string&) {
            ++nCount;
            return true;
        });
        const double dUs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        if (r > 0) // the first round warms the caches
            times.push_back(dUs);
        listing.nPictures = nCount;
        listing.dReadsPerPicture = nCount ? static_cast<double>(walk.FolderReads()) / static_cast<double>(nCount) : 0;
    }
    std::sort(times.begin(), times.end());
    // times holds five sorted values, so index 5 / 2 = 2 is the median; an empty listing gives 0
    // instead of dividing by zero.
    listing.dUsPerPicture = listing.nPictures ? times[times.size() / 2] / static_cast<double>(listing.nPictures) : 0;
    return listing;
}

} // namespace

void BenchWalk(std::ostream& out)
{
    CScratchDir dir("vx2200bench-walk");
    // An empty scratch path means the folder could not be made; a failure of either camera ends
    // the bench with one line.
    if (dir.Path().empty() || !BuildCamera(dir.Path() + "small", SMALL) || !BuildCamera(dir.Path() + "large", LARGE)) {
        out << "walk: the cameras could not be built\n";
        return;
    }
    const Listing small = ListAll(dir.Path() + "small");
    const Listing large = ListAll(dir.Path() + "large");
    char szLine[400];
    for (const auto& [pszName, listing] : {std::pair {"1,000", small}, std::pair {"20,000", large}}) {
        std::snprintf(szLine, sizeof szLine,
                      "walk listing a camera of %s date folders: %zu pictures, %.2f us and %.2f folder reads per picture\n",
                      pszName, listing.nPictures, listing.dUsPerPicture, listing.dReadsPerPicture);
        out << szLine;
    }
    // Large over small time per picture; a walk whose cost per picture stays flat as the date
    // folders grow gives about 1.
    std::snprintf(szLine, sizeof szLine, "walk per picture, 20,000 against 1,000 date folders: ratio %.2f (goal <= 1.5)\n",
                  small.dUsPerPicture > 0 ? large.dUsPerPicture / small.dUsPerPicture : 0.0);
    out << szLine;
}
