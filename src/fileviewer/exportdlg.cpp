/*
 * Builds the Export dialog by hand at fixed positions, naming each control "id" plus its number.
 * The From and To edits start disabled and follow their check boxes. OK checks the folder and the
 * order of the range, then either accepts or writes the reason into the error label. The accessors
 * read the values back from the controls after the dialog closes.
 */
#include "fileviewer/exportdlg.h"

#include "platform/fileutil.h"
#include "platform/prompter.h"
#include "widgets/resstring.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr const char* TIME_FORMAT = "yyyy-MM-dd HH:mm:ss";

QString Id(int nId)
{
    return QStringLiteral("id%1").arg(nId);
}

template <typename T>
T* Named(T* pWidget, int nId, const QRect& rect)
{
    pWidget->setObjectName(Id(nId));
    pWidget->setGeometry(rect);
    return pWidget;
}

QLabel* MakeLabel(QWidget* pParent, const QString& strText, const QRect& rect)
{
    auto* pLabel = new QLabel(strText, pParent);
    pLabel->setGeometry(rect);
    return pLabel;
}

QDateTimeEdit* TimeEdit(QWidget* pParent, int nId, const QRect& rect, const QDateTime& time)
{
    auto* pEdit = Named(new QDateTimeEdit(time, pParent), nId, rect);
    pEdit->setDisplayFormat(QString::fromLatin1(TIME_FORMAT));
    pEdit->setCalendarPopup(true);
    pEdit->setEnabled(false);
    return pEdit;
}

// The key has fixed-width digits from the year down to the second, so comparing two keys as
// strings orders them as times, which OnOK relies on.
std::string KeyOf(const QDateTimeEdit* pEdit)
{
    return pEdit->dateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString();
}

} // namespace

CExportDlg::CExportDlg(const QString& strEvent, const std::vector<std::string>& cameras, const QDateTime& start,
                       const std::string& strFolder, QWidget* pParent)
    : QDialog(pParent)
{
    setObjectName(Id(IDD));
    setModal(true);
    setWindowTitle(LangText("Export", "書き出し"));
    setFixedSize(460, 290);
    MakeLabel(this, LangText("Event Name", "イベント名") + QStringLiteral(" :  ") + strEvent, QRect(20, 16, 420, 22));
    MakeLabel(this, LangText("Camera", "カメラ"), QRect(20, 52, 110, 26));
    m_pCamera = Named(new QComboBox(this), IDC_CAMERA, QRect(140, 52, 140, 26));
    m_pCamera->addItem(LangText("All cameras", "全カメラ"));
    for (const std::string& strCamera : cameras)
        m_pCamera->addItem(QString::fromStdString(strCamera));
    m_pFromOn = Named(new QCheckBox(LangText("From", "開始"), this), IDC_FROM_ON, QRect(20, 92, 110, 26));
    m_pFrom = TimeEdit(this, IDC_FROM, QRect(140, 92, 200, 26), start);
    m_pToOn = Named(new QCheckBox(LangText("To", "終了"), this), IDC_TO_ON, QRect(20, 126, 110, 26));
    // To starts an hour after From, so a range switched on without edits is already in order.
    m_pTo = TimeEdit(this, IDC_TO, QRect(140, 126, 200, 26), start.addSecs(3600));
    connect(m_pFromOn, &QCheckBox::toggled, m_pFrom, &QWidget::setEnabled);
    connect(m_pToOn, &QCheckBox::toggled, m_pTo, &QWidget::setEnabled);
    MakeLabel(this, LangText("Folder", "フォルダ"), QRect(20, 166, 110, 26));
    m_pFolder = Named(new QLineEdit(QString::fromStdString(strFolder), this), IDC_FOLDER, QRect(140, 166, 210, 26));
    m_pFolder->setCursorPosition(0);
    auto* pBrowse = Named(new QPushButton(LangText("Browse", "参照"), this), IDC_BROWSE, QRect(360, 166, 80, 26));
    m_pError = MakeLabel(this, QString(), QRect(20, 200, 420, 22));
    auto* pOk = Named(new QPushButton(LangText("Export", "書き出し"), this), IDC_OK, QRect(240, 240, 96, 32));
    auto* pCancel = Named(new QPushButton(LangText("Cancel", "キャンセル"), this), IDC_CANCEL, QRect(344, 240, 96, 32));
    // With auto-default off, none of the buttons becomes the dialog's default, so Enter in a field
    // presses none of them.
    for (QPushButton* pButton : {pBrowse, pOk, pCancel})
        pButton->setAutoDefault(false);
    connect(pBrowse, &QPushButton::clicked, this, &CExportDlg::OnBrowse);
    connect(pOk, &QPushButton::clicked, this, &CExportDlg::OnOK);
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CExportDlg::OnBrowse()
{
    // The trimmed current text is offered as the starting place; a cancelled question returns
    // nothing and leaves the field as it was.
    const auto folder = GetPrompter().ChooseFolder(LangText("EXPORT FOLDER", "書き出し先フォルダ").toStdString(), Folder());
    if (folder) {
        m_pFolder->setText(QString::fromStdString(*folder));
        m_pFolder->setCursorPosition(0);
    }
}

void CExportDlg::OnOK()
{
    m_pError->clear();
    // The folder must name an existing directory. The range is checked only when both ends are on,
    // since an open end cannot be out of order.
    if (Folder().empty() || !IsDirectory(Folder()))
        m_pError->setText(LangText("Choose a folder for the bundle.", "書き出し先のフォルダを選んでください。"));
    else if (!From().empty() && !To().empty() && From() > To())
        m_pError->setText(LangText("The start comes after the end.", "開始が終了より後です。"));
    else
        accept();
}

int CExportDlg::Camera() const
{
    // Index 0 is "All cameras" and -1 means nothing is chosen; both give 0. Other items are camera
    // folder names, so "01" becomes 1, and a name that is not a number also gives 0.
    return m_pCamera->currentIndex() <= 0 ? 0 : m_pCamera->currentText().toInt();
}

std::string CExportDlg::From() const
{
    return m_pFromOn->isChecked() ? KeyOf(m_pFrom) : std::string();
}

std::string CExportDlg::To() const
{
    return m_pToOn->isChecked() ? KeyOf(m_pTo) : std::string();
}

std::string CExportDlg::Folder() const
{
    // Surrounding spaces are dropped, so a field holding only spaces counts as empty in OnOK.
    return m_pFolder->text().trimmed().toStdString();
}

QString CExportDlg::Error() const
{
    return m_pError->text();
}
