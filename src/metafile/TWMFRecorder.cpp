/*
 * Records the drawing calls made on a Surface as a 16-bit Windows metafile held in memory. Each
 * drawing method adds what it covers to the drawn bounds, brings the written device state up to
 * the surface's state through SyncCommon, SyncShape, Use and UseFont, and then appends its record
 * through Emit. m_emitted remembers what the records have set so far, so unchanged state writes
 * nothing. Pens, brushes, fonts and clip regions take slots numbered the way a player fills its
 * object table, and a replacement is created and selected before the old object is deleted. A clip
 * lives inside a SAVEDC that a RESTOREDC ends before the next clip; while a path is open, drawing
 * goes into m_path and reaches the file only when the path is filled or stroked, and MetafileBytes
 * wraps the body in a placeable header, the meta header, window setup and an end record.
 */
#include "metafile/TWMFRecorder.h"

#include "core/Win1252.h"
#include "metafile/WmfRecords.h"
#include "services/FileAccess.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

using namespace wmf;

namespace {

// A polygon or polyline record holds at most this many points (its count is
// a signed 16-bit word).
constexpr std::size_t kMaxPoints = 32767;

// The channels are narrowed to a byte each and packed by ColorRef; alpha is not written.
uint32_t RefOf(TColor c)
{
    return ColorRef(static_cast<uint8_t>(c.Red()), static_cast<uint8_t>(c.Green()),
                    static_cast<uint8_t>(c.Blue()));
}

// Writes x before y, the order of point arrays in poly records; single-point records such as
// META_MOVETO write their parameters y first.
RecordBuilder &Point(RecordBuilder &r, QPoint p)
{
    return r.i16(p.x()).i16(p.y());
}

// Rounds to the nearest integer, clamped to half the int range (3e10 becomes INT_MAX / 2), and
// turns NaN or an infinity into 0, so a flattened curve with runaway coordinates still yields
// integer points.
QPoint Rounded(const QPointF &p)
{
    auto clampInt = [](double v) {
        if (!std::isfinite(v))
            return 0;
        return static_cast<int>(std::clamp(std::lround(v), long(INT_MIN / 2), long(INT_MAX / 2)));
    };
    return QPoint(clampInt(p.x()), clampInt(p.y()));
}

// The picture as a packed 24-bit DIB (BITMAPINFOHEADER, no colour table,
// rows bottom-up, each padded to four bytes); transparent pixels come out
// white.
QByteArray PackedDib24(const QImage &source, double dpi)
{
    // Drawing onto a white RGB32 canvas removes alpha: fully transparent pixels keep the white
    // beneath, partly transparent ones are blended with it.
    QImage rgb(source.size(), QImage::Format_RGB32);
    rgb.fill(Qt::white);
    {
        QPainter p(&rgb);
        p.drawImage(0, 0, source);
    }
    const int w = rgb.width();
    const int h = rgb.height();
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets 16.
    const int stride = ((w * 3) + 3) & ~3;
    // The header wants pixels per metre: 96 dpi / 0.0254 is 3779.53, written as 3780.
    const auto pixelsPerMetre = static_cast<uint32_t>(std::lround(dpi / 0.0254));
    QByteArray dib(int(kBitmapInfoHeaderBytes) + stride * h, '\0');
    auto *d = reinterpret_cast<uint8_t *>(dib.data());
    WriteU32(d, kBitmapInfoHeaderBytes);
    WriteU32(d + 4, static_cast<uint32_t>(w));
    WriteU32(d + 8, static_cast<uint32_t>(h));
    WriteU16(d + 12, 1);  // planes
    WriteU16(d + 14, 24); // bits per pixel
    WriteU32(d + 16, Compression::Rgb);
    WriteU32(d + 20, static_cast<uint32_t>(stride * h));
    WriteU32(d + 24, pixelsPerMetre);
    WriteU32(d + 28, pixelsPerMetre);
    // colours used and important: 0
    uint8_t *bits = d + kBitmapInfoHeaderBytes;
    for (int y = 0; y < h; ++y) {
        // Output row y takes source row h-1-y, so the image's bottom row comes first, as a
        // positive height in the header means; each pixel is stored blue, green, red.
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(h - 1 - y));
        uint8_t *out = bits + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            out[3 * x] = static_cast<uint8_t>(qBlue(line[x]));
            out[3 * x + 1] = static_cast<uint8_t>(qGreen(line[x]));
            out[3 * x + 2] = static_cast<uint8_t>(qRed(line[x]));
        }
    }
    return dib;
}

} // namespace

// The surface reports itself as a vector recorder; the resolution passes through SetResolution's
// range check, and an empty size leaves the file's box to MetafileBytes.
TWMFRecorder::TWMFRecorder(double dpi, QSize size)
{
    m_caps.target = SurfaceTarget::Recorder;
    m_caps.vector = true;
    SetResolution(dpi);
    SetSize(size);
}

void TWMFRecorder::SetSize(QSize size)
{
    m_size = size;
    m_caps.size = size;
}

void TWMFRecorder::SetResolution(double dpi)
{
    // Non-finite values and values below 1 fall back to 96; larger ones are capped at 65535, the
    // most the placeable header's 16-bit units per inch can hold.
    const double d = (std::isfinite(dpi) && dpi >= 1.0) ? std::min(dpi, 65535.0) : 96.0;
    m_caps.dpiX = d;
    m_caps.dpiY = d;
}

