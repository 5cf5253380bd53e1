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
// Besides the block, a copy offers other programs the selection as a bitmap
// at the screen's resolution (Qt's image data), as further formats the
// export code adds (SetSelectionFormats: a PNG at 300 dpi, SVG) and, when
// text figures are selected, their text as plain text.
//
// Without the block, pictures of other programs are pasted as a new TBild32:
// a metafile ("image/emf", "image/x-emf", "image/wmf", "image/x-wmf") as the
// vector picture, else an image as the raster picture: the bytes of an
// "image/..." type a reader takes (PNG first), decoded by their content and
// kept as the picture's file, so transparency stays; else Qt's own image
// data. The picture is fitted into 90 % of the label's shown width and
// height and centred on the label; one that cannot be read shows the same
// message. Without a picture, plain text becomes a new text figure in the
// tool bar's font (SetTextStyler), sized to the text and centred on the
// label.
#include "document/TEinzelEtikett.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <functional>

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
    // Whether the private block, a metafile, an image or text that is not
    // blank is on the clipboard.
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
    // Further formats of the selection the copy adds to what it offers (the
    // export code sets it; none: no more). A failure there leaves the rest.
    using SelectionFormats = void (*)(const TEinzelEtikett &label, QMimeData &data);
    static void SetSelectionFormats(SelectionFormats formats);

    // The texts of the selected text figures (also inside selected groups)
    // in painting order, one after another on lines of their own, with "\n"
    // line breaks; empty without text figures.
    static QString SelectionText(const TEinzelEtikett &label);

    // What a pasted text takes of the editor (its tool bar's font, size,
    // styles, colour and alignment); none: the text figure's own defaults.
    using TextStyler = std::function<void(TFigure &figure)>;
    void SetTextStyler(TextStyler styler) { m_textStyler = std::move(styler); }
    // The text figure a pasted text becomes: the text with CR LF line
    // breaks, styled, its box sized to the text (at most the label's shown
    // width) and centred on the label as shown. None for blank text.
    std::unique_ptr<TFigure> TextFigure(const QString &text, const TEinzelEtikett &label) const;

private:
    TextStyler m_textStyler;
};
