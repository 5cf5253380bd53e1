/*
 * Loads enhanced metafile bytes from a buffer or the clipboard and plays their records onto a
 * Surface through a TMetaPlayer. LoadFromBytes checks the header, trims the data to the declared
 * byte count and turns the frame into reference-device pixels. PlayOn then builds the mapping and
 * walks the records one after another by their size, handing each to EmfPlayback. EmfRecord wraps
 * one record and flags itself failed on any read outside it; that flag, or a false return from
 * EmfPlayback::Play, ends playback. EmfPlayback edits the player's live mapping, so every extent,
 * origin or transform record changes how the records after it are drawn.
 */
#include "metafile/TZKEMF.h"

#include "core/Errors.h"
#include "core/Win1252.h"
#include "metafile/MetaFileMessages.h"
#include "metafile/PackedDib.h"
#include "metafile/TMetaPlayer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The header's signature field read at offset 40 must equal this, read little-endian.
constexpr quint32 kEmfSignature = 0x464D4520u;
// The header must reach at least this far so that every header field read in LoadFromBytes lies
// inside the buffer.
constexpr int kMinimalHeader = 88; // up to the reference size in millimetres

// A frame coordinate in 0.01 mm as reference-device pixels; false when the
// reference size in millimetres is 0.
bool ToReferencePixels(qint32 value, qint32 pixels, qint32 millimetres, int &out)
{
    // Guards the division below; the caller then leaves the whole frame empty.
    if (millimetres == 0)
        return false;
    // Converts 0.01 mm to millimetres and then to pixels. Example: value 2540 with 1920 pixels
    // over 508 mm gives 25.4 / 508 * 1920 = 96.
    const double v = std::nearbyint(double(value) / 100.0 / double(millimetres) * double(pixels));
    // A NaN, an infinity or a result outside int range counts as failure, so the cast below never
    // overflows.
    if (!std::isfinite(v) || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

TZKEMF::TZKEMF() = default;
TZKEMF::~TZKEMF() = default;

void TZKEMF::LoadFromBytes(const QByteArray &bytes)
{
    // Everything is cleared before any check, so a thrown EReadError leaves the object empty
    // rather than holding half-old state.
    m_header.clear();
    m_data.clear();
    m_frame = TRect();
    m_handles = 0;
    const char *p = bytes.constData();
    // Rejects input shorter than the minimal header, or whose first record type is not 1, or whose
    // signature does not match.
    if (bytes.size() < kMinimalHeader || qFromLittleEndian<quint32>(p) != 1 ||
        qFromLittleEndian<quint32>(p + 40) != kEmfSignature)
        throw EReadError(MetaFileMessages::WrongEmf());
    // The header's byte count, but never more than was given.
    const quint32 declared = qFromLittleEndian<quint32>(p + 48);
    // Takes the smaller of the declared and the given size. Example: a header declaring 5000 bytes
    // on a 3000-byte buffer keeps 3000; declaring 200 of 3000 keeps 200 and drops the trailing
    // bytes.
    const qsizetype size = declared < quint32(bytes.size()) ? qsizetype(declared) : bytes.size();
    if (size < kMinimalHeader)
        throw EReadError(MetaFileMessages::WrongEmf());
    // m_data is what PlayOn walks and SaveToBytes returns, so trailing bytes past the declared
    // size are neither played nor saved.
    m_data = bytes.left(size);
    m_header = m_data.left(kHeaderKeep);
    // Only the low 16 bits at offset 56 are taken as the handle count; PlayOn sizes the player's
    // object table from it.
    m_handles = qFromLittleEndian<quint16>(p + 56);

    // The frame (0.01 mm) in reference pixels; a zero reference size leaves
    // it empty, so nothing is drawn.
    const qint32 fl = qFromLittleEndian<qint32>(p + 24), ft = qFromLittleEndian<qint32>(p + 28);
    const qint32 fr = qFromLittleEndian<qint32>(p + 32), fb = qFromLittleEndian<qint32>(p + 36);
    const qint32 pxX = qFromLittleEndian<qint32>(p + 72), pxY = qFromLittleEndian<qint32>(p + 76);
    const qint32 mmX = qFromLittleEndian<qint32>(p + 80), mmY = qFromLittleEndian<qint32>(p + 84);
    TRect frame;
    // The frame is set only when all four edges convert; a zero millimetre size on either axis
    // leaves m_frame empty, and PlayOn then finds nothing drawable.
    if (ToReferencePixels(fl, pxX, mmX, frame.left) && ToReferencePixels(ft, pxY, mmY, frame.top) &&
        ToReferencePixels(fr, pxX, mmX, frame.right) && ToReferencePixels(fb, pxY, mmY, frame.bottom))
        m_frame = frame;
}

void TZKEMF::PasteFromClipboard()
{
    // A missing clipboard passes null, which LoadFromMimeData reports as no metafile.
    LoadFromMimeData(QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr);
}

void TZKEMF::LoadFromMimeData(const QMimeData *mime)
{
    QByteArray bytes;
    if (mime) {
        // The first format present wins, so "image/emf" is preferred over "image/x-emf".
        for (const char *format : {"image/emf", "image/x-emf"}) {
            if (mime->hasFormat(QLatin1String(format))) {
                bytes = mime->data(QLatin1String(format));
                break;
            }
        }
    }
    // Also throws when a format is present but its data is empty.
    if (bytes.isEmpty())
        throw ERavelinError(MetaFileMessages::NoClipboardMetaFile());
    LoadFromHandle(bytes);
}

void TZKEMF::LoadFromHandle(const QByteArray &emfBytes)
{
    LoadFromBytes(emfBytes);
}

namespace {

// A source rectangle in a bitmap's pixels from 32-bit record values: each
// kept within a range where its far edge is still an int (only its part
// inside the bitmap is used).
QRect SourceRect(long long x, long long y, long long w, long long h)
{
    // Clamping each value to ±2^29 keeps x + w within ±2^30, so the rectangle's far edge never
    // overflows int.
    static constexpr long long limit = 1LL << 29;
    auto c = [](long long v) { return static_cast<int>(std::clamp(v, -limit, limit)); };
    return QRect(c(x), c(y), c(w), c(h));
}

// One record, read with every offset checked against its size.
class EmfRecord {
public:
    EmfRecord(const uint8_t *bytes, size_t size) : m_bytes(bytes), m_size(size) {}
    uint32_t Type() const { return U32(0); }
    size_t Size() const { return m_size; }
    // Written as bytes <= size - offset so that offset + bytes is never computed and cannot wrap
    // around.
    bool Has(size_t offset, size_t bytes) const { return offset <= m_size && bytes <= m_size - offset; }
    uint32_t U32(size_t at) const
    {
        if (!Has(at, 4)) {
            // A failed read returns 0 and sets the sticky failure flag, which PlayOn checks after
            // each record to stop playback.
            m_ok = false;
            return 0;
        }
        return qFromLittleEndian<quint32>(m_bytes + at);
    }
    int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
    int16_t I16(size_t at) const
    {
        if (!Has(at, 2)) {
            m_ok = false;
            return 0;
        }
        return qFromLittleEndian<qint16>(m_bytes + at);
    }
    float F32(size_t at) const
    {
        const uint32_t bits = U32(at);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    TRect Rect(size_t at) const { return TRect(I32(at), I32(at + 4), I32(at + 8), I32(at + 12)); }
    std::span<const uint8_t> Bytes(size_t at, size_t count) const
    {
        if (!Has(at, count)) {
            m_ok = false;
            return {};
        }
        return {m_bytes + at, count};
    }
    bool Ok() const { return m_ok; }

private:
    const uint8_t *m_bytes;
    size_t m_size;
    // Mutable so the const read methods can record a failure; once false it stays false for this
    // record.
    mutable bool m_ok = true;
};

TFloatMatrix MatrixOf(const EmfRecord &r, size_t at, bool &finite)
{
    const float m11 = r.F32(at), m12 = r.F32(at + 4), m21 = r.F32(at + 8), m22 = r.F32(at + 12);
    const float dx = r.F32(at + 16), dy = r.F32(at + 20);
    finite = std::isfinite(m11) && std::isfinite(m12) && std::isfinite(m21) && std::isfinite(m22) &&
             std::isfinite(dx) && std::isfinite(dy);
    // The record stores m11, m12, m21, m22, dx, dy; they are laid out as the rows [m11 m21 dx],
    // [m12 m22 dy], [0 0 1], so m[0] is m11 and m[3] is m12.
    return TFloatMatrix{{m11, m21, dx, m12, m22, dy, 0.0f, 0.0f, 1.0f}};
}

class EmfPlayback {
public:
    // m_map is a reference to the player's mapping, so reads here always see the latest
    // ChangeMapping result.
    explicit EmfPlayback(TMetaPlayer &player) : m_player(player), m_map(player.Mapping()) {}
    // False: the record is damaged, stop.
    bool Play(const EmfRecord &r);

private:
    bool Poly16(const EmfRecord &r);
    bool PolyPoly16(const EmfRecord &r);
    bool Text(const EmfRecord &r, bool wide);
    bool Bitmap(const EmfRecord &r);
    bool RegionRecord(const EmfRecord &r);
    bool Rects(const EmfRecord &r, size_t at, size_t bytes, std::vector<TRect> &out) const;
    QImage Dib(const EmfRecord &r, size_t offBmi, size_t cbBmi, size_t offBits, size_t cbBits, uint32_t usage,
               PackedDibInfo &info) const;
    std::optional<TBrush> BrushOf(uint32_t index) const;

    TMetaPlayer &m_player;
    TMetaMapping &m_map;
};

std::optional<TBrush> EmfPlayback::BrushOf(uint32_t index) const
{
    // With the high bit set the low bits pick a built-in brush: 0 to 4 give greys from 255 down to
    // 0, 5 gives a clear brush, 18 gives white; any other value yields no brush.
    if (index & 0x80000000u) {
        const uint32_t n = index & 0x7FFFFFFFu;
        if (n > 5 && n != 18)
            return std::nullopt;
        static const int greys[] = {255, 192, 128, 64, 0};
        TBrush b;
        if (n == 5)
            b.style = BrushStyle::Clear;
        else
            b.color =
                n == 18 ? TColor::FromRgb(255, 255, 255) : TColor::FromRgb(greys[n], greys[n], greys[n]);
        return b;
    }
    // Indexes above INT32_MAX are clamped rather than wrapped negative; a missing object or a
    // non-brush object yields no brush, and the region call is then skipped.
    const TMetaObject *o = m_player.ObjectAt(static_cast<int>(std::min<uint32_t>(index, INT32_MAX)));
    if (!o || o->type != TMetaObject::Type::Brush)
        return std::nullopt;
    return o->brush;
}

bool EmfPlayback::Poly16(const EmfRecord &r)
{
    const uint32_t count = r.U32(24);
    // Each point is two 16-bit values, 4 bytes, starting at offset 28. The record must hold all of
    // them before the vector is sized, so a huge count cannot allocate memory beyond the record.
    if (!r.Ok() || !r.Has(28, size_t(count) * 4))
        return false;
    std::vector<QPoint> pts(count);
    for (size_t i = 0; i < count; ++i)
        pts[i] = QPoint(r.I16(28 + 4 * i), r.I16(30 + 4 * i));
    switch (r.Type()) {
    case 85:
        m_player.PolyBezier(pts);
        break;
    case 86:
        m_player.Polygon(pts);
        break;
    case 87:
        m_player.Polyline(pts);
        break;
    case 88:
        m_player.PolyBezierTo(pts);
        break;
    default:
        m_player.PolylineTo(pts);
        break;
    }
    return true;
}

bool EmfPlayback::PolyPoly16(const EmfRecord &r)
{
    const uint32_t polys = r.U32(24);
    const uint32_t count = r.U32(28);
    if (!r.Ok() || !r.Has(32, size_t(polys) * 4))
        return false;
    // The per-polygon counts take 4 bytes each; the points follow them.
    const size_t pointsAt = 32 + size_t(polys) * 4;
    if (!r.Has(pointsAt, size_t(count) * 4))
        return false;
    std::vector<int> counts(polys);
    size_t total = 0;
    for (size_t i = 0; i < polys; ++i) {
        const uint32_t n = r.U32(32 + 4 * i);
        // total never exceeds count, so count - total cannot underflow. Example: count 10 with
        // counts 4, 7 fails at the second, since 7 > 10 - 4.
        if (n > count - total)
            return false; // the counts say more points than the record has
        counts[i] = static_cast<int>(n);
        total += n;
    }
    // Only the points the counts use are read, which may be fewer than count.
    std::vector<QPoint> pts(total);
    for (size_t i = 0; i < total; ++i)
        pts[i] = QPoint(r.I16(pointsAt + 4 * i), r.I16(pointsAt + 4 * i + 2));
    // The polygon form of this record fills closed shapes; the other type draws open polylines.
    if (r.Type() == 91)
        m_player.PolyPolygon(pts, counts);
    else
        m_player.PolyPolyline(pts, counts);
    return true;
}

bool EmfPlayback::Text(const EmfRecord &r, bool wide)
{
    if (!r.Has(0, 76))
        return false;
    const uint32_t mode = r.U32(24);
    const int x = r.I32(36), y = r.I32(40);
    const uint32_t chars = r.U32(44);
    const uint32_t offString = r.U32(48);
    const uint32_t options = r.U32(52);
    const TRect rect = r.Rect(56);
    const uint32_t offDx = r.U32(72);
    const size_t unit = wide ? 2 : 1;
    // String units are 2 bytes for the wide form and 1 byte otherwise. The whole string must lie
    // inside the record.
    if (!r.Has(offString, size_t(chars) * unit))
        return false;
    QString text;
    const std::span<const uint8_t> raw = r.Bytes(offString, size_t(chars) * unit);
    if (wide) {
        text.resize(static_cast<qsizetype>(chars));
        for (size_t i = 0; i < chars; ++i)
            text[qsizetype(i)] = QChar(static_cast<char16_t>(raw[2 * i] | (raw[2 * i + 1] << 8)));
    } else {
        text = Win1252::Decode(reinterpret_cast<const char *>(raw.data()), qsizetype(chars));
    }
    std::vector<int> dx;
    if (offDx != 0 && chars > 0) {
        // With ETO_PDY the advances come in x, y pairs.
        const size_t step = (options & 0x2000u) ? 8 : 4;
        if (!r.Has(offDx, size_t(chars) * step))
            return false;
        dx.resize(chars);
        for (size_t i = 0; i < chars; ++i)
            dx[i] = r.I32(offDx + step * i);
    }
    std::optional<TRect> box;
    // The record's rectangle is passed on only when it is to be painted opaque or used as a clip.
    if (options & (TextOutOption::Opaque | TextOutOption::Clipped))
        box = rect;
    // Text keeps its own rule: the world transform moves and turns it only
    // in the advanced mode the record names.
    const bool advanced = mode == 2;
    const bool hasWorld = !(m_map.world == kIdentityMatrix);
    double turn = 0.0;
    if (advanced && hasWorld)
        turn = std::atan2(double(m_map.world.m[3]), double(m_map.world.m[0])) * 180.0 / M_PI;
    if (!advanced && hasWorld) {
        TMetaMapping withoutWorld = m_map;
        const TMetaMapping keep = m_map;
        withoutWorld.world = kIdentityMatrix;
        // The world transform is dropped just for this call and then restored. If the change is
        // refused the text is skipped, yet the record still counts as played.
        if (m_player.ChangeMapping(withoutWorld)) {
            m_player.Text(x, y, options, box, text, dx);
            m_player.ChangeMapping(keep);
        }
        return true;
    }
    m_player.Text(x, y, options, box, text, dx, turn);
    return true;
}

QImage EmfPlayback::Dib(const EmfRecord &r, size_t offBmi, size_t cbBmi, size_t offBits, size_t cbBits,
                        uint32_t usage, PackedDibInfo &info) const
{
    // A null image is returned when either range lies outside the record or there is no bitmap
    // header. A usage of 1 decodes colours as palette indexes, anything else as RGB.
    if (!r.Has(offBmi, cbBmi) || !r.Has(offBits, cbBits) || cbBmi == 0)
        return {};
    return PackedDib::Decode(r.Bytes(offBmi, cbBmi), r.Bytes(offBits, cbBits), &info,
                             usage == 1 ? PackedDib::ColorUsage::PaletteIndexes : PackedDib::ColorUsage::Rgb);
}

bool EmfPlayback::Bitmap(const EmfRecord &r)
{
    const uint32_t type = r.Type();
    PackedDibInfo info;
    if (type == 76 || type == 77) {
        if (!r.Has(0, type == 76 ? 100 : 108))
            return false;
        const int x = r.I32(24), y = r.I32(28), cx = r.I32(32), cy = r.I32(36);
        const uint32_t rop = r.U32(40);
        const int xs = r.I32(44), ys = r.I32(48);
        const uint32_t usage = r.U32(80);
        const uint32_t offBmi = r.U32(84), cbBmi = r.U32(88), offBits = r.U32(92), cbBits = r.U32(96);
        // Without a bitmap header the record is a plain raster operation on the destination
        // rectangle.
        if (cbBmi == 0) {
            m_player.PatBlt(x, y, cx, cy, rop);
            return true;
        }
        // Only the larger stretch form carries its own source size; the other copies a source the
        // size of the destination.
        const int cxs = type == 77 ? r.I32(100) : cx;
        const int cys = type == 77 ? r.I32(104) : cy;
        if (!r.Has(offBmi, cbBmi) || !r.Has(offBits, cbBits))
            return false; // the bitmap lies outside the record
        const QImage image = Dib(r, offBmi, cbBmi, offBits, cbBits, usage, info);
        m_player.Blit(x, y, cx, cy, image, SourceRect(xs, ys, cxs, cys), rop);
        return true;
    }
    if (!r.Has(0, type == 80 ? 76 : 80))
        return false;
    const int x = r.I32(24), y = r.I32(28), xs = r.I32(32), ys = r.I32(36), cxs = r.I32(40), cys = r.I32(44);
    const uint32_t offBmi = r.U32(48), cbBmi = r.U32(52), offBits = r.U32(56), cbBits = r.U32(60);
    const uint32_t usage = r.U32(64);
    const uint32_t rop = type == 81 ? r.U32(68) : CopyMode::SrcCopy;
    const int cx = type == 81 ? r.I32(72) : cxs;
    const int cy = type == 81 ? r.I32(76) : cys;
    if (!r.Has(offBmi, cbBmi) || !r.Has(offBits, cbBits))
        return false;
    const QImage image = Dib(r, offBmi, cbBmi, offBits, cbBits, usage, info);
    // Device-independent bits count their source rows from the bottom.
    const long long top = info.bottomUp ? static_cast<long long>(info.height) - ys - cys : ys;
    m_player.Blit(x, y, cx, cy, image, SourceRect(xs, top, cxs, cys), rop);
    return true;
}

bool EmfPlayback::Rects(const EmfRecord &r, size_t at, size_t bytes, std::vector<TRect> &out) const
{
    // RGNDATAHEADER: size 32, type 1, count, size of the rectangles, bounds.
    if (bytes < 32 || !r.Has(at, bytes))
        return false;
    const uint32_t count = r.U32(at + 8);
    // Each rectangle is 16 bytes after the 32-byte header. Example: 64 bytes allow at most 2
    // rectangles, so a count of 3 fails.
    if (size_t(count) > (bytes - 32) / 16)
        return false;
    out.resize(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = r.Rect(at + 32 + 16 * i);
    return true;
}

bool EmfPlayback::RegionRecord(const EmfRecord &r)
{
    Surface &s = m_player.GetSurface();
    std::vector<TRect> rects;
    switch (r.Type()) {
    case 71:   // fill: bounds, size, brush, data
    case 72: { // frame: bounds, size, brush, width, height, data
        const bool frame = r.Type() == 72;
        const uint32_t size = r.U32(24);
        const uint32_t brushIndex = r.U32(28);
        if (!r.Ok() || !Rects(r, frame ? 40 : 32, size, rects))
            return false;
        const std::optional<TBrush> brush = BrushOf(brushIndex);
        if (!brush)
            return true;
        const Region region = m_player.RegionOfRects(rects);
        // Frame width and height are converted to device sizes and clamped to at least 1 and below
        // RegionMargin().
        if (frame)
            s.FrameRegion(region, *brush,
                          std::clamp(m_player.SizeX(r.I32(32)), 1, m_player.RegionMargin() - 1),
                          std::clamp(m_player.SizeY(r.I32(36)), 1, m_player.RegionMargin() - 1));
        else
            s.FillRegion(region, *brush);
        return true;
    }
    case 73:   // invert: bounds, size, data
    case 74: { // paint with the current brush
        const uint32_t size = r.U32(24);
        if (!r.Ok() || !Rects(r, 28, size, rects))
            return false;
        const Region region = m_player.RegionOfRects(rects);
        if (r.Type() == 73)
            s.InvertRegion(region);
        else
            s.FillRegion(region, s.Brush());
        return true;
    }
    default: { // 75: select clip region: size, mode, data (device units)
        const uint32_t size = r.U32(8);
        const int mode = static_cast<int>(r.U32(12));
        if (!r.Ok())
            return false;
        // An empty region data block with mode 5 clears the clip; with any other mode the record
        // does nothing.
        if (size == 0) {
            if (mode == 5)
                m_player.CombineClip(std::nullopt, 5);
            return true;
        }
        // The clip rectangles are converted through RegionOfFrameRects, unlike the other region
        // records, which use RegionOfRects.
        if (!Rects(r, 16, size, rects))
            return false;
        m_player.CombineClip(m_player.RegionOfFrameRects(rects), mode);
        return true;
    }
    }
}

bool EmfPlayback::Play(const EmfRecord &r)
{
    Surface &s = m_player.GetSurface();
    // Checks only the record's own size. Reads past that size are still caught by the record's
    // failure flag.
    auto need = [&r](size_t bytes) { return r.Size() >= bytes; };
    const uint32_t type = r.Type();
    switch (type) {
    case 9:
    case 10:
    case 11:
    case 12: { // window / viewport extent and origin
        if (!need(16))
            return false;
        const int x = r.I32(8), y = r.I32(12);
        TMetaMapping m = m_map;
        switch (type) {
        case 9:
            // Setting an extent resets the scale factors built up by earlier scale records to 1.
            if (x == 0 || y == 0)
                return true; // a zero extent would divide by zero: skipped
            m.windowExtX = x, m.windowExtY = y;
            m.windowScaleX = m.windowScaleY = 1.0f;
            break;
        case 10:
            m.windowOrgX = x, m.windowOrgY = y;
            break;
        case 11:
            if (x == 0 || y == 0)
                return true;
            m.viewportExtX = x, m.viewportExtY = y;
            m.viewportScaleX = m.viewportScaleY = 1.0f;
            break;
        default:
            m.viewportOrgX = x, m.viewportOrgY = y;
            break;
        }
        // The change is requested and the result is not checked, so a refused mapping leaves the
        // previous one in force.
        m_player.ChangeMapping(m);
        return true;
    }
    case 15:
        if (!need(20))
            return false;
        m_player.SetPixel(r.I32(8), r.I32(12), r.U32(16));
        return true;
    case 16:
    case 23:
    case 28:
    case 58:
        return true; // mapper flags, colour adjustment, meta region, miter limit
    case 17: {
        if (!need(12))
            return false;
        TMetaMapping m = m_map;
        m.mapMode = static_cast<int>(r.U32(8));
        m_player.ChangeMapping(m);
        return true;
    }
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 24:
    case 25: {
        if (!need(12))
            return false;
        const uint32_t v = r.U32(8);
        switch (type) {
        case 18:
            if (v == 1 || v == 2)
                s.SetBkMode(static_cast<BkMode>(v));
            break;
        case 19:
            if (v == 1 || v == 2)
                s.SetPolyFillMode(static_cast<FillRule>(v));
            break;
        case 20:
            if (v >= 1 && v <= 16)
                s.SetRop2(static_cast<int>(v));
            break;
        case 21:
            if (v >= 1 && v <= 4)
                s.SetStretchMode(static_cast<int>(v));
            break;
        case 22:
            s.SetTextAlign(v);
            break;
        case 24:
            s.SetTextColor(TColor::FromRef(v & 0x00FFFFFFu));
            break;
        default:
            s.SetBkColor(TColor::FromRef(v & 0x00FFFFFFu));
            break;
        }
        return true;
    }
    case 26:
        if (!need(16))
            return false;
        m_player.OffsetClip(r.I32(8), r.I32(12));
        return true;
    case 27:
    case 54:
        if (!need(16))
            return false;
        if (type == 27)
            m_player.MoveTo(r.I32(8), r.I32(12));
        else
            m_player.LineTo(r.I32(8), r.I32(12));
        return true;
    case 29:
    case 30: {
        if (!need(24))
            return false;
        const TRect c = r.Rect(8);
        if (type == 29)
            m_player.ExcludeClipRect(c.left, c.top, c.right, c.bottom);
        else
            m_player.IntersectClipRect(c.left, c.top, c.right, c.bottom);
        return true;
    }
    case 31:
    case 32: { // scale viewport / window extent
        if (!need(24))
            return false;
        const int xNum = r.I32(8), xDen = r.I32(12), yNum = r.I32(16), yDen = r.I32(20);
        if (xNum == 0 || xDen == 0 || yNum == 0 || yDen == 0)
            return true; // a zero factor or divisor: skipped
        TMetaMapping m = m_map;
        if (type == 32) {
            // The factor is computed in double before narrowing. Example: 3 / 2 multiplies the
            // window scale by 1.5.
            m.windowScaleX *= float(double(xNum) / xDen);
            m.windowScaleY *= float(double(yNum) / yDen);
        } else {
            m.viewportScaleX *= float(double(xNum) / xDen);
            m.viewportScaleY *= float(double(yNum) / yDen);
        }
        m_player.ChangeMapping(m);
        return true;
    }
    case 33:
        m_player.SaveDC();
        return true;
    case 34:
        if (!need(12))
            return false;
        m_player.RestoreDC(r.I32(8));
        return true;
    case 35:
    case 36: {
        if (!need(type == 35 ? 32 : 36))
            return false;
        bool finite = true;
        const TFloatMatrix x = MatrixOf(r, 8, finite);
        if (!finite)
            return true; // a non-finite transform: skipped
        TMetaMapping m = m_map;
        if (type == 35) {
            m.world = x;
        } else {
            // Mode 1 resets to identity, 2 and 3 multiply with the new matrix on either side, 4
            // replaces; any other mode leaves the mapping untouched.
            switch (r.U32(32)) {
            case 1:
                m.world = kIdentityMatrix;
                break;
            case 2:
                m.world = Multiply(m.world, x);
                break; // the new one first
            case 3:
                m.world = Multiply(x, m.world);
                break; // the new one last
            case 4:
                m.world = x;
                break;
            default:
                return true;
            }
        }
        m_player.ChangeMapping(m);
        return true;
    }
    case 37: {
        if (!need(12))
            return false;
        const uint32_t index = r.U32(8);
        // The high bit selects a stock object by its low bits; otherwise the index is a slot in
        // the player's object table, clamped to INT32_MAX.
        if (index & 0x80000000u)
            m_player.SelectStockObject(static_cast<int>(index & 0x7FFFFFFFu));
        else
            m_player.SelectObject(static_cast<int>(std::min<uint32_t>(index, INT32_MAX)));
        return true;
    }
    case 38: {
        if (!need(28))
            return false;
        TMetaObject o;
        o.type = TMetaObject::Type::Pen;
        o.pen = m_player.MakePen(r.U32(12), r.I32(16), r.U32(24));
        m_player.PutObject(static_cast<int>(std::min<uint32_t>(r.U32(8), INT32_MAX)), o);
        return true;
    }
    case 39: {
        if (!need(24))
            return false;
        TMetaObject o;
        o.type = TMetaObject::Type::Brush;
        o.brush = m_player.MakeBrush(r.U32(12), r.U32(16), r.U32(20));
        m_player.PutObject(static_cast<int>(std::min<uint32_t>(r.U32(8), INT32_MAX)), o);
        return true;
    }
    case 40:
        if (!need(12))
            return false;
        m_player.DeleteObject(static_cast<int>(std::min<uint32_t>(r.U32(8), INT32_MAX)));
        return true;
    case 42:
    case 43: {
        if (!need(24))
            return false;
        const TRect b = r.Rect(8);
        if (type == 42)
            m_player.Ellipse(b.left, b.top, b.right, b.bottom);
        else
            m_player.Rectangle(b.left, b.top, b.right, b.bottom);
        return true;
    }
    case 44: {
        if (!need(32))
            return false;
        const TRect b = r.Rect(8);
        m_player.RoundRect(b.left, b.top, b.right, b.bottom, r.I32(24), r.I32(28));
        return true;
    }
    case 45:
    case 46:
    case 47: {
        if (!need(40))
            return false;
        const TRect b = r.Rect(8);
        const auto kind = type == 45   ? TMetaPlayer::ArcKind::Arc
                          : type == 46 ? TMetaPlayer::ArcKind::Chord
                                       : TMetaPlayer::ArcKind::Pie;
        m_player.ArcShape(kind, b.left, b.top, b.right, b.bottom, r.I32(24), r.I32(28), r.I32(32), r.I32(36));
        return true;
    }
    case 49: {
        if (!need(12))
            return false;
        TMetaObject o;
        o.type = TMetaObject::Type::Palette;
        m_player.PutObject(static_cast<int>(std::min<uint32_t>(r.U32(8), INT32_MAX)), o);
        return true;
    }
    case 48:
    case 50:
    case 51:
    case 52:
        return true; // palettes: nothing to realise
    case 53:
        return true; // flood fill: skipped (see the 16-bit player)
    case 59:
        m_player.BeginPath();
        return true;
    case 60:
        m_player.EndPath();
        return true;
    case 61:
        s.CloseFigure();
        return true;
    case 62:
        s.FillPath();
        return true;
    case 63:
        s.StrokeAndFillPath();
        return true;
    case 64:
        s.StrokePath();
        return true;
    case 65:
    case 66:
        return true; // flatten and widen: the path is kept as it is
    case 67:
        if (!need(12))
            return false;
        m_player.CombineClip(s.PathToRegion(), static_cast<int>(r.U32(8)));
        return true;
    case 68:
        m_player.AbortPath();
        return true;
    case 71:
    case 72:
    case 73:
    case 74:
    case 75:
        return RegionRecord(r);
    case 76:
    case 77:
    case 80:
    case 81:
        return Bitmap(r);
    case 82: {
        // The index, then a LOGFONTW: five 32-bit values, eight bytes and a
        // face name of 32 UTF-16 units.
        if (!need(104))
            return false;
        LogFont f;
        f.height = r.I32(12);
        f.width = r.I32(16);
        f.escapement = r.I32(20);
        f.orientation = r.I32(24);
        f.weight = r.I32(28);
        const std::span<const uint8_t> b = r.Bytes(32, 8);
        f.italic = b[0] != 0;
        f.underline = b[1] != 0;
        f.strikeOut = b[2] != 0;
        f.charSet = b[3];
        f.outPrecision = b[4];
        f.clipPrecision = b[5];
        f.quality = b[6];
        f.pitchAndFamily = b[7];
        QString name;
        for (size_t i = 0; i < 32; ++i) {
            const uint16_t c = static_cast<uint16_t>(r.I16(40 + 2 * i));
            if (c == 0)
                break;
            name.append(QChar(static_cast<char16_t>(c)));
        }
        f.faceName = name;
        TMetaObject o;
        o.type = TMetaObject::Type::Font;
        o.font = m_player.MakeFont(f);
        m_player.PutObject(static_cast<int>(std::min<uint32_t>(r.U32(8), INT32_MAX)), o);
        return true;
    }
    case 83:
        return Text(r, false);
    case 84:
        return Text(r, true);
    case 85:
    case 86:
    case 87:
    case 88:
    case 89:
        return need(28) && Poly16(r);
    case 90:
    case 91:
        return need(32) && PolyPoly16(r);
    case 93:
    case 94: {
        if (!need(32))
            return false;
        PackedDibInfo info;
        if (!r.Has(r.U32(16), r.U32(20)) || !r.Has(r.U32(24), r.U32(28)))
            return false;
        const QImage image = Dib(r, r.U32(16), r.U32(20), r.U32(24), r.U32(28), r.U32(12), info);
        TMetaObject o;
        o.type = TMetaObject::Type::Brush;
        // The decoded image may be null when the bitmap ranges fail the checks in Dib; the brush
        // is created and stored anyway.
        o.brush = m_player.MakeBrush(5, 0, 0, image);
        m_player.PutObject(static_cast<int>(std::min<uint32_t>(r.U32(8), INT32_MAX)), o);
        return true;
    }
    case 95: {
        if (!need(52))
            return false;
        const uint32_t style = r.U32(28);
        const bool geometric = (style & 0x00010000u) != 0;
        TMetaObject o;
        o.type = TMetaObject::Type::Pen;
        // The width is used only when the style's geometric bit is set; cosmetic pens get width 0.
        o.pen = m_player.MakePen(style, geometric ? double(r.U32(32)) : 0.0, r.U32(40));
        // The brush style at offset 36 overrides the pen's own style.
        if (r.U32(36) == 1) // a hollow brush draws nothing
            o.pen.style = PenStyle::Null;
        m_player.PutObject(static_cast<int>(std::min<uint32_t>(r.U32(8), INT32_MAX)), o);
        return true;
    }
    default:
        // The header, comments, mask blits, the 32-bit point records and
        // every type from 98 on are not drawn.
        return true;
    }
}

} // namespace

void TZKEMF::PlayOn(Surface &surface, int centerX, int centerY, int width, int height, float angle)
{
    if (IsEmpty())
        return;
    StartMapping(centerX, centerY, width, height, angle);
    // The frame from the header must be in the mapping before Drawable and BuildTransforms run; an
    // empty frame makes playback stop here.
    m_mapping.frame = m_frame;
    if (!m_mapping.Drawable() || !m_mapping.BuildTransforms())
        return;

    // The player's object table is sized by the header's handle count.
    TMetaPlayer player(surface, m_mapping, m_handles, false);
    EmfPlayback playback(player);
    const auto *bytes = reinterpret_cast<const uint8_t *>(m_data.constData());
    const size_t size = size_t(m_data.size());
    size_t pos = 0;
    // Needs the 8-byte type and size of the next record; any shorter tail is ignored.
    while (size - pos >= 8) {
        const uint32_t type = qFromLittleEndian<quint32>(bytes + pos);
        const uint32_t length = qFromLittleEndian<quint32>(bytes + pos + 4);
        // A size below the record header or beyond the data ends playback.
        if (length < 8 || length > size - pos)
            break;
        // A record of type 14 ends playback even when more data follows.
        if (type == 14)
            break;
        const EmfRecord record(bytes + pos, length);
        // Playback stops on a record Play rejects or on any out-of-range read made while playing
        // it; the records before it stay drawn.
        if (!playback.Play(record) || !record.Ok())
            break;
        pos += length;
    }
}
