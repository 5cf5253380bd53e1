/*
 * Implements the shared part of the surface: the drawing state and its save stack, clip edits, the
 * current position, font resolution, and text measuring and layout. Every state setter stores into
 * m_state and then calls StateChanged, so implementations can refresh whatever they derive from
 * the state. CachedFont turns the current LogFont into a Qt font and GDI metrics at the device's
 * vertical resolution, and keeps them until the LogFont or the resolution changes. CharAdvances,
 * TextExtent, TextFit and LayoutText all measure through it, and TextOutline turns a LayoutText
 * result into glyph outlines. A process-wide hook is told each time a surface is destroyed.
 */
#include "geometry/Surface.h"

#include "core/Rounding.h"
#include "geometry/FontService.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Ems beyond this are drawn at this size: FreeType takes sizes below 2^16
// pixels, and nothing on a page gets near it (a 20 cm character at 2400 ppi
// is 19000 pixels).
constexpr int kMaxEm = 32000;
// This is used when the LogFont height is 0: 12 points at the device's vertical resolution, which
// is 16 px at 96 ppi and 50 px at 300 ppi.
constexpr int kDefaultPoints = 12;

int ClampEm(long long em)
{
    return static_cast<int>(std::clamp<long long>(em, 1, kMaxEm));
}

// Only the ASCII space takes justification pixels.
bool IsBreakChar(QChar c)
{
    return c == QLatin1Char(' ');
}

} // namespace

// --- state ------------------------------------------------------------------