SurfaceCaps TWMFRecorder::Caps() const
{
    return m_caps;
}

// Drops every record, the slot table, the open path and the drawn bounds, and forgets all written
// state, so the next call starts a new file; size and resolution stay.
void TWMFRecorder::Clear()
{
    m_body.clear();
    m_recordCount = 0;
    m_maxRecordWords = 0;
    m_slots.clear();
    m_pendingDelete.clear();
    m_emitted = Emitted();
    m_path.Abort();
    m_drawn = TRect();
    m_anyDrawn = false;
}

// --- the file ---------------------------------------------------------------------

QByteArray TWMFRecorder::MetafileBytes() const
{
    // The box is the set size; with an empty size it is the union of everything drawn, and with
    // nothing drawn a single unit at the origin.
    TRect box(0, 0, m_size.width(), m_size.height());
    if (m_size.isEmpty())
        box = m_anyDrawn ? m_drawn : TRect(0, 0, 1, 1);

    // Parameters are stored in reverse, so the origin's top precedes its left and the extent's
    // height precedes its width; these two records and the end record go straight into the file
    // without Emit.
    QByteArray setup = RecordBuilder(META_SETWINDOWORG).i16(box.top).i16(box.left).Finish();
    setup += RecordBuilder(META_SETWINDOWEXT).i16(box.Height()).i16(box.Width()).Finish();
    const QByteArray eof = RecordBuilder(META_EOF).Finish();

    PlaceableHeader ph;
    ph.left = Saturate16(box.left);
    ph.top = Saturate16(box.top);
    ph.right = Saturate16(box.right);
    ph.bottom = Saturate16(box.bottom);
    // The header's units per inch are the resolution, rounded and clamped into its 16-bit field.
    ph.unitsPerInch = static_cast<uint16_t>(std::clamp(std::lround(m_caps.dpiX), 1L, 65535L));
    ph.UpdateChecksum();

    MetaHeader mh;
    // The meta header's size counts every word after the placeable header: the meta header itself,
    // setup, body and end record.
    mh.sizeWords = static_cast<uint32_t>((kMetaHeaderBytes + setup.size() + m_body.size() + eof.size()) / 2);
    // m_slots only grows until Clear and reuses freed indices first, so its length is the largest
    // object table the file needs at once; it is capped at the 16-bit field.
    mh.numberOfObjects = static_cast<uint16_t>(std::min<std::size_t>(m_slots.size(), 65535));
    // The floor of 5 words covers the setup records that bypass Emit: a three-word record header
    // plus two parameters each.
    mh.maxRecordWords = std::max<uint32_t>(m_maxRecordWords, 5);

    QByteArray out = ph.ToBytes();
    out += mh.ToBytes();
    out += setup;
    out += m_body;
    out += eof;
    return out;
}

bool TWMFRecorder::SaveToFile(const QString &fileName, QString *error) const
{
    return FileAccess::WriteFileAtomically(fileName, MetafileBytes(), error);
}

// --- records and objects ------------------------------------------------------------

void TWMFRecorder::Emit(const QByteArray &record)
{
    // Every body record passes here, which keeps the record count and the largest record size for
    // the meta header current.
    m_body += record;
    ++m_recordCount;
    m_maxRecordWords = std::max<uint32_t>(m_maxRecordWords, static_cast<uint32_t>(record.size() / 2));
}

// Hands out the lowest free index and appends only when all are taken, the numbering a player uses
// when it puts each created object into the first empty slot (as TMetaPlayer::AddObject does), so
// indices written in SELECTOBJECT and DELETEOBJECT name the same object there. Slots taken, free,
// taken give 1, then 3.
int TWMFRecorder::AllocSlot()
{
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (!m_slots[i]) {
            m_slots[i] = true;
            return static_cast<int>(i);
        }
    }
    m_slots.push_back(true);
    return static_cast<int>(m_slots.size() - 1);
}

void TWMFRecorder::DeleteSlot(int slot)
{
    // Negative slots, as when nothing was selected yet, and indices beyond the table are ignored.
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_slots.size())
        return;
    // An object that the state saved for a clip selects stays until the
    // clip's RestoreDC selects it again.
    if (m_emitted.clipped && std::find(m_emitted.savedSlots.begin(), m_emitted.savedSlots.end(), slot) !=
                                 m_emitted.savedSlots.end()) {
        // SyncCommon deletes the collected slots after its RESTOREDC, once the current objects
        // have been selected over them.
        m_pendingDelete.push_back(slot);
        return;
    }
    // After DELETEOBJECT the slot is free for the next AllocSlot.
    Emit(RecordBuilder(META_DELETEOBJECT).u16(static_cast<uint16_t>(slot)).Finish());
    m_slots[static_cast<std::size_t>(slot)] = false;
}

template <typename T>
void TWMFRecorder::SelectObject(int &slot, std::optional<T> &value, const T &wanted,
                                const std::function<QByteArray()> &create)
{
    // Nothing is written when an object is selected (slot not negative) and holds the wanted
    // value; a negative slot always leads to a new object.
    if (slot >= 0 && value == wanted)
        return;
    // The new object is allocated, created and selected while the old slot is still taken, so
    // fresh never equals old and the old object is deleted only once it is no longer selected.
    const int fresh = AllocSlot();
    Emit(create());
    Emit(RecordBuilder(META_SELECTOBJECT).u16(static_cast<uint16_t>(fresh)).Finish());
    const int old = slot;
    slot = fresh;
    value = wanted;
    DeleteSlot(old);
}

