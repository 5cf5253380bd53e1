#pragma once
// The clipboard of the single labels: the selected figures travel as the
// private block "Quillmark Figur32" (each figure's kind byte and fields, in
// selection order, then marker 0; always the current format) under the MIME
// type application/x-quillmark-figur32.
//
// Any process can put that type on the clipboard, so a block is read whole
// before anything is added: a damaged block adds nothing and shows "Es konnte
// kein Element eingefügt werden".
#include "document/TEinzelEtikett.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class TFigureClipboard : public TLabelClipboard {
public:
    static constexpr const char *kMimeType = "application/x-quillmark-figur32";
    static constexpr const char *kNoSelectionKey = "IDS_NOCOPYELEMENT"; // "Es ist kein Element markiert."
    static constexpr const char *kCannotPasteKey = "IDS_CANNOTPASTE";   // "Es konnte kein Element eingefügt werden"

    // The program's one clipboard; Install hands it to the single labels.
    static TFigureClipboard &Instance();
    static void Install();

    // The block of a label's selection.
    static QByteArray SelectionBlock(const TEinzelEtikett &label);

    // TLabelClipboard
    // With nothing selected: the warning, and the clipboard stays as it was.
    bool CopyFigures(const TEinzelEtikett &label) override;
    std::vector<std::unique_ptr<TFigure>> PasteFigures(ViewContext *owner) override;
    // Whether the private block is on the clipboard.
    bool CanPaste() const;

    // A picture of the selection that the copy offers besides the block (the
    // export code sets it; none: the block alone).
    using SelectionRenderer = QImage (*)(const TEinzelEtikett &label);
    static void SetSelectionRenderer(SelectionRenderer renderer);
};
