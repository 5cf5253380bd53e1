// The GUI program.
#include "core/Version.h"
#include "editor/MasterIcons.h"
#include "editor/TMaster.h"
#include "editor/TRavelinApplication.h"
#include "editor/uLocalizeForms.h"
#include "printing/dialogs/PrintCommand.h"
#include "printing/dialogs/PrinterCommands.h"
#include "services/TLocalizer.h"
#include "services/TZKRegIniFile.h"
#include "services/dialogs/TLocalizerForm.h"
#include "services/dialogs/TZKUiServices.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

// Shows a message of the maintenance modes and repeats it on stderr, for
// scripts that run them.
void Report(const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    UiServices().Message(message, IUiServices::MessageKind::Error);
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Ravelin %s\n", qPrintable(Version::Text()));
            return 0;
        }
    }
    // Errors that reach the event loop are shown, one box at a time.
    TRavelinApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QApplication::setApplicationName(QStringLiteral("Ravelin"));
    // Sharp OK and Abbrechen pictures at every screen scale.
    MasterIcons::InstallDialogButtonIcons();

    // The localiser comes first, before any window is made.
    TLocalizer localizer(app.arguments().mid(1));
    TZKUiServices ui;
    SetUiServices(&ui);
    // The installed printers, before the main window asks for the list.
    InstallPrinterSupport();
    InstallPrintCommand();
    InstallLocalizedForms();

    int rc = 0;
    switch (localizer.Mode()) {
    case TLocalizer::StartMode::Encrypt:
    case TLocalizer::StartMode::Decrypt: {
        // The language file is rewritten in place; the program ends then.
        QString error;
        if (!localizer.RunMaintenance(error)) {
            Report(error);
            rc = 1;
        }
        break;
    }
    case TLocalizer::StartMode::Dump:
        // Every window of the program is made once, so that the dump holds
        // all their texts with the registered defaults; then the program ends.
        CollectAllLocalizedForms();
        if (!localizer.WriteDump()) {
            std::fprintf(stderr, "%s\n", qPrintable(TLocalizer::DumpFileName()));
            rc = 1;
        }
        break;
    case TLocalizer::StartMode::Normal: {
        TMaster window;
        window.show();
        // "ravelin FILE...": the arguments open like dropped files, once
        // the window is up.
        const QStringList files = app.arguments().mid(1);
        if (!files.isEmpty())
            QTimer::singleShot(0, &window, [&window, files] { window.OpenFiles(files); });
        rc = app.exec();
        break;
    }
    }
    SetUiServices(nullptr);
    FreeSettings();
    return rc;
}