void TWMFRecorder::Use(const TPen &pen)
{
    SelectObject(m_emitted.pen, m_emitted.penValue, pen, [&pen] {
        // A null style or a colour of none writes a Null pen with colour 0.
        const bool none = pen.style == PenStyle::Null || pen.color.IsNone();
        // The record holds the style, the width as a point whose y word is 0, and the colour; a
        // negative width is written as 0.
        return RecordBuilder(META_CREATEPENINDIRECT)
            .u16(none ? PenStyleValue::Null : static_cast<uint16_t>(pen.style))
            .i16(std::max(0, pen.width))
            .i16(0)
            .u32(none ? 0 : RefOf(pen.color))
            .Finish();
    });
}

void TWMFRecorder::Use(const TBrush &brush)
{
    SelectObject(m_emitted.brush, m_emitted.brushValue, brush, [this, &brush] {
        // An image brush with a picture becomes a DIB pattern brush carrying it as a packed 24-bit
        // DIB at the recorder's resolution; an image brush without a picture falls to the Null
        // style below.
        if (brush.style == BrushStyle::Image && !brush.image.isNull()) {
            return RecordBuilder(META_DIBCREATEPATTERNBRUSH)
                .u16(BrushStyleValue::DibPatternPt)
                .u16(ColorUsage::RgbColors)
                .bytes(PackedDib24(brush.image, m_caps.dpiX))
                .Finish();
        }
        // A colour of none, a clear style or an empty image gives Null with colour 0; a hatch
        // style gives Hatched, anything else Solid. The hatch word is written for every style.
        uint16_t style = BrushStyleValue::Solid;
        if (brush.color.IsNone() || brush.style == BrushStyle::Clear || brush.style == BrushStyle::Image)
            style = BrushStyleValue::Null;
        else if (brush.style == BrushStyle::Hatch)
            style = BrushStyleValue::Hatched;
        return RecordBuilder(META_CREATEBRUSHINDIRECT)
            .u16(style)
            .u32(style == BrushStyleValue::Null ? 0 : RefOf(brush.color))
            .u16(static_cast<uint16_t>(brush.hatch))
            .Finish();
    });
}

void TWMFRecorder::UseFont(const LogFont &font)
{
    SelectObject(m_emitted.font, m_emitted.fontValue, font, [&font] {
        // The face name is encoded as Windows-1252 and cut to leave room for its terminating zero
        // within kFaceNameBytes.
        QByteArray face = Win1252::Encode(font.faceName).left(kFaceNameBytes - 1);
        face.append('\0');
        // The fixed part of the font record runs up to the face name's offset and starts zeroed;
        // each field is then written at its FontBytes offset.
        QByteArray fixed(FontBytes::FaceName, '\0');
        auto *f = reinterpret_cast<uint8_t *>(fixed.data());
        WriteU16(f + FontBytes::Height, static_cast<uint16_t>(Saturate16(font.height)));
        WriteU16(f + FontBytes::Width, static_cast<uint16_t>(Saturate16(font.width)));
        WriteU16(f + FontBytes::Escapement, static_cast<uint16_t>(Saturate16(font.escapement)));
        WriteU16(f + FontBytes::Orientation, static_cast<uint16_t>(Saturate16(font.orientation)));
        WriteU16(f + FontBytes::Weight, static_cast<uint16_t>(Saturate16(font.weight)));
        f[FontBytes::Italic] = font.italic ? 1 : 0;
        f[FontBytes::Underline] = font.underline ? 1 : 0;
        f[FontBytes::StrikeOut] = font.strikeOut ? 1 : 0;
        f[FontBytes::CharSet] = font.charSet;
        f[FontBytes::OutPrecision] = font.outPrecision;
        f[FontBytes::ClipPrecision] = font.clipPrecision;
        f[FontBytes::Quality] = font.quality;
        f[FontBytes::PitchAndFamily] = font.pitchAndFamily;
        return RecordBuilder(META_CREATEFONTINDIRECT).bytes(fixed + face).Finish();
    });
}

