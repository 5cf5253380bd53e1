/*
 * Draws a text figure in a turned box and registers the three text figure kinds at static
 * initialisation. Each drawing path selects the font, then LayoutText clears the brush, combines
 * the alignment flags with a printer flag and lays the text into the unrotated box with the
 * figure's angle. Only the editor path keeps extent and fit, which HitTest then uses. Placeholder
 * and field tables come from the printed label when the canvas's printer is a print context that
 * provides them, otherwise from the owner. The text fields follow the rectangle's fields in both
 * save formats.
 */
#include "figures/TText.h"

#include "core/DialogRegistry.h"
#include "core/Errors.h"
#include "core/StreamCopy.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "core/TypedFields.h"
#include "core/Win1252.h"
#include "figures/FigureKinds.h"
#include "figures/TFieldText.h"
#include "figures/TFigurePrintContext.h"
#include "figures/TRotateText.h"
#include "figures/TSuchTabelle.h"
#include "figures/TextBlockLayout.h"
#include "geometry/TScaleCanvas.h"

void RegisterTextFigureKinds()
{
    // Each kind is registered only when not yet built, so calling this again after static
    // initialisation changes nothing.
    if (!FigureKinds::IsBuilt(7))
        FigureKinds::Register(7, [](ViewContext *o) { return std::make_unique<TText>(o); });
    if (!FigureKinds::IsBuilt(10))
        FigureKinds::Register(10, [](ViewContext *o) { return std::make_unique<TRotateText>(o); });
    if (!FigureKinds::IsBuilt(12))
        FigureKinds::Register(12, [](ViewContext *o) { return std::make_unique<TFieldText>(o); });
}

namespace {
// Every program that has a text figure has this unit, so the text kinds are
// there before the first document is read.
[[maybe_unused]] const bool kRegistered = (RegisterTextFigureKinds(), true);

constexpr TColor kGuideColor = TColor::FromRgb(192, 192, 192); // silver
constexpr TColor kBlack = TColor::FromRgb(0, 0, 0);
} // namespace

TFontDesc TText::DefaultFont()
{
    TFontDesc f;
    f.name = QStringLiteral("Arial");
    f.size = 12;
    f.bold = true;
    f.italic = true;
    return f;
}

TText::TText(ViewContext *owner) : TRechteck(owner)
{
    SetTypeTag(kTypeTag);
}

void TText::SetText(const QString &text)
{
    Invalidate();
    m_text = text;
    Invalidate();
}

uint8_t TText::FontStyles() const
{
    // Packs the four flags into FontStyle bits; SetFontStyle unpacks the same bits.
    return static_cast<uint8_t>(
        (m_font.bold ? FontStyle::Bold : 0) | (m_font.italic ? FontStyle::Italic : 0) |
        (m_font.underline ? FontStyle::Underline : 0) | (m_font.strikeOut ? FontStyle::StrikeOut : 0));
}

// --- the label's tables -------------------------------------------------------------------

bool TText::PrintsForLabel(const TScaleCanvas &canvas)
{
    // Any printer context counts here, not only a label print context.
    return canvas.Printer() != nullptr;
}

const TSuchTabelle *TText::PlaceholdersFor(const TScaleCanvas &canvas) const
{
    // A print context without a table falls through to the owner's; with no owner the result is
    // null and Substitute returns the text unchanged.
    if (const auto *label = dynamic_cast<const TFigurePrintContext *>(canvas.Printer())) {
        if (const TSuchTabelle *table = label->PrintedPlaceholders())
            return table;
    }
    return Owner() ? Owner()->Placeholders() : nullptr;
}

TFeldListe *TText::FieldListFor(const TScaleCanvas &canvas) const
{
    if (const auto *label = dynamic_cast<const TFigurePrintContext *>(canvas.Printer())) {
        if (TFeldListe *fields = label->PrintedFieldList())
            return fields;
    }
    return Owner() ? Owner()->FieldList() : nullptr;
}

QString TText::Substitute(const QString &text, const TSuchTabelle *table)
{
    return table ? table->Substitute(text) : text;
}

// --- drawing --------------------------------------------------------------------------------

