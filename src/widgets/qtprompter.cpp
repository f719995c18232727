/*
 * Answers the prompter's questions with Qt dialogs parented to the active window. The dialog
 * methods hold a CCursorLift while their dialog runs. They translate its outcome into the
 * prompter's terms: message-box buttons become IDOK, IDYES, IDNO or IDCANCEL, and a cancelled or
 * empty choice becomes nullopt or false.
 */
#include "widgets/qtprompter.h"

#include "widgets/uploadreviewdlg.h"

#include "widgets/confirmdlg.h"
#include "widgets/cursorlift.h"
#include "widgets/printerchooser.h"
#include "widgets/lockedfiledialog.h"

#include "widgets/resstring.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace {

constexpr int STRING_SCREEN_TITLE = 2105;    // "Full Screen"
constexpr int STRING_SCREEN_QUESTION = 2106; // "Show the full-screen view on:"

// MessageIcon::None leaves the switch and falls through to NoIcon.
QMessageBox::Icon ToQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int CQtPrompter::Confirm(int nMode)
{
    // Shows the same dialog with an empty detail text.
    return Confirm(nMode, std::string());
}

int CQtPrompter::Confirm(int nMode, const std::string& strDetail)
{
    CCursorLift lift;
    CConfirmDlg dlg(nMode, QApplication::activeWindow(), QString::fromStdString(strDetail));
    return dlg.exec();
}

int CQtPrompter::MessageBox(const std::string& strText, const std::string& strCaption,
                            MessageIcon icon, MessageButtons buttons)
{
    CCursorLift lift;
    // The box is built without buttons, and the switch below adds the set the caller asked for.
    QMessageBox box(ToQtIcon(icon), QString::fromStdString(strCaption), QString::fromStdString(strText),
                    QMessageBox::NoButton, QApplication::activeWindow());
    switch (buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    }
    // Any other result, Cancel included, is reported as IDCANCEL.
    switch (box.exec()) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDCANCEL;
    }
}

bool CQtPrompter::ChoosePrinter(PrintRequest& request)
{
    CCursorLift lift;
    return CPrinterChooser::Choose(request);
}

std::optional<std::string> CQtPrompter::ChooseFile(const FileRequest& request)
{
    CCursorLift lift;
    CLockedFileDialog dlg(request, QApplication::activeWindow());
    // A cancelled dialog and an accepted one with an empty path both give nullopt.
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    const std::string strPath = dlg.ChosenPath();
    return strPath.empty() ? std::nullopt : std::optional<std::string>(strPath);
}

std::optional<int> CQtPrompter::ChooseScreen(const std::vector<std::string>& screens, int nDefault)
{
    // With no screens there is nothing to offer, so no dialog is shown.
    if (screens.empty())
        return std::nullopt;
    QStringList items;
    for (const std::string& str : screens)
        items << QString::fromStdString(str);
    CCursorLift lift;
    QInputDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(ResString(STRING_SCREEN_TITLE));
    dlg.setLabelText(ResString(STRING_SCREEN_QUESTION));
    dlg.setComboBoxItems(items);
    dlg.setComboBoxEditable(false);
    // A default outside the list falls back to the first screen; for example, nDefault 3 with two
    // screens preselects item 0.
    const int nFirst = nDefault >= 0 && nDefault < static_cast<int>(items.size()) ? nDefault : 0;
    dlg.setTextValue(items[nFirst]);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    // The answer comes back as text, so its index is looked up again; with two screens named
    // alike, the first one's index is returned.
    const int nChosen = static_cast<int>(items.indexOf(dlg.textValue()));
    return nChosen >= 0 ? std::optional<int>(nChosen) : std::nullopt;
}

bool CQtPrompter::ReviewUpload(UploadReview& review)
{
    CCursorLift lift;
    CUploadReviewDlg dlg(review, QApplication::activeWindow());
    // Only an accepted dialog writes back into review; on cancel, review stays as it was passed
    // in.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    review = dlg.Result();
    return true;
}
