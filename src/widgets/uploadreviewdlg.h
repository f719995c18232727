// The review of a settings upload: what the file would change on the
// recorder, page by page, the new values highlighted, each page with a tick
// that decides whether its settings go up. With no difference it says so and
// its button reads "Upload anyway". Upload and Cancel; both languages.
//
// Control ids: 1731 the pages and their differences, 1732 the summary line,
// 1733 Upload, 1734 Cancel.
#pragma once

#include "platform/prompter.h"

#include <QDialog>

class QTreeWidget;

class CUploadReviewDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 1730, IDC_PAGES = 1731, IDC_SUMMARY = 1732, IDC_UPLOAD = 1733, IDC_CANCEL = 1734 };

    CUploadReviewDlg(const CPrompter::UploadReview& review, QWidget* pParent = nullptr);

    // The review with the operator's ticks.
    CPrompter::UploadReview Result() const;

private:
    CPrompter::UploadReview m_review;
    QTreeWidget* m_pPages = nullptr;
};
