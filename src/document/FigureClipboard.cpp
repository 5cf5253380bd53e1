#include "document/FigureClipboard.h"

#include "core/TByteWriter.h"
#include "core/TypedFields.h"
#include "core/UiServices.h"
#include "document/Etifiler.h"
#include "figures/TFigure.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

TFigureClipboard::SelectionRenderer &Renderer()
{
    static TFigureClipboard::SelectionRenderer renderer = nullptr;
    return renderer;
}

} // namespace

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

std::vector<std::unique_ptr<TFigure>> TFigureClipboard::PasteFigures(ViewContext *owner)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    const QString type = QString::fromLatin1(kMimeType);
    if (!data || !data->hasFormat(type))
        return {};
    const QByteArray block = data->data(type);
    const TWaitCursor wait;
    try {
        return TEtikettFiler::ReadFigureBlock(block, owner);
    } catch (const std::exception &) {
        UiServices().Message(FilerText(kCannotPasteKey), IUiServices::MessageKind::Error);
        return {};
    }
}

bool TFigureClipboard::CanPaste() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(QString::fromLatin1(kMimeType));
}
