/*
 * Builds a 10,000-picture event of hard links to rendered simulator JPEGs and times the evidence
 * export against a floor measured in the same run. The floor reads each picture, writes it to a
 * new file and hashes it. The export runs in alternating rounds with a contact sheet and without
 * one, and the best round of each kind counts. The last bundle made with a sheet is then verified,
 * and the verification is timed against a bare hash of that bundle's files. BenchExport runs these
 * steps in order, because the bundle folders each round leaves behind are what the later steps
 * read.
 */
#include "export_bench.h"

#include "benchsetup.h"

#include "export/bundleverifier.h"
#include "export/evidenceexport.h"
#include "export/sha256.h"
#include "platform/fileutil.h"
#include "platform/scratchdir.h"
#include "sim/simpicture.h"
#include "widgets/contactsheetpdf.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int CAMERAS = 16;
constexpr int PICTURES = 10000;
constexpr int VARIANTS = 32; // distinct pictures per camera; the store links to them
constexpr int ROUNDS = 3;     // the best of them counts

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The event: every picture a hard link to one of its camera's variants, one
// a second from 10:00:00.
std::vector<std::string> BuildEvent(const std::string& strScratch, const std::string& strEvent)
{
    std::vector<std::string> pictures;
    std::vector<std::uint8_t> rgb(CSimPicture::FRAME_BYTES);
    // 10000 / 16 = 625 pictures per camera, exactly 10,000 in all, which is what BenchExport
    // requires.
    const int nPerCamera = PICTURES / CAMERAS;
    for (int nCamera = 1; nCamera <= CAMERAS; ++nCamera) {
        std::vector<std::string> sources;
        for (int v = 0; v < VARIANTS; ++v) {
            CSimPicture::Render(nCamera, SimDateTime {2024, 5, 3, 10, 0, v}, 0, rgb.data());
            sources.push_back(strScratch + "src" + std::to_string(nCamera) + "_" + std::to_string(v) + ".jpg");
            std::ofstream(sources.back(), std::ios::binary) << CSimPicture::Encode(rgb.data());
        }
        for (int i = 0; i < nPerCamera; ++i) {
            // Picture i is i seconds after 10:00:00, so each camera's 625 pictures reach 10:10:24.
            const SimDateTime t = SimDateTime {2024, 5, 3, 10, 0, 0}.AddSeconds(i);
            // Picture i links to variant i % 32, so each camera's pictures share 32 source files.
            std::string strPath = LinkStoredPicture(strEvent, t, nCamera, sources[static_cast<std::size_t>(i % VARIANTS)]);
            // Links that fail are skipped; the caller sees the shortfall in the count.
            if (!strPath.empty())
                pictures.push_back(std::move(strPath));
        }
    }
    return pictures;
}

// The floor: each picture read once, written once to a new file and its
// bytes hashed once.
double Floor(const std::vector<std::string>& pictures, const std::string& strOut)
{
    fs::create_directories(strOut);
    CSha256 hash;
    const auto t0 = Clock::now();
    std::size_t n = 0;
    for (const std::string& strPicture : pictures) {
        const auto bytes = ReadFileBytes(strPicture, CEvidenceExport::MAX_PICTURE_BYTES);
        const std::string strCopy = strOut + "/" + std::to_string(n++) + ".jpg";
        // O_EXCL needs each copy to be new, which is why the floor folder is removed between
        // rounds and the warming pass writes into a folder of its own.
        const int nFd = ::open(strCopy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // An unreadable picture or an uncreatable copy returns -1.
        if (!bytes || nFd < 0)
            return -1;
        WriteAll(nFd, bytes->data(), bytes->size());
        ::close(nFd);
        hash.Update(*bytes);
        hash.HexDigest();
    }
    return Seconds(Clock::now() - t0);
}

// A bare hash of every file of a folder.
double BareHash(const std::string& strFolder)
{
    const auto t0 = Clock::now();
    // Only regular files are hashed, at any depth; the digests are discarded and only the time is
    // kept.
    for (const auto& entry : fs::recursive_directory_iterator(strFolder)) {
        if (entry.is_regular_file())
            CSha256::HashFile(entry.path().string());
    }
    return Seconds(Clock::now() - t0);
}

} // namespace

