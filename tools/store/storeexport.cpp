/*
 * Carries out the export, verify and key commands. ParseExport turns the words after "export" into
 * a request whose times are already sortable keys. RunExport looks up the event in the program
 * folder's event database and finds its folder on this computer. It then drives a CEvidenceExport
 * one step at a time under a terminal bar until the export is done, stopped by Ctrl-C, or fails,
 * and turns each outcome into an exit status. RunVerify prints one line per finding plus a
 * summary, and RunKey prints the signing key's fingerprint, making the key on first use.
 */
#include "storeexport.h"

#include "storetext.h"

#include "interruptflag.h"
#include "terminalbar.h"

#include "app/vx2200net.h"
#include "export/bundleverifier.h"
#include "export/evidenceexport.h"
#include "export/signingkey.h"
#include "platform/parseint.h"
#include "store/eventfolder.h"
#include "store/filedbase.h"
#include "widgets/contactsheetpdf.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <unistd.h>

using namespace storetext;

namespace {

// The shell's status for a process ended by SIGINT (128 + 2), returned when Ctrl-C stopped the
// export.
constexpr int EXIT_INTERRUPTED = 130;
// A bar on standard error while it is a terminal.
class CExportBar {
public:
    void Update(std::size_t nDone, std::size_t nTotal)
    {
        // With no pictures the bar reads 100; with 37 of 120 done it reads 3700 / 120 = 30
        // percent.
        const int nPercent = nTotal ? static_cast<int>(nDone * 100 / nTotal) : 100;
        // The bar is redrawn only when the whole percent changes, so with 120 pictures it moves
        // from 30 to 31 at picture 38 (3800 / 120 = 31).
        if (!m_bar.Shown() || nPercent == m_nLast)
            return;
        m_nLast = nPercent;
        m_bar.Draw(nPercent, std::to_string(nDone) + " of " + std::to_string(nTotal) + " pictures");
    }

private:
    CTerminalBar m_bar;
    // Starting at -1 makes the first Update draw, even at 0 percent.
    int m_nLast = -1;
};

// The printed sheet needs Qt's painting: an application on the offscreen
// platform (the tool shows no window).
std::unique_ptr<QApplication> PaintingApplication()
{
    // These are static because QApplication keeps using argc and argv for its whole life, so they
    // must outlive the returned application.
    static int nArgc = 1;
    static char szName[] = "vx2200store";
    static char* argv[] = {szName, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(nArgc, argv);
}

} // namespace

// Options may come in any order; exactly two plain words must remain, the event name and then the
// output path.
bool ParseExport(const std::vector<std::string>& args, CExportRequestArgs& request)
{
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& strArg = args[i];
        if (strArg == "--camera" || strArg == "--from" || strArg == "--to") {
            // A --camera, --from or --to given as the last word has no value and is a usage error.
            if (i + 1 >= args.size())
                return false;
            const std::string& strValue = args[++i];
            if (strArg == "--camera") {
                if (!ParseInt(strValue, 1, 16, request.nCamera))
                    return false;
            } else {
                // An empty key means the time could not be read.
                const std::string strKey = CEvidenceExport::KeyOfTime(strValue);
                if (strKey.empty())
                    return false;
                (strArg == "--from" ? request.strFrom : request.strTo) = strKey;
            }
        } else if (!strArg.empty() && strArg.front() == '-') {
            // Any other word starting with a dash is an unknown option.
            return false;
        } else {
            rest.push_back(strArg);
        }
    }
    if (rest.size() != 2 || rest[1].empty())
        return false;
    request.strEvent = rest[0];
    request.strOut = rest[1];
    // Keys are fixed-width digits, so comparing them as strings compares times: --from "2024-05-17
    // 10:00:00" with --to "2024-05-17 09:00:00" gives "20240517100000" > "20240517090000", which
    // is rejected. A range with only one end is always accepted.
    return request.strFrom.empty() || request.strTo.empty() || request.strFrom <= request.strTo;
}

