#include "widgets/qttranslation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QDialogButtonBox>

#include <gtest/gtest.h>

namespace {

QString QtText(const char* pszContext, const char* pszText)
{
    return QCoreApplication::translate(pszContext, pszText);
}

} // namespace

// In Japanese, Qt's own dialogs and buttons read Japanese while the program
// runs; in English, and after the program, they read as Qt writes them.
TEST(QtTranslation, JapaneseInstallsQtsTextsAndEnglishLeavesThem)
{
    const QString strFile = CQtTranslation::Folder() + QLatin1Char('/') + CQtTranslation::FileName(Language::Japanese)
                            + QStringLiteral(".qm");
    if (!QFileInfo::exists(strFile))
        GTEST_SKIP() << strFile.toStdString() << " is not installed";
    {
        const CQtTranslation english(Language::English);
        EXPECT_FALSE(english.IsInstalled());
        EXPECT_EQ(QtText("QPrintDialog", "Print"), QString("Print"));
    }
    {
        const CQtTranslation japanese(Language::Japanese);
        EXPECT_TRUE(japanese.IsInstalled());
        EXPECT_NE(QtText("QPrintDialog", "Print"), QString("Print"));
        EXPECT_NE(QtText("QPlatformTheme", "Cancel"), QString("Cancel"));
        // A standard button made now carries the translated text.
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QtText("QPlatformTheme", "Cancel"));
    }
    EXPECT_EQ(QtText("QPrintDialog", "Print"), QString("Print"));
}