void TWMFRecorder::SyncCommon()
{
    // The clip is compared by its path; when it changed since the last record, the old clip's
    // saved state is ended first and a new one is opened for the new clip.
    const SurfaceState &s = State();
    const std::optional<Region> &want = s.clip;
    const bool same = want ? m_emitted.clip && m_emitted.clip->Path() == want->Path() : !m_emitted.clip;
    if (!same) {
        // Example: a clip is written with the pen in slot 0 saved, then the pen changes and slot
        // 0's delete is put off; the next clip change writes RESTOREDC, after which the player has
        // slot 0 selected again, so the new pen is selected back and slot 0 is deleted only then.
        if (m_emitted.clipped) {
            Emit(RecordBuilder(META_RESTOREDC).i16(-1).Finish());
            // The saved state comes back: its objects are selected again and
            // its text and drawing state is not what we wrote since.
            const Emitted kept = m_emitted;
            // All other fields start again from a fresh Emitted, so the next sync writes them
            // again where the state differs from its defaults.
            m_emitted = Emitted();
            m_emitted.pen = kept.pen;
            m_emitted.penValue = kept.penValue;
            m_emitted.brush = kept.brush;
            m_emitted.brushValue = kept.brushValue;
            m_emitted.font = kept.font;
            m_emitted.fontValue = kept.fontValue;
            for (int slot : {kept.pen, kept.brush, kept.font})
                if (slot >= 0)
                    Emit(RecordBuilder(META_SELECTOBJECT).u16(static_cast<uint16_t>(slot)).Finish());
            // Taken out of the member and the member cleared, as a moved-from vector holds
            // unspecified contents; with clipped now false every slot is deleted at once.
            const std::vector<int> pending = std::move(m_pendingDelete);
            m_pendingDelete.clear();
            for (int slot : pending)
                DeleteSlot(slot);
        }
        // A new clip is wrapped in SAVEDC so that a later RESTOREDC takes it away again; the slots
        // selected at that moment are the ones the restore selects back.
        if (want) {
            Emit(RecordBuilder(META_SAVEDC).Finish());
            m_emitted.savedSlots = {m_emitted.pen, m_emitted.brush, m_emitted.font};
            m_emitted.clipped = true;
            EmitClip(*want);
        }
        m_emitted.clip = want;
    }
    // Raster op and fill mode are synced after the clip, since a RESTOREDC above may have just
    // reset their written values.
    if (m_emitted.rop2 != s.rop2) {
        Emit(RecordBuilder(META_SETROP2).u16(static_cast<uint16_t>(s.rop2)).u16(0).Finish());
        m_emitted.rop2 = s.rop2;
    }
    if (m_emitted.fillMode != s.fillMode) {
        Emit(RecordBuilder(META_SETPOLYFILLMODE).u16(static_cast<uint16_t>(s.fillMode)).u16(0).Finish());
        m_emitted.fillMode = s.fillMode;
    }
}

void TWMFRecorder::EmitClip(const Region &clip)
{
    // Writes the clip as a region record when its rectangles fit the 16-bit fields, then always
    // intersects with its bounds; a clip that does not fit, or is a single rectangle, comes out as
    // the bounding rectangle alone.
    const TRect bounds = clip.Bounds();
    const QRegion rows = clip.ToQRegion();
    // The region's rectangles come in bands of equal top and bottom, sorted
    // by top and, within a band, by left: the scans of a region object.
    struct Scan {
        int top, bottom;
        std::vector<std::pair<int, int>> spans;
    };
    std::vector<Scan> scans;
    std::size_t words = 0;
    // A single rectangle needs no region record: fits starts false and the bounds intersection
    // alone gives the same clip.
    bool fits = rows.rectCount() > 1;
    for (const QRect &r : rows) {
        if (!fits)
            break;
        const int top = r.top(), bottom = r.top() + r.height();
        if (scans.empty() || scans.back().top != top || scans.back().bottom != bottom) {
            scans.push_back({top, bottom, {}});
            // Each scan takes four words (its count twice, top and bottom) plus two per span.
            words += 4;
        }
        scans.back().spans.emplace_back(r.left(), r.left() + r.width());
        words += 2;
        // A record's scan count and spans per scan are 16-bit, its
        // coordinates too; a region beyond that is clipped to its bounds.
        fits = scans.size() < 32768 && scans.back().spans.size() < 16384 && top >= -32768 &&
               bottom <= 32767 && r.left() >= -32768 && r.left() + r.width() <= 32767;
    }
    if (fits && !scans.empty()) {
        std::size_t maxScan = 0;
        for (const Scan &scan : scans)
            maxScan = std::max(maxScan, scan.spans.size() * 2);
        RecordBuilder r(META_CREATEREGION);
        r.u16(0).u16(6).u32(0); // next in chain, object type (region), object count
        // 22 bytes of region header precede the scans; one scan with two spans is 4 + 4 words, so
        // 22 + 16 = 38 bytes.
        r.i16(int(std::min<std::size_t>(22 + words * 2, 32767))); // region size in bytes
        // maxScan is the largest count of coordinates in one scan, two per span.
        r.u16(static_cast<uint16_t>(scans.size())).u16(static_cast<uint16_t>(maxScan));
        r.i16(bounds.left).i16(bounds.top).i16(bounds.right).i16(bounds.bottom);
        for (const Scan &scan : scans) {
            const auto count = static_cast<uint16_t>(scan.spans.size() * 2);
            r.u16(count).i16(scan.top).i16(scan.bottom);
            for (const auto &[left, right] : scan.spans)
                r.i16(left).i16(right);
            r.u16(count);
        }
        // The region object is deleted right after SELECTCLIPREGION selects it as the clip, which
        // frees its slot again.
        const int slot = AllocSlot();
        Emit(r.Finish());
        Emit(RecordBuilder(META_SELECTCLIPREGION).u16(static_cast<uint16_t>(slot)).Finish());
        DeleteSlot(slot);
    }
    // The bounds' intersection is written in any case, in reversed order (bottom, right, top,
    // left), so the clip is bounded whether or not the region record was written.
    Emit(RecordBuilder(META_INTERSECTCLIPRECT)
             .i16(bounds.bottom)
             .i16(bounds.right)
             .i16(bounds.top)
             .i16(bounds.left)
             .Finish());
}

