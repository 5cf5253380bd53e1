#include "printing/SelectionExport.h"

#include "core/UiServices.h"
#include "document/FigureClipboard.h"
#include "document/TEinzelEtikett.h"
#include "figures/TFigure.h"
#include "printing/TExportBMPCanvas.h"
#include "printing/TExportWMFCanvas.h"
#include "services/TLocalizer.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr const char *kCannotSaveKey =
    "IDS_CANNOTSAVEFILE"; // "Die Datei %s konnte nicht gespeichert werden."
constexpr const char *kCaptionKey = "IDS_EXPORTCAPTION";
constexpr const char *kFilterKey = "IDS_EXPORTFILTER";

void WarnNoSelection()
{
    UiServices().Message(Localizer().GetText(QString::fromLatin1(TFigureClipboard::kNoSelectionKey)),
                         IUiServices::MessageKind::Warning);
}

// The canvas set up for the selection: its top-left device pixel at (0, 0),
// the picture extra pixels larger than the bounds; then the figures.
void PaintSelection(const TEinzelEtikett &label, TExportCanvas &target, int extra)
{
    const TRect bounds = label.Selection().DeviceBounds(target.Canvas());
    target.SetSize(bounds.Width() + extra, bounds.Height() + extra);
    target.Canvas().SetOriginX(bounds.left);
    target.Canvas().SetOriginY(bounds.top);
    // Painting order is the order of the figures on the label.
    for (int i = 0; i < label.FigureCount(); ++i)
        if (label.Figure(i).Selected())
            label.Figure(i).DrawExport(target.Canvas());
}

QString DocumentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

} // namespace

QByteArray SelectionAsMetafile(const TEinzelEtikett &label)
{
    if (label.SelectionCount() == 0) {
        WarnNoSelection();
        return {};
    }
    TExportWMFCanvas metafile;
    PaintSelection(label, metafile, 1);
    return metafile.MetafileBytes();
}

bool SaveSelectionAsMetafile(const TEinzelEtikett &label, const QString &fileName)
{
    const QByteArray bytes = SelectionAsMetafile(label);
    if (bytes.isEmpty())
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        UiServices().Message(Localizer().FormatText(QString::fromLatin1(kCannotSaveKey), {fileName}) +
                                 QLatin1Char('\n') + file.errorString(),
                             IUiServices::MessageKind::Error);
        return false;
    }
    return true;
}

QImage SelectionAsBitmap(const TEinzelEtikett &label)
{
    if (label.SelectionCount() == 0)
        return {};
    TExportBMPCanvas bitmap;
    PaintSelection(label, bitmap, 2);
    return bitmap.Bitmap();
}

QString ExportSelectionToFile(const TEinzelEtikett &label, const QString &directory)
{
    if (label.SelectionCount() == 0) {
        WarnNoSelection();
        return {};
    }
    IUiServices::SaveRequest request;
    request.caption = Localizer().GetText(QString::fromLatin1(kCaptionKey));
    request.directory = directory.isEmpty() ? DocumentsFolder() : directory;
    request.fileName = QStringLiteral("export.wmf");
    request.filter = Localizer().GetText(QString::fromLatin1(kFilterKey));
    request.defaultSuffix = QStringLiteral("wmf");
    const QString fileName = UiServices().SaveFileName(request);
    if (fileName.isEmpty())
        return {};
    return SaveSelectionAsMetafile(label, fileName) ? fileName : QString();
}

void InstallSelectionBitmap()
{
    TFigureClipboard::SetSelectionRenderer(&SelectionAsBitmap);
}

namespace {
// Every program that links the export offers the bitmap on copy.
const bool kBitmapInstalled = (InstallSelectionBitmap(), true);
} // namespace
