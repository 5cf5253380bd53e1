#pragma once
// Small helpers shared by the tests.
#include "core/TScriptedUiServices.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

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

// --- outside tools --------------------------------------------------------------
// Every outside program a test runs is installed by scripts/setup-deps. A
// test whose tool is missing fails with "install <package> in
// scripts/setup-deps"; it never passes by leaving its checks out. Only
// RAVELIN_REQUIRE_TOOLS=0 (a developer's explicit choice) turns the failure
// into a visible skip; scripts/test sets it to 1.

// The Debian package scripts/setup-deps installs the tool with; empty for a
// tool the table does not know (a test fault: add it).
QString ToolPackage(const QString &tool);
// Every tool of that table.
QStringList KnownTools();
// "pdfinfo is missing: install poppler-utils in scripts/setup-deps".
QString MissingToolText(const QString &tool);
// False only under RAVELIN_REQUIRE_TOOLS=0.
bool ToolsRequired();
// The tool's path, or empty.
QString FindTool(const QString &tool);
// The tool's path; when it is missing, a non-fatal test failure (or nothing
// under RAVELIN_REQUIRE_TOOLS=0) and an empty path. For helpers that cannot
// return from the test.
QString ToolOrFailure(const QString &tool);

// Declares `const QString var` holding the tool's path. When the tool is
// missing the test fails (skips under RAVELIN_REQUIRE_TOOLS=0) and the
// function returns at once.
#define RAVELIN_REQUIRE_TOOL(var, tool)                                                                      \
    const QString var = FindTool(QString::fromLatin1(tool));                                                 \
    if (var.isEmpty()) {                                                                                     \
        if (ToolsRequired())                                                                                 \
            FAIL() << MissingToolText(QString::fromLatin1(tool)).toStdString();                              \
        else                                                                                                 \
            GTEST_SKIP() << MissingToolText(QString::fromLatin1(tool)).toStdString();                        \
    }

// The same for something a package installs that is not a program (fonts,
// data files): ok is whether it is there.
#define RAVELIN_REQUIRE_PACKAGE(ok, package, what)                                                           \
    if (!(ok)) {                                                                                             \
        const std::string text =                                                                             \
            std::string(what) + " not found: install " + (package) + " in scripts/setup-deps";               \
        if (ToolsRequired())                                                                                 \
            FAIL() << text;                                                                                  \
        else                                                                                                 \
            GTEST_SKIP() << text;                                                                            \
    }
