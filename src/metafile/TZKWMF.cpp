/*
 * Splits a placeable metafile into its 22-byte header and the rest, and plays the rest onto a
 * surface. LoadFromBytes checks the key and checksum, keeps the bounding box as the frame and
 * takes the object count from the standard header. PlayOn builds a mapping whose viewport is that
 * frame, creates a TMetaPlayer whose object table is sized from that count, and walks the records
 * after the 18-byte standard header. WmfPlayback::Play decodes each record through a
 * bounds-checked RecordView and calls the player; a damaged record or META_EOF ends the walk.
 */
#include "metafile/TZKWMF.h"

#include "core/Errors.h"
#include "core/UiServices.h"
#include "core/Win1252.h"
#include "metafile/MetaFileMessages.h"
#include "metafile/PackedDib.h"
#include "metafile/TMetaPlayer.h"
#include "metafile/WmfRecords.h"

#include <QtEndian>
#include <algorithm>

namespace {

constexpr quint32 kPlaceableKey = wmf::kPlaceableKey;
constexpr int kStandardHeaderSize = wmf::kMetaHeaderBytes;

} // namespace

TZKWMF::TZKWMF() = default;
TZKWMF::~TZKWMF() = default;

// Reads the words at byte offsets 0, 2, up to 18; LoadFromBytes compares the result with the word
// at offset 20.
uint16_t TZKWMF::Checksum(const char *header)
{
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= qFromLittleEndian<quint16>(header + 2 * i);
    return sum;
}

void TZKWMF::LoadFromBytes(const QByteArray &bytes)
{
    // Clearing first means a throw below leaves IsEmpty() true, since that tests only m_header.
    m_header.clear();
    m_data.clear();
    m_frame = TRect();
    // At least 40 bytes, so the key, the checksum and the object count at offset 10 of the
    // standard header can all be read.
    if (bytes.size() < kPlaceableHeaderSize + kStandardHeaderSize)
        throw EReadError(MetaFileMessages::WrongWmf());
    const char *p = bytes.constData();
    if (qFromLittleEndian<quint32>(p) != kPlaceableKey || qFromLittleEndian<quint16>(p + 20) != Checksum(p))
        throw EReadError(MetaFileMessages::WrongWmf());
    m_header = bytes.left(kPlaceableHeaderSize);
    m_data = bytes.mid(kPlaceableHeaderSize);
    // The box is stored signed as left, top, right, bottom at offsets 6 to 12 and is kept in
    // logical units.
    m_frame = TRect(qFromLittleEndian<qint16>(p + 6), qFromLittleEndian<qint16>(p + 8),
                    qFromLittleEndian<qint16>(p + 10), qFromLittleEndian<qint16>(p + 12));
    m_unitsPerInch = qFromLittleEndian<quint16>(p + 14);
    // The object count of the standard header; PlayOn sizes the player's object table from it.
    m_objectCount = qFromLittleEndian<quint16>(m_data.constData() + 10);
}

namespace {

// Plays the records of one placeable file. A record that is too short for
// what it carries, or whose size does not fit the bytes left, ends the
// playback: what was drawn before it stays.
class WmfPlayback {
public:
    // m_map refers to the player's live mapping, so each mapping record starts from the state the
    // earlier records left.
    WmfPlayback(TMetaPlayer &player) : m_player(player), m_map(player.Mapping()) {}

    // False: the record is damaged, stop.
    bool Play(const wmf::RecordView &r);

private:
    static QPoint XY(const wmf::RecordView &r, size_t at) { return {r.i16(at), r.i16(at + 1)}; }
    bool Points(const wmf::RecordView &r, size_t at, size_t count, std::vector<QPoint> &out) const;
    // The rows of a region record (logical rectangles); false for a record
    // whose scans do not fit its size.
    static bool RegionRows(const wmf::RecordView &r, std::vector<TRect> &out);
    // Mapping records copy the current mapping, edit the copy and pass the whole copy to the
    // player.
    void SetMapping(const TMetaMapping &changed) { m_player.ChangeMapping(changed); }
    QImage Dib(const wmf::RecordView &r, size_t word, uint16_t usage, PackedDibInfo &info) const;
    bool StretchDib(const wmf::RecordView &r, bool withUsage, bool scaled);

