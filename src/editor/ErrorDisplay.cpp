/*
 * Builds error text from the localized heading and shows it through the UI services. A file-level
 * flag sends any error raised while a box is open to stderr instead.
 */
#include "editor/ErrorDisplay.h"

#include "core/Errors.h"
#include "core/UiServices.h"
#include "services/TLocalizer.h"

#include <cstdio>

namespace {
bool g_boxOpen = false;
} // namespace

namespace ErrorDisplay {

QString ErrorText(const QString &message)
{
    return Localizer().GetText(QString::fromLatin1(kErrorKey)) + QLatin1Char('\n') + message;
}

QString MessageOf(const std::exception &error)
{
    // Errors of the program's own hierarchy supply their Message; any other error falls back to
    // what(), decoded as local 8-bit.
    if (const auto *ours = dynamic_cast<const ERavelinError *>(&error))
        return ours->Message();
    return QString::fromLocal8Bit(error.what());
}

bool Show(const QString &message)
{
    if (g_boxOpen) {
        std::fprintf(stderr, "%s\n", qPrintable(ErrorText(message)));
        return false;
    }
    g_boxOpen = true;
    // The guard clears the flag on every exit from Show, including an exception thrown out of
    // Message.
    struct Reset {
        ~Reset() { g_boxOpen = false; }
    } reset;
    UiServices().Message(ErrorText(message), IUiServices::MessageKind::Error);
    return true;
}

bool BoxOpen()
{
    return g_boxOpen;
}

} // namespace ErrorDisplay
