/*
 * Holds the process-wide UI services pointer and a silent fallback that shows nothing, answers No,
 * cancels input and returns no file name.
 */
#include "core/UiServices.h"

namespace {

class SilentUiServices final : public IUiServices {
public:
    void Message(const QString &, MessageKind) override {}
    Answer Question(const QString &, bool) override { return Answer::No; }
    bool InputText(const QString &, const QString &, QString &) override { return false; }
    QString FileName(bool, const QString &, const QString &, const QString &) override { return {}; }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void Beep() override {}
};

SilentUiServices g_silent;
IUiServices *g_services = nullptr;

} // namespace

IUiServices &UiServices()
{
    // A null pointer means none is installed, so callers get the fallback instead.
    return g_services ? *g_services : g_silent;
}

void SetUiServices(IUiServices *services)
{
    g_services = services;
}