TRect TText::TextBox(const TCustomScaler &scaler) const
{
    // The box corners are millimetres converted by the scaler; the angle is applied later by the
    // layout.
    return {scaler.MMToPixelX(static_cast<float>(GetLeft())), scaler.MMToPixelY(static_cast<float>(GetTop())),
            scaler.MMToPixelX(static_cast<float>(GetRight())),
            scaler.MMToPixelY(static_cast<float>(GetBottom()))};
}

void TText::SelectFont(TScaleCanvas &canvas) const
{
    // The canvas scales the font by its zoom and resolution, so the text has
    // the same size in the editor, on paper and in exports.
    canvas.SetFont(TScaleCanvas::LogFontFromDesc(m_font));
    Surface *s = canvas.GetSurface();
    // A "no colour" font colour draws black.
    s->SetTextColor(m_fontColor.IsNone() ? kBlack : m_fontColor);
    s->SetBkMode(BkMode::Transparent);
}

TText::LayoutResult TText::LayoutText(TScaleCanvas &canvas, const QString &text) const
{
    TBrush brush = canvas.Brush();
    brush.style = BrushStyle::Clear;
    canvas.SetBrush(brush);
    // A canvas that prints for a label justifies as paper does, whatever its surface.
    const unsigned flags = TextBlockFlagsFor(m_hAlign, m_vAlign) | (PrintsForLabel(canvas) ? tbPrinter : 0u);
    // LayoutTextBlock draws on the surface itself; only extent and fit are passed back.
    const TTextBlockResult r = LayoutTextBlock(*canvas.GetSurface(), text, TextBox(canvas), flags, Angle());
    return {r.Extent, r.Fits};
}

void TText::DrawFrame(TScaleCanvas &canvas, TColor color, PenStyle style) const
{
    TRect bounds;
    const std::array<QPoint, 5> p = GetCorners(canvas, bounds);
    TPen pen = canvas.Pen();
    pen.style = style;
    pen.width = 1;
    pen.color = color;
    canvas.SetPen(pen);
    TBrush brush = canvas.Brush();
    brush.style = BrushStyle::Clear;
    canvas.SetBrush(brush);
    canvas.GetSurface()->Polyline(p);
    // Pen and brush are reset to solid black afterwards so later drawing does not inherit the
    // guide's dotted clear style; the pen width stays 1.
    pen.style = PenStyle::Solid;
    pen.color = kBlack;
    canvas.SetPen(pen);
    brush.style = BrushStyle::Solid;
    canvas.SetBrush(brush);
}

void TText::StoreLayout(const LayoutResult &result)
{
    m_extent = result.extent;
    m_fits = result.fits;
}

void TText::DrawInView(TScaleCanvas &canvas, const QString &text)
{
    // The dotted guide shows the box in the editor only, unclipped.
    canvas.GetSurface()->SelectClip(std::nullopt);
    DrawFrame(canvas, kGuideColor, PenStyle::Dot);
    EditorRingClip();
    // Plain copying is restored on the surface before the text is drawn.
    canvas.GetSurface()->SetRop2(Rop2::CopyPen);
    SetPenFields(PenWidth(), GetPenStyle(), kBlack);
    SelectFont(canvas);
    StoreLayout(LayoutText(canvas, text));
}

void TText::Draw()
{
    TScaleCanvas *c = ViewCanvas();
    if (!c)
        return;
    TRect bounds;
    GetCorners(*c, bounds);
    if (!c->MeetsPaintRect(bounds))
        return;
    // The substituted text is kept; HitTest uses it to choose between the lines and the whole
    // rectangle.
    m_shownText = Substitute(m_text, PlaceholdersFor(*c));
    DrawInView(*c, m_shownText);
}

void TText::DrawExport(TScaleCanvas &target)
{
    if (!RectsMeet(GetDeviceRect(target), target.ClipRect()))
        return;
    // Exports show the text as entered, placeholders included.
    SelectFont(target);
    // The layout result is not kept, so an export leaves the editor's extent unchanged.
    LayoutText(target, m_text);
}

void TText::Print(TScaleCanvas &canvas)
{
    if (!PrintAllowed(canvas))
        return;
    SelectFont(canvas);
    // Printing keeps the substituted text too, but not the layout's extent.
    m_shownText = Substitute(m_text, PlaceholdersFor(canvas));
    LayoutText(canvas, m_shownText);
}

