/*
 * Converts the program's "description|patterns" filter strings into the ";;"-separated form Qt's
 * file dialogs take. QtFileDialogFilter walks the pairs, WithoutPatternList strips the bracketed
 * list a description may carry, and QtPatterns rebuilds the patterns in Qt's blank-separated form.
 */
#include "document/FileDialogFilter.h"

#include <QStringList>

namespace {

// The description without a bracketed list at its end ("RVL-Datei (*.rvn)"
// gives "RVL-Datei").
QString WithoutPatternList(const QString &description)
{
    const QString d = description.trimmed();
    // Only a bracket at the very end counts, e.g. "Bild (neu) Datei" stays whole.
    if (!d.endsWith(QLatin1Char(')')))
        return d;
    // The last "(" is taken, so "A (b) (*.x)" gives "A (b)".
    const qsizetype open = d.lastIndexOf(QLatin1Char('('));
    if (open < 0)
        return d;
    return d.left(open).trimmed();
}

QString QtPatterns(const QString &patterns)
{
    QStringList out;
    for (const QString &p : patterns.split(QLatin1Char(';'))) {
        QString t = p.trimmed();
        if (t.isEmpty())
            continue;
        if (t == QLatin1String("*.*"))
            t = QStringLiteral("*");
        // A blank inside a pattern would split it in Qt's form.
        for (const QString &part : t.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (!out.contains(part))
                out << part;
    }
    if (out.isEmpty())
        out << QStringLiteral("*");
    return out.join(QLatin1Char(' '));
}

} // namespace

QString QtFileDialogFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Steps by two: each even part is a description, the part after it its patterns; a last
    // description without a partner gets "*".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = WithoutPatternList(parts[i]);
        const QString patterns = QtPatterns(i + 1 < parts.size() ? parts[i + 1] : QString());
        // Skipped only for an empty last part without a partner, as the final part after "a|*.a|".
        if (description.isEmpty() && i + 1 >= parts.size() && parts[i].trimmed().isEmpty())
            continue; // a trailing "|"
        entries << (description.isEmpty() ? QStringLiteral("(%1)").arg(patterns)
                                          : QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return entries.join(QStringLiteral(";;"));
}
