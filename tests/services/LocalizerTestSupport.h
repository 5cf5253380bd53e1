#pragma once
// A private program data folder for language files and a fresh localiser
// that is the current one for the test's lifetime.
#include "core/Paths.h"
#include "services/TLocalizer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

class ScopedLanguageFolder {
public:
    ScopedLanguageFolder() { Paths::SetProgramDataDir(m_dir.path()); }
    ~ScopedLanguageFolder() { Paths::SetProgramDataDir(QString()); }

    QString Path(const QString &name) const { return m_dir.filePath(name); }
    void Write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(Path(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

private:
    QTemporaryDir m_dir;
};

// The English file of the tests: a few window texts and program texts.
inline QByteArray EnglishTestFile()
{
    return "[Default]\r\n"
           "IDS_mbYes=&Yes\r\n"
           "IDS_mbNo=&No\r\n"
           "IDS_mbCancel=Cancel\r\n"
           "IDS_mtConfimation=Confirm\r\n"
           "XSmkcCtrl=Ctrl+\r\n"
           "XSmkcShift=Shift+\r\n"
           "XSmkcPgUp=PgUp\r\n"
           "IDS_UNDOSIZE=Size\r\n"
           "\r\n"
           "[TDlgVideoFelder]\r\n"
           "DlgVideoFelder.Caption=Edit fields\r\n"
           "btnNeu.Caption=&New\r\n"
           "btnNachOben.Hint=Move field up\r\n"
           "NeuPrompt=Please enter the name of the new field.\r\n";
}
