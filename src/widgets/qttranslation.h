// Qt's own texts in the program's language: the print dialog, the file and
// folder dialogs and the standard buttons come from Qt, which speaks English
// unless its translation is loaded. In Japanese, Qt's translation of its base
// module (qtbase_ja.qm from Qt's translations folder) is installed on the
// application for the lifetime of the object.
#pragma once

#include "platform/stringtable.h"

#include <QString>

#include <memory>

class QTranslator;

class CQtTranslation {
public:
    explicit CQtTranslation(Language language);
    ~CQtTranslation();
    CQtTranslation(const CQtTranslation&) = delete;
    CQtTranslation& operator=(const CQtTranslation&) = delete;

    // Whether Qt's texts were translated (false in English, and when the
    // translation file is missing: Qt then stays English).
    bool IsInstalled() const { return m_bInstalled; }

    // The folder and the base name of the translation file for a language;
    // empty for English.
    static QString Folder();
    static QString FileName(Language language);

private:
    std::unique_ptr<QTranslator> m_pTranslator;
    bool m_bInstalled = false;
};
