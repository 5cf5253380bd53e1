#include "document/FigureClipboard.h"

#include "catalogue/PictureDecoder.h"
#include "catalogue/uLoadGraphics.h"
#include "core/Errors.h"
#include "core/TByteWriter.h"
#include "core/TypedFields.h"
#include "core/UiServices.h"
#include "document/Etifiler.h"
#include "document/TEtikett.h"
#include "figures/TBild32.h"
#include "figures/TFigure.h"
#include "geometry/TScaleCanvas.h"
#include "metafile/TZKMetaFile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

namespace {

TFigureClipboard::SelectionRenderer &Renderer()
{
    static TFigureClipboard::SelectionRenderer renderer = nullptr;
    return renderer;
}

// Metafile types in the order they are taken.
constexpr const char *kMetafileTypes[] = {"image/emf", "image/x-emf", "image/wmf", "image/x-wmf"};

const QMimeData *ClipboardData()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

QString MetafileType(const QMimeData &data)
{
    for (const char *type : kMetafileTypes)
        if (data.hasFormat(QLatin1String(type)))
            return QLatin1String(type);
    return {};
}

bool IsMetafileType(const QString &type)
{
    for (const char *t : kMetafileTypes)
        if (type == QLatin1String(t))
            return true;
    return false;
}

// The "image/..." types a reader may take, the clipboard's order kept.
QStringList RasterTypes(const QMimeData &data)
{
    static const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    QStringList types;
    for (const QString &type : data.formats()) {
        if (!type.startsWith(QLatin1String("image/")) || IsMetafileType(type))
            continue;
        if (readable.contains(type.toLatin1()) || type == QLatin1String("image/x-pcx"))
            types.append(type);
    }
    return types;
}

EReadError CannotRead(const QString &type)
{
    return EReadError(
        QStringLiteral("Das Bild in der Zwischenablage (%1) kann nicht gelesen werden").arg(type));
}

} // namespace

QSizeF ShownLabelSize(const TEtikett &stock)
{
    return stock.Landscape() ? QSizeF(stock.LabelHeight(), stock.LabelWidth())
                             : QSizeF(stock.LabelWidth(), stock.LabelHeight());
}

bool TFigureClipboard::HasPicture(const QMimeData &data)
{
    return !MetafileType(data).isEmpty() || data.hasImage() || !RasterTypes(data).isEmpty();
}

std::unique_ptr<TFigure> TFigureClipboard::PictureFromMimeData(const QMimeData &data, ViewContext *owner,
                                                               const TScaleCanvas &canvas)
{
    auto picture = std::make_unique<TBild32>(owner);
    if (const QString metafileType = MetafileType(data); !metafileType.isEmpty()) {
        TZKMetaFile metafile;
        try {
            metafile.LoadFromBytes(data.data(metafileType));
        } catch (const ERavelinError &) {
            throw CannotRead(metafileType);
        }
        if (metafile.IsEmpty())
            throw CannotRead(metafileType);
        picture->SetMetafile(metafile);
    } else {
        QImage image;
        QString type = QStringLiteral("application/x-qt-image");
        if (data.hasImage())
            image = qvariant_cast<QImage>(data.imageData());
        // Bytes of another program are decoded as pictures in documents are:
        // by their content and within the allocation limit.
        for (const QString &raster : RasterTypes(data)) {
            if (!image.isNull())
                break;
            type = raster;
            image = PictureDecoder::DecodeRaster(data.data(raster));
        }
        if (image.isNull()) {
            if (!data.hasImage() && RasterTypes(data).isEmpty())
                return nullptr;
            throw CannotRead(type);
        }
        picture->SetBitmap(image);
        if (!picture->HasPicture())
            throw CannotRead(type);
    }
    // The picture's size in the editor's pixels, in millimetres.
    const double ppmmX = canvas.PixelsPerMMX();
    const double ppmmY = canvas.PixelsPerMMY();
    picture->SetWidth(ppmmX > 0 ? picture->PictureWidth() / ppmmX : picture->PictureWidth());
    picture->SetHeight(ppmmY > 0 ? picture->PictureHeight() / ppmmY : picture->PictureHeight());
    return picture;
}

void TFigureClipboard::SetSelectionRenderer(SelectionRenderer renderer)
{
    Renderer() = renderer;
}

TFigureClipboard &TFigureClipboard::Instance()
{
    static TFigureClipboard clipboard;
    return clipboard;
}

void TFigureClipboard::Install()
{
    TEinzelEtikett::SetClipboard(&Instance());
}

QByteArray TFigureClipboard::SelectionBlock(const TEinzelEtikett &label)
{
    TByteWriter bytes;
    TTypedFieldWriter out(bytes);
    label.SaveSelection(out);
    out.WriteMarker(TEtikettFiler::kEndMarker);
    return bytes.TakeData();
}

bool TFigureClipboard::CopyFigures(const TEinzelEtikett &label)
{
    if (label.SelectionCount() == 0) {
        UiServices().Message(FilerText(kNoSelectionKey), IUiServices::MessageKind::Warning);
        return false;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    QByteArray block;
    try {
        block = SelectionBlock(label);
    } catch (const std::exception &) {
        return false;
    }
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), block);
    // The picture is offered as well; a failure there leaves the block alone.
    if (SelectionRenderer render = Renderer()) {
        try {
            const QImage picture = render(label);
            if (!picture.isNull())
                data->setImageData(picture);
        } catch (const std::exception &) {
        }
    }
    clipboard->setMimeData(data);
    return true;
}

std::vector<std::unique_ptr<TFigure>> TFigureClipboard::PasteFigures(const TEinzelEtikett &label)
{
    const QMimeData *data = ClipboardData();
    if (!data)
        return {};
    const TWaitCursor wait;
    const QString type = QString::fromLatin1(kMimeType);
    if (data->hasFormat(type)) {
        const QByteArray block = data->data(type);
        try {
            return TEtikettFiler::ReadFigureBlock(block, label.View());
        } catch (const std::exception &) {
            UiServices().Message(FilerText(kCannotPasteKey), IUiServices::MessageKind::Error);
            return {};
        }
    }
    std::unique_ptr<TFigure> picture;
    try {
        picture = PictureFromMimeData(*data, label.View(), label.ViewCanvas());
    } catch (const std::exception &) {
        UiServices().Message(FilerText(kCannotPasteKey), IUiServices::MessageKind::Error);
        return {};
    }
    if (!picture)
        return {};
    // Fitted into 90 % of the label as shown (small pictures grow) and
    // centred on it.
    double shownWidth = picture->Width() / TBild32::kLabelShare;
    double shownHeight = picture->Height() / TBild32::kLabelShare;
    if (const TLabelDocument *document = label.Document()) {
        const QSizeF shown = ShownLabelSize(document->Stock());
        shownWidth = shown.width();
        shownHeight = shown.height();
    }
    const QSizeF size =
        uLoadGraphics::FitInto(QSizeF(picture->Width(), picture->Height()),
                               QSizeF(shownWidth * TBild32::kLabelShare, shownHeight * TBild32::kLabelShare));
    picture->SetWidth(size.width());
    picture->SetHeight(size.height());
    picture->SetX(shownWidth / 2);
    picture->SetY(shownHeight / 2);
    picture->Changed();
    std::vector<std::unique_ptr<TFigure>> figures;
    figures.push_back(std::move(picture));
    return figures;
}

bool TFigureClipboard::CanPaste() const
{
    const QMimeData *data = ClipboardData();
    return data && (data->hasFormat(QString::fromLatin1(kMimeType)) || HasPicture(*data));
}