int RunExport(const CExportRequestArgs& args, const std::string& strProgDir, const std::string& strDataDir,
              const CWindowsPath::Places& places)
{
    CFileDBase db(strProgDir);
    CFileDBase::Entries entries;
    if (!db.Exists() || !db.GetEntries(entries))
        return Fail(EXIT_NOINPUT, "no event database " + Escaped(db.FilePath()) + " that can be read");
    const auto event = CEventFolder::Find(entries, args.strEvent);
    if (!event)
        return Fail(EXIT_NOINPUT, "no event named " + Escaped(args.strEvent));
    // Locate maps the folder path stored in the database to a folder on this computer; an empty
    // result means the folder is not here.
    const CEventFolder::Location where = CEventFolder::Locate(*event, places);
    if (where.strFolder.empty())
        return Fail(EXIT_NOINPUT, "event " + Shown(event->strName) + " has no folder here");

    CEvidenceExport::Request request;
    request.strEventName = event->strName;
    request.strEventFolder = where.strFolder;
    request.nCamera = args.nCamera;
    request.strFrom = args.strFrom;
    request.strTo = args.strTo;
    request.strOut = args.strOut;
    // This is the same key file RunKey loads, so the fingerprint printed by "key" matches the one
    // reported by export.
    request.strKeyPath = strDataDir + CEvidenceExport::PRIVATE_KEY_NAME;
    request.strProgram = CVX2200NETApp::ProgramName();
    request.strUser = CEvidenceExport::CurrentUser();

    // The application is declared before the sheet and the exporter, so it is destroyed after them
    // and stays alive while they paint.
    const auto application = PaintingApplication();
    CContactSheetPdf sheet;
    CEvidenceExport exporter(request, &sheet);
    if (!exporter.Start()) {
        using Fault = CEvidenceExport::Fault;
        const Fault fault = exporter.GetFault();
        // An output path inside the event's folder gives 65, no event or no pictures in the range
        // gives 66, and anything else gives 73.
        const int nExit = fault == Fault::Inside ? EXIT_DATAERR
                        : (fault == Fault::NoEvent || fault == Fault::NoPictures) ? EXIT_NOINPUT
                                                                                   : EXIT_CANTCREAT;
        return Fail(nExit, Escaped(exporter.Error()));
    }
    CInterruptFlag::Catch();
    {
        CExportBar bar;
        // The export runs one step at a time so an interrupt is noticed between steps; on an
        // interrupt the export is cancelled, which removes what was written.
        while (!CInterruptFlag::IsSet() && exporter.Step()) {
            bar.Update(exporter.DonePictures(), exporter.TotalPictures());
        }
        if (CInterruptFlag::IsSet())
            exporter.Cancel();
        else
            bar.Update(exporter.DonePictures(), exporter.TotalPictures());
    }
    // A cancelled export returns 130; any other state that is not Done returns 73.
    if (exporter.GetState() == CEvidenceExport::State::Cancelled)
        return Fail(EXIT_INTERRUPTED, "interrupted; nothing of " + Escaped(args.strOut) + " is left");
    if (exporter.GetState() != CEvidenceExport::State::Done)
        return Fail(EXIT_CANTCREAT, Escaped(exporter.Error()) + "; nothing of " + Escaped(args.strOut) + " is left");
    std::cout << "exported=" << exporter.TotalPictures() << " bundle=" << Escaped(args.strOut)
              << " key=" << exporter.Fingerprint() << "\n";
    // Fail with status 0 only prints the message; each unreadable picture is named, and their
    // presence alone makes the result 1.
    for (const std::string& strPath : exporter.Unreadable())
        Fail(0, "could not be read, not in the bundle: " + Escaped(strPath));
    return exporter.Unreadable().empty() ? 0 : 1;
}

int RunVerify(const std::string& strBundle)
{
    using Kind = CBundleVerifier::Finding::Kind;
    const CBundleVerifier::Result result = CBundleVerifier::Verify(strBundle);
    if (!result.bFound)
        return Fail(EXIT_NOINPUT, Escaped(strBundle) + " holds no bundle (no SHA256SUMS)");
    // Each finding's kind is printed as its word in this table.
    static constexpr std::pair<Kind, const char*> WORDS[] = {
        {Kind::Changed, "changed"},   {Kind::Missing, "missing"},   {Kind::Added, "added"},
        {Kind::Link, "link"},         {Kind::Unreadable, "unreadable"}, {Kind::Manifest, "manifest"},
        {Kind::Signature, "signature"},
    };
    for (const CBundleVerifier::Finding& finding : result.findings) {
        const auto word = std::find_if(std::begin(WORDS), std::end(WORDS),
                                       [&](const auto& w) { return w.first == finding.kind; });
        // Each finding is printed as one tab-separated line: the word, the escaped path, and the
        // finding's text.
        std::cout << word->second << '\t' << Escaped(finding.strPath) << '\t' << finding.strText << '\n';
    }
    // When the bundle carries no fingerprint, the summary says "no key".
    std::cout << (result.Holds() ? "bundle holds: " : "bundle does not hold: ") << result.nChecked
              << " files checked, signed by " << (result.strFingerprint.empty() ? "no key" : result.strFingerprint)
              << "\n";
    return result.Holds() ? 0 : 1;
}

int RunKey(const std::string& strDataDir)
{
    std::string strError;
    // The key is loaded from the data folder, or created there when it does not exist yet.
    const auto key = CSigningKey::LoadOrCreate(strDataDir + CEvidenceExport::PRIVATE_KEY_NAME, strError);
    if (!key)
        return Fail(EXIT_CANTCREAT, Escaped(strError));
    std::cout << key->Fingerprint() << "\n";
    return 0;
}
