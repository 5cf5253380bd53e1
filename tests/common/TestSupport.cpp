/*
 * Implements the shared test helpers: a check of which family "Arial" resolves to, and lookups
 * over a fixed table of outside programs and the packages that bring them. ToolPackage and
 * KnownTools read that table, and MissingToolText builds its message from ToolPackage.
 * ToolOrFailure joins FindTool, ToolsRequired and MissingToolText so that a missing program is
 * reported as a non-fatal gtest failure while the caller still gets the empty path back.
 */
#include "TestSupport.h"

#include <QFont>
#include <QFontInfo>
#include <QStandardPaths>

#include <utility>

QString ArialProblem()
{
    // QFontInfo reports the family the font system actually matched rather than the one asked for,
    // so a fallback shows up here.
    const QString family = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    if (family == QLatin1String("Liberation Sans"))
        return {};
    return QStringLiteral("\"Arial\" resolves to \"%1\", not \"Liberation Sans\": install fonts-liberation2")
        .arg(family);
}

namespace {

// Every outside program the tests run, with the package that brings it.
constexpr std::pair<const char *, const char *> kTools[] = {
    {"pdfinfo", "poppler-utils"},
    {"pdftoppm", "poppler-utils"},
    {"pdfimages", "poppler-utils"},
    {"pdftocairo", "poppler-utils"},
    {"pdftotext", "poppler-utils"},
    {"pdffonts", "poppler-utils"},
    {"wmf2gd", "libwmf-bin"},
    {"wmf2svg", "libwmf-bin"},
    {"rsvg-convert", "librsvg2-bin"},
    {"bmptopnm", "netpbm"},
    {"ppmtopcx", "netpbm"},
    {"pcxtoppm", "netpbm"},
    {"identify", "imagemagick"},
    {"gio", "libglib2.0-bin"},
    {"update-mime-database", "shared-mime-info"},
    {"desktop-file-validate", "desktop-file-utils"},
    {"update-desktop-database", "desktop-file-utils"},
    {"cmake", "cmake"},
};

} // namespace

QString ToolPackage(const QString &tool)
{
    // Linear search with an exact, case-sensitive comparison; the first entry with that name wins.
    for (const auto &[name, package] : kTools)
        if (tool == QLatin1String(name))
            return QString::fromLatin1(package);
    return {};
}

QStringList KnownTools()
{
    QStringList tools;
    for (const auto &entry : kTools)
        tools << QString::fromLatin1(entry.first);
    return tools;
}

QString MissingToolText(const QString &tool)
{
    const QString package = ToolPackage(tool);
    if (package.isEmpty())
        return QStringLiteral("%1 is missing, and the tests' tool table names no package for it").arg(tool);
    return QStringLiteral("%1 is missing: install %2 in scripts/setup-deps").arg(tool, package);
}

bool ToolsRequired()
{
    // Any value other than exactly "0" keeps tools required, including an unset variable, for
    // which qgetenv gives an empty array.
    return qgetenv("RAVELIN_REQUIRE_TOOLS") != "0";
}

QString FindTool(const QString &tool)
{
    return QStandardPaths::findExecutable(tool);
}

QString ToolOrFailure(const QString &tool)
{
    const QString path = FindTool(tool);
    // Under RAVELIN_REQUIRE_TOOLS=0 a missing tool is silent here, so the caller must still check
    // for the empty path.
    if (path.isEmpty() && ToolsRequired())
        ADD_FAILURE() << MissingToolText(tool).toStdString();
    return path;
}