void TText::PrintClipped(TScaleCanvas &canvas)
{
    if (!RectsMeet(GetDeviceRect(canvas), canvas.ClipRect()))
        return;
    SelectRingClip(canvas);
    SelectFont(canvas);
    // Ring sheets print through here: the placeholders are replaced as on
    // every other printed label, so "{lfdNr}" never reaches the paper as it
    // stands.
    LayoutText(canvas, Substitute(m_text, PlaceholdersFor(canvas)));
}

bool TText::HitTest(const QPoint &point)
{
    // With no shown text (never drawn, freshly loaded, or substituted to nothing) the whole
    // rectangle counts.
    if (m_shownText.isEmpty())
        return TRechteck::HitTest(point);
    TScaleCanvas *c = ViewCanvas();
    if (!c)
        return false;
    const QPoint centre = CentreOn(*c);
    // The transform is centred on the view centre in pixels to turn the point back into the
    // unrotated frame, then set back to X(), Y().
    m_transform.SetCenter(centre.x(), centre.y());
    const QPoint p = m_transform.InverseTransform(point);
    m_transform.SetCenter(X(), Y());
    const TRect &e = m_extent;
    // min and max make the test independent of the extent's corner order: extent (200,40)-(100,80)
    // still covers x 100 to 200 and y 40 to 80.
    return p.x() >= std::min(e.left, e.right) && p.x() <= std::max(e.left, e.right) &&
           p.y() >= std::min(e.top, e.bottom) && p.y() <= std::max(e.top, e.bottom);
}

// --- style setters --------------------------------------------------------------------------

bool TText::SetFontName(const QString &name)
{
    m_font.name = name;
    Invalidate();
    return true;
}

bool TText::SetFontSize(int points)
{
    m_font.size = points;
    Invalidate();
    return true;
}

bool TText::SetFontStyle(uint8_t styles)
{
    m_font.bold = (styles & FontStyle::Bold) != 0;
    m_font.italic = (styles & FontStyle::Italic) != 0;
    m_font.underline = (styles & FontStyle::Underline) != 0;
    m_font.strikeOut = (styles & FontStyle::StrikeOut) != 0;
    Invalidate();
    return true;
}

bool TText::SetFontColor(TColor color)
{
    // A "no colour" value keeps the old colour but still invalidates.
    if (!color.IsNone())
        m_fontColor = color;
    Invalidate();
    return true;
}

bool TText::SetTextAlignment(int horizontal, int vertical)
{
    // The alignments are stored without a range check.
    m_hAlign = horizontal;
    m_vAlign = vertical;
    Invalidate();
    return true;
}

bool TText::SetPenColor(TColor)
{
    return false;
}

bool TText::SetPenWidth(float)
{
    return false;
}

bool TText::SetPenStyle(PenStyle)
{
    return false;
}

// --- the text entry dialog ----------------------------------------------------------------

bool TText::EnterText()
{
    // The dialog starts with the current text; on cancel nothing changes.
    TTextEntryData data{m_text};
    if (!DialogRegistry::Run(data))
        return false;
    SetText(data.text);
    return true;
}

// --- copies ---------------------------------------------------------------------------------

std::unique_ptr<TFigure> TText::Clone() const
{
    auto c = std::make_unique<TText>(Owner());
    c->Assign(*this);
    return c;
}

void TText::Assign(const TFigure &other)
{
    TRechteck::Assign(other);
    // Font, colour, alignment and text are copied only from a text source; shown text, extent and
    // fit come from the clone's next drawing.
    if (const auto *t = dynamic_cast<const TText *>(&other)) {
        m_font = t->m_font;
        m_fontColor = t->m_fontColor;
        m_hAlign = t->m_hAlign;
        m_vAlign = t->m_vAlign;
        m_text = t->m_text;
    }
}

// --- persistence ----------------------------------------------------------------------------