    TMetaPlayer &m_player;
    TMetaMapping &m_map;
};

// Each point takes two words, x then y. Example: count 3 at word 1 needs words 1 to 6, so at least
// 7 parameter words; otherwise out is left untouched and the caller stops.
bool WmfPlayback::Points(const wmf::RecordView &r, size_t at, size_t count, std::vector<QPoint> &out) const
{
    if (!r.has(at, 2 * count))
        return false;
    out.resize(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = QPoint(r.i16(at + 2 * i), r.i16(at + 2 * i + 1));
    return true;
}

bool WmfPlayback::RegionRows(const wmf::RecordView &r, std::vector<TRect> &out)
{
    // Next in chain, object type, object count (2 words), region size, scan
    // count, largest scan, bounds (4 words), then the scans: count of
    // x coordinates, top, bottom, left and right pairs, count again.
    constexpr size_t kScanCount = 5, kFirstScan = 11;
    // Word 5 must exist before the scan count is read; the bounds in words 7 to 10 are not used.
    if (!r.has(kScanCount))
        return false;
    const size_t scans = r.u16(kScanCount);
    size_t at = kFirstScan;
    for (size_t i = 0; i < scans; ++i) {
        if (!r.has(at, 3))
            return false;
        const size_t count = r.u16(at);
        // An odd count cannot pair into left and right, and the trailing copy of the count must
        // match. Example: a scan at word 11 with count 2 uses words 11 to 16, word 16 must be 2,
        // it yields one rectangle from word 14 to word 15 between top and bottom, and the next
        // scan starts at word 17. A count of 0 yields no rectangle.
        if (count % 2 || !r.has(at + 3, count + 1) || r.u16(at + 3 + count) != count)
            return false;
        const int top = r.i16(at + 1), bottom = r.i16(at + 2);
        for (size_t k = 0; k < count; k += 2)
            out.emplace_back(r.i16(at + 3 + k), top, r.i16(at + 4 + k), bottom);
        at += 4 + count;
    }
    return true;
}

QImage WmfPlayback::Dib(const wmf::RecordView &r, size_t word, uint16_t usage, PackedDibInfo &info) const
{
    if (r.paramBytes() < 2 * word)
        return {};
    const std::span<const uint8_t> bytes(r.params() + 2 * word, r.paramBytes() - 2 * word);
    // word is a word index, and a record too short to reach it gives a null image. The DIB runs to
    // the end of the parameters. Only PalColors selects palette indexes; every other usage value
    // is decoded as RGB.
    return PackedDib::Decode(bytes, &info,
                             usage == wmf::ColorUsage::PalColors ? PackedDib::ColorUsage::PaletteIndexes
                                                                 : PackedDib::ColorUsage::Rgb);
}

// STRETCHDIB (withUsage), DIBSTRETCHBLT (scaled) and DIBBITBLT. The two
// bit-block records without a bitmap fill with the brush instead.
bool WmfPlayback::StretchDib(const wmf::RecordView &r, bool withUsage, bool scaled)
{
    const uint32_t rop = r.u32(0);
    // The function's high byte is its fixed parameter count, so a record exactly that long plus
    // the 3-word header carries no bitmap. Example: a DIBBITBLT (0x0940) of 12 words holds the
    // operation, a reserved word and six values. STRETCHDIB is never treated this way.
    const bool noBitmap = !withUsage && r.sizeWords() == uint32_t(r.function() >> 8) + 3;
    // The reserved word after the operation moves every later value up one word.
    const size_t shift = noBitmap ? 1 : 0;
    int srcW, srcH, xSrc, ySrc, dstW, dstH, xDst, yDst;
    size_t dibAt;
    uint16_t usage = 0;
    if (withUsage) {
        if (!r.has(0, 11))
            return false;
        usage = r.u16(2);
        srcH = r.i16(3), srcW = r.i16(4), ySrc = r.i16(5), xSrc = r.i16(6);
        dstH = r.i16(7), dstW = r.i16(8), yDst = r.i16(9), xDst = r.i16(10);
        dibAt = 11;
    } else if (scaled) {
        if (!r.has(0, 10 + shift))
            return false;
        srcH = r.i16(2 + shift), srcW = r.i16(3 + shift), ySrc = r.i16(4 + shift), xSrc = r.i16(5 + shift);
        dstH = r.i16(6 + shift), dstW = r.i16(7 + shift), yDst = r.i16(8 + shift), xDst = r.i16(9 + shift);
        // dibAt is not shifted, because it is used only when a bitmap is present, and then shift
        // is 0.
        dibAt = 10;
    } else {
        if (!r.has(0, 8 + shift))
            return false;
        ySrc = r.i16(2 + shift), xSrc = r.i16(3 + shift);
        // DIBBITBLT has one size for both source and destination, so its bitmap is copied
        // unscaled.
        dstH = srcH = r.i16(4 + shift), dstW = srcW = r.i16(5 + shift);
        yDst = r.i16(6 + shift), xDst = r.i16(7 + shift);
        dibAt = 8;
    }
    if (noBitmap) {
        m_player.PatBlt(xDst, yDst, dstW, dstH, rop);
        return true;
    }
    PackedDibInfo info;
    const QImage image = Dib(r, dibAt, usage, info);
    if (image.isNull())
        return true; // a damaged bitmap is left out, the rest still plays
    // A bottom-up bitmap counts its source rows from the bottom.
    QRect source(xSrc, info.bottomUp && withUsage ? info.height - ySrc - srcH : ySrc, srcW, srcH);
    // Only STRETCHDIB flips its source rectangle. Example: a bottom-up DIB 100 rows high with ySrc
    // 10 and srcH 20 gives a source top of 70.
    m_player.Blit(xDst, yDst, dstW, dstH, image, source, rop);
    return true;
}

bool WmfPlayback::Play(const wmf::RecordView &r)
{
    Surface &s = m_player.GetSurface();
    using namespace wmf;
    // need checks the record's declared parameter length; a read past it inside a case is also
    // caught by RecordView and ends playback through r.ok() at the end.
    auto need = [&r](size_t words) { return r.paramWords() >= words; };
    switch (r.function()) {
    case META_SAVEDC:
        m_player.SaveDC();
        break;
    case META_REALIZEPALETTE:
        break;
    // Palettes are not applied, but the object is still added so that later object indexes match
    // the ones the records use.
    case META_CREATEPALETTE: {
        TMetaObject o;
        o.type = TMetaObject::Type::Palette;
        m_player.AddObject(o);
        break;
    }
    case META_CREATEBRUSH: {
        if (!need(2))
            return false;
        TMetaObject o;
        o.type = TMetaObject::Type::Brush;
        // Style 0 (Solid in BrushStyleValue) with the colour from words 0 and 1 and no hatch.
        o.brush = m_player.MakeBrush(0, r.u32(0), 0);
        m_player.AddObject(o);
        break;
    }
    case META_SETBKMODE: {
        if (!need(1))
            return false;
        const int mode = r.u16(0);
        // Values outside the known modes are ignored and the record still counts as played; the
        // same holds for the ROP2, fill and stretch modes below.
        if (mode == 1 || mode == 2)
            s.SetBkMode(static_cast<BkMode>(mode));
        break;
    }
    case META_SETROP2: {
        if (!need(1))
            return false;
        const int rop = r.u16(0);
        if (rop >= 1 && rop <= 16)
            s.SetRop2(rop);
        break;
    }
    case META_SETPOLYFILLMODE: {
        if (!need(1))
            return false;
        const int mode = r.u16(0);
        if (mode == 1 || mode == 2)
            s.SetPolyFillMode(static_cast<FillRule>(mode));
        break;
    }
    case META_SETSTRETCHBLTMODE: {
        if (!need(1))
            return false;
        const int mode = r.u16(0);
        if (mode >= 1 && mode <= 4)
            s.SetStretchMode(mode);
        break;
    }
    case META_SETTEXTCHAREXTRA:
        if (!need(1))
            return false;
        // The extra spacing is a logical x size, converted through the player's SizeX.
        s.SetTextCharacterExtra(m_player.SizeX(r.i16(0)));
        break;
    case META_SETTEXTALIGN:
        if (!need(1))
            return false;
        s.SetTextAlign(r.u16(0));
        break;
    case META_SETBKCOLOR:
        if (!need(2))
            return false;
        // Only the low 24 bits are kept, which drops the COLORREF's high byte.
        s.SetBkColor(TColor::FromRef(r.u32(0) & 0x00FFFFFFu));
        break;
    case META_SETTEXTCOLOR:
        if (!need(2))
            return false;
        s.SetTextColor(TColor::FromRef(r.u32(0) & 0x00FFFFFFu));
        break;
    case META_SETTEXTJUSTIFICATION:
        if (!need(2))
            return false;
        // Word 1, the extra space, is scaled like an x size; word 0, the break count, is passed as
        // is.
        s.SetTextJustification(m_player.SizeX(r.i16(TextJustificationParams::BreakExtra)),
                               r.i16(TextJustificationParams::BreakCount));
        break;
    // Mapper flags and palette selection below have no effect; SELECTPALETTE is only checked for
    // its length.
    case META_SETMAPPERFLAGS:
        break;
    case META_SETMAPMODE: {
        if (!need(1))
            return false;
        TMetaMapping m = m_map;
        m.mapMode = r.u16(0);
        SetMapping(m);
        break;
    }
    case META_RESTOREDC:
        if (!need(1))
            return false;
        // The level is signed, so negative values are passed on to RestoreDC.
        m_player.RestoreDC(r.i16(0));
        break;
    case META_SELECTOBJECT:
        if (!need(1))
            return false;
        m_player.SelectObject(r.u16(0));
        break;
    case META_SELECTPALETTE:
        if (!need(1))
            return false;
        break;
    case META_DELETEOBJECT:
        if (!need(1))
            return false;
        m_player.DeleteObject(r.u16(0));
        break;
    case META_DIBCREATEPATTERNBRUSH: {
        if (!need(2))
            return false;
        PackedDibInfo info;
        const QImage image =
            Dib(r, DibPatternBrushParams::Dib, r.u16(DibPatternBrushParams::ColorUsage), info);
        TMetaObject o;
        o.type = TMetaObject::Type::Brush;
        // Style 5 is DibPattern in the header's brush styles. A damaged DIB gives a null image,
        // and the brush is still added so the indexes stay in step.
        o.brush = m_player.MakeBrush(5, 0, 0, image);
        m_player.AddObject(o);
        break;
    }
    case META_SETWINDOWORG:
    case META_SETWINDOWEXT:
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
    case META_OFFSETWINDOWORG:
    case META_OFFSETVIEWPORTORG: {
        if (!need(2))
            return false;
        // y before x, as GDI stores them.
        const int y = r.i16(PointParams::Y), x = r.i16(PointParams::X);
        TMetaMapping m = m_map;
        switch (r.function()) {
        case META_SETWINDOWORG:
            m.windowOrgX = x, m.windowOrgY = y;
            break;
        case META_SETWINDOWEXT:
            if (x == 0 || y == 0)
                return true; // a zero extent would divide by zero: skipped
            m.windowExtX = x, m.windowExtY = y;
            // Setting an extent resets any earlier SCALE*EXT factor to 1.
            m.windowScaleX = m.windowScaleY = 1.0f;
            break;
        case META_SETVIEWPORTORG:
            m.viewportOrgX = x, m.viewportOrgY = y;
            break;
        case META_SETVIEWPORTEXT:
            if (x == 0 || y == 0)
                return true;
            m.viewportExtX = x, m.viewportExtY = y;
            m.viewportScaleX = m.viewportScaleY = 1.0f;
            break;
        case META_OFFSETWINDOWORG:
            // Offsets add to the current origin. Example: a window origin of (10, 20) after an
            // offset of x 5, y -5 becomes (15, 15).
            m.windowOrgX += x, m.windowOrgY += y;
            break;
        default:
            m.viewportOrgX += x, m.viewportOrgY += y;
            break;
        }
        SetMapping(m);
        break;
    }
    case META_SCALEWINDOWEXT:
    case META_SCALEVIEWPORTEXT: {
        if (!need(4))
            return false;
        const int xNum = r.i16(ScaleExtParams::XNum), xDen = r.i16(ScaleExtParams::XDenom);
        const int yNum = r.i16(ScaleExtParams::YNum), yDen = r.i16(ScaleExtParams::YDenom);
        if (xNum == 0 || xDen == 0 || yNum == 0 || yDen == 0)
            break; // a zero factor or divisor: skipped
        TMetaMapping m = m_map;
        if (r.function() == META_SCALEWINDOWEXT) {
            // Scale factors compound. Example: scaling by 1/2 twice leaves windowScaleX at 0.25
            // until a later SETWINDOWEXT resets it.
            m.windowScaleX *= float(xNum) / float(xDen);
            m.windowScaleY *= float(yNum) / float(yDen);
        } else {
            m.viewportScaleX *= float(xNum) / float(xDen);
            m.viewportScaleY *= float(yNum) / float(yDen);
        }
        SetMapping(m);
        break;
    }
    case META_LINETO:
    case META_MOVETO: {
        if (!need(2))
            return false;
        const int y = r.i16(0), x = r.i16(1);
        if (r.function() == META_LINETO)
            m_player.LineTo(x, y);
        else
            m_player.MoveTo(x, y);
        break;
    }
    case META_CREATEPENINDIRECT: {
        if (!need(5))
            return false;
        TMetaObject o;
        o.type = TMetaObject::Type::Pen;
        // The y width in word 2 is not read; pens take only the x width.
        o.pen = m_player.MakePen(r.u16(PenParams::Style), r.i16(PenParams::WidthX), r.u32(PenParams::Color));
        m_player.AddObject(o);
        break;
    }
    case META_CREATEFONTINDIRECT: {
        if (!need(9))
            return false;
        // need(9) covers the 18 bytes up to the pitch-and-family byte; the face name may be
        // absent.
        const uint8_t *b = r.params();
        LogFont f;
        f.height = ReadI16(b + FontBytes::Height);
        f.width = ReadI16(b + FontBytes::Width);
        f.escapement = ReadI16(b + FontBytes::Escapement);
        f.orientation = ReadI16(b + FontBytes::Orientation);
        f.weight = ReadI16(b + FontBytes::Weight);
        f.italic = b[FontBytes::Italic] != 0;
        f.underline = b[FontBytes::Underline] != 0;
        f.strikeOut = b[FontBytes::StrikeOut] != 0;
        f.charSet = b[FontBytes::CharSet];
        f.outPrecision = b[FontBytes::OutPrecision];
        f.clipPrecision = b[FontBytes::ClipPrecision];
        f.quality = b[FontBytes::Quality];
        f.pitchAndFamily = b[FontBytes::PitchAndFamily];
        // The name is at most 32 bytes and is never read past the record, and without a NUL the
        // whole room is taken. Example: Arial followed by a NUL gives 5 characters; a record of
        // exactly 9 words gives an empty name.
        const size_t room = std::min<size_t>(r.paramBytes() - FontBytes::FaceName, kFaceNameBytes);
        const char *name = reinterpret_cast<const char *>(b + FontBytes::FaceName);
        f.faceName = Win1252::Decode(name, qsizetype(std::find(name, name + room, '\0') - name));
        TMetaObject o;
        o.type = TMetaObject::Type::Font;
        o.font = m_player.MakeFont(f);
        m_player.AddObject(o);
        break;
    }
    case META_CREATEBRUSHINDIRECT: {
        if (!need(4))
            return false;
        TMetaObject o;
        o.type = TMetaObject::Type::Brush;
        o.brush = m_player.MakeBrush(r.u16(BrushParams::Style), r.u32(BrushParams::Color),
                                     r.u16(BrushParams::Hatch));
        m_player.AddObject(o);
        break;
    }
    case META_CREATEBITMAPINDIRECT:
    case META_CREATEBITMAP: {
        // Kept only so the object numbers stay in step.
        TMetaObject o;
        // They are typed as regions without hasRegion, so selecting one as a clip region does
        // nothing.
        o.type = TMetaObject::Type::Region;
        m_player.AddObject(o);
        break;
    }
    case META_CREATEREGION: {
        TMetaObject o;
        o.type = TMetaObject::Type::Region;
        std::vector<TRect> rows;
        // A region whose scans do not fit is still added, without a region, to keep the object
        // numbers aligned; this record never stops playback.
        if (RegionRows(r, rows)) {
            o.region = m_player.RegionOfRects(rows);
            o.hasRegion = true;
        }
        m_player.AddObject(o);
        break;
    }
    case META_SELECTCLIPREGION: {
        if (!need(1))
            return false;
        const TMetaObject *o = m_player.ObjectAt(r.u16(RegionParams::Region));
        // Missing objects, other types and regions without rows are ignored.
        if (o && o->type == TMetaObject::Type::Region && o->hasRegion)
            m_player.CombineClip(o->region, 5);
        break;
    }
    case META_POLYGON:
    case META_POLYLINE: {
        if (!need(1))
            return false;
        std::vector<QPoint> pts;
        // The count is word 0 and the points start at word 1; too few words end playback.
        if (!Points(r, 1, r.u16(0), pts))
            return false;
        if (r.function() == META_POLYGON)
            m_player.Polygon(pts);
        else
            m_player.Polyline(pts);
        break;
    }
    case META_POLYPOLYGON: {
        if (!need(1))
            return false;
        const size_t polygons = r.u16(0);
        if (!r.has(1, polygons))
            return false;
        // Example: 2 polygons of 3 and 4 points put the counts at words 1 and 2 and the 7 points
        // at words 3 to 16.
        std::vector<int> counts(polygons);
        size_t total = 0;
        for (size_t i = 0; i < polygons; ++i) {
            counts[i] = r.u16(1 + i);
            total += size_t(counts[i]);
        }
        std::vector<QPoint> pts;
        if (!Points(r, 1 + polygons, total, pts))
            return false;
        m_player.PolyPolygon(pts, counts);
        break;
    }
    case META_ELLIPSE:
    case META_RECTANGLE:
    case META_INTERSECTCLIPRECT:
    case META_EXCLUDECLIPRECT: {
        if (!need(4))
            return false;
        // The parameters are stored bottom, right, top, left and are passed on as left, top,
        // right, bottom.
        const int b = r.i16(RectParams::Bottom), rt = r.i16(RectParams::Right);
        const int t = r.i16(RectParams::Top), l = r.i16(RectParams::Left);
        switch (r.function()) {
        case META_ELLIPSE:
            m_player.Ellipse(l, t, rt, b);
            break;
        case META_RECTANGLE:
            m_player.Rectangle(l, t, rt, b);
            break;
        case META_INTERSECTCLIPRECT:
            m_player.IntersectClipRect(l, t, rt, b);
            break;
        default:
            m_player.ExcludeClipRect(l, t, rt, b);
            break;
        }
        break;
    }
    case META_OFFSETCLIPRGN:
        if (!need(2))
            return false;
        m_player.OffsetClip(r.i16(PointParams::X), r.i16(PointParams::Y));
        break;
    case META_FLOODFILL:
    case META_EXTFLOODFILL:
        // Filling the device's pixels from a point cannot follow a turned
        // picture, and vector targets have no pixels to fill: skipped.
        break;
    case META_SETPIXEL:
        if (!need(4))
            return false;
        // Unlike the background and text colours, the pixel colour is passed with its high byte.
        m_player.SetPixel(r.i16(PixelParams::X), r.i16(PixelParams::Y), r.u32(PixelParams::Color));
        break;
    case META_TEXTOUT: {
        if (!need(1))
            return false;
        const size_t length = r.u16(TextOutParams::Length);
        // The string is padded to even length. Example: length 5 takes words 1 to 3, y is word 4
        // and x word 5, so 6 parameter words are needed.
        const size_t words = (length + 1) / 2;
        if (!r.has(1, words + 2))
            return false;
        const QString text =
            Win1252::Decode(reinterpret_cast<const char *>(r.params() + 2), qsizetype(length));
        const int y = r.i16(1 + words), x = r.i16(2 + words);
        // Plain TEXTOUT has no options, no clip rectangle and no advances.
        m_player.Text(x, y, 0, std::nullopt, text, {});
        break;
    }
    case META_ROUNDRECT:
        if (!need(6))
            return false;
        m_player.RoundRect(r.i16(RoundRectParams::Left), r.i16(RoundRectParams::Top),
                           r.i16(RoundRectParams::Right), r.i16(RoundRectParams::Bottom),
                           r.i16(RoundRectParams::Width), r.i16(RoundRectParams::Height));
        break;
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
        if (!need(8))
            return false;
        // The three records share one layout and differ only in the kind passed to the player.
        const auto kind = r.function() == META_ARC   ? TMetaPlayer::ArcKind::Arc
                          : r.function() == META_PIE ? TMetaPlayer::ArcKind::Pie
                                                     : TMetaPlayer::ArcKind::Chord;
        m_player.ArcShape(kind, r.i16(ArcParams::Left), r.i16(ArcParams::Top), r.i16(ArcParams::Right),
                          r.i16(ArcParams::Bottom), r.i16(ArcParams::XStart), r.i16(ArcParams::YStart),
                          r.i16(ArcParams::XEnd), r.i16(ArcParams::YEnd));
        break;
    }
    case META_EXTTEXTOUT: {
        if (!need(4))
            return false;
        const int y = r.i16(ExtTextOutParams::Y), x = r.i16(ExtTextOutParams::X);
        const size_t length = r.u16(ExtTextOutParams::Length);
        const uint32_t options = r.u16(ExtTextOutParams::Options);
        size_t at = ExtTextOutParams::Rect;
        std::optional<TRect> rect;
        // The rectangle is read only when Opaque or Clipped is set; otherwise the string starts at
        // word 4.
        if (options & (ExtTextOutFlag::Opaque | ExtTextOutFlag::Clipped)) {
            if (!r.has(at, 4))
                return false;
            rect = TRect(r.i16(at), r.i16(at + 1), r.i16(at + 2), r.i16(at + 3));
            at += 4;
        }
        const size_t words = (length + 1) / 2;
        if (!r.has(at, words))
            return false;
        const QString text =
            Win1252::Decode(reinterpret_cast<const char *>(r.params() + 2 * at), qsizetype(length));
        at += words;
        std::vector<int> dx;
        // Advances are optional: when fewer than length words remain they stay empty instead of
        // ending playback. Example: length 3 without a rectangle puts the string at words 4 and 5
        // and the advances at words 6 to 8.
        if (length > 0 && r.has(at, length)) {
            dx.resize(length);
            for (size_t i = 0; i < length; ++i)
                dx[i] = r.i16(at + i);
        }
        m_player.Text(x, y, options, rect, text, dx);
        break;
    }
    case META_PATBLT:
        if (!need(6))
            return false;
        m_player.PatBlt(r.i16(PatBltParams::X), r.i16(PatBltParams::Y), r.i16(PatBltParams::Width),
                        r.i16(PatBltParams::Height), r.u32(PatBltParams::Rop));
        break;
    case META_STRETCHDIB:
        // The bitmap records return StretchDib's own result, which does its own length checks.
        return StretchDib(r, true, true);
    case META_DIBSTRETCHBLT:
        return StretchDib(r, false, true);
    case META_DIBBITBLT:
        return StretchDib(r, false, false);
    default:
        break; // not drawn
    }
    // A read past the record inside any case makes ok() false, so playback stops after a record
    // that already ran with zero-filled values.
    return r.ok();
}

} // namespace

