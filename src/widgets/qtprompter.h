// The prompter of the program: shows the confirmation dialog and message boxes
// in front of the active window.
#pragma once

#include "platform/prompter.h"

class CQtPrompter : public CPrompter {
public:
    int Confirm(int nMode) override;
    int Confirm(int nMode, const std::string& strDetail) override;
    int MessageBox(const std::string& strText, const std::string& strCaption,
                   MessageIcon icon, MessageButtons buttons) override;
    bool ChoosePrinter(PrintRequest& request) override;
    std::optional<std::string> ChooseFile(const FileRequest& request) override;
    // A list of the screens to choose from, the main window's chosen first.
    std::optional<int> ChooseScreen(const std::vector<std::string>& screens, int nDefault) override;
    // The review of a settings upload (CUploadReviewDlg).
    bool ReviewUpload(UploadReview& review) override;
    // qtfolderpicker.cpp
    std::optional<std::string> ChooseFolder(const std::string& strTitle, const std::string& strStart) override;
};