void TText::SaveFields(TTypedFieldWriter &out) const
{
    TRechteck::SaveFields(out);
    // The field order here must match LoadFields: font name, size, colour, four style flags, the
    // two alignments, the text.
    out.WriteString(m_font.name);
    out.WriteInteger(m_font.size);
    out.WriteLongint(m_fontColor.Stored());
    out.WriteBoolean(m_font.bold);
    out.WriteBoolean(m_font.italic);
    out.WriteBoolean(m_font.underline);
    out.WriteBoolean(m_font.strikeOut);
    out.WriteInteger(m_hAlign);
    out.WriteInteger(m_vAlign);
    out.WriteString(m_text);
}

namespace {

// The text of an older document: a long integer byte count, one tag byte
// and that many bytes; the text ends at the first zero byte.
QString ReadOlderText(TTypedFieldReader &in)
{
    const int32_t count = in.ReadLongint();
    TByteReader &raw = in.Raw();
    const qsizetype at = raw.Position();
    // The tag byte is read before the count is checked, and the error reports the position before
    // it.
    raw.ReadU8(); // the tag byte
    // The count is checked against the bytes left after the tag, so a negative or oversized count
    // throws before any bytes are taken.
    if (count < 0 || count > raw.Remaining())
        throw EReadError(QStringLiteral("Ungültige Textlänge %1 an Position %2").arg(count).arg(at));
    QByteArray bytes = raw.ReadBytes(count);
    const qsizetype zero = bytes.indexOf('\0');
    // Count 5 with bytes 'A', 'b', zero, 'x', 'y' yields "Ab".
    if (zero >= 0)
        bytes.truncate(zero);
    return Win1252::Decode(bytes);
}

} // namespace

void TText::LoadFields(TTypedFieldReader &in)
{
    TRechteck::LoadFields(in);
    TFontDesc font;
    font.name = in.ReadString();
    font.size = in.ReadInteger();
    const int32_t color = in.ReadLongint();
    font.bold = in.ReadBoolean();
    font.italic = in.ReadBoolean();
    font.underline = in.ReadBoolean();
    font.strikeOut = in.ReadBoolean();
    const int32_t h = in.ReadInteger();
    const int32_t v = in.ReadInteger();
    // Old-format documents hold the counted byte text, newer ones a typed string.
    const QString text = in.OldFormat() ? ReadOlderText(in) : in.ReadString();
    // The font, colour, alignment and text are assigned only after every read has returned.
    m_font = font;
    m_fontColor = TColor::FromRef(static_cast<uint32_t>(color));
    m_hAlign = h;
    m_vAlign = v;
    m_text = text;
    // The shown text is cleared so HitTest falls back to the rectangle until the next Draw.
    m_shownText.clear();
}

void TText::WriteToStream(TByteWriter &out) const
{
    TRechteck::WriteToStream(out);
    StreamCopy::WriteString(out, m_font.name);
    out.WriteI32(m_font.size);
    // The byte stream keeps the SaveFields order, with the colour as a 32-bit integer.
    out.WriteI32(m_fontColor.Stored());
    StreamCopy::WriteBoolean(out, m_font.bold);
    StreamCopy::WriteBoolean(out, m_font.italic);
    StreamCopy::WriteBoolean(out, m_font.underline);
    StreamCopy::WriteBoolean(out, m_font.strikeOut);
    out.WriteI32(m_hAlign);
    out.WriteI32(m_vAlign);
    StreamCopy::WriteString(out, m_text);
}

void TText::ReadFromStream(TByteReader &in)
{
    TRechteck::ReadFromStream(in);
    TFontDesc font;
    font.name = StreamCopy::ReadString(in);
    font.size = in.ReadI32();
    const int32_t color = in.ReadI32();
    font.bold = StreamCopy::ReadBoolean(in);
    font.italic = StreamCopy::ReadBoolean(in);
    font.underline = StreamCopy::ReadBoolean(in);
    font.strikeOut = StreamCopy::ReadBoolean(in);
    const int32_t h = in.ReadI32();
    const int32_t v = in.ReadI32();
    const QString text = StreamCopy::ReadString(in);
    m_font = font;
    m_fontColor = TColor::FromRef(static_cast<uint32_t>(color));
    m_hAlign = h;
    m_vAlign = v;
    m_text = text;
    // As in LoadFields, the old shown text no longer matches the loaded text.
    m_shownText.clear();
}
