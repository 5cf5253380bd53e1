#pragma once
// The 16-bit Windows metafile as written by our recorder and read by our
// player: function numbers, the layouts of the records' parameters, the
// placeable header with its checksum and the standard metafile header.
//
// All values are little-endian. A record is
//   size in 16-bit words (uint32, the whole record), function (uint16),
//   parameters (16-bit words unless said otherwise).
// The function number's high byte is the parameter count in words for the
// fixed-size records; the low byte identifies the call.
//
// The parameter layouts below give word indexes into the parameters (after
// the 6-byte record header). Note that GDI stores most coordinates in
// reverse order: y before x, bottom-right before top-left.
#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace wmf {

// --- function numbers --------------------------------------------------
enum Function : uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_REALIZEPALETTE = 0x0035,
    META_SETPALENTRIES = 0x0037,
    META_CREATEPALETTE = 0x00F7,
    META_CREATEBRUSH = 0x00F8, // early Windows; no longer written
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETRELABS = 0x0105,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETSTRETCHBLTMODE = 0x0107,
    META_SETTEXTCHAREXTRA = 0x0108,
    META_RESTOREDC = 0x0127,
    META_INVERTREGION = 0x012A,
    META_PAINTREGION = 0x012B,
    META_SELECTCLIPREGION = 0x012C,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_RESIZEPALETTE = 0x0139,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_SETLAYOUT = 0x0149,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETTEXTJUSTIFICATION = 0x020A,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_OFFSETWINDOWORG = 0x020F,
    META_OFFSETVIEWPORTORG = 0x0211,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_OFFSETCLIPRGN = 0x0220,
    META_FILLREGION = 0x0228,
    META_SETMAPPERFLAGS = 0x0231,
    META_SELECTPALETTE = 0x0234,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_CREATEBITMAPINDIRECT = 0x02FD, // early Windows
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_SCALEWINDOWEXT = 0x0410,
    META_SCALEVIEWPORTEXT = 0x0412,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_FLOODFILL = 0x0419,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_FRAMEREGION = 0x0429,
    META_ANIMATEPALETTE = 0x0436,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_EXTFLOODFILL = 0x0548,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_ESCAPE = 0x0626,
    META_DRAWTEXT = 0x062F,     // early Windows
    META_CREATEBITMAP = 0x06FE, // early Windows
    META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_BITBLT = 0x0922,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHBLT = 0x0B23,
    META_DIBSTRETCHBLT = 0x0B41,
    META_SETDIBTODEV = 0x0D33,
    META_STRETCHDIB = 0x0F43,
};

// --- sizes ---------------------------------------------------------------
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr int kPlaceableHeaderBytes = 22;
constexpr int kMetaHeaderBytes = 18;
constexpr int kMetaHeaderWords = 9;
constexpr int kRecordHeaderBytes = 6; // size (uint32) + function (uint16)
constexpr int kRecordHeaderWords = 3;
constexpr uint16_t kMetaVersion300 = 0x0300; // METAVERSION300 (DIBs)
constexpr uint16_t kMetaVersion100 = 0x0100;
constexpr uint16_t kMemoryMetafile = 1; // MEMORYMETAFILE
constexpr uint16_t kDiskMetafile = 2;   // DISKMETAFILE
// The player's object table has room for the header's object count plus this.
constexpr int kObjectTableSlack = 10;

