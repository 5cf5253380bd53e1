// The headless program: what the GUI does with a document, for scripts,
// tests and machines without a display.
//
// Errors go to stderr in German: at most one line with the reason, then the
// message the program would show (it names the file). Exit status 0 on
// success, 1 on an error, 2 on a usage mistake.
#include "app/BatchExport.h"
#include "app/BatchPrint.h"
#include "core/TScriptedUiServices.h"
#include "core/Version.h"
#include "document/TDocument.h"
#include "document/TEtikettFiler.h"
#include "figures/FigureKinds.h"
#include "figures/TFigure.h"
#include "figures/TFigureGroup.h"
#include "services/TLocalizer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cstdio>

namespace {

const char kUsage[] =
    "Aufruf: ravelin-batch BEFEHL ...\n"
    "  info DOC                 Dateiformat, Etikettenbogen, Designs und Elemente als JSON\n"
    "  convert DOC -o OUT.rvn   laden und neu speichern (im aktuellen Format)\n"
    "  print DOC -o OUT.pdf [--designs 1,3] [--count N] [--missing 1,2,5]\n"
    "        [--mode labels|labels-interleaved|sheets|sheets-interleaved|offscreen]\n"
    "        [--correction X,Y] [--landscape]\n"
    "                           die Designs auf die Etikettenbögen drucken (PDF-Datei)\n"
    "  --help                   diese Hilfe\n"
    "  --version                Programmversion\n";

int UsageError(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fputs(kUsage, stderr);
    std::fputs(kBatchExportUsage, stderr);
    return 2;
}

void PrintLine(const QString &text)
{
    if (!text.isEmpty())
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// The reason first, then the message; a wrong magic shows its own message and
// still ends with the load error.
int LoadFailed(const EFileLoadError &e, const QString &fileName)
{
    if (e.WrongFormat()) {
        PrintLine(e.Message());
        PrintLine(FilerText(TEtikettFiler::kCannotReadKey, fileName));
    } else {
        PrintLine(e.Reason());
        PrintLine(e.Message());
    }
    return 1;
}

QJsonObject FigureJson(const TFigure &f)
{
    QJsonObject o;
    const int kind = f.FileKind();
    const FigureKindInfo *info = FigureKinds::ByFileKind(kind);
    o.insert(QStringLiteral("kind"), kind);
    o.insert(QStringLiteral("class"), info ? QString::fromLatin1(info->className) : QString());
    o.insert(QStringLiteral("x"), f.X());
    o.insert(QStringLiteral("y"), f.Y());
    o.insert(QStringLiteral("w"), f.Width());
    o.insert(QStringLiteral("h"), f.Height());
    o.insert(QStringLiteral("angle"), f.Angle());
    if (const auto *group = dynamic_cast<const TFigureGroup *>(&f)) {
        QJsonArray members;
        for (int i = 0; i < group->MemberCount(); ++i)
            members.append(FigureJson(group->Member(i)));
        o.insert(QStringLiteral("members"), members);
    }
    return o;
}

QJsonObject DocumentJson(const TDocument &doc, const QString &format)
{
    const TEtikett &s = doc.Stock();
    QJsonObject stock;
    stock.insert(QStringLiteral("name"), s.Name());
    stock.insert(QStringLiteral("formatText"), s.FormatText());
    stock.insert(QStringLiteral("labelWidth"), double(s.LabelWidth()));
    stock.insert(QStringLiteral("labelHeight"), double(s.LabelHeight()));
    stock.insert(QStringLiteral("marginLeft"), double(s.MarginLeft()));
    stock.insert(QStringLiteral("marginTop"), double(s.MarginTop()));
    stock.insert(QStringLiteral("gapX"), double(s.GapX()));
    stock.insert(QStringLiteral("gapY"), double(s.GapY()));
    stock.insert(QStringLiteral("across"), s.Across());
    stock.insert(QStringLiteral("down"), s.Down());
    stock.insert(QStringLiteral("landscape"), s.Landscape() ? 1 : 0);
    stock.insert(QStringLiteral("backSide"), s.BackSide() ? 1 : 0);
    stock.insert(QStringLiteral("rotated"), s.Rotated() ? 1 : 0);
    stock.insert(QStringLiteral("pageWidth"), double(s.PageWidth()));
    stock.insert(QStringLiteral("pageHeight"), double(s.PageHeight()));

    QJsonArray designs;
    for (int i = 0; i < doc.DesignCount(); ++i) {
        QJsonObject design;
        design.insert(QStringLiteral("name"), doc.DesignName(i));
        QJsonArray figures;
        const TEinzelEtikett &label = doc.Design(i);
        for (int k = 0; k < label.FigureCount(); ++k)
            figures.append(FigureJson(label.Figure(k)));
        design.insert(QStringLiteral("figures"), figures);
        designs.append(design);
    }

    QJsonObject root;
    root.insert(QStringLiteral("format"), format);
    root.insert(QStringLiteral("stock"), stock);
    root.insert(QStringLiteral("designs"), designs);
    return root;
}

int Info(const QStringList &args)
{
    if (args.size() != 1 || args[0].startsWith(QLatin1Char('-')))
        return UsageError(QStringLiteral("info erwartet genau eine Datei"));
    const QString &fileName = args[0];
    auto doc = std::make_unique<TDocument>();
    TEtikettFiler filer(*doc);
    try {
        filer.LoadFromFile(fileName);
    } catch (const EFileLoadError &e) {
        return LoadFailed(e, fileName);
    }
    const QByteArray json =
        QJsonDocument(DocumentJson(*doc, filer.MagicRead())).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return 0;
}

int Convert(const QStringList &args)
{
    QString input, output;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("-o")) {
            if (i + 1 >= args.size() || !output.isEmpty())
                return UsageError(QStringLiteral("-o erwartet eine Ausgabedatei"));
            output = args[++i];
        } else if (args[i].startsWith(QLatin1Char('-')) || !input.isEmpty()) {
            return UsageError(QStringLiteral("Unbekanntes Argument: %1").arg(args[i]));
        } else {
            input = args[i];
        }
    }
    if (input.isEmpty() || output.isEmpty())
        return UsageError(QStringLiteral("convert erwartet DOC -o OUT.rvn"));
    // The document format goes into a file named for it only: "out.png"
    // holding a document would fool every program that opens it.
    if (QFileInfo(output).suffix().compare(QLatin1String("rvn"), Qt::CaseInsensitive) != 0)
        return UsageError(
            QStringLiteral("convert schreibt Dokumente: die Ausgabedatei muss auf .rvn enden: %1")
                .arg(output));
    std::unique_ptr<TDocument> doc;
    try {
        doc = TEtikettFiler::LoadDocument(input);
    } catch (const EFileLoadError &e) {
        return LoadFailed(e, input);
    }
    try {
        TEtikettFiler(*doc).SaveToFile(output);
    } catch (const EFileSaveError &e) {
        PrintLine(e.Reason());
        PrintLine(e.Message());
        return 1;
    }
    return 0;
}

