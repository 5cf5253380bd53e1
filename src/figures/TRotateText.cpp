/*
 * Lays a text out along a circle whose box is the square of side min(width, height) centred on the
 * figure, building on the text figure's font, clipping and persistence. Each drawing path selects
 * the font and then calls Layout, which clears the brush and passes the circle box, inside flag,
 * spacing, text, angle and glyph-outline choice to LayoutCircularText. Only Draw keeps the
 * returned arc, and HitTest reads that stored arc, so hits follow the last editor drawing. Inside
 * and spacing are appended after the text fields in both save formats, and every load clears the
 * arc.
 */
#include "figures/TRotateText.h"

#include "core/DialogRegistry.h"
#include "core/StreamCopy.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "core/TypedFields.h"
#include "geometry/TScaleCanvas.h"
#include "services/SettingsNames.h"
#include "services/TZKRegIniFile.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr TColor kGuideColor = TColor::FromRgb(192, 192, 192); // silver
constexpr TColor kBlack = TColor::FromRgb(0, 0, 0);
} // namespace

TRotateText::TRotateText(ViewContext *owner) : TText(owner)
{
    SetTypeTag(kTypeTag);
}

void TRotateText::SetInside(int inside)
{
    m_inside = inside;
    Invalidate();
}

void TRotateText::SetSpacing(double spacing)
{
    // A NaN or infinite spacing falls back to the default 1.2; finite values are stored unclamped
    // here, unlike in the dialog.
    m_spacing = std::isfinite(spacing) ? spacing : kDefaultSpacing;
    Invalidate();
}

// --- tracker and geometry -----------------------------------------------------------------

void TRotateText::CreateTracker()
{
    TRechteck::CreateTracker();
    Tracker().SetHandles(HandleSet::Corners | HandleSet::Rotation);
}

void TRotateText::SetFromPixels(int x1, int y1, int x2, int y2)
{
    TRechteck::SetFromPixels(x1, y1, x2, y2);
    // Squares the drawn box by giving both sides the smaller one: a drag of 40 by 25 mm becomes 25
    // by 25 mm.
    const double side = std::min(Width(), Height());
    SetWidth(side);
    SetHeight(side);
    Changed();
}

TPositionDialogData TRotateText::PositionDialogRequest() const
{
    TPositionDialogData d = TText::PositionDialogRequest();
    d.proportional = true;
    return d;
}

TRect TRotateText::CircleBox(const TCustomScaler &scaler) const
{
    // The smaller side is used even when width and height differ, so the circle always fits the
    // box: width 30 and height 20 mm give half 10, a 20 mm square about (X, Y).
    const double half = std::min(Width(), Height()) / 2.0;
    return {
        scaler.MMToPixelX(static_cast<float>(X() - half)), scaler.MMToPixelY(static_cast<float>(Y() - half)),
        scaler.MMToPixelX(static_cast<float>(X() + half)), scaler.MMToPixelY(static_cast<float>(Y() + half))};
}

// --- drawing ------------------------------------------------------------------------------

bool TRotateText::UseGlyphOutlines(const TScaleCanvas &canvas)
{
    // Either a printer context or a printer surface counts as printer output, so every printing
    // path qualifies; the setting is read on each call.
    const bool printer = canvas.Printer() != nullptr || IsPrinterSurface(*canvas.GetSurface());
    return printer && Settings().ReadInteger(RegSection::Drucker, RegKey::NoRotate, 0) == 1;
}

TArcRecord TRotateText::Layout(TScaleCanvas &canvas, const QString &text) const
{
    // The brush is left clear on the canvas after the layout.
    TBrush brush = canvas.Brush();
    brush.style = BrushStyle::Clear;
    canvas.SetBrush(brush);
    // m_inside is reduced to a bool here, so any nonzero stored value lays the text along the
    // bottom.
    return LayoutCircularText(*canvas.GetSurface(), CircleBox(canvas), m_inside != 0, m_spacing, text,
                              Angle(), UseGlyphOutlines(canvas));
}

void TRotateText::Draw()
{
    // Draw is the only path that stores the arc, so HitTest answers for the editor view only.
    TScaleCanvas *c = ViewCanvas();
    if (!c)
        return;
    TRect bounds;
    const std::array<QPoint, 5> p = GetCorners(*c, bounds);
    if (!c->MeetsPaintRect(bounds))
        return;
    // The box as a dotted guide, which only the editor shows.
    TPen pen = c->Pen();
    pen.style = PenStyle::Dot;
    pen.width = 0;
    pen.color = kGuideColor;
    c->SetPen(pen);
    TBrush brush = c->Brush();
    brush.style = BrushStyle::Clear;
    c->SetBrush(brush);
    c->GetSurface()->Polyline(p);
    // The figure's stored pen becomes black, then the canvas gets a solid one-pixel black pen for
    // the glyphs.
    SetPenFields(PenWidth(), GetPenStyle(), kBlack);
    pen.style = PenStyle::Solid;
    pen.color = kBlack;
    pen.width = 1;
    c->SetPen(pen);
    SelectFont(*c);
    m_arc = Layout(*c, Text());
}

