/*
 * Joins strings into one comma-separated line and splits such a line back. An item is quoted, with
 * its inner quotes doubled, when it is empty or holds a blank, comma or quote.
 */
#include "document/CommaText.h"

namespace CommaText {
namespace {

constexpr QChar kDelimiter = QLatin1Char(',');
constexpr QChar kQuote = QLatin1Char('"');

bool IsBlank(QChar c)
{
    // Every character up to and including space counts as blank, control characters included.
    return c.unicode() <= u' ';
}

} // namespace

bool NeedsQuotes(const QString &item)
{
    if (item.isEmpty())
        return true;
    for (const QChar c : item)
        if (IsBlank(c) || c == kDelimiter || c == kQuote)
            return true;
    return false;
}

QString Join(const QStringList &items)
{
    QString out;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += kDelimiter;
        const QString &item = items[i];
        if (!NeedsQuotes(item)) {
            out += item;
            continue;
        }
        out += kQuote;
        for (const QChar c : item) {
            // An inner quote is doubled: the item say "hi" becomes "say ""hi""".
            if (c == kQuote)
                out += kQuote;
            out += c;
        }
        out += kQuote;
    }
    return out;
}

std::optional<QStringList> Split(const QString &text, int maxItems)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool first = true;
    auto add = [&](QString item) {
        if (items.size() >= maxItems)
            return false;
        items.append(std::move(item));
        return true;
    };
    // Every round consumes at least one character or ends the loop, so the
    // text is read once.
    while (i < n) {
        // After the first round one comma is skipped; a comma at the very start is kept, so the
        // bare-item branch turns it into an empty first item.
        if (!first && text[i] == kDelimiter)
            ++i;
        while (i < n && IsBlank(text[i]))
            ++i;
        if (i < n) {
            if (text[i] == kQuote) {
                QString item;
                qsizetype j = i + 1;
                // An unclosed quote takes the rest of the text as the item.
                while (j < n) {
                    if (text[j] == kQuote) {
                        if (j + 1 < n && text[j + 1] == kQuote) {
                            item += kQuote;
                            j += 2;
                            continue;
                        }
                        break; // closing quote
                    }
                    item += text[j];
                    ++j;
                }
                // Going past maxItems makes the whole split fail with nullopt.
                if (!add(std::move(item)))
                    return std::nullopt;
                // Steps past the closing quote: the text a, "b""c", gives the items a, b"c and an
                // empty last item.
                i = j + 1;
            } else {
                qsizetype j = i;
                // A bare item ends at a blank or a comma, so a b splits into two items.
                while (j < n && !IsBlank(text[j]) && text[j] != kDelimiter)
                    ++j;
                if (!add(text.mid(i, j - i)))
                    return std::nullopt;
                i = j;
            }
        } else if (!first) {
            // A delimiter at the very end (only blanks after it) leaves an
            // empty last item.
            if (!add(QString()))
                return std::nullopt;
        }
        while (i < n && IsBlank(text[i]))
            ++i;
        first = false;
    }
    return items;
}

} // namespace CommaText