// stderr carries our German errors and nothing else: notes and warnings of
// Qt and of the libraries below it (the runtime folder of the offscreen
// platform, "libpng error: Write Error" on a full disk, ...) are English and
// repeat what the command reports in its own words, so they are left out.
// Only a fatal message still goes out before the program ends.
QtMessageHandler g_qtMessages = nullptr;
void QtMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg && g_qtMessages)
        g_qtMessages(type, context, text);
}

} // namespace

int main(int argc, char **argv)
{
    g_qtMessages = qInstallMessageHandler(QtMessage);
    // Text is measured and drawn through Qt's fonts, which need a GUI
    // application; the program never opens a window, so it runs on the
    // offscreen platform unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QCoreApplication::setApplicationName(QStringLiteral("Ravelin"));
    // The localiser comes first: messages are looked up by key. The command
    // line is ours, not the language-file maintenance modes of the GUI.
    TLocalizer localizer;
    // Warnings (characters saved as "?") go to stderr; the load and save
    // errors are printed by the commands themselves, so message boxes
    // raised on the way (a wrong field tag, an invalid element) stay quiet
    // and the error has at most one line of reason.
    TScriptedUiServices ui;
    ui.SetMessageSink([](const QString &text, IUiServices::MessageKind kind) {
        if (kind == IUiServices::MessageKind::Warning)
            PrintLine(text);
    });
    SetUiServices(&ui);

    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString &command = args.first();
    int status = 2;
    if (command == QLatin1String("--version")) {
        std::printf("ravelin-batch %s\n", qPrintable(Version::Text()));
        status = 0;
    } else if (command == QLatin1String("--help")) {
        std::fputs(kUsage, stdout);
        std::fputs(kBatchExportUsage, stdout);
        status = 0;
    } else if (command == QLatin1String("info")) {
        status = Info(args.mid(1));
    } else if (command == QLatin1String("convert")) {
        status = Convert(args.mid(1));
    } else if (command == QLatin1String("print")) {
        status = BatchPrint(args.mid(1), {UsageError, LoadFailed});
    } else if (command == QLatin1String("export")) {
        status = BatchExport(args.mid(1));
    } else {
        status = UsageError(QStringLiteral("Unbekannter Befehl: %1").arg(command));
    }
    SetUiServices(nullptr);
    return status;
}