// --- enumerations and flags used in records ------------------------------
namespace MapMode {
constexpr uint16_t Text = 1, LoMetric = 2, HiMetric = 3, LoEnglish = 4, HiEnglish = 5, Twips = 6,
                   Isotropic = 7, Anisotropic = 8;
}
namespace BkModeValue {
constexpr uint16_t Transparent = 1, Opaque = 2;
}
namespace PolyFill {
constexpr uint16_t Alternate = 1, Winding = 2;
}
namespace PenStyleValue {
constexpr uint16_t Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5, InsideFrame = 6,
                   UserStyle = 7, Alternate = 8, StyleMask = 0x000F;
constexpr uint16_t EndcapRound = 0x0000, EndcapSquare = 0x0100, EndcapFlat = 0x0200, EndcapMask = 0x0F00;
constexpr uint16_t JoinRound = 0x0000, JoinBevel = 0x1000, JoinMiter = 0x2000, JoinMask = 0xF000;
} // namespace PenStyleValue
namespace BrushStyleValue {
constexpr uint16_t Solid = 0, Null = 1, Hatched = 2, Pattern = 3, Indexed = 4, DibPattern = 5,
                   DibPatternPt = 6, Pattern8x8 = 7, DibPattern8x8 = 8, MonoPattern = 9;
}
namespace HatchValue {
constexpr uint16_t Horizontal = 0, Vertical = 1, FDiagonal = 2, BDiagonal = 3, Cross = 4, DiagCross = 5;
}
namespace TextAlignValue {
constexpr uint16_t NoUpdateCP = 0, UpdateCP = 1, Left = 0, Right = 2, Center = 6, Top = 0, Bottom = 8,
                   Baseline = 24, RtlReading = 256;
}
namespace ExtTextOutFlag {
constexpr uint16_t Opaque = 0x0002, Clipped = 0x0004, GlyphIndex = 0x0010, RtlReading = 0x0080,
                   NumericsLatin = 0x0800, NumericsLocal = 0x0400, Pdy = 0x2000;
}
namespace ColorUsage {
constexpr uint16_t RgbColors = 0, PalColors = 1, PalIndices = 2;
}
namespace Rop3 {
constexpr uint32_t SrcCopy = 0x00CC0020u, SrcPaint = 0x00EE0086u, SrcAnd = 0x008800C6u,
                   SrcInvert = 0x00660046u, NotSrcCopy = 0x00330008u, PatCopy = 0x00F00021u,
                   Blackness = 0x00000042u, Whiteness = 0x00FF0062u, DstInvert = 0x00550009u;
}
namespace Compression {
constexpr uint32_t Rgb = 0, Rle8 = 1, Rle4 = 2, Bitfields = 3, Jpeg = 4, Png = 5;
}
constexpr uint32_t kBitmapInfoHeaderBytes = 40; // BITMAPINFOHEADER
constexpr uint32_t kBitmapCoreHeaderBytes = 12; // BITMAPCOREHEADER
constexpr int kFaceNameBytes = 32;              // LOGFONT face name, NUL-terminated

