#pragma once
// The clipboard of the single labels: the selected figures travel as the
// private block "Quillmark Figur32" (each figure's kind byte and fields, in
// selection order, then marker 0; always the current format) under the MIME
// type application/x-quillmark-figur32.
//
// Any process can put that type on the clipboard, so a block is read whole
// before anything is added: a damaged block adds nothing and shows "Es konnte
// kein Element eingefügt werden".
//
// Without the block, pictures of other programs are pasted as a new TBild32:
// a metafile ("image/emf", "image/x-emf", "image/wmf", "image/x-wmf") as the
// vector picture, else an image (Qt's own image data or an "image/..." type
// a reader takes, decoded by its content) as the raster picture. The picture
// is fitted into 90 % of the label's shown width and height and centred on
// the label; one that cannot be read shows the same message.
#include "document/TEinzelEtikett.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

class QMimeData;
class TScaleCanvas;

class TEtikett;

// The label's width and height as the editor shows it (swapped in landscape).
QSizeF ShownLabelSize(const TEtikett &stock);

class TFigureClipboard : public TLabelClipboard {
public:
    static constexpr const char *kMimeType = "application/x-quillmark-figur32";
    static constexpr const char *kNoSelectionKey = "IDS_NOCOPYELEMENT"; // "Es ist kein Element markiert."
    static constexpr const char *kCannotPasteKey =
        "IDS_CANNOTPASTE"; // "Es konnte kein Element eingefügt werden"

    // The program's one clipboard; Install hands it to the single labels.
    static TFigureClipboard &Instance();
    static void Install();

    // The block of a label's selection.
    static QByteArray SelectionBlock(const TEinzelEtikett &label);

    // TLabelClipboard
    // With nothing selected: the warning, and the clipboard stays as it was.
    bool CopyFigures(const TEinzelEtikett &label) override;
    std::vector<std::unique_ptr<TFigure>> PasteFigures(const TEinzelEtikett &label) override;
    // Whether the private block, a metafile or an image is on the clipboard.
    bool CanPaste() const;

    // The picture of clipboard data (the private block left aside): none
    // when it holds no picture, EReadError when the picture cannot be read.
    // Its box is the picture's size in the canvas's millimetres.
    static std::unique_ptr<TFigure> PictureFromMimeData(const QMimeData &data, ViewContext *owner,
                                                        const TScaleCanvas &canvas);
    static bool HasPicture(const QMimeData &data);

    // A picture of the selection that the copy offers besides the block (the
    // export code sets it; none: the block alone).
    using SelectionRenderer = QImage (*)(const TEinzelEtikett &label);
    static void SetSelectionRenderer(SelectionRenderer renderer);
};
