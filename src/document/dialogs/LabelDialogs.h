#pragma once
// The dialogs of a single label's dialog-driven commands, registered in the
// dialog registry: "Elemente ausrichten" (TDlgAusrichten), "Stiftdicke"
// (TDlgStiftdicke), "Textausrichtung" (TDlgTextAusrichtung), and Qt's own
// font and colour dialogs for fonts, pen colours and fills.
//
// The font dialog gives back the face name the caller preset unless the
// user picked another face: the font system may show "Arial" as the face
// it resolves to, and merely looking must not rename the document's font.
// A colour button below the font effects chooses the font colour.
//
// Until the fill dialog of its own is there, the fill dialog is a colour
// dialog: it opens on the fill's colour and makes the fill solid in the
// colour chosen.
#include "document/LabelDialogRequests.h"

class QWidget;

namespace LabelDialogs {
// Each shows its dialog modally over parent; true on OK, with the request
// then holding the choice. A cancelled dialog leaves the request alone.
bool RunFontDialog(TFontRequest &request, QWidget *parent = nullptr);
bool RunColorDialog(TColorRequest &request, QWidget *parent = nullptr);
bool RunFillDialog(TFillRequest &request, QWidget *parent = nullptr);

// The objectName of the font dialog's colour button.
inline constexpr const char *kFontColorButton = "btnFontColor";
} // namespace LabelDialogs

// Registers every dialog above for its request record, and our own dialogs
// for the language dump. RegisterStockDialogs calls it.
void RegisterLabelDialogs();
