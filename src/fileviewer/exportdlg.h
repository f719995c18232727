// The PC File Viewer's Export dialog: what of the chosen event goes into the
// bundle (every camera or one; from and to a time, when the operator narrows
// it) and the folder the bundle is made in, chosen through the prompter's
// folder question. The bundle itself is a new folder in it, named after the
// event and the time of the export.
//
// Control ids: 1711 camera, 1712/1713 from (on, time), 1714/1715 to (on,
// time), 1716 folder, 1717 Browse, 1718 OK, 1719 Cancel.
#pragma once

#include <QDateTime>
#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class CExportDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        IDD = 1710,
        IDC_CAMERA = 1711,
        IDC_FROM_ON = 1712,
        IDC_FROM = 1713,
        IDC_TO_ON = 1714,
        IDC_TO = 1715,
        IDC_FOLDER = 1716,
        IDC_BROWSE = 1717,
        IDC_OK = 1718,
        IDC_CANCEL = 1719,
    };

    // strEvent: the event as shown; cameras: its camera folders ("01");
    // start: where the page's selectors stand, offered for the range.
    CExportDlg(const QString& strEvent, const std::vector<std::string>& cameras, const QDateTime& start,
               const std::string& strFolder, QWidget* pParent = nullptr);

    void OnBrowse();
    // Checks the values; closes with Accepted when they hold, else says why.
    void OnOK();

    int Camera() const;          // 1..16, 0 for every camera
    std::string From() const;    // "YYYYMMDDhhmmss", empty when not narrowed
    std::string To() const;
    std::string Folder() const;
    QString Error() const;       // why OK refused, empty when it did not

private:
    QComboBox* m_pCamera = nullptr;
    QCheckBox* m_pFromOn = nullptr;
    QDateTimeEdit* m_pFrom = nullptr;
    QCheckBox* m_pToOn = nullptr;
    QDateTimeEdit* m_pTo = nullptr;
    QLineEdit* m_pFolder = nullptr;
    QLabel* m_pError = nullptr;
};
