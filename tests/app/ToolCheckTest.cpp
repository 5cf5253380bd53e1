// The outside tools of the tests: each comes from a package scripts/setup-deps
// installs, and a test whose tool is missing fails with the package to
// install instead of passing with its checks left out.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString SetupDeps()
{
    return QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../../scripts/setup-deps"));
}

struct ChildRun {
    int status = -1;
    QString out;
};

// This test program once more, with only filter selected and PATH holding
// nothing but an empty folder.
ChildRun RunWithoutTools(const QString &filter, const QString &requireTools)
{
    QTemporaryDir empty;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), empty.path());
    if (requireTools.isNull())
        env.remove(QStringLiteral("RAVELIN_REQUIRE_TOOLS"));
    else
        env.insert(QStringLiteral("RAVELIN_REQUIRE_TOOLS"), requireTools);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    ChildRun r;
    if (!p.waitForFinished(300000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromLocal8Bit(p.readAll());
    return r;
}

} // namespace

TEST(ToolCheck, EveryToolsPackageIsInstalledBySetupDeps)
{
    QFile f(SetupDeps());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(SetupDeps());
    const QString script = QString::fromUtf8(f.readAll());
    const QRegularExpression list(QStringLiteral("packages=\\(([^)]*)\\)"));
    const QRegularExpressionMatch m = list.match(script);
    ASSERT_TRUE(m.hasMatch());
    const QStringList packages =
        m.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    ASSERT_FALSE(KnownTools().isEmpty());
    for (const QString &tool : KnownTools()) {
        const QString package = ToolPackage(tool);
        EXPECT_TRUE(packages.contains(package)) << qPrintable(tool) << " comes from " << qPrintable(package);
    }
    EXPECT_EQ(ToolPackage(QStringLiteral("no-such-tool")), QString());
}

// A test that needs pdfinfo, run where no tool can be found: it fails and
// names the package, unless the developer said RAVELIN_REQUIRE_TOOLS=0, when
// it is reported as skipped (never as passed).
TEST(ToolCheck, AMissingToolFailsTheTestThatNeedsIt)
{
    const QString filter = QStringLiteral("BatchExport.LabelSizeAtTheResolutionInEveryFormat");
    for (const QString &require : {QString(), QStringLiteral("1")}) {
        const ChildRun r = RunWithoutTools(filter, require);
        EXPECT_NE(r.status, 0) << qPrintable(r.out);
        EXPECT_TRUE(
            r.out.contains(QStringLiteral("pdfinfo is missing: install poppler-utils in scripts/setup-deps")))
            << qPrintable(r.out);
        EXPECT_TRUE(r.out.contains(QStringLiteral("[  FAILED  ] ") + filter)) << qPrintable(r.out);
    }
    const ChildRun skipped = RunWithoutTools(filter, QStringLiteral("0"));
    EXPECT_EQ(skipped.status, 0) << qPrintable(skipped.out);
    EXPECT_TRUE(skipped.out.contains(QStringLiteral("[  SKIPPED ] ") + filter)) << qPrintable(skipped.out);
    EXPECT_FALSE(skipped.out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(skipped.out);
}