// Shapes need background mode and colour as well as pen and brush; text and pictures use
// SyncCommon with their own extra state.
void TWMFRecorder::SyncShape()
{
    SyncCommon();
    const SurfaceState &s = State();
    // The background shows in the gaps of dashed pens and hatched brushes.
    if (m_emitted.bkMode != s.bkMode) {
        Emit(RecordBuilder(META_SETBKMODE).u16(static_cast<uint16_t>(s.bkMode)).u16(0).Finish());
        m_emitted.bkMode = s.bkMode;
    }
    if (m_emitted.bkColor != s.bkColor) {
        Emit(RecordBuilder(META_SETBKCOLOR).u32(RefOf(s.bkColor)).Finish());
        m_emitted.bkColor = s.bkColor;
    }
    Use(s.pen);
    Use(s.brush);
}

void TWMFRecorder::SyncPosition(QPoint p)
{
    // A MOVETO is written only when the player's position differs from p; drawing records keep
    // m_emitted.position up to date.
    if (m_emitted.position == p)
        return;
    Emit(RecordBuilder(META_MOVETO).i16(p.y()).i16(p.x()).Finish());
    m_emitted.position = p;
}

void TWMFRecorder::Note(const TRect &r)
{
    // Corners are sorted first, so reversed rectangles still widen the bounds correctly; the first
    // noted rectangle starts the union.
    TRect n(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom));
    if (!m_anyDrawn) {
        m_drawn = n;
        m_anyDrawn = true;
        return;
    }
    m_drawn.left = std::min(m_drawn.left, n.left);
    m_drawn.top = std::min(m_drawn.top, n.top);
    m_drawn.right = std::max(m_drawn.right, n.right);
    m_drawn.bottom = std::max(m_drawn.bottom, n.bottom);
}

void TWMFRecorder::Note(std::span<const QPoint> points)
{
    // Each point counts as the single pixel to its right and below.
    for (const QPoint &p : points)
        Note(TRect(p.x(), p.y(), p.x() + 1, p.y() + 1));
}

void TWMFRecorder::NotePen(std::span<const QPoint> points)
{
    // Points widen by half the pen width: a width-5 pen around (10,10) notes 8,8 to 13,13.
    const int half = Pen().width / 2;
    for (const QPoint &p : points)
        Note(TRect(p.x() - half, p.y() - half, p.x() + half + 1, p.y() + half + 1));
}

void TWMFRecorder::EmitPoly(uint16_t function, std::span<const QPoint> points)
{
    // Fewer than two points write nothing; polylines too long for one record are split below,
    // other polys thinned.
    if (points.size() < 2)
        return;
    // Each piece starts at the previous one's last point: 40,000 points give 0 to 32,766 and
    // 32,766 to 39,999, and start + 1 < size keeps every piece at two points or more.
    if (function == META_POLYLINE && points.size() > kMaxPoints) {
        // Pieces that share their end points.
        for (std::size_t start = 0; start + 1 < points.size(); start += kMaxPoints - 1)
            EmitPoly(function, points.subspan(start, std::min(kMaxPoints, points.size() - start)));
        return;
    }
    std::vector<QPoint> thinned;
    // The step is the count divided by kMaxPoints, rounded up: 40,000 points give a step of 2 and
    // 20,000 corners.
    if (points.size() > kMaxPoints) {
        // A polygon cannot be cut into pieces: keep every n-th corner.
        const std::size_t step = (points.size() + kMaxPoints - 1) / kMaxPoints;
        for (std::size_t i = 0; i < points.size(); i += step)
            thinned.push_back(points[i]);
        points = thinned;
    }
    RecordBuilder r(function);
    r.u16(static_cast<uint16_t>(points.size()));
    for (const QPoint &p : points)
        Point(r, p);
    Emit(r.Finish());
}

