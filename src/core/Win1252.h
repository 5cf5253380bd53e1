#pragma once
// The Windows-1252 code page, in which documents store their strings.
#include <QByteArray>
#include <QString>

namespace Win1252 {

QString Decode(const QByteArray &bytes);
QString Decode(const char *data, qsizetype size);

// Characters that Windows-1252 cannot hold become '?'; unmappable (if given)
// receives how many there were, so the caller can warn once.
QByteArray Encode(const QString &text, int *unmappable = nullptr);

// Whether every character of text can be stored.
bool CanEncode(const QString &text);
bool CanEncode(QChar c);

} // namespace Win1252
