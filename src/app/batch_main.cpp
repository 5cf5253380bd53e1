// The headless program: what the GUI does with a document, for scripts,
// tests and machines without a display.
#include "core/Version.h"
#include "services/TLocalizer.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

const char kUsage[] =
    "Aufruf: ravelin-batch BEFEHL ...\n"
    "  --help       diese Hilfe\n"
    "  --version    Programmversion\n";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QCoreApplication::setApplicationName(QStringLiteral("Ravelin"));
    // The localiser comes first: messages are looked up by key. The command
    // line is ours, not the language-file maintenance modes of the GUI.
    TLocalizer localizer;
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString &command = args.first();
    if (command == QLatin1String("--version")) {
        std::printf("ravelin-batch %s\n", qPrintable(Version::Text()));
        return 0;
    }
    if (command == QLatin1String("--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::fprintf(stderr, "Unbekannter Befehl: %s\n", qPrintable(command));
    std::fputs(kUsage, stderr);
    return 2;
}