void TZKWMF::PlayOn(Surface &surface, int centerX, int centerY, int width, int height, float angle)
{
    // Nothing is drawn before a successful load.
    if (IsEmpty())
        return;
    StartMapping(centerX, centerY, width, height, angle);
    // The bounding box is the frame; the viewport maps the window onto it.
    m_mapping.frame = m_frame;
    // The viewport is the frame itself. Example: a frame of (0, 0, 1000, 500) gives origin (0, 0)
    // and extent (1000, 500); right below left gives a negative extent.
    m_mapping.viewportOrgX = m_frame.left;
    m_mapping.viewportOrgY = m_frame.top;
    m_mapping.viewportExtX = m_frame.right - m_frame.left;
    m_mapping.viewportExtY = m_frame.bottom - m_frame.top;
    // A mapping that is not drawable, or whose transforms cannot be built, draws nothing.
    if (!m_mapping.Drawable() || !m_mapping.BuildTransforms())
        return;

    // The object table has room for the header's count plus kObjectTableSlack spare slots.
    TMetaPlayer player(surface, m_mapping, m_objectCount + wmf::kObjectTableSlack, true);
    WmfPlayback playback(player);
    const auto *bytes = reinterpret_cast<const uint8_t *>(m_data.constData());
    const size_t size = size_t(m_data.size());
    // The records start right after the 18-byte standard header in m_data.
    size_t pos = kStandardHeaderSize;
    while (pos < size) {
        const wmf::RecordView record(bytes + pos, size - pos);
        if (!record.valid())
            break; // a size below the record header or beyond the data
        if (record.function() == wmf::META_EOF)
            break;
        // Records are played in order because later ones refer to objects and state that earlier
        // ones created.
        if (!playback.Play(record))
            break;
        // A valid record is at least 3 words, so pos always grows and the walk ends.
        pos += record.sizeBytes();
    }
}

void TZKWMF::CopyToClipboard()
{
    // Only a message is shown; nothing is copied.
    UiServices().Message(MetaFileMessages::WmfCopyMissing(), IUiServices::MessageKind::Information);
}