int Surface::SaveState()
{
    // The pushed copy is what a later restore returns to, and the new depth doubles as that save's
    // positive level.
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool Surface::RestoreState(int level)
{
    const long long size = static_cast<long long>(m_saved.size());
    long long index;
    // Level -1 is the last save and -2 the one before it; a positive level n counts from the first
    // save. With three saves, both -1 and 3 give index 2.
    if (level < 0)
        index = size + level;
    else if (level > 0)
        index = static_cast<long long>(level) - 1;
    else
        return false;
    if (index < 0 || index >= size)
        return false;
    m_state = m_saved[static_cast<size_t>(index)];
    // The restored state and every save after it leave the stack, so restoring level 1 empties it.
    m_saved.resize(static_cast<size_t>(index));
    StateChanged();
    return true;
}

void Surface::SetPen(const TPen &pen)
{
    m_state.pen = pen;
    // A negative width is treated as 0, the thinnest line.
    if (m_state.pen.width < 0)
        m_state.pen.width = 0;
    StateChanged();
}

void Surface::SetBrush(const TBrush &brush)
{
    m_state.brush = brush;
    StateChanged();
}

void Surface::SetFont(const LogFont &font)
{
    m_state.font = font;
    StateChanged();
}

void Surface::SetTextColor(TColor c)
{
    m_state.textColor = c;
    StateChanged();
}

void Surface::SetBkColor(TColor c)
{
    m_state.bkColor = c;
    StateChanged();
}

void Surface::SetBkMode(BkMode mode)
{
    m_state.bkMode = mode;
    StateChanged();
}

void Surface::SetTextAlign(uint32_t align)
{
    m_state.textAlign = align;
    StateChanged();
}

void Surface::SetTextJustification(int extra, int breaks)
{
    // A break count of 0 or less switches justification off, whatever extra says.
    m_state.justifyExtra = breaks > 0 ? extra : 0;
    m_state.justifyBreaks = breaks > 0 ? breaks : 0;
    StateChanged();
}

void Surface::SetTextCharacterExtra(int extra)
{
    m_state.charExtra = extra;
    StateChanged();
}

void Surface::SetPolyFillMode(FillRule rule)
{
    // Any value other than Winding is taken as Alternate.
    m_state.fillMode = rule == FillRule::Winding ? FillRule::Winding : FillRule::Alternate;
    StateChanged();
}

void Surface::SetRop2(int rop2)
{
    if (rop2 < Rop2::Black || rop2 > Rop2::White)
        return; // GDI refuses values out of range and keeps the old one
    m_state.rop2 = rop2;
    StateChanged();
}

void Surface::SetCopyMode(uint32_t mode)
{
    m_state.copyMode = mode;
    StateChanged();
}

void Surface::SetStretchMode(int mode)
{
    // An out-of-range mode is ignored the same way as an out-of-range ROP2: no change and no
    // notification.
    if (mode < StretchMode::BlackOnWhite || mode > StretchMode::Halftone)
        return;
    m_state.stretchMode = mode;
    StateChanged();
}

// --- clipping ---------------------------------------------------------------

void Surface::SelectClip(const std::optional<Region> &clip)
{
    m_state.clip = clip;
    StateChanged();
}

void Surface::IntersectClipRect(const TRect &rect)
{
    const Region r = Region::FromRect(rect);
    // Without a clip, the rectangle itself becomes the clip. Both clip edits go through the
    // virtual SelectClip.
    SelectClip(m_state.clip ? m_state.clip->And(r) : r);
}

void Surface::ExcludeClipRect(const TRect &rect)
{
    // Without a clip, the exclusion starts from the whole device, or from the large square of an
    // unbounded surface.
    const Region base = m_state.clip ? *m_state.clip : Region::FromRect(DeviceRect());
    SelectClip(base.Diff(Region::FromRect(rect)));
}

TRect Surface::DeviceRect() const
{
    const QSize size = Caps().size;
    // An empty device size means an unbounded surface, which is given a square reaching
    // kUnboundedSurfaceExtent each way from the origin.
    if (size.isEmpty())
        return {-kUnboundedSurfaceExtent, -kUnboundedSurfaceExtent, kUnboundedSurfaceExtent,
                kUnboundedSurfaceExtent};
    return {0, 0, size.width(), size.height()};
}

TRect Surface::ClipBox() const
{
    const TRect device = DeviceRect();
    if (!m_state.clip)
        return device;
    const TRect c = m_state.clip->Bounds();
    const TRect box(std::max(c.left, device.left), std::max(c.top, device.top),
                    std::min(c.right, device.right), std::min(c.bottom, device.bottom));
    // A clip lying wholly outside the device gives a default-constructed TRect.
    return box.IsEmpty() ? TRect() : box;
}

void Surface::MoveTo(int x, int y)
{
    // Moving the current position does not call StateChanged.
    m_state.currentPosition = QPoint(x, y);
}

// --- fonts and measuring ----------------------------------------------------

int Surface::FontEm() const
{
    return CachedFont().em;
}

const Surface::FontCache &Surface::CachedFont() const
{
    const double dpiY = Caps().dpiY;
    // The cache is rebuilt only when the LogFont or the vertical resolution changes; Caps() is
    // asked on every call.
    if (m_font.valid && m_font.font == m_state.font && m_font.dpiY == dpiY)
        return m_font;

    const LogFont &lf = m_state.font;
    const FontService &fs = FontService::Instance();
    const QString face = lf.faceName.isEmpty() ? QStringLiteral("Arial") : lf.faceName;
    // A weight of 0 or less means the default 400; other weights are held to 1 to 1000, and 600 or
    // more also asks for bold.
    const int weight = lf.weight <= 0 ? 400 : std::clamp(lf.weight, 1, 1000);
    QFont f = fs.MakeFont(face, 100, weight >= 600, lf.italic, lf.underline, lf.strikeOut);
    f.setWeight(static_cast<QFont::Weight>(weight));

    int em;
    // Negating through long long keeps INT_MIN from overflowing. The font service converts a
    // positive cell height into an em.
    if (lf.height < 0)
        em = ClampEm(-static_cast<long long>(lf.height));
    else if (lf.height > 0)
        em = ClampEm(fs.EmForCellHeight(f, lf.height));
    else
        em = ClampEm(Rounding::RoundHalfEven(kDefaultPoints * (dpiY > 0 ? dpiY : 96.0) / 72.0));
    f.setPixelSize(em);

    if (lf.width != 0) {
        // GDI's average character width: stretch the face so its average
        // width (OS/2 xAvgCharWidth) becomes |width|.
        const GdiFontMetrics natural = fs.GdiMetrics(f);
        const long long width = std::llabs(static_cast<long long>(lf.width));
        if (natural.aveCharWidth > 0) {
            // The stretch is a percentage of the natural width: an average width of 20 asked to
            // become 30 gives 150. A face reporting no average width is left unstretched.
            const double stretch = 100.0 * static_cast<double>(width) / natural.aveCharWidth;
            f.setStretch(std::clamp(Rounding::RoundHalfEven(stretch), 1, 4000));
        }
    }

    // The cached metrics come from the stretched font, so they match what is drawn.
    const GdiFontMetrics g = fs.GdiMetrics(f);
    m_font.valid = true;
    m_font.font = lf;
    m_font.dpiY = dpiY;
    m_font.qfont = f;
    m_font.em = em;
    m_font.ascent = g.ascent;
    m_font.descent = g.descent;
    m_font.metrics.height = g.height;
    m_font.metrics.ascent = g.ascent;
    m_font.metrics.descent = g.descent;
    m_font.metrics.internalLeading = g.internalLeading;
    m_font.metrics.externalLeading = g.externalLeading;
    m_font.metrics.aveCharWidth = g.aveCharWidth;
    m_font.metrics.maxCharWidth = g.maxCharWidth;
    return m_font;
}

QFont Surface::DeviceFont() const
{
    return CachedFont().qfont;
}

TTextMetrics Surface::TextMetrics() const
{
    return CachedFont().metrics;
}

QVector<int> Surface::CharAdvances(const QString &text) const
{
    QVector<int> adv = FontService::Instance().Advances(CachedFont().qfont, text);
    const int extra = m_state.charExtra;
    if (extra != 0) {
        for (qsizetype i = 0; i < adv.size(); ++i) {
            // The second half of a surrogate pair is no character of its own.
            if (i > 0 && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate())
                continue;
            adv[i] += extra;
        }
    }
    return adv;
}

QSize Surface::TextExtent(const QString &text) const
{
    // The sum is kept in long long and saturated, so long strings cannot overflow. The height is
    // the font's cell height.
    long long width = 0;
    for (int a : CharAdvances(text))
        width += a;
    return QSize(Rounding::SaturateToInt(static_cast<double>(width)), CachedFont().metrics.height);
}

int Surface::TextFit(const QString &text, int maxExtent, QVector<int> *partial) const
{
    const QVector<int> adv = CharAdvances(text);
    if (partial)
        partial->resize(adv.size());
    long long extent = 0;
    int fit = 0;
    bool fits = true;
    for (qsizetype i = 0; i < adv.size(); ++i) {
        extent += adv[i];
        if (partial)
            (*partial)[i] = static_cast<int>(std::clamp<long long>(extent, INT_MIN, INT_MAX));
        // The count stops at the first unit that overruns, even if later negative advances bring
        // the extent back. Advances 5, 5, 5 within 12 give extents 5, 10, 15 and a fit of 2.
        if (fits && extent <= maxExtent)
            fit = static_cast<int>(i + 1);
        else
            fits = false;
    }
    return fit;
}

TextRun Surface::LayoutText(int x, int y, const QString &text, std::span<const int> dx) const
{
    const FontCache &fc = CachedFont();
    TextRun run;
    run.ascent = fc.ascent;
    run.descent = fc.descent;
    run.angle = m_state.font.escapement / 10.0;

    // Advances: the given ones or the font's, each with the character extra;
    // the justification's extra pixels go to the break characters, the
    // remainder one by one to the first of them.
    if (dx.empty()) {
        run.advances = CharAdvances(text);
    } else {
        // Units beyond dx get 0 before the extra is added; a pair's second unit keeps its dx value
        // but gets no extra.
        run.advances = QVector<int>(text.size(), 0);
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (static_cast<size_t>(i) < dx.size())
                run.advances[i] = dx[static_cast<size_t>(i)];
            if (!(i > 0 && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate()))
                run.advances[i] += m_state.charExtra;
        }
    }
    if (m_state.justifyBreaks > 0 && m_state.justifyExtra != 0) {
        // Division truncates toward zero and the remainder takes extra's sign, so the first |rem|
        // spaces get one pixel more or one fewer. An extra of 7 over 3 breaks gives 3, 2, 2, and
        // -7 gives -3, -2, -2. Every space in the text gets per, however many spaces there are.
        const int per = m_state.justifyExtra / m_state.justifyBreaks;
        int rem = m_state.justifyExtra % m_state.justifyBreaks;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!IsBreakChar(text.at(i)))
                continue;
            run.advances[i] += per;
            if (rem > 0) {
                ++run.advances[i];
                --rem;
            } else if (rem < 0) {
                --run.advances[i];
                ++rem;
            }
        }
    }
    long long width = 0;
    for (int a : run.advances)
        width += a;
    // The width is held to half the int range, so -run.width below cannot overflow.
    run.width = static_cast<int>(std::clamp<long long>(width, INT_MIN / 2, INT_MAX / 2));

    const uint32_t align = m_state.textAlign;
    run.updatesCurrentPosition = (align & TextAlign::UpdateCP) != 0;
    run.origin = run.updatesCurrentPosition ? m_state.currentPosition : QPoint(x, y);

    // With right alignment the run starts its full width left of the reference point, with centre
    // alignment half its width; any other value starts at the point.
    switch (align & TextAlign::HorizontalMask) {
    case TextAlign::Right:
        run.startX = -run.width;
        break;
    case TextAlign::Center:
        run.startX = -(run.width / 2);
        break;
    default:
        run.startX = 0;
        break;
    }
    // Top alignment puts the baseline ascent below the reference point, and bottom alignment puts
    // it descent above.
    switch (align & TextAlign::VerticalMask) {
    case TextAlign::Baseline:
        run.baselineY = 0;
        break;
    case TextAlign::Bottom:
        run.baselineY = -run.descent;
        break;
    default:
        run.baselineY = run.ascent;
        break;
    }

    if (run.updatesCurrentPosition) {
        int along = 0;
        // Left alignment moves the current position forward by the width, right alignment moves it
        // back, and centre leaves it where it is.
        if ((align & TextAlign::HorizontalMask) == TextAlign::Left)
            along = run.width;
        else if ((align & TextAlign::HorizontalMask) == TextAlign::Right)
            along = -run.width;
        const double rad = run.angle * M_PI / 180.0;
        // y is negated because the angle turns counter-clockwise while device y runs down. At 90
        // degrees, a left-aligned run 100 wide moves the position 100 pixels up.
        run.newCurrentPosition = run.origin + QPoint(Rounding::RoundHalfEven(along * std::cos(rad)),
                                                     Rounding::RoundHalfEven(-along * std::sin(rad)));
    }
    return run;
}

