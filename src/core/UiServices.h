#pragma once
// Where the model needs the user: messages, questions, a text, a file name,
// the wait cursor, a beep. The GUI installs an implementation with real
// dialogs; tests and ravelin-batch install one that answers from a script and
// records what was asked. A model class never opens a widget itself.
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

class IUiServices {
public:
    enum class MessageKind { Information, Warning, Error };
    enum class Answer { Yes, No, Cancel };

    virtual ~IUiServices() = default;

    virtual void Message(const QString &text, MessageKind kind) = 0;
    // withCancel: a yes/no/cancel question, else yes/no.
    virtual Answer Question(const QString &text, bool withCancel) = 0;
    // false when the user cancelled; value holds the default on entry.
    virtual bool InputText(const QString &caption, const QString &prompt, QString &value) = 0;
    // An empty result means cancelled. filter uses Qt's "Name (*.ext)" form.
    virtual QString FileName(bool forSaving, const QString &caption, const QString &directory,
                             const QString &filter) = 0;

    // A save dialog that starts in directory (none: the dialog's own choice)
    // with fileName proposed. A chosen name without an extension gets
    // defaultSuffix; an existing file is confirmed before it is overwritten.
    struct SaveRequest {
        QString caption;
        QString directory;
        QString fileName;
        QString filter; // Qt's form
        QString defaultSuffix;
    };
    // An empty result means cancelled. The default goes through FileName
    // and adds the suffix afterwards; a real dialog does both itself.
    virtual QString SaveFileName(const SaveRequest &request)
    {
        const QString start = request.directory.isEmpty()
                                  ? request.fileName
                                  : QDir(request.directory).filePath(request.fileName);
        QString name = FileName(true, request.caption, start, request.filter);
        if (!name.isEmpty() && !request.defaultSuffix.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += QLatin1Char('.') + request.defaultSuffix;
        return name;
    }

    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    virtual void Beep() = 0;
};

// The installed implementation; a silent, answer-"No" fallback until one is
// installed, so a headless caller never blocks.
IUiServices &UiServices();
// Installs services (not owned); nullptr puts the fallback back.
void SetUiServices(IUiServices *services);

// Shows the wait cursor for the lifetime of the guard.
class TWaitCursor {
public:
    TWaitCursor() { UiServices().BeginWaitCursor(); }
    ~TWaitCursor() { UiServices().EndWaitCursor(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};