void TWMFRecorder::EmitPolyPolygon(std::span<const QPoint> points, std::span<const int> counts)
{
    // Only the polygons the points really hold, each with at least two.
    std::vector<uint16_t> kept;
    std::vector<QPoint> keptPoints;
    std::size_t at = 0;
    // Counts of zero or less are skipped without using points; a count beyond the remaining points
    // ends the list; polygons of one point or more than kMaxPoints are dropped but their points
    // still consumed. Counts {3, 1, 4} over 8 points keep the 3 and the 4.
    for (int c : counts) {
        if (c <= 0)
            continue;
        const std::size_t n = static_cast<std::size_t>(c);
        if (n > points.size() - at)
            break;
        // The polygon count must fit the record's 16-bit count, and the total stays within 2^28
        // points.
        if (n >= 2 && n <= kMaxPoints && kept.size() < kMaxPoints && keptPoints.size() + n <= (1u << 28)) {
            kept.push_back(static_cast<uint16_t>(n));
            keptPoints.insert(keptPoints.end(), points.begin() + static_cast<std::ptrdiff_t>(at),
                              points.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        at += n;
    }
    if (kept.empty())
        return;
    RecordBuilder r(META_POLYPOLYGON);
    r.u16(static_cast<uint16_t>(kept.size()));
    for (uint16_t c : kept)
        r.u16(c);
    for (const QPoint &p : keptPoints)
        Point(r, p);
    Emit(r.Finish());
}

std::vector<QPoint> TWMFRecorder::FlattenBezier(QPoint start, std::span<const QPoint> points)
{
    // Each three points after start form one cubic segment from the previous end; a leftover one
    // or two points are ignored.
    QPainterPath path(start);
    for (std::size_t i = 0; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    std::vector<QPoint> out;
    for (const QPolygonF &poly : path.toSubpathPolygons()) {
        for (const QPointF &p : poly) {
            const QPoint q = Rounded(p);
            // Consecutive duplicates after rounding are dropped; a curve that collapses to one
            // point is doubled below, so EmitPoly, which needs two, still writes it.
            if (out.empty() || out.back() != q)
                out.push_back(q);
        }
    }
    if (out.size() == 1)
        out.push_back(out.front());
    return out;
}

void TWMFRecorder::DrawPainterPath(const QPainterPath &path, bool fill, bool stroke)
{
    // Each subpath becomes an integer polygon with its point count in counts, so fill and stroke
    // share the same points.
    std::vector<QPoint> points;
    std::vector<int> counts;
    for (const QPolygonF &poly : path.toSubpathPolygons()) {
        const std::size_t before = points.size();
        for (const QPointF &p : poly)
            points.push_back(Rounded(p));
        counts.push_back(static_cast<int>(points.size() - before));
    }
    if (points.empty())
        return;
    Note(points);
    SyncShape();
    if (fill) {
        // The fill uses a null pen so the polygon record draws no outline; the stroke follows
        // separately as polylines with the state's pen.
        const TPen pen = Pen();
        Use(TPen{PenStyle::Null, 0, pen.color});
        const uint16_t mode = path.fillRule() == Qt::WindingFill ? PolyFill::Winding : PolyFill::Alternate;
        // The fill mode comes from the path's fill rule and can differ from the state's; the next
        // SyncCommon writes the state's mode back.
        if (m_emitted.fillMode != FillRule(mode)) {
            Emit(RecordBuilder(META_SETPOLYFILLMODE).u16(mode).u16(0).Finish());
            m_emitted.fillMode = FillRule(mode);
        }
        EmitPolyPolygon(points, counts);
    }
    if (stroke) {
        Use(Pen());
        std::size_t at = 0;
        for (int c : counts) {
            EmitPoly(META_POLYLINE, std::span<const QPoint>(points).subspan(at, static_cast<std::size_t>(c)));
            at += static_cast<std::size_t>(c);
        }
    }
}

void TWMFRecorder::FillWith(const QPainterPath &path, const TBrush &brush)
{
    // The brush is swapped into the state only for this call, so the SyncShape inside
    // DrawPainterPath selects it; the next shape selects the state's own brush again if it
    // differs.
    const TBrush saved = Brush();
    MutableState().brush = brush;
    DrawPainterPath(path, true, false);
    MutableState().brush = saved;
}

// --- drawing -------------------------------------------------------------------------------

void TWMFRecorder::SelectClip(const std::optional<Region> &clip)
{
    // Written with the next drawing call, so clips set and dropped again
    // without drawing leave no records.
    Surface::SelectClip(clip);
}

void TWMFRecorder::MoveTo(int x, int y)
{
    // The surface's position is updated first; inside an open path the move is recorded in m_path
    // instead, otherwise a MOVETO is written if the player's position differs.
    Surface::MoveTo(x, y);
    if (m_path.Open()) {
        m_path.MoveTo(QPoint(x, y));
        return;
    }
    SyncPosition(QPoint(x, y));
}

void TWMFRecorder::LineTo(int x, int y)
{
    // The position moves to the end point even inside a path; a MOVETO to from is written only
    // when needed, and after the LINETO the player's position is to.
    const QPoint from = CurrentPosition();
    const QPoint to(x, y);
    MutableState().currentPosition = to;
    if (m_path.Open()) {
        m_path.LineTo(from, to);
        return;
    }
    const QPoint both[] = {from, to};
    NotePen(both);
    SyncCommon();
    Use(Pen());
    if (Pen().style != PenStyle::Solid) {
        // Dashes show the background in their gaps.
        SyncShape();
    }
    SyncPosition(from);
    Emit(RecordBuilder(META_LINETO).i16(y).i16(x).Finish());
    m_emitted.position = to;
}

void TWMFRecorder::Polyline(std::span<const QPoint> points)
{
    if (m_path.Open()) {
        m_path.Polyline(points);
        return;
    }
    if (points.size() < 2)
        return;
    NotePen(points);
    SyncShape();
    EmitPoly(META_POLYLINE, points);
}

void TWMFRecorder::Polygon(std::span<const QPoint> points)
{
    if (m_path.Open()) {
        m_path.Polygon(points);
        return;
    }
    if (points.size() < 2)
        return;
    NotePen(points);
    SyncShape();
    EmitPoly(META_POLYGON, points);
}

void TWMFRecorder::PolyPolygon(std::span<const QPoint> points, std::span<const int> counts)
{
    if (m_path.Open()) {
        m_path.PolyPolygon(points, counts);
        return;
    }
    if (points.empty())
        return;
    NotePen(points);
    SyncShape();
    EmitPolyPolygon(points, counts);
}

void TWMFRecorder::PolyBezier(std::span<const QPoint> points)
{
    if (m_path.Open()) {
        m_path.PolyBezier(points);
        return;
    }
    // A curve needs its start and one full segment, four points.
    if (points.size() < 4)
        return;
    const std::vector<QPoint> flat = FlattenBezier(points[0], points.subspan(1));
    NotePen(flat);
    SyncShape();
    EmitPoly(META_POLYLINE, flat);
}

void TWMFRecorder::PolyBezierTo(std::span<const QPoint> points)
{
    const QPoint from = CurrentPosition();
    // The position moves to the end of the last complete segment: 7 points give index 5, the
    // seventh being ignored; fewer than three leave it unchanged.
    if (points.size() >= 3)
        MutableState().currentPosition = points[(points.size() / 3) * 3 - 1];
    if (m_path.Open()) {
        m_path.PolyBezierTo(from, points);
        return;
    }
    if (points.size() < 3)
        return;
    const std::vector<QPoint> flat = FlattenBezier(from, points);
    NotePen(flat);
    SyncShape();
    EmitPoly(META_POLYLINE, flat);
}

void TWMFRecorder::Rectangle(const TRect &rect)
{
    if (m_path.Open()) {
        m_path.Rectangle(rect);
        return;
    }
    // Rectangle and ellipse parameters are written reversed: bottom, right, top, left.
    Note(rect);
    SyncShape();
    Emit(
        RecordBuilder(META_RECTANGLE).i16(rect.bottom).i16(rect.right).i16(rect.top).i16(rect.left).Finish());
}

void TWMFRecorder::Ellipse(const TRect &rect)
{
    if (m_path.Open()) {
        m_path.Ellipse(rect);
        return;
    }
    Note(rect);
    SyncShape();
    Emit(RecordBuilder(META_ELLIPSE).i16(rect.bottom).i16(rect.right).i16(rect.top).i16(rect.left).Finish());
}

void TWMFRecorder::FillRect(const TRect &rect, const TBrush &brush)
{
    if (rect.IsEmpty())
        return;
    Note(rect);
    SyncCommon();
    // Without a pen a rectangle leaves out one more row and column: the
    // edges are moved out by one so exactly rect is filled.
    Use(TPen{PenStyle::Null, 0, Pen().color});
    Use(brush);
    // For example rect 10,10,20,20 is written with right and bottom 21.
    Emit(RecordBuilder(META_RECTANGLE)
             .i16(rect.bottom + 1)
             .i16(rect.right + 1)
             .i16(rect.top)
             .i16(rect.left)
             .Finish());
}

// --- paths ---------------------------------------------------------------------------------

void TWMFRecorder::BeginPath()
{
    m_path.Begin();
}

void TWMFRecorder::EndPath()
{
    m_path.End();
}

void TWMFRecorder::AbortPath()
{
    m_path.Abort();
}

void TWMFRecorder::CloseFigure()
{
    if (m_path.Open())
        m_path.CloseFigure();
}

void TWMFRecorder::FillPath()
{
    // The path is taken with the state's fill mode; DrawPainterPath then writes it as fill, stroke
    // or both.
    DrawPainterPath(m_path.Take(GetPolyFillMode()), true, false);
}

void TWMFRecorder::StrokePath()
{
    DrawPainterPath(m_path.Take(GetPolyFillMode()), false, true);
}

void TWMFRecorder::StrokeAndFillPath()
{
    DrawPainterPath(m_path.Take(GetPolyFillMode()), true, true);
}

Region TWMFRecorder::PathToRegion()
{
    // The path becomes a region and nothing is written.
    return Region::FromPath(m_path.Take(GetPolyFillMode()));
}

// --- regions -------------------------------------------------------------------------------

void TWMFRecorder::FillRegion(const Region &region, const TBrush &brush)
{
    if (!region.IsEmpty())
        FillWith(region.Path(), brush);
}

void TWMFRecorder::FrameRegion(const Region &region, const TBrush &brush, int width, int height)
{
    if (region.IsEmpty())
        return;
    // The frame: the pixels that lie within width and height of the edge.
    Region inner = region;
    // The region is shrunk by width horizontally and height vertically: a 10 by 10 square framed
    // with 1 and 1 keeps its inner 8 by 8, and the difference is the one-pixel ring.
    for (const QPoint shift : {QPoint(width, 0), QPoint(-width, 0), QPoint(0, height), QPoint(0, -height)}) {
        Region moved = region;
        moved.Offset(shift.x(), shift.y());
        inner = inner.And(moved);
    }
    FillWith(region.Diff(inner).Path(), brush);
}

void TWMFRecorder::InvertRegion(const Region &region)
{
    if (region.IsEmpty())
        return;
    SyncCommon();
    Emit(RecordBuilder(META_SETROP2).u16(static_cast<uint16_t>(Rop2::Not)).u16(0).Finish());
    m_emitted.rop2 = Rop2::Not;
    FillWith(region.Path(), TBrush{BrushStyle::Solid, TColor::FromRgb(0, 0, 0), HatchStyle::Horizontal, {}});
}

// --- text ------------------------------------------------------------------------------------

void TWMFRecorder::TextOut(int x, int y, const QString &text)
{
    ExtTextOut(x, y, 0, nullptr, text, {});
}

void TWMFRecorder::ExtTextOut(int x, int y, uint32_t options, const TRect *rect, const QString &text,
                              std::span<const int> dx)
{
    // Layout comes first, so the current position and an open path follow the text even when
    // nothing is written.
    const TextRun run = LayoutText(x, y, text, dx);
    if (run.updatesCurrentPosition)
        MutableState().currentPosition = run.newCurrentPosition;
    if (m_path.Open()) {
        m_path.AddOutline(TextOutline(run, text));
        return;
    }
    // Only the opaque and clipped options are kept, and only when a rectangle is given; without an
    // opaque box empty text writes nothing.
    const uint16_t opts =
        rect ? static_cast<uint16_t>(options & (ExtTextOutFlag::Opaque | ExtTextOutFlag::Clipped))
             : uint16_t(0);
    if (text.isEmpty() && !(opts & ExtTextOutFlag::Opaque))
        return;

    // One byte per character; a surrogate pair becomes one '?' with both
    // advances.
    QByteArray bytes;
    std::vector<int> advances;
    // At most 32,767 bytes; characters are encoded one at a time as Windows-1252, the first byte
    // kept, and each keeps its layout advance.
    for (qsizetype i = 0; i < text.size() && bytes.size() < 32767; ++i) {
        int advance = run.advances.value(i);
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            advance += run.advances.value(i + 1);
            bytes.append('?');
            ++i;
        } else {
            bytes.append(Win1252::Encode(QString(text.at(i))).left(1));
        }
        advances.push_back(advance);
    }

    // The box the text covers, for the drawn bounds (turned text: its
    // circle).
    const int extent = std::abs(run.width) + run.ascent + run.descent;
    // Example: width 100, ascent 12 and descent 3 give an extent of 115, so turned text notes a
    // 230-unit square around its origin.
    if (run.angle != 0.0)
        Note(TRect(run.origin.x() - extent, run.origin.y() - extent, run.origin.x() + extent,
                   run.origin.y() + extent));
    else
        Note(TRect(run.origin.x() + run.startX, run.origin.y() + run.baselineY - run.ascent,
                   run.origin.x() + run.startX + run.width, run.origin.y() + run.baselineY + run.descent));
    if (rect && opts)
        Note(*rect);

    SyncCommon();
    const SurfaceState &s = State();
    UseFont(s.font);
    if (m_emitted.textColor != s.textColor) {
        Emit(RecordBuilder(META_SETTEXTCOLOR).u32(RefOf(s.textColor)).Finish());
        m_emitted.textColor = s.textColor;
    }
    if (m_emitted.bkMode != s.bkMode) {
        Emit(RecordBuilder(META_SETBKMODE).u16(static_cast<uint16_t>(s.bkMode)).u16(0).Finish());
        m_emitted.bkMode = s.bkMode;
    }
    if (m_emitted.bkColor != s.bkColor) {
        Emit(RecordBuilder(META_SETBKCOLOR).u32(RefOf(s.bkColor)).Finish());
        m_emitted.bkColor = s.bkColor;
    }
    // The reference point is written out, so the player's current position
    // is never used; the advances carry justification and character extra.
    const uint32_t align = s.textAlign & ~TextAlign::UpdateCP;
    if (m_emitted.textAlign != align) {
        Emit(RecordBuilder(META_SETTEXTALIGN).u16(static_cast<uint16_t>(align)).u16(0).Finish());
        m_emitted.textAlign = align;
    }

    RecordBuilder r(META_EXTTEXTOUT);
    // The record holds y, x, byte count and options, then the rectangle in left, top, right,
    // bottom order when an option uses it, the bytes and the advances.
    r.i16(run.origin.y()).i16(run.origin.x()).i16(static_cast<int>(bytes.size())).u16(opts);
    if (opts)
        r.i16(rect->left).i16(rect->top).i16(rect->right).i16(rect->bottom);
    r.bytes(bytes);
    for (int a : advances)
        r.i16(a);
    Emit(r.Finish());
}

// --- pictures ----------------------------------------------------------------------------------

void TWMFRecorder::StretchImage(const TRect &dest, const QImage &image, const QRect &source)
{
    // The source is cut to the image first; an empty source or a zero-width or zero-height
    // destination writes nothing, while negative sizes pass through and Note sorts their corners.
    const QRect src = source.intersected(image.rect());
    if (src.isEmpty() || dest.Width() == 0 || dest.Height() == 0)
        return;
    QImage part = image.copy(src);
    // Sides above 32,767 pixels are scaled down to that limit, each on its own, so both fit the
    // record's 16-bit source sizes.
    if (part.width() > 32767 || part.height() > 32767)
        part = part.scaled(std::min(part.width(), 32767), std::min(part.height(), 32767));
    Note(dest);
    SyncCommon();
    const SurfaceState &s = State();
    if (m_emitted.stretchMode != s.stretchMode) {
        Emit(RecordBuilder(META_SETSTRETCHBLTMODE).u16(static_cast<uint16_t>(s.stretchMode)).u16(0).Finish());
        m_emitted.stretchMode = s.stretchMode;
    }
    // Parameters go in reverse: raster op from copyMode, colour usage, source height and width,
    // source origin 0,0 (the DIB holds only the cut part), then destination height, width, top and
    // left.
    Emit(RecordBuilder(META_STRETCHDIB)
             .u32(s.copyMode)
             .u16(ColorUsage::RgbColors)
             .i16(part.height())
             .i16(part.width())
             .i16(0)
             .i16(0)
             .i16(dest.Height())
             .i16(dest.Width())
             .i16(dest.top)
             .i16(dest.left)
             .bytes(PackedDib24(part, m_caps.dpiX))
             .Finish());
}