void BenchExport(std::ostream& out)
{
    CScratchDir dir("vx2200bench-export");
    if (dir.Path().empty()) {
        out << "export: no temporary folder\n";
        return;
    }
    const std::string strEvent = dir.Path() + "Event";
    const std::vector<std::string> pictures = BuildEvent(dir.Path(), strEvent);
    if (pictures.size() != static_cast<std::size_t>(PICTURES)) {
        out << "export: the event could not be built\n";
        return;
    }
    // Warm the page cache with one pass, as a second export would find it;
    // then the best of three rounds, as for the export.
    Floor(pictures, dir.Path() + "warm");
    double dFloor = 0;
    for (int r = 0; r < ROUNDS; ++r) {
        const double d = Floor(pictures, dir.Path() + "floor");
        // Round 0 seeds the best time and later rounds keep the smaller one.
        dFloor = r == 0 ? d : std::min(dFloor, d);
        std::error_code error;
        fs::remove_all(dir.Path() + "floor", error);
    }

    CEvidenceExport::Request request;
    request.strEventName = "Bench";
    request.strEventFolder = strEvent;
    request.strOut = dir.Path() + "bundle";
    request.strKeyPath = dir.Path() + "key.pem";
    request.strProgram = "VX2200NET bench";
    request.strUser = "bench";
    // The best of three rounds, with the contact sheet and without it (what
    // the sheet's thumbnails cost); each round's bundle goes before the next.
    double dExport = 0;
    double dNoSheet = 0;
    int nPages = 0;
    for (int r = 0; r < 2 * ROUNDS; ++r) {
        // Even rounds use the sheet and odd rounds do not, so each kind runs ROUNDS times; rounds
        // 0 and 1 seed the two best times below.
        const bool bSheet = r % 2 == 0;
        request.strOut = dir.Path() + "bundle" + std::to_string(r);
        CContactSheetPdf sheet;
        // A null sheet makes the export run without a contact sheet.
        CEvidenceExport exporter(request, bSheet ? &sheet : nullptr);
        const auto t0 = Clock::now();
        bool bMore = exporter.Start();
        // Start and Step report whether work remains; the export runs to the end with no event
        // loop in between.
        while (bMore)
            bMore = exporter.Step(64);
        const double d = Seconds(Clock::now() - t0);
        // Any state other than Done ends the benchmark with the exporter's error.
        if (exporter.GetState() != CEvidenceExport::State::Done) {
            out << "export: failed: " << exporter.Error() << "\n";
            return;
        }
        double& dBest = bSheet ? dExport : dNoSheet;
        dBest = r < 2 ? d : std::min(dBest, d);
        if (bSheet)
            nPages = sheet.Pages();
        // With 6 rounds, bundles 0 to 3 are removed and bundles 4 and 5 stay; bundle 4 is the last
        // one made with the sheet.
        if (r + 2 < 2 * ROUNDS) {
            std::error_code error;
            fs::remove_all(request.strOut, error);
        }
    }
    request.strOut = dir.Path() + "bundle" + std::to_string(2 * ROUNDS - 2);
    const auto t1 = Clock::now();
    const bool bHolds = CBundleVerifier::Verify(request.strOut).Holds();
    const double dVerify = Seconds(Clock::now() - t1);
    const double dBare = BareHash(request.strOut);

    char szLine[400];
    std::snprintf(szLine, sizeof szLine,
                  "export of %d pictures (16 cameras, %d pages of contact sheet): %.2f s; floor (read, write and hash "
                  "each picture once) %.2f s; ratio %.2f (goal <= 1.5)\n",
                  PICTURES, nPages, dExport, dFloor, dFloor > 0 ? dExport / dFloor : 0.0);
    out << szLine;
    std::snprintf(szLine, sizeof szLine,
                  "export of the same without the contact sheet: %.2f s; ratio %.2f (the sheet decodes every "
                  "picture for its thumbnail)\n",
                  dNoSheet, dFloor > 0 ? dNoSheet / dFloor : 0.0);
    out << szLine;
    std::snprintf(szLine, sizeof szLine,
                  "export verify of the bundle: %.2f s (%s); bare hash of its files %.2f s; ratio %.2f (goal <= 1.2)\n",
                  dVerify, bHolds ? "holds" : "DOES NOT HOLD", dBare, dBare > 0 ? dVerify / dBare : 0.0);
    out << szLine;
}
