/*
 * Helpers that let the document file tests work on bytes instead of document paths. Golden files
 * are found in a directory fixed relative to the test data root and read whole. The filer then
 * loads and saves them in memory. A file that cannot be opened reads as an empty array, so callers
 * assert that it is not empty.
 */
#pragma once
// Helpers of the document file tests: the golden files, reading and writing
// bytes, and documents loaded from bytes.
#include "document/TDocument.h"
#include "document/TEtikettFiler.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>

inline QString GoldenDir()
{
    // RAVELIN_TEST_DATA is a string literal joined to the rest at compile time; cleanPath folds
    // away the "..".
    return QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../document/data/golden"));
}

inline QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array rather than an error.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline bool WriteAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // Succeeds only when every byte was written; a short write returns false.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Every golden file (names only).
inline QStringList GoldenFiles()
{
    // Regular files matching *.rvn, sorted by name, so ".old.rvn" and ".expected.rvn" files are
    // listed as well.
    return QDir(GoldenDir()).entryList({QStringLiteral("*.rvn")}, QDir::Files, QDir::Name);
}

inline QByteArray Golden(const QString &name)
{
    return ReadAll(GoldenDir() + QLatin1Char('/') + name);
}

inline std::unique_ptr<TDocument> LoadBytes(const QByteArray &data, ViewContext *view = nullptr)
{
    return TEtikettFiler::LoadDocumentFromBytes(data, QStringLiteral("test.rvn"), view);
}

inline QByteArray SaveBytes(const TDocument &doc)
{
    return TEtikettFiler(doc).SaveToBytes();
}
