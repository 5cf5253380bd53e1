#pragma once
// Small helpers shared by the tests.
#include "core/TScriptedUiServices.h"

#include <QString>

// Installs scripted UI services for the lifetime of the guard.
class ScopedScriptedUi {
public:
    ScopedScriptedUi() { SetUiServices(&ui); }
    ~ScopedScriptedUi() { SetUiServices(nullptr); }
    TScriptedUiServices ui;
};

// Empty when "Arial" resolves to Liberation Sans; otherwise a message saying
// what it resolved to (metric tests depend on it).
QString ArialProblem();
