// The confirmation dialog: every notice and yes/no question of the pages, chosen
// by a mode number with a fixed text, kind, picture and buttons.
#pragma once

#include <QDialog>

class QFontMetrics;
class QLabel;
class QPushButton;

class CConfirmDlg : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Question, Notice, Information };

    struct ModeInfo {
        int nMode;
        Kind kind;
        int nStringId;
        bool bReconnect; // the yes-button reads "Reconnect"
    };

    // The mode's row of the table, or nullptr for an unassigned mode.
    static const ModeInfo* FindMode(int nMode);

    // strDetail, when given, stands below the mode's text (what the question
    // is about).
    explicit CConfirmDlg(int nMode, QWidget* pParent = nullptr, const QString& strDetail = QString());

    int GetMode() const { return m_nMode; }
    const QString& GetText() const { return m_strText; }
    const QString& GetDetail() const { return m_strDetail; }

    // The widest the text may be: a longer line of the detail (a folder path)
    // is broken, after a '/' where it can be.
    static constexpr int MAX_TEXT_WIDTH = 640;
    // strText with every line wider than nMaxWidth in fm broken into lines
    // that fit, after a '/' where possible, else between any two characters.
    static QString BreakLongLines(const QString& strText, const QFontMetrics& fm, int nMaxWidth);

    // The dialog does not end on Enter, Escape or the close box: only its
    // visible buttons end it.
    void accept() override {}
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void OnYes();
    void OnNo();
    void OnOk();
    void Build();
    void ApplyMode();
    void FitToText();

    int m_nMode;
    QString m_strText;
    QString m_strDetail;
    QLabel* m_pText = nullptr;
    QLabel* m_pWarning = nullptr;
    QLabel* m_pInformation = nullptr;
    QPushButton* m_pYes = nullptr;
    QPushButton* m_pNo = nullptr;
    QPushButton* m_pOk = nullptr;
};