void TRotateText::DrawWithPen(TScaleCanvas &canvas)
{
    // Shared by export and clipped printing: the figure's pen is applied before the layout and its
    // width reset afterwards; the arc is discarded.
    ApplyPen(canvas);
    SelectFont(canvas);
    Layout(canvas, Text());
    ResetPenWidth(canvas);
}

void TRotateText::DrawExport(TScaleCanvas &target)
{
    if (!RectsMeet(GetDeviceRect(target), target.ClipRect()))
        return;
    DrawWithPen(target);
}

void TRotateText::Print(TScaleCanvas &canvas)
{
    // Unlike the other output paths, plain printing applies neither the figure's pen nor a ring
    // clip.
    if (!PrintAllowed(canvas))
        return;
    SelectFont(canvas);
    Layout(canvas, Text());
}

void TRotateText::PrintClipped(TScaleCanvas &canvas)
{
    if (!RectsMeet(GetDeviceRect(canvas), canvas.ClipRect()))
        return;
    // The ring clip is selected before pen and font so the whole layout is clipped.
    SelectRingClip(canvas);
    DrawWithPen(canvas);
}

bool TRotateText::HitTest(const QPoint &point)
{
    const TScaleCanvas *c = ViewCanvas();
    if (!c)
        return false;
    const TRect box = CircleBox(*c);
    // Half the width serves for both axes because the circle box is square: box (100,50)-(160,110)
    // gives a = 30 and centre (130,80).
    const int a = box.Width() / 2;
    // The arc is the one from the last Draw; loading clears it.
    return CircularTextHit(m_arc, m_inside != 0, QPoint(box.left + a, box.top + a), point);
}

// --- the text dialog ----------------------------------------------------------------------

bool TRotateText::EditCircleText()
{
    TRotateTextDialogData data;
    data.text = Text();
    data.spacing = m_spacing;
    data.inside = m_inside != 0;
    if (!DialogRegistry::Run(data))
        return false;
    // At most 255 characters are kept: a 300-character entry keeps its first 255.
    SetText(data.text.left(TRotateTextDialogData::kMaxLength));
    const double spacing = std::isfinite(data.spacing) ? data.spacing : kDefaultSpacing;
    // A non-finite spacing becomes the default, then the value is clamped to 0.1 to 5.0, so an
    // entry of 7 is stored as 5.
    m_spacing = std::clamp(spacing, TRotateTextDialogData::kMinSpacing, TRotateTextDialogData::kMaxSpacing);
    m_inside = data.inside ? 1 : 0;
    Invalidate();
    return true;
}

// --- copies -------------------------------------------------------------------------------

std::unique_ptr<TFigure> TRotateText::Clone() const
{
    // The clone has the same owner but no arc, which comes only from its own next Draw.
    auto c = std::make_unique<TRotateText>(Owner());
    c->Assign(*this);
    return c;
}

void TRotateText::Assign(const TFigure &other)
{
    TText::Assign(other);
    // Inside and spacing are copied only from a circular text; a plain text source leaves them
    // unchanged.
    if (const auto *r = dynamic_cast<const TRotateText *>(&other)) {
        m_inside = r->m_inside;
        m_spacing = r->m_spacing;
    }
}

// --- persistence ----------------------------------------------------------------------------

void TRotateText::SaveFields(TTypedFieldWriter &out) const
{
    TText::SaveFields(out);
    // Both formats append inside, then spacing, after the text fields; the readers take them in
    // the same order.
    out.WriteInteger(m_inside);
    out.WriteDouble(m_spacing);
}

void TRotateText::LoadFields(TTypedFieldReader &in)
{
    TText::LoadFields(in);
    const int32_t inside = in.ReadInteger();
    // Non-finite spacings are a read error of the typed reader.
    const double spacing = in.ReadDouble();
    // Both values are assigned only after both reads have returned.
    m_inside = inside;
    m_spacing = spacing;
    // The arc of the last drawing no longer matches the loaded figure.
    m_arc = {};
}

void TRotateText::WriteToStream(TByteWriter &out) const
{
    TText::WriteToStream(out);
    out.WriteI32(m_inside);
    out.WriteDouble(m_spacing);
}

void TRotateText::ReadFromStream(TByteReader &in)
{
    TText::ReadFromStream(in);
    const int32_t inside = in.ReadI32();
    const double spacing = StreamCopy::ReadFiniteDouble(in);
    m_inside = inside;
    m_spacing = spacing;
    m_arc = {};
}