QPainterPath Surface::TextOutline(const TextRun &run, const QString &text) const
{
    const QFont font = DeviceFont();
    const QRawFont raw = FontService::Instance().RawFont(font);
    QPainterPath outline;
    // Without a usable raw font, the outline stays empty.
    if (!raw.isValid())
        return outline;
    // The stretch is a percentage; a value of 0 counts as no stretch.
    const double stretch = font.stretch() > 0 ? font.stretch() / 100.0 : 1.0;
    QTransform frame;
    frame.translate(run.origin.x(), run.origin.y());
    // The angle is negated so the turn is counter-clockwise on a device whose y runs down.
    frame.rotate(-run.angle);
    int x = run.startX;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int advance = run.advances.value(i);
        int n = 1;
        // A surrogate pair maps to one glyph, and x moves by the advances of both units.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            n = 2;
        quint32 glyph = 0;
        int glyphs = 1;
        raw.glyphIndexesForChars(text.constData() + i, n, &glyph, &glyphs);
        // Glyph 0 draws nothing, but its advance still counts.
        if (glyph != 0) {
            QTransform t;
            t.translate(x, run.baselineY);
            t.scale(stretch, 1.0);
            // t * frame applies the glyph's placement and horizontal stretch in the text frame
            // first, then the turn and the move to the origin.
            outline.addPath((t * frame).map(raw.pathForGlyph(glyph)));
        }
        x += advance;
        if (n == 2) {
            x += run.advances.value(i + 1);
            ++i;
        }
    }
    return outline;
}

namespace {
// One hook serves every surface in the process.
Surface::DestroyHook g_destroyHook = nullptr;
} // namespace

Surface::~Surface()
{
    // This runs in the base destructor, after the derived part is gone, so the hook should use the
    // pointer only to identify the surface.
    if (g_destroyHook)
        g_destroyHook(this);
}

void Surface::SetDestroyHook(DestroyHook hook)
{
    g_destroyHook = hook;
}
