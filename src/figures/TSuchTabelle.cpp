/*
 * Keeps upper-cased placeholder names in one list and their string values, index for index, in a
 * second list, and replaces "{name}" in texts from them. SetValue, Lookup and Increment all find
 * an entry through IndexOf, so names match regardless of case and each name appears at most once.
 * Substitute scans for braces left to right and resolves each enclosed name through Lookup.
 */
#include "figures/TSuchTabelle.h"

#include <QLocale>
#include <limits>

TSuchTabelle::TSuchTabelle() : TSuchTabelle(QDate::currentDate()) {}

TSuchTabelle::TSuchTabelle(const QDate &today)
{
    const QString kurz = today.toString(QStringLiteral("dd.MM.yy"));
    SetValue(QStringLiteral("Datum"), kurz);
    SetValue(QStringLiteral("DatumKurz"), kurz);
    // QLocale() is the default locale, so the month name follows it.
    SetValue(QStringLiteral("DatumLang"), QLocale().toString(today, QStringLiteral("dd. MMMM yyyy")));
    ResetCounters();
}

int TSuchTabelle::IndexOf(const QString &name) const
{
    // Keys are stored upper-cased, so upper-casing the probe makes the search case-insensitive; -1
    // when absent.
    return int(m_keys.indexOf(name.toUpper()));
}

void TSuchTabelle::SetValue(const QString &name, const QString &value)
{
    const int i = IndexOf(name);
    if (i >= 0) {
        m_values[i] = value;
        return;
    }
    // Appending to both lists together keeps keys and values index-aligned.
    m_keys << name.toUpper();
    m_values << value;
}

void TSuchTabelle::Increment(const QString &name)
{
    const int i = IndexOf(name);
    if (i < 0)
        return;
    bool ok = false;
    const int n = m_values[i].toInt(&ok, 10);
    // Only a base-10 value below the int maximum is raised: "7" becomes "8", while "##", "" or the
    // maximum stay, which keeps n + 1 in range.
    if (ok && n < std::numeric_limits<int>::max())
        m_values[i] = QString::number(n + 1);
}

bool TSuchTabelle::Lookup(const QString &name, QString &value) const
{
    const int i = IndexOf(name);
    if (i < 0)
        return false;
    value = m_values[i];
    return true;
}

void TSuchTabelle::ResetCounters()
{
    SetValue(QStringLiteral("lfdNr"), QStringLiteral("1"));
    SetValue(QStringLiteral("GesNr"), QStringLiteral("##"));
}

QString TSuchTabelle::Substitute(const QString &text) const
{
    // Identifiers, blanks and other characters are copied as they are; only
    // an opening brace starts a placeholder, so scanning for braces is the
    // whole of the token walk.
    QString out;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), pos);
        if (open < 0)
            break;
        // The name runs to the first "}" after "{", so "A{x{y}B" looks up "x{y".
        const qsizetype close = text.indexOf(QLatin1Char('}'), open + 1);
        // Without a closing brace the scan ends and the rest, that "{" included, is appended as
        // is.
        if (close < 0)
            break;
        out += QStringView(text).mid(pos, open - pos);
        QString value;
        // With Datum set, "am {datum}, {X}" gives "am ", the value, then ", {X}" when X is
        // unknown.
        if (Lookup(text.mid(open + 1, close - open - 1), value))
            out += value;
        else
            out += QStringView(text).mid(open, close - open + 1);
        pos = close + 1;
    }
    out += QStringView(text).mid(pos);
    return out;
}

void TSuchTabelle::Assign(const TSuchTabelle &other)
{
    m_keys = other.m_keys;
    m_values = other.m_values;
}
