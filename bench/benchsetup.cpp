/*
 * Two helpers that several benchmarks share: putting the calling thread back on every online
 * processor, and placing a picture into a store by hard link at the path that CPictureStamp
 * derives from its time and camera.
 */
#include "benchsetup.h"

#include "store/picturestamp.h"

#include <filesystem>

#include <sched.h>
#include <unistd.h>

void UseEveryProcessor()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const long nCpus = ::sysconf(_SC_NPROCESSORS_ONLN);
    // The CPU_SETSIZE bound keeps every index inside the cpu_set_t; pid 0 applies the mask to the
    // calling thread.
    for (long i = 0; i < nCpus && i < CPU_SETSIZE; ++i)
        CPU_SET(static_cast<int>(i), &set);
    ::sched_setaffinity(0, sizeof set, &set);
}

std::string LinkStoredPicture(const std::string& strEvent, const SimDateTime& t, int nCamera,
                              const std::string& strSource)
{
    CPictureStamp stamp;
    stamp.nYear = t.nYear;
    stamp.nMonth = t.nMonth;
    stamp.nDay = t.nDay;
    stamp.nHour = t.nHour;
    stamp.nMinute = t.nMinute;
    stamp.nSecond = t.nSecond;
    stamp.nCamera = nCamera;
    const std::filesystem::path folder = strEvent + "/" + stamp.SecondFolderPath();
    std::error_code error;
    // The error_code overloads do not throw, and create_hard_link overwrites the error left by
    // create_directories, so an existing folder is no failure and only the link's outcome decides
    // the result.
    std::filesystem::create_directories(folder, error);
    std::filesystem::create_hard_link(strSource, folder / stamp.FileName(), error);
    return error ? std::string() : (folder / stamp.FileName()).string();
}
