#pragma once
// What the dialog-driven commands of a single label ask the user for. Each
// record is a plain value: the label fills it, asks the dialog registry
// (DialogRegistry::Run), and applies the record when Run returns true. The
// program registers the real dialogs (RegisterLabelDialogs in
// src/document/dialogs/LabelDialogs.h); tests answer with TScopedDialog.
// Nothing here includes a widget.
#include "core/TColor.h"
#include "figures/TFigure.h"
#include "geometry/FontService.h"
#include "geometry/TFillData.h"

#include <QString>
#include <cstdint>

// The flag word of the alignment command ("Elemente ausrichten").
namespace AlignFlag {
// Alignment: the first set bit of each triple counts.
constexpr uint32_t Left = 1;
constexpr uint32_t HCenter = 2;
constexpr uint32_t Right = 4;
constexpr uint32_t Top = 8;
constexpr uint32_t VCenter = 16;
constexpr uint32_t Bottom = 32;
// Distribution: the first set bit of each quadruple counts.
constexpr uint32_t DistLeft = 64;
constexpr uint32_t DistHCenter = 128;
constexpr uint32_t DistRight = 256;
constexpr uint32_t DistHGap = 512;
constexpr uint32_t DistTop = 1024;
constexpr uint32_t DistVCenter = 2048;
constexpr uint32_t DistBottom = 4096;
constexpr uint32_t DistVGap = 8192;
// Reference of the alignment.
constexpr uint32_t RelSelection = 16384;
constexpr uint32_t RelLabel = 32768;
constexpr uint32_t RelLastSelected = 65536;
// Distribution reaches from the label's left (top) edge to its right
// (bottom) edge.
constexpr uint32_t DistWholeLabel = 131072;

constexpr uint32_t AlignMask = Left | HCenter | Right | Top | VCenter | Bottom;
constexpr uint32_t DistMask =
    DistLeft | DistHCenter | DistRight | DistHGap | DistTop | DistVCenter | DistBottom | DistVGap;
constexpr uint32_t AllBits =
    AlignMask | DistMask | RelSelection | RelLabel | RelLastSelected | DistWholeLabel;
} // namespace AlignFlag

// The alignment dialog "Elemente ausrichten".
// In: selectedCount, the number of selected figures (it decides which
// references and whether the distribution page are offered). The dialog
// itself reads the user setting "Ausrichten"/"Verteilen" (default 0) that
// switches the distribution page on; the caller does not.
// Out: flags, a combination of AlignFlag bits. Run returns false on cancel
// and also when OK is pressed with neither an alignment nor a distribution
// bit chosen, so true always comes with something to do.
struct TAlignDialogRequest {
    int selectedCount = 0;
    uint32_t flags = 0;

    bool HasWork() const { return (flags & (AlignFlag::AlignMask | AlignFlag::DistMask)) != 0; }
};

// The pen width dialog "Stiftdicke": width in millimetres. The caller fills
// 0.25, or the width of the single selected figure. The dialog accepts
// 0.01 ... 10 mm; a start value outside that range shows clamped.
struct TPenWidthRequest {
    static constexpr double kMin = 0.01;
    static constexpr double kMax = 10.0;
    static constexpr double kDefault = 0.25;
    double widthMm = kDefault;
};

// The text alignment dialog "Textausrichtung": horizontal 0 left, 1 centre,
// 2 right, 3 justified; vertical 0 top, 1 middle, 2 bottom (the values of
// TFigure::SetTextAlignment). Values outside show as centre / middle.
struct TTextAlignRequest {
    int horizontal = 1;
    int vertical = 1;
};

// The font dialog. The caller presets "Arial" (TFontDesc's default) or the
// font of the single selected directory listing, track table or rich text;
// the dialog gives back face, size in whole points, styles and colour.
struct TFontRequest {
    TFontDesc font;
    TColor color = TColor::FromRgb(0, 0, 0);

    // The style as TFigure::SetFontStyle takes it (FontStyle bits).
    uint8_t StyleBits() const
    {
        return static_cast<uint8_t>(
            (font.bold ? FontStyle::Bold : 0) | (font.italic ? FontStyle::Italic : 0) |
            (font.underline ? FontStyle::Underline : 0) | (font.strikeOut ? FontStyle::StrikeOut : 0));
    }
};

// A colour dialog; purpose picks its title. The dialog cannot choose "no
// colour": a request that starts as "no colour" opens on white, and a
// confirmed dialog always gives back a real colour.
struct TColorRequest {
    enum class Purpose { Pen, Fill, Font };
    Purpose purpose = Purpose::Pen;
    TColor color = TColor::FromRgb(0, 0, 0);
};

// The fill dialog: the caller presets the main window's current fill or the
// single selected figure's fill. Until the full fill dialog is there, a
// colour dialog stands in: it opens on the fill's colour and a confirmed
// choice makes the fill solid in that colour.
struct TFillRequest {
    TFillData fill;
};
