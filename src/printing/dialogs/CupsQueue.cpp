#include "printing/dialogs/CupsQueue.h"

#include "services/TLocalizer.h"

#include <QByteArray>
#include <QSet>

#include <cups/cups.h>

#include <algorithm>

namespace CupsQueue {

namespace {

// The queue name without an instance ("Drucker/Kopie" prints on "Drucker").
QByteArray QueueOf(const QString &queue)
{
    return queue.section(QLatin1Char('/'), 0, 0).toUtf8();
}

// The server's last answer in German where we know it, else its own text.
QString Reason()
{
    switch (cupsLastError()) {
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_INTERNAL:
        return Localizer().GetText(QStringLiteral("IDS_CUPSNOSERVER"));
    case IPP_STATUS_ERROR_NOT_FOUND:
        return Localizer().GetText(QStringLiteral("IDS_CUPSNOQUEUE"));
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return Localizer().GetText(QStringLiteral("IDS_CUPSNOTACCEPTING"));
    default:
        break;
    }
    QString text = QString::fromUtf8(cupsLastErrorString()).trimmed();
    if (text.isEmpty())
        text = QString::fromLatin1(ippErrorString(cupsLastError()));
    // It stands inside the sentence that names the printer.
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

bool ServerAnswers()
{
    http_t *http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

// Options that put several pages on one sheet or scale the page: a label
// sheet must come out exactly as drawn.
bool ScalesTheSheet(const QString &name)
{
    static const QSet<QString> names{
        // several pages on a sheet, or the page made to fit
        QStringLiteral("number-up"), QStringLiteral("number-up-layout"), QStringLiteral("fit-to-page"),
        QStringLiteral("fitplot"), QStringLiteral("fill"), QStringLiteral("crop-to-fit"),
        QStringLiteral("print-scaling"), QStringLiteral("scaling"), QStringLiteral("natural-scaling"),
        QStringLiteral("ppi"), QStringLiteral("position"),
        // paper and orientation: the job's own page decides them
        QStringLiteral("media"), QStringLiteral("PageSize"), QStringLiteral("PageRegion"),
        QStringLiteral("landscape"), QStringLiteral("orientation-requested")};
    return names.contains(name);
}

} // namespace

QString Problem(const QString &queue)
{
    const QByteArray name = QueueOf(queue);
    if (name.isEmpty())
        return Localizer().GetText(QStringLiteral("IDS_CUPSNOQUEUE"));
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest) {
        // libcups reports a server that is not there as a queue not found.
        return ServerAnswers() ? Reason() : Localizer().GetText(QStringLiteral("IDS_CUPSNOSERVER"));
    }
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool refuses = accepting && QByteArray(accepting) == "false";
    cupsFreeDests(1, dest);
    return refuses ? Localizer().GetText(QStringLiteral("IDS_CUPSNOTACCEPTING")) : QString();
}

Options SheetOptions(const Options &pageOptions, const QStringList &driverOptions)
{
    Options options;
    for (int i = 0; i + 1 < driverOptions.size(); i += 2) {
        if (!ScalesTheSheet(driverOptions.at(i)))
            options.append({driverOptions.at(i), driverOptions.at(i + 1)});
    }
    // The page's own settings last: they win over anything a dialog left.
    for (const auto &option : pageOptions) {
        for (int i = options.size() - 1; i >= 0; --i)
            if (options.at(i).first == option.first)
                options.removeAt(i);
        options.append(option);
    }
    options.append({QStringLiteral("number-up"), QStringLiteral("1")});
    options.append({QStringLiteral("print-scaling"), QStringLiteral("none")});
    return options;
}

int Submit(const QString &queue, const QString &fileName, const QString &title, const Options &options,
           QString *error)
{
    int count = 0;
    cups_option_t *list = nullptr;
    for (const auto &option : options) {
        const QByteArray name = option.first.toUtf8();
        const QByteArray value = option.second.toUtf8();
        count = cupsAddOption(name.constData(), value.constData(), count, &list);
    }
    const QByteArray name = QueueOf(queue);
    const QByteArray file = fileName.toLocal8Bit();
    const QByteArray jobName = title.toUtf8();
    const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.constData(), file.constData(), jobName.constData(),
                                  count, list);
    if (id <= 0 && error)
        *error = Reason();
    cupsFreeOptions(count, list);
    return id > 0 ? id : 0;
}

QList<Job> Jobs(const QString &queue)
{
    QList<Job> result;
    cups_job_t *jobs = nullptr;
    const QByteArray name = QueueOf(queue);
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.isEmpty() ? nullptr : name.constData(), 0,
                                   CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i) {
        Job job;
        job.id = jobs[i].id;
        job.title = QString::fromUtf8(jobs[i].title);
        job.finished = jobs[i].state >= IPP_JSTATE_CANCELED;
        job.completed = jobs[i].state == IPP_JSTATE_COMPLETED;
        result.append(job);
    }
    if (count > 0)
        cupsFreeJobs(count, jobs);
    std::sort(result.begin(), result.end(), [](const Job &a, const Job &b) { return a.id > b.id; });
    return result;
}

} // namespace CupsQueue
