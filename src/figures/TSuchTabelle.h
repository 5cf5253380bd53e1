#pragma once
// The placeholder table of a single label: values for names
// written in braces inside texts ("{Datum}", "{lfdNr}"), which text figures
// replace when they are drawn. Printing counts "lfdNr" up per copy and puts
// the job's total into "GesNr".
//
// It lives in figures/ and not in document/: text figures sit below the
// document and need it.
#include <QDate>
#include <QString>
#include <QStringList>

class TSuchTabelle {
public:
    // Starts with "Datum" and "DatumKurz" (today as dd.MM.yy), "DatumLang"
    // (dd. MMMM yyyy with the locale's month name), "lfdNr" = "1" and
    // "GesNr" = "##". The date is passed in so that tests need no clock.
    TSuchTabelle();
    explicit TSuchTabelle(const QDate &today);

    // The name is upper-cased; an existing entry gets the value, otherwise a
    // new entry is appended.
    void SetValue(const QString &name, const QString &value);
    // An entry holding a decimal integer is increased by one; otherwise
    // nothing changes.
    void Increment(const QString &name);
    // Case-insensitive.
    bool Lookup(const QString &name, QString &value) const;
    // "lfdNr" := "1", "GesNr" := "##".
    void ResetCounters();
    // The text with every known "{name}" replaced by its value. A name is
    // everything between "{" and the next "}", blanks included; unknown names
    // and a "{" without "}" stay as they are.
    QString Substitute(const QString &text) const;

    int Count() const { return int(m_keys.size()); }
    const QStringList &Keys() const { return m_keys; }
    const QStringList &Values() const { return m_values; }
    void Assign(const TSuchTabelle &other);

private:
    int IndexOf(const QString &name) const;

    QStringList m_keys; // upper case
    QStringList m_values;
};