// --- parameter layouts (word indexes after the record header) ------------
// Records with one value: SETBKMODE, SETMAPMODE, SETROP2, SETPOLYFILLMODE,
// SETSTRETCHBLTMODE, SETTEXTALIGN (the value, optionally a reserved word),
// SETTEXTCHAREXTRA, SELECTOBJECT, DELETEOBJECT, SELECTPALETTE, RESTOREDC
// (a signed level, -1 = the last save): word 0.
// SETBKCOLOR, SETTEXTCOLOR: a COLORREF (uint32: red, green, blue, 0) at word 0.
// SETMAPPERFLAGS: uint32 at word 0.
namespace PointParams { // MOVETO, LINETO, SETWINDOWORG/EXT, SETVIEWPORTORG/EXT, OFFSET*ORG, OFFSETCLIPRGN
constexpr int Y = 0, X = 1, Count = 2;
}
namespace RectParams { // RECTANGLE, ELLIPSE, INTERSECTCLIPRECT, EXCLUDECLIPRECT
constexpr int Bottom = 0, Right = 1, Top = 2, Left = 3, Count = 4;
}
namespace RoundRectParams {
constexpr int Height = 0, Width = 1, Bottom = 2, Right = 3, Top = 4, Left = 5, Count = 6;
}
namespace ArcParams { // ARC, PIE, CHORD
constexpr int YEnd = 0, XEnd = 1, YStart = 2, XStart = 3, Bottom = 4, Right = 5, Top = 6, Left = 7, Count = 8;
}
namespace ScaleExtParams { // SCALEWINDOWEXT, SCALEVIEWPORTEXT
constexpr int YDenom = 0, YNum = 1, XDenom = 2, XNum = 3, Count = 4;
}
namespace TextJustificationParams {
constexpr int BreakCount = 0, BreakExtra = 1, Count = 2;
}
namespace PixelParams { // SETPIXEL, FLOODFILL: COLORREF (2 words), y, x
constexpr int Color = 0, Y = 2, X = 3, Count = 4;
}
namespace ExtFloodFillParams { // mode, COLORREF, y, x
constexpr int Mode = 0, Color = 1, Y = 3, X = 4, Count = 5;
}
// POLYGON, POLYLINE: word 0 the point count n, then n (x, y) pairs.
namespace PolyParams {
constexpr int NumPoints = 0, Points = 1;
}
// POLYPOLYGON: word 0 the polygon count m, then m point counts, then all
// points as (x, y) pairs.
namespace PolyPolygonParams {
constexpr int NumPolygons = 0, Counts = 1;
}
// TEXTOUT: length n, the string (n bytes padded to even), then y, x.
namespace TextOutParams {
constexpr int Length = 0, String = 1;
}
// EXTTEXTOUT: y, x, length n, options, [rectangle left, top, right, bottom
// when Opaque or Clipped is set], the string (n bytes padded to even),
// [n signed advances when the record is long enough].
namespace ExtTextOutParams {
constexpr int Y = 0, X = 1, Length = 2, Options = 3, Rect = 4;
constexpr int RectLeft = 0, RectTop = 1, RectRight = 2, RectBottom = 3, RectWords = 4;
} // namespace ExtTextOutParams
// CREATEPENINDIRECT: style, width x, width y (unused), COLORREF (2 words).
namespace PenParams {
constexpr int Style = 0, WidthX = 1, WidthY = 2, Color = 3, Count = 5;
}
// CREATEBRUSHINDIRECT: style, COLORREF (2 words), hatch.
namespace BrushParams {
constexpr int Style = 0, Color = 1, Hatch = 3, Count = 4;
}
// CREATEFONTINDIRECT, as bytes from the parameters' start: height, width,
// escapement, orientation, weight (int16 each), then one byte each italic,
// underline, strike out, char set, out precision, clip precision, quality,
// pitch and family, then the face name (up to 32 bytes, NUL-terminated,
// padded to even).
namespace FontBytes {
constexpr int Height = 0, Width = 2, Escapement = 4, Orientation = 6, Weight = 8, Italic = 10, Underline = 11,
              StrikeOut = 12, CharSet = 13, OutPrecision = 14, ClipPrecision = 15, Quality = 16,
              PitchAndFamily = 17, FaceName = 18;
}
// CREATEPALETTE: start (0x0300), entry count, entries (red, green, blue,
// flags bytes). SETPALENTRIES and ANIMATEPALETTE: start index, count, entries.
namespace PaletteParams {
constexpr int Start = 0, NumEntries = 1, Entries = 2;
}
// DIBCREATEPATTERNBRUSH: style, colour usage, then a packed DIB.
namespace DibPatternBrushParams {
constexpr int Style = 0, ColorUsage = 1, Dib = 2;
}
// STRETCHDIB: raster operation (uint32), colour usage, source height,
// source width, y source, x source, destination height, destination width,
// y destination, x destination, then a packed DIB (BITMAPINFOHEADER, colour
// table, bits; rows bottom-up unless the height is negative).
namespace StretchDibParams {
constexpr int Rop = 0, ColorUsage = 2, SrcHeight = 3, SrcWidth = 4, YSrc = 5, XSrc = 6, DestHeight = 7,
              DestWidth = 8, YDest = 9, XDest = 10, Dib = 11;
}
// DIBSTRETCHBLT: raster operation (uint32), source height, source width,
// y source, x source, destination height, destination width, y destination,
// x destination, then a packed DIB. Without a bitmap (the record's size is
// exactly the parameter words plus 3) a reserved word follows the operation.
namespace DibStretchBltParams {
constexpr int Rop = 0, SrcHeight = 2, SrcWidth = 3, YSrc = 4, XSrc = 5, DestHeight = 6, DestWidth = 7,
              YDest = 8, XDest = 9, Dib = 10;
}
// DIBBITBLT: raster operation (uint32), y source, x source, height, width,
// y destination, x destination, then a packed DIB (same reserved-word rule).
namespace DibBitBltParams {
constexpr int Rop = 0, YSrc = 2, XSrc = 3, Height = 4, Width = 5, YDest = 6, XDest = 7, Dib = 8;
}
// SETDIBTODEV: colour usage, scan count, start scan, y DIB, x DIB, height,
// width, y destination, x destination, then a packed DIB.
namespace SetDibToDevParams {
constexpr int ColorUsage = 0, ScanCount = 1, StartScan = 2, YDib = 3, XDib = 4, Height = 5, Width = 6,
              YDest = 7, XDest = 8, Dib = 9;
}
// PATBLT: raster operation (uint32), height, width, y, x.
namespace PatBltParams {
constexpr int Rop = 0, Height = 2, Width = 3, Y = 4, X = 5, Count = 6;
}
// FILLREGION: region index, brush index. FRAMEREGION: region index, brush
// index, height, width. PAINTREGION, INVERTREGION, SELECTCLIPREGION: region.
namespace RegionParams {
constexpr int Region = 0, Brush = 1, Height = 2, Width = 3;
}
// ESCAPE: escape function, byte count, data.
namespace EscapeParams {
constexpr int Function = 0, ByteCount = 1, Data = 2;
}

