// Every modal question, notice and message box of the program goes through one
// prompter. The program installs one that shows real dialogs; tests install a
// scripted one that records what was asked and answers from a script.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageButtons { Ok, YesNo, OkCancel };

// Answers of MessageBox, numbered like the platform's dialog results.
enum MessageResult { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class CPrompter {
public:
    virtual ~CPrompter() = default;

    // The confirmation dialog in the given mode: 1 for yes (or the only button
    // of a notice), 0 for no.
    virtual int Confirm(int nMode) = 0;
    // The same question with strDetail shown below the mode's text (what it is
    // about: an event and its folder). A prompter that cannot show it asks the
    // mode's question alone.
    virtual int Confirm(int nMode, const std::string& /*strDetail*/) { return Confirm(nMode); }

    // A plain message box; returns one of MessageResult.
    virtual int MessageBox(const std::string& strText, const std::string& strCaption,
                           MessageIcon icon, MessageButtons buttons) = 0;

    // What a file dialog asks the operator for.
    struct FileRequest {
        bool bSave = false;             // a save dialog, else an open dialog
        std::string strTitle;
        std::string strFolder;          // where it opens
        std::string strName;            // the name it proposes
        std::vector<std::string> filters; // "Setting Files (*.vxs)", ...
    };
    // The file dialog: the full path chosen, or nothing when cancelled.
    virtual std::optional<std::string> ChooseFile(const FileRequest&) { return std::nullopt; }

    // The folder picker, titled strTitle, opening at strStart: the folder
    // chosen, or nothing when cancelled.
    virtual std::optional<std::string> ChooseFolder(const std::string& /*strTitle*/, const std::string& /*strStart*/)
    {
        return std::nullopt;
    }

    // Where printed pages go, as the print dialog leaves it.
    struct PrintRequest {
        std::string strDocument;   // the document name
        std::string strPrinter;    // the printer chosen; empty with an output file
        std::string strOutputFile; // a PDF file to print into, else empty
        int nResolution = 0;       // dots per inch; 0 for the printer's own
        int nPageSize = -1;        // the paper, as Qt numbers page sizes; -1 for the printer's own
        bool bLandscape = false;
        int nCopies = 1;
        bool bGrayscale = false;   // shades of grey instead of colour
        int nDuplex = 0;           // as Qt numbers duplex modes: 0 one side, 1 the printer's
                                   // choice, 2 both sides along the long edge, 3 along the short edge
    };
    // The print dialog: false when cancelled.
    virtual bool ChoosePrinter(PrintRequest&) { return false; }

    // Which screen a window opens on: screens describes each screen in turn
    // (its name and size), nDefault is the one that holds the main window.
    // The index chosen, or nothing when cancelled. A prompter without an
    // operator takes the main window's screen: the question has no answer
    // that could do harm, and a cancel would leave the key doing nothing.
    virtual std::optional<int> ChooseScreen(const std::vector<std::string>& /*screens*/, int nDefault)
    {
        return nDefault;
    }

    // What an upload of a settings file would change on the recorder, page
    // by page, for the operator to look at before anything is switched off.
    struct UploadReview {
        struct Page {
            std::string strCaption;         // the tab's caption
            std::vector<std::string> lines; // "SETTING: FROM -> TO", empty when nothing changes
            bool bUpload = true;            // the operator's tick: this page's settings go up
        };
        std::vector<Page> pages;
        bool bNoDifference = false; // the file holds what the recorder holds
    };
    // Shows the review with Upload and Cancel; the operator may untick pages.
    // True to upload the ticked pages. Without an operator: false.
    virtual bool ReviewUpload(UploadReview& /*review*/) { return false; }
};

// The prompter in use. Until one is installed, a silent one answers no (0,
// IDCANCEL or IDNO, no file, folder or printer) to everything, which is what a program without an operator
// wants: a lost link is not reconnected, nothing is overwritten. Asked for a
// screen, it takes the main window's.
CPrompter& GetPrompter();

// Installs pPrompter (not owned; nullptr restores the silent one) and returns
// the one installed before.
CPrompter* SetPrompter(CPrompter* pPrompter);
