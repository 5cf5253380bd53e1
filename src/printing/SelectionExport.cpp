/*
 * Renders the selected figures of one label as a metafile, a screen bitmap, a PNG and an SVG,
 * writes the metafile to a file the user picks in a save dialog, and hands the bitmap and extra
 * formats to the figure clipboard. Every public function checks the selection count first. The
 * metafile and export paths warn when nothing is selected, while the clipboard paths return empty
 * without a message. All four pictures go through PaintSelection, which sizes the target from the
 * selection's bounds as measured on that target. The clipboard hooks are registered during static
 * initialisation through kBitmapInstalled.
 */
#include "printing/SelectionExport.h"

#include "core/UiServices.h"
#include "document/FigureClipboard.h"
#include "document/TEinzelEtikett.h"
#include "figures/TFigure.h"
#include "printing/TExportBMPCanvas.h"
#include "printing/TExportVectorCanvas.h"
#include "printing/TExportWMFCanvas.h"
#include "services/FileAccess.h"
#include "services/TLocalizer.h"

#include <QBuffer>
#include <QDir>
#include <QMimeData>
#include <QStandardPaths>

namespace {

constexpr const char *kCannotSaveKey =
    "IDS_CANNOTSAVEFILE"; // "Die Datei %s konnte nicht gespeichert werden."
// Keys for the save dialog's caption and file filter, looked up through Localizer in
// ExportSelectionToFile.
constexpr const char *kCaptionKey = "IDS_EXPORTCAPTION";
constexpr const char *kFilterKey = "IDS_EXPORTFILTER";
// The resolution of the PNG and SVG the clipboard offers.
constexpr double kClipboardDpi = 300.0;

// Used only on the metafile and export paths. The clipboard paths return empty without any
// message.
void WarnNoSelection()
{
    UiServices().Message(Localizer().GetText(QString::fromLatin1(TFigureClipboard::kNoSelectionKey)),
                         IUiServices::MessageKind::Warning);
}

// The canvas set up for the selection: its top-left device pixel at (0, 0),
// the picture extra pixels larger than the bounds; then the figures.
void PaintSelection(const TEinzelEtikett &label, TExportCanvas &target, int extra)
{
    // The bounds are measured on the target's own canvas, so they are in that target's pixels:
    // screen pixels for the bitmap, dpi-based pixels for the PNG. Example: bounds left 120, top
    // 40, 200×80, extra 2 gives a 202×82 surface, and the figure pixel at (120, 40) lands at (0,
    // 0).
    const TRect bounds = label.Selection().DeviceBounds(target.Canvas());
    // The origin pins the bounds' left and top edges, so the extra pixels only extend the surface
    // past the right and bottom edges.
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
    // writableLocation returns an empty string when the platform has no documents location, so the
    // home folder is used instead.
    return docs.isEmpty() ? QDir::homePath() : docs;
}

} // namespace

QByteArray SelectionAsMetafile(const TEinzelEtikett &label)
{
    // The empty result also tells SaveSelectionAsMetafile that there is nothing to write.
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
    // Empty bytes cover the no-selection case, where the warning was already shown, so no second
    // message follows.
    if (bytes.isEmpty())
        return false;
    QString reason;
    // WriteFileAtomically fills reason, which is shown on its own line under the localised message
    // with fileName put into it.
    if (!FileAccess::WriteFileAtomically(fileName, bytes, &reason)) {
        UiServices().Message(Localizer().FormatText(QString::fromLatin1(kCannotSaveKey), {fileName}) +
                                 QLatin1Char('\n') + reason,
                             IUiServices::MessageKind::Error);
        return false;
    }
    return true;
}

QImage SelectionAsBitmap(const TEinzelEtikett &label)
{
    // No warning here, because this runs through the clipboard's renderer hook.
    if (label.SelectionCount() == 0)
        return {};
    TExportBMPCanvas bitmap;
    PaintSelection(label, bitmap, 2);
    return bitmap.Bitmap();
}

QByteArray SelectionAsPng(const TEinzelEtikett &label, double dpi)
{
    if (label.SelectionCount() == 0)
        return {};
    // The canvas is made at the given dpi, so PaintSelection measures the bounds in pixels of that
    // resolution.
    TExportBMPCanvas bitmap(dpi, TExportBMPCanvas::Background::Transparent);
    PaintSelection(label, bitmap, 2);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // If the buffer fails to open or the PNG encoder fails, the result is empty, just as with no
    // selection, and AddSelectionFormats then leaves the format out.
    if (!buffer.open(QIODevice::WriteOnly) || !bitmap.Bitmap().save(&buffer, "PNG"))
        return {};
    return bytes;
}

QByteArray SelectionAsSvg(const TEinzelEtikett &label)
{
    if (label.SelectionCount() == 0)
        return {};
    // The SVG always uses kClipboardDpi; unlike the PNG, it takes no resolution parameter.
    TExportSVGCanvas svg(kClipboardDpi);
    PaintSelection(label, svg, 1);
    return svg.Finish();
}

void AddSelectionFormats(const TEinzelEtikett &label, QMimeData &data)
{
    // Each format is checked on its own. With no selection both are empty and data is left
    // unchanged.
    const QByteArray png = SelectionAsPng(label, kClipboardDpi);
    if (!png.isEmpty())
        data.setData(QStringLiteral("image/png"), png);
    const QByteArray svg = SelectionAsSvg(label);
    if (!svg.isEmpty())
        data.setData(QStringLiteral("image/svg+xml"), svg);
}

QString ExportSelectionToFile(const TEinzelEtikett &label, const QString &directory)
{
    if (label.SelectionCount() == 0) {
        WarnNoSelection();
        return {};
    }
    IUiServices::SaveRequest request;
    request.caption = Localizer().GetText(QString::fromLatin1(kCaptionKey));
    // An empty directory argument starts the dialog in DocumentsFolder().
    request.directory = directory.isEmpty() ? DocumentsFolder() : directory;
    request.fileName = QStringLiteral("export.wmf");
    request.filter = Localizer().GetText(QString::fromLatin1(kFilterKey));
    request.defaultSuffix = QStringLiteral("wmf");
    const QString fileName = UiServices().SaveFileName(request);
    // An empty name from the dialog means the user cancelled, so nothing is written and no message
    // is shown.
    if (fileName.isEmpty())
        return {};
    // SaveSelectionAsMetafile checks the selection again and shows its own error if the write
    // fails.
    return SaveSelectionAsMetafile(label, fileName) ? fileName : QString();
}

void InstallSelectionBitmap()
{
    // Both hooks are plain function pointers to functions in this file.
    TFigureClipboard::SetSelectionRenderer(&SelectionAsBitmap);
    TFigureClipboard::SetSelectionFormats(&AddSelectionFormats);
}

namespace {
// Every program that links the export offers the bitmap on copy.
const bool kBitmapInstalled = (InstallSelectionBitmap(), true);
} // namespace