// --- little-endian helpers -----------------------------------------------
inline uint16_t ReadU16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline int16_t ReadI16(const uint8_t *p)
{
    return static_cast<int16_t>(ReadU16(p));
}
inline uint32_t ReadU32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void WriteU16(uint8_t *p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void WriteU32(uint8_t *p, uint32_t v)
{
    WriteU16(p, static_cast<uint16_t>(v));
    WriteU16(p + 2, static_cast<uint16_t>(v >> 16));
}

// Coordinates beyond the 16-bit range saturate instead of wrapping.
constexpr int16_t Saturate16(long long v)
{
    return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

// A COLORREF: red in the low byte.
constexpr uint32_t ColorRef(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}

// --- the placeable header --------------------------------------------------
// Key, handle (0), bounding box in logical units (left, top, right, bottom,
// signed), logical units per inch, reserved (0), checksum: the exclusive or
// of the ten 16-bit words before it.
struct PlaceableHeader {
    uint32_t key = kPlaceableKey;
    uint16_t handle = 0;
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
    uint16_t unitsPerInch = 96;
    uint32_t reserved = 0;
    uint16_t checksum = 0;

    // The checksum the fields above call for.
    uint16_t ComputeChecksum() const
    {
        std::array<uint8_t, kPlaceableHeaderBytes> b{};
        WriteFields(b.data());
        return ChecksumOf(b.data());
    }
    // The checksum over the first 20 bytes of a serialised header.
    static uint16_t ChecksumOf(const uint8_t *bytes)
    {
        uint16_t sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= ReadU16(bytes + 2 * i);
        return sum;
    }
    bool ChecksumValid() const { return checksum == ComputeChecksum(); }

    // Writes 22 bytes; the checksum is the stored one (call
    // UpdateChecksum() first for a fresh header).
    void Serialize(uint8_t *out) const
    {
        WriteFields(out);
        WriteU16(out + 20, checksum);
    }
    QByteArray ToBytes() const
    {
        QByteArray b(kPlaceableHeaderBytes, '\0');
        Serialize(reinterpret_cast<uint8_t *>(b.data()));
        return b;
    }
    void UpdateChecksum() { checksum = ComputeChecksum(); }

    // nullopt when fewer than 22 bytes or the key is wrong; the checksum is
    // not checked here (ChecksumValid()).
    static std::optional<PlaceableHeader> Parse(const uint8_t *bytes, std::size_t size)
    {
        if (size < static_cast<std::size_t>(kPlaceableHeaderBytes) || ReadU32(bytes) != kPlaceableKey)
            return std::nullopt;
        PlaceableHeader h;
        h.key = ReadU32(bytes);
        h.handle = ReadU16(bytes + 4);
        h.left = ReadI16(bytes + 6);
        h.top = ReadI16(bytes + 8);
        h.right = ReadI16(bytes + 10);
        h.bottom = ReadI16(bytes + 12);
        h.unitsPerInch = ReadU16(bytes + 14);
        h.reserved = ReadU32(bytes + 16);
        h.checksum = ReadU16(bytes + 20);
        return h;
    }

private:
    void WriteFields(uint8_t *out) const
    {
        WriteU32(out, key);
        WriteU16(out + 4, handle);
        WriteU16(out + 6, static_cast<uint16_t>(left));
        WriteU16(out + 8, static_cast<uint16_t>(top));
        WriteU16(out + 10, static_cast<uint16_t>(right));
        WriteU16(out + 12, static_cast<uint16_t>(bottom));
        WriteU16(out + 14, unitsPerInch);
        WriteU32(out + 16, reserved);
    }
};

// --- the standard metafile header (18 bytes) -------------------------------
// type, header size in words (9), version, file size in words (uint32),
// number of objects, largest record in words (uint32), number of members (0).
struct MetaHeader {
    uint16_t type = kMemoryMetafile;
    uint16_t headerWords = kMetaHeaderWords;
    uint16_t version = kMetaVersion300;
    uint32_t sizeWords = 0;
    uint16_t numberOfObjects = 0;
    uint32_t maxRecordWords = 0;
    uint16_t numberOfMembers = 0;

    void Serialize(uint8_t *out) const
    {
        WriteU16(out, type);
        WriteU16(out + 2, headerWords);
        WriteU16(out + 4, version);
        WriteU32(out + 6, sizeWords);
        WriteU16(out + 10, numberOfObjects);
        WriteU32(out + 12, maxRecordWords);
        WriteU16(out + 16, numberOfMembers);
    }
    QByteArray ToBytes() const
    {
        QByteArray b(kMetaHeaderBytes, '\0');
        Serialize(reinterpret_cast<uint8_t *>(b.data()));
        return b;
    }
    // nullopt when fewer than 18 bytes or the header size is not 9 words.
    static std::optional<MetaHeader> Parse(const uint8_t *bytes, std::size_t size)
    {
        if (size < static_cast<std::size_t>(kMetaHeaderBytes) || ReadU16(bytes + 2) != kMetaHeaderWords)
            return std::nullopt;
        MetaHeader h;
        h.type = ReadU16(bytes);
        h.headerWords = ReadU16(bytes + 2);
        h.version = ReadU16(bytes + 4);
        h.sizeWords = ReadU32(bytes + 6);
        h.numberOfObjects = ReadU16(bytes + 10);
        h.maxRecordWords = ReadU32(bytes + 12);
        h.numberOfMembers = ReadU16(bytes + 16);
        return h;
    }
};

// --- reading one record, bounded -------------------------------------------
// A view of one record inside a buffer; every access checks the record's
// own size, so a damaged record cannot make a reader leave it. Reading a
// word beyond the record gives 0 and clears ok().
class RecordView {
public:
    RecordView() = default;
    // bytes: the record's start; available: the bytes left in the buffer.
    // Invalid (valid() false) when the size field is below 3 words or runs
    // beyond the buffer.
    RecordView(const uint8_t *bytes, std::size_t available)
    {
        if (available < static_cast<std::size_t>(kRecordHeaderBytes))
            return;
        const uint32_t words = ReadU32(bytes);
        if (words < static_cast<uint32_t>(kRecordHeaderWords) || words > available / 2)
            return;
        m_bytes = bytes;
        m_sizeWords = words;
        m_function = ReadU16(bytes + 4);
    }
    bool valid() const { return m_bytes != nullptr; }
    uint16_t function() const { return m_function; }
    uint32_t sizeWords() const { return m_sizeWords; }
    std::size_t sizeBytes() const { return static_cast<std::size_t>(m_sizeWords) * 2; }
    // Parameter words and bytes after the 6-byte header.
    std::size_t paramWords() const { return m_sizeWords > 3 ? m_sizeWords - 3 : 0; }
    std::size_t paramBytes() const { return paramWords() * 2; }
    const uint8_t *params() const { return m_bytes ? m_bytes + kRecordHeaderBytes : nullptr; }
    bool has(std::size_t wordIndex, std::size_t words = 1) const { return wordIndex + words <= paramWords(); }

    uint16_t u16(std::size_t wordIndex) const
    {
        if (!has(wordIndex)) {
            m_ok = false;
            return 0;
        }
        return ReadU16(params() + 2 * wordIndex);
    }
    int16_t i16(std::size_t wordIndex) const { return static_cast<int16_t>(u16(wordIndex)); }
    uint32_t u32(std::size_t wordIndex) const
    {
        if (!has(wordIndex, 2)) {
            m_ok = false;
            return 0;
        }
        return ReadU32(params() + 2 * wordIndex);
    }
    bool ok() const { return m_ok; }

private:
    const uint8_t *m_bytes = nullptr;
    uint32_t m_sizeWords = 0;
    uint16_t m_function = 0;
    mutable bool m_ok = true;
};

// --- building one record -----------------------------------------------------
// Collects the parameters; Finish() puts the size in front.
class RecordBuilder {
public:
    explicit RecordBuilder(uint16_t function) : m_function(function) {}
    RecordBuilder &u16(uint16_t v)
    {
        m_params.append(static_cast<char>(v & 0xFF));
        m_params.append(static_cast<char>(v >> 8));
        return *this;
    }
    RecordBuilder &i16(int v) { return u16(static_cast<uint16_t>(Saturate16(v))); }
    RecordBuilder &u32(uint32_t v)
    {
        return u16(static_cast<uint16_t>(v)).u16(static_cast<uint16_t>(v >> 16));
    }
    // Raw bytes, padded with a NUL to an even count.
    RecordBuilder &bytes(const QByteArray &b)
    {
        m_params.append(b);
        if (b.size() % 2)
            m_params.append('\0');
        return *this;
    }
    // The record: size in words, function, parameters.
    QByteArray Finish() const
    {
        QByteArray out(kRecordHeaderBytes, '\0');
        auto *p = reinterpret_cast<uint8_t *>(out.data());
        WriteU32(p, static_cast<uint32_t>(kRecordHeaderWords + m_params.size() / 2));
        WriteU16(p + 4, m_function);
        out.append(m_params);
        return out;
    }

private:
    uint16_t m_function;
    QByteArray m_params;
};

} // namespace wmf
