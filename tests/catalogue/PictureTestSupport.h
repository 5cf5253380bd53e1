#pragma once
// Helpers of the picture tests: fixtures, outside tools fed through pipes,
// and a guard that fails a test on any painter warning.
#include "TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

inline QString PictureFixture(const QString &name)
{
    return QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../catalogue/data/") + name);
}

inline QByteArray PictureFixtureBytes(const QString &name)
{
    QFile f(PictureFixture(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(name);
    return f.readAll();
}

// Runs a tool with input on its standard input; its standard output, or an
// empty array (and a test failure) when it cannot run or fails.
inline QByteArray RunTool(const QString &program, const QStringList &args, const QByteArray &input)
{
    const QString path = FindTool(program);
    if (path.isEmpty()) {
        ADD_FAILURE() << MissingToolText(program).toStdString();
        return {};
    }
    QProcess p;
    p.start(path, args);
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << "cannot start " << qPrintable(program);
        return {};
    }
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << qPrintable(program) << " " << qPrintable(args.join(' '))
                      << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

// The pixels of two pictures agree (both compared as RGB32).
inline ::testing::AssertionResult SamePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes differ: " << a.width() << "x" << a.height() << " and "
                                             << b.width() << "x" << b.height();
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            if (x.pixel(col, row) != y.pixel(col, row))
                return ::testing::AssertionFailure()
                       << "pixel " << col << "," << row << " differs: " << std::hex << x.pixel(col, row)
                       << " and " << y.pixel(col, row);
        }
    }
    return ::testing::AssertionSuccess();
}

// Fails the running test on every Qt warning while it lives (painter
// warnings included).
class NoQtWarnings {
public:
    NoQtWarnings() { s_previous = qInstallMessageHandler(&Handler); }
    ~NoQtWarnings() { qInstallMessageHandler(s_previous); }
    NoQtWarnings(const NoQtWarnings &) = delete;
    NoQtWarnings &operator=(const NoQtWarnings &) = delete;

private:
    static void Handler(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            ADD_FAILURE() << "Qt message: " << message.toStdString();
    }
    static inline QtMessageHandler s_previous = nullptr;
};
