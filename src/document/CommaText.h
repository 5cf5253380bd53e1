#pragma once
// Comma text: a list of strings in one line, as the settings store keeps a
// label stock. Items are separated by commas. An item that is empty or holds
// a blank, a control character, a comma or a double quote is written in
// double quotes, with each inner double quote doubled; so an empty item
// survives as "" and is never confused with a missing one.
//
// Splitting follows the same rules from the other side: blanks and control
// characters outside quotes separate items as commas do and are dropped; a
// quoted item runs to its closing quote (doubled quotes inside give one),
// or to the end of the text when the closing quote is missing; text right
// after a closing quote starts the next item.
#include <QString>
#include <QStringList>
#include <optional>

namespace CommaText {

// More items than this are refused when splitting: settings values are
// outside input and no caller needs more than a few dozen.
constexpr int kDefaultMaxItems = 4096;

QString Join(const QStringList &items);

// The items of text, or nullopt when it holds more than maxItems items.
std::optional<QStringList> Split(const QString &text, int maxItems = kDefaultMaxItems);

// Whether Join puts item in quotes.
bool NeedsQuotes(const QString &item);

} // namespace CommaText
