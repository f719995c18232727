/*
 * Loads Qt's own translation for the chosen language into a translator, installs it on the
 * application, and removes it again when the object is destroyed.
 */
#include "widgets/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

CQtTranslation::CQtTranslation(Language language)
{
    const QString strFile = FileName(language);
    // English has no file name, and without an application object there is nothing to install
    // into, so no translator is made.
    if (strFile.isEmpty() || !QCoreApplication::instance())
        return;
    m_pTranslator = std::make_unique<QTranslator>();
    if (m_pTranslator->load(strFile, Folder()))
        m_bInstalled = QCoreApplication::installTranslator(m_pTranslator.get());
}

CQtTranslation::~CQtTranslation()
{
    if (m_bInstalled && QCoreApplication::instance())
        QCoreApplication::removeTranslator(m_pTranslator.get());
}

QString CQtTranslation::Folder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QString CQtTranslation::FileName(Language language)
{
    return language == Language::Japanese ? QStringLiteral("qtbase_ja") : QString();
}
