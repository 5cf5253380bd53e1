// The WMF recorder: the placeable header and its checksum, one record per
// drawing call with GDI's parameter order, saturation of coordinates beyond
// 16 bits, an object table that a player can follow (every selected or
// deleted object exists, nothing piles up), text with its advances, pictures
// as 24-bit StretchDIB, and a scene that wmf2gd shows as our own image
// surface draws it.
#include "TestSupport.h"
#include "core/Win1252.h"
#include "geometry/QPainterSurface.h"
#include "metafile/TWMFRecorder.h"
#include "metafile/WmfRecords.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace wmf;

namespace {

// One parsed record: its function code, its parameters read as signed 16-bit words, and the same
// parameters as raw bytes for fields that are not word-sized, such as font names, strings and DIB
// data. u16 reads a word back as unsigned for slot numbers, flags and colour halves.
struct Rec {
    uint16_t function = 0;
    std::vector<int16_t> words;
    QByteArray params;
    uint16_t u16(std::size_t i) const { return static_cast<uint16_t>(words.at(i)); }
};

// The records after both headers, the end record included; an empty list
// when the walk does not land exactly on the end of the data.
std::vector<Rec> RecordsOf(const QByteArray &file)
{
    std::vector<Rec> out;
    const auto *p = reinterpret_cast<const uint8_t *>(file.constData());
    // The walk starts past the placeable header and the meta header. Each record advances it by
    // the size the record states, so one wrong size shifts every later record and usually ends in
    // an invalid view and an empty result.
    std::size_t at = kPlaceableHeaderBytes + kMetaHeaderBytes;
    while (at < static_cast<std::size_t>(file.size())) {
        // The view gets only the bytes that remain, so a record that claims more than is left
        // reports itself invalid instead of being read past the end.
        const RecordView v(p + at, static_cast<std::size_t>(file.size()) - at);
        if (!v.valid())
            return {};
        Rec r;
        r.function = v.function();
        for (std::size_t i = 0; i < v.paramWords(); ++i)
            r.words.push_back(v.i16(i));
        r.params =
            QByteArray(reinterpret_cast<const char *>(v.params()), static_cast<qsizetype>(v.paramBytes()));
        out.push_back(r);
        at += v.sizeBytes();
        if (r.function == META_EOF)
            return at == static_cast<std::size_t>(file.size()) ? out : std::vector<Rec>{};
    }
    return {};
}

// Keeps the matching records in file order, so index 0 is the first one written.
std::vector<Rec> OfFunction(const std::vector<Rec> &records, uint16_t function)
{
    std::vector<Rec> out;
    for (const Rec &r : records)
        if (r.function == function)
            out.push_back(r);
    return out;
}

// Only colour and width are set. Every other pen field keeps TPen's defaults, and the width
// defaults to 1.
TPen PenOf(TColor c, int width = 1)
{
    TPen p;
    p.color = c;
    p.width = width;
    return p;
}

TBrush BrushOf(TColor c)
{
    TBrush b;
    b.color = c;
    return b;
}

} // namespace

TEST(WmfRecorder, HeadersDescribeTheFileAndTheChecksumHolds)
{
    // 254 units per inch with a 300 by 200 picture: the header must carry the picture size
    // unscaled as its right and bottom.
    TWMFRecorder rec(254.0, QSize(300, 200));
    rec.SetPen(PenOf(TColor::FromRgb(255, 0, 0)));
    rec.Rectangle(TRect(10, 10, 100, 50));
    rec.SetPen(PenOf(TColor::FromRgb(0, 0, 255)));
    rec.Ellipse(TRect(20, 20, 80, 90));
    const QByteArray file = rec.MetafileBytes();
    const auto *bytes = reinterpret_cast<const uint8_t *>(file.constData());

    const auto ph = PlaceableHeader::Parse(bytes, static_cast<std::size_t>(file.size()));
    ASSERT_TRUE(ph);
    EXPECT_EQ(ph->key, kPlaceableKey);
    EXPECT_EQ(ph->left, 0);
    EXPECT_EQ(ph->top, 0);
    EXPECT_EQ(ph->right, 300);
    EXPECT_EQ(ph->bottom, 200);
    EXPECT_EQ(ph->unitsPerInch, 254);
    EXPECT_TRUE(ph->ChecksumValid());
    // The checksum is the XOR of the first ten 16-bit words (bytes 0 to 19), stored in the word at
    // byte 20. Recomputing it here checks the rule itself, not only the header's own
    // ChecksumValid.
    uint16_t x = 0;
    for (int i = 0; i < 10; ++i)
        x ^= ReadU16(bytes + 2 * i);
    EXPECT_EQ(ReadU16(bytes + 20), x);
    // Any changed byte before the checksum breaks it.
    for (int i = 0; i < 20; ++i) {
        // Flipping bit 0x10 of one byte changes exactly one word, so the XOR of the ten words
        // changes and the stored checksum no longer matches. Parse may also refuse the header
        // outright, for example when the key bytes are hit; either outcome passes.
        QByteArray damaged = file;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x10);
        const auto d = PlaceableHeader::Parse(reinterpret_cast<const uint8_t *>(damaged.constData()), 22);
        EXPECT_TRUE(!d || !d->ChecksumValid()) << "byte " << i;
    }

    // The meta header follows the 22-byte placeable header. Its size counts words from the meta
    // header to the end of the file, so the placeable header is left out of the comparison.
    const auto mh =
        MetaHeader::Parse(bytes + kPlaceableHeaderBytes, static_cast<std::size_t>(file.size()) - 22);
    ASSERT_TRUE(mh);
    EXPECT_EQ(mh->sizeWords * 2u, static_cast<uint32_t>(file.size() - kPlaceableHeaderBytes));
    const std::vector<Rec> records = RecordsOf(file);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().function, META_EOF);
    // A record's size in words is three header words (a 32-bit size and a 16-bit function) plus
    // its parameter words. The header's largest record must equal the largest one found in the
    // walk, the end record included.
    uint32_t largest = 0;
    for (const Rec &r : records)
        largest = std::max<uint32_t>(largest, static_cast<uint32_t>(3 + r.words.size()));
    EXPECT_EQ(mh->maxRecordWords, largest);
    // Window set up over the picture.
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[0].function, META_SETWINDOWORG);
    EXPECT_EQ(records[1].function, META_SETWINDOWEXT);
    // Extent words come height first, 200 then 300 for the 300 by 200 picture: the same y-before-x
    // order the records below use.
    EXPECT_EQ(records[1].words, (std::vector<int16_t>{200, 300}));
}

TEST(WmfRecorder, EachCallWritesItsRecordInGdiOrder)
{
    // Each case records on a fresh recorder and must produce exactly one record of the given
    // function. Only the record's leading words are compared, so trailing parameters are not
    // checked here.
    struct Case {
        const char *name;
        std::function<void(TWMFRecorder &)> draw;
        uint16_t function;
        std::vector<int16_t> words; // the record's first words
    };
    const QPoint tri[] = {{1, 2}, {30, 4}, {5, 60}};
    const QPoint two[] = {{0, 0}, {10, 0}, {10, 10}, {20, 20}, {30, 20}, {30, 30}, {20, 30}};
    // Splits the seven points of two into a triangle and a quadrilateral. The record holds the
    // polygon count 2, then both counts, then all points as x, y pairs.
    const int counts[] = {3, 4};
    // Parameters are written in reverse: MoveTo(5, 6) becomes 6, 5, and TRect(1, 2, 30, 40), taken
    // as left, top, right, bottom, becomes 40, 30, 2, 1. Each state case draws after setting the
    // state, so a record that uses it follows.
    const std::vector<Case> cases = {
        {"MoveTo", [](TWMFRecorder &r) { r.MoveTo(5, 6); }, META_MOVETO, {6, 5}},
        {"LineTo",
         [](TWMFRecorder &r) {
             r.MoveTo(5, 6);
             r.LineTo(70, 80);
         },
         META_LINETO,
         {80, 70}},
        {"Rectangle",
         [](TWMFRecorder &r) { r.Rectangle(TRect(1, 2, 30, 40)); },
         META_RECTANGLE,
         {40, 30, 2, 1}},
        {"Ellipse", [](TWMFRecorder &r) { r.Ellipse(TRect(-5, 2, 30, 40)); }, META_ELLIPSE, {40, 30, 2, -5}},
        {"Polygon", [&](TWMFRecorder &r) { r.Polygon(tri); }, META_POLYGON, {3, 1, 2, 30, 4, 5, 60}},
        {"Polyline", [&](TWMFRecorder &r) { r.Polyline(tri); }, META_POLYLINE, {3, 1, 2, 30, 4, 5, 60}},
        {"PolyPolygon",
         [&](TWMFRecorder &r) { r.PolyPolygon(two, counts); },
         META_POLYPOLYGON,
         {2, 3, 4, 0, 0, 10, 0, 10, 10, 20, 20}},
        {"clip",
         [](TWMFRecorder &r) {
             // The clip is written once even though a rectangle is drawn under it; its words come
             // bottom, right, top, left.
             r.IntersectClipRect(TRect(3, 4, 50, 60));
             r.Rectangle(TRect(0, 0, 9, 9));
         },
         META_INTERSECTCLIPRECT,
         {60, 50, 4, 3}},
        {"text colour",
         [](TWMFRecorder &r) {
             // As a colour word pair, red 0x12 and green 0x34 make the low word 0x3412 and blue
             // 0x56 the high word.
             r.SetTextColor(TColor::FromRgb(0x12, 0x34, 0x56));
             r.TextOut(0, 0, QStringLiteral("a"));
         },
         META_SETTEXTCOLOR,
         {0x3412, 0x56}},
        {"transparent",
         [](TWMFRecorder &r) {
             r.SetBkMode(BkMode::Transparent);
             r.TextOut(0, 0, QStringLiteral("a"));
         },
         META_SETBKMODE,
         {1}},
        {"alignment",
         [](TWMFRecorder &r) {
             r.SetTextAlign(TextAlign::Baseline | TextAlign::Center);
             r.TextOut(0, 0, QStringLiteral("a"));
         },
         META_SETTEXTALIGN,
         {30}},
        {"beyond 16 bits",
         [](TWMFRecorder &r) {
             r.MoveTo(0, 0);
             // The coordinates saturate instead of wrapping: x 100000 becomes 32767 and y -70000
             // becomes -32768, written y first.
             r.LineTo(100000, -70000);
         },
         META_LINETO,
         {-32768, 32767}},
        {"rectangle beyond",
         [](TWMFRecorder &r) { r.Rectangle(TRect(-40000, 2, 40000, 1 << 20)); },
         META_RECTANGLE,
         {32767, 32767, 2, -32768}},
    };
    for (const Case &c : cases) {
        TWMFRecorder rec(96.0, QSize(100, 100));
        c.draw(rec);
        const std::vector<Rec> found = OfFunction(RecordsOf(rec.MetafileBytes()), c.function);
        ASSERT_EQ(found.size(), 1u) << c.name;
        ASSERT_GE(found[0].words.size(), c.words.size()) << c.name;
        // Compares only as many leading words as the case lists.
        EXPECT_EQ(std::vector<int16_t>(found[0].words.begin(), found[0].words.begin() + c.words.size()),
                  c.words)
            << c.name;
    }
}

TEST(WmfRecorder, ClipsAreSavedAndRestoredAroundTheirDrawing)
{
    TWMFRecorder rec(96.0, QSize(100, 100));
    rec.IntersectClipRect(TRect(0, 0, 50, 50));
    rec.Rectangle(TRect(0, 0, 90, 90));
    // Dropping the clip is written as a RestoreDC back to the state saved before the clip, not as
    // a new clip record.
    rec.SelectClip(std::nullopt);
    rec.Rectangle(TRect(0, 0, 90, 90));
    // A clip after none starts again with its own SaveDC.
    rec.IntersectClipRect(TRect(10, 10, 20, 20));
    rec.Rectangle(TRect(0, 0, 90, 90));
    rec.IntersectClipRect(TRect(12, 12, 30, 30)); // narrows the clip: restore, save, clip again
    rec.Rectangle(TRect(0, 0, 90, 90));
    // Only state and drawing records are kept, so pen, brush and other setup records between them
    // do not affect the sequence.
    std::vector<uint16_t> sequence;
    for (const Rec &r : RecordsOf(rec.MetafileBytes()))
        if (r.function == META_SAVEDC || r.function == META_RESTOREDC ||
            r.function == META_INTERSECTCLIPRECT || r.function == META_RECTANGLE)
            sequence.push_back(r.function);
    // The last clip stays saved to the end, so the expected list ends with its rectangle and no
    // RestoreDC follows it.
    const std::vector<uint16_t> expected = {META_SAVEDC,
                                            META_INTERSECTCLIPRECT,
                                            META_RECTANGLE,
                                            META_RESTOREDC,
                                            META_RECTANGLE,
                                            META_SAVEDC,
                                            META_INTERSECTCLIPRECT,
                                            META_RECTANGLE,
                                            META_RESTOREDC,
                                            META_SAVEDC,
                                            META_INTERSECTCLIPRECT,
                                            META_RECTANGLE};
    EXPECT_EQ(sequence, expected);
}

// Plays the object records as a player keeps its table: a new object takes
// the first free slot; selecting or deleting needs a live object; a state
// saved by SaveDC keeps its selected objects alive until its RestoreDC.
TEST(WmfRecorder, ObjectTableStaysConsistentAndSmall)
{
    // Sixty rounds change pen, brush and font each time, clip every 7th round, drop the clip every
    // 11th and fill with a separate brush. A recorder that never deleted objects would need well
    // over a hundred slots.
    TWMFRecorder rec(96.0, QSize(200, 200));
    for (int i = 0; i < 60; ++i) {
        rec.SetPen(PenOf(TColor::FromRgb(i * 4, 0, 0), i % 3));
        rec.SetBrush(BrushOf(TColor::FromRgb(0, i * 4, 0)));
        LogFont f;
        f.height = -(10 + i % 5);
        rec.SetFont(f);
        if (i % 7 == 0)
            rec.IntersectClipRect(TRect(i, i, 150, 150));
        if (i % 11 == 0)
            rec.SelectClip(std::nullopt);
        rec.Rectangle(TRect(i, i, i + 20, i + 20));
        rec.TextOut(i, i, QStringLiteral("x"));
        rec.FillRect(TRect(0, 0, 5, 5), BrushOf(TColor::FromRgb(1, 2, 3)));
    }
    const QByteArray file = rec.MetafileBytes();
    const auto mh = MetaHeader::Parse(reinterpret_cast<const uint8_t *>(file.constData()) + 22, 18);
    ASSERT_TRUE(mh);

    // live marks the slots in use. kindOf records which create function filled each slot, so a
    // selection replaces the earlier object of the same kind. saved is a stack of selections taken
    // at each SaveDC, and most tracks the table length reached.
    std::vector<bool> live;
    std::map<int, int> selected; // kind (function of the create record) -> slot
    std::vector<std::map<int, int>> saved;
    std::vector<uint16_t> kindOf;
    std::size_t most = 0;
    for (const Rec &r : RecordsOf(file)) {
        if (r.function == META_CREATEPENINDIRECT || r.function == META_CREATEBRUSHINDIRECT ||
            r.function == META_CREATEFONTINDIRECT || r.function == META_DIBCREATEPATTERNBRUSH) {
            // A new object takes the lowest free slot, and the table grows only when every slot is
            // in use. Slots are never removed, so its length is the count the header must allow.
            std::size_t slot = 0;
            while (slot < live.size() && live[slot])
                ++slot;
            if (slot == live.size()) {
                live.push_back(false);
                kindOf.push_back(0);
            }
            live[slot] = true;
            // A pattern brush is filed as a brush, so selecting it replaces the selected solid
            // brush and the other way round.
            kindOf[slot] =
                r.function == META_DIBCREATEPATTERNBRUSH ? uint16_t(META_CREATEBRUSHINDIRECT) : r.function;
            most = std::max(most, live.size());
        } else if (r.function == META_SELECTOBJECT) {
            const int slot = r.u16(0);
            ASSERT_LT(static_cast<std::size_t>(slot), live.size());
            ASSERT_TRUE(live[static_cast<std::size_t>(slot)]) << "selects a deleted object";
            selected[kindOf[static_cast<std::size_t>(slot)]] = slot;
        } else if (r.function == META_DELETEOBJECT) {
            const int slot = r.u16(0);
            ASSERT_LT(static_cast<std::size_t>(slot), live.size());
            ASSERT_TRUE(live[static_cast<std::size_t>(slot)]) << "deletes twice";
            // A deletion may hit neither the current selection of any kind nor a selection held by
            // a saved state, since RestoreDC would select that object again.
            for (const auto &[kind, s] : selected)
                EXPECT_NE(s, slot) << "deletes the selected object";
            for (const auto &state : saved)
                for (const auto &[kind, s] : state)
                    EXPECT_NE(s, slot) << "deletes an object a saved state selects";
            live[static_cast<std::size_t>(slot)] = false;
        } else if (r.function == META_SAVEDC) {
            // SaveDC copies the current selections. RestoreDC puts the latest copy back and must
            // find one to pop.
            saved.push_back(selected);
        } else if (r.function == META_RESTOREDC) {
            ASSERT_FALSE(saved.empty());
            selected = saved.back();
            saved.pop_back();
        }
    }
    // The table stays at 8 slots or fewer despite sixty rounds, and is at least as large as the
    // simulation needed.
    EXPECT_LE(mh->numberOfObjects, 8);
    EXPECT_GE(mh->numberOfObjects, most);
}

TEST(WmfRecorder, TextGoesOutWithItsAdvancesAndFont)
{
    TWMFRecorder rec(96.0, QSize(400, 100));
    LogFont f;
    f.height = -24;
    f.weight = 700;
    f.italic = true;
    f.escapement = 450;
    f.faceName = QStringLiteral("Arial");
    rec.SetFont(f);
    // An extra of 2 per character, which the test expects inside the advances LayoutText returns.
    rec.SetTextCharacterExtra(2);
    const QString text = QStringLiteral("Preis 5 €");
    // Advances from LayoutText for the same position and text, taken before TextOut, are what the
    // record's dx array must hold.
    const QVector<int> advances = rec.LayoutText(10, 50, text, {}).advances;
    rec.TextOut(10, 50, text);
    const std::vector<Rec> records = RecordsOf(rec.MetafileBytes());

    const std::vector<Rec> fonts = OfFunction(records, META_CREATEFONTINDIRECT);
    ASSERT_EQ(fonts.size(), 1u);
    // Font fields are read at FontBytes offsets within the raw parameters. The face name is read
    // up to its first zero byte.
    const auto *fb = reinterpret_cast<const uint8_t *>(fonts[0].params.constData());
    EXPECT_EQ(ReadI16(fb + FontBytes::Height), -24);
    EXPECT_EQ(ReadI16(fb + FontBytes::Escapement), 450);
    EXPECT_EQ(ReadI16(fb + FontBytes::Weight), 700);
    EXPECT_EQ(fb[FontBytes::Italic], 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(fb + FontBytes::FaceName)), QByteArray("Arial"));

    const std::vector<Rec> texts = OfFunction(records, META_EXTTEXTOUT);
    ASSERT_EQ(texts.size(), 1u);
    const Rec &t = texts[0];
    // The record holds y, x, length and options, then the string from byte 8 padded to a whole
    // word, then one dx word per character.
    EXPECT_EQ(t.words[ExtTextOutParams::Y], 50);
    EXPECT_EQ(t.words[ExtTextOutParams::X], 10);
    const int n = t.words[ExtTextOutParams::Length];
    ASSERT_EQ(n, text.size());
    // Options 0 means no rectangle follows the options word, which is why the string starts at
    // byte 8.
    EXPECT_EQ(t.u16(ExtTextOutParams::Options), 0);
    EXPECT_EQ(t.params.mid(8, n), Win1252::Encode(text)); // "€" is 0x80
    // For n = 9 characters the string takes (9 + 1) / 2 = 5 words, so dx starts at word 9 and the
    // record has 18 parameter words.
    const std::size_t dxAt = 4 + static_cast<std::size_t>((n + 1) / 2);
    ASSERT_EQ(t.words.size(), dxAt + static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(t.words[dxAt + static_cast<std::size_t>(i)], advances[i]) << "character " << i;
    // The extra is in the advances, so none is written for the player to add.
    EXPECT_TRUE(OfFunction(records, META_SETTEXTCHAREXTRA).empty());
}

TEST(WmfRecorder, PicturesAreStretchDibsOf24Bits)
{
    // A 3 by 2 image with alpha. The fully transparent pixel at (1, 1) must come out white in the
    // 24-bit data.
    QImage img(3, 2, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 255, 0));
    img.setPixel(2, 0, qRgb(0, 0, 255));
    img.setPixel(0, 1, qRgb(10, 20, 30));
    img.setPixel(1, 1, qRgba(0, 0, 0, 0)); // transparent: white
    img.setPixel(2, 1, qRgb(200, 100, 50));
    TWMFRecorder rec(96.0, QSize(100, 100));
    // The destination TRect(5, 6, 35, 26) gives a width of 30 and a height of 20; the source is
    // the whole 3 by 2 image.
    rec.StretchImage(TRect(5, 6, 35, 26), img, img.rect());
    const std::vector<Rec> dibs = OfFunction(RecordsOf(rec.MetafileBytes()), META_STRETCHDIB);
    ASSERT_EQ(dibs.size(), 1u);
    const Rec &r = dibs[0];
    EXPECT_EQ(r.function, 3907);
    // The raster operation occupies the first two words, low word first.
    EXPECT_EQ(static_cast<uint32_t>(r.u16(0)) | (static_cast<uint32_t>(r.u16(1)) << 16), Rop3::SrcCopy);
    EXPECT_EQ(r.words[StretchDibParams::SrcHeight], 2);
    EXPECT_EQ(r.words[StretchDibParams::SrcWidth], 3);
    EXPECT_EQ(r.words[StretchDibParams::DestHeight], 20);
    EXPECT_EQ(r.words[StretchDibParams::DestWidth], 30);
    EXPECT_EQ(r.words[StretchDibParams::YDest], 6);
    EXPECT_EQ(r.words[StretchDibParams::XDest], 5);
    // The DIB follows the fixed parameters at word StretchDibParams::Dib. It begins with a 40-byte
    // info header: width at byte 4, a positive height for bottom-up rows at byte 8, bit count at
    // byte 14 and compression at byte 16.
    const auto *dib = reinterpret_cast<const uint8_t *>(r.params.constData()) + 2 * StretchDibParams::Dib;
    EXPECT_EQ(ReadU32(dib), 40u);
    EXPECT_EQ(ReadU32(dib + 4), 3u);
    EXPECT_EQ(ReadU32(dib + 8), 2u); // bottom-up
    EXPECT_EQ(ReadU16(dib + 14), 24);
    EXPECT_EQ(ReadU32(dib + 16), Compression::Rgb);
    const uint8_t *bits = dib + 40;
    const int stride = 12; // 9 bytes padded to 4
    // Pixels are stored blue, green, red, and row 0 of the data is the image's bottom row.
    auto bgr = [&](int row, int x) {
        const uint8_t *p = bits + row * stride + 3 * x;
        return qRgb(p[2], p[1], p[0]);
    };
    EXPECT_EQ(bgr(0, 0), qRgb(10, 20, 30)); // the bottom row first
    EXPECT_EQ(bgr(0, 1), qRgb(255, 255, 255));
    EXPECT_EQ(bgr(0, 2), qRgb(200, 100, 50));
    EXPECT_EQ(bgr(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(bgr(1, 2), qRgb(0, 0, 255));
    // The parameter size is exact: fixed words, the 40-byte header and two padded rows, so there
    // is no colour table and nothing after the bits.
    EXPECT_EQ(r.params.size(), 2 * StretchDibParams::Dib + 40 + 2 * stride);
}

TEST(WmfRecorder, BeziersAreFlattenedAndPathsDrawnAsPolygons)
{
    TWMFRecorder rec(96.0, QSize(200, 200));
    const QPoint curve[] = {{10, 100}, {10, 10}, {190, 10}, {190, 100}};
    // The four control points make one curve. It must come out as a polyline from (10, 100) to
    // (190, 100) with more than 8 points.
    rec.PolyBezier(curve);
    rec.BeginPath();
    rec.MoveTo(20, 150);
    rec.LineTo(180, 150);
    rec.LineTo(100, 190);
    rec.CloseFigure();
    rec.EndPath();
    rec.StrokeAndFillPath();
    const std::vector<Rec> records = RecordsOf(rec.MetafileBytes());
    const std::vector<Rec> lines = OfFunction(records, META_POLYLINE);
    // At least two polylines are required, and the first must be the flattened curve.
    ASSERT_GE(lines.size(), 2u);
    const Rec &flat = lines[0];
    // Word 0 is the point count, and point i sits at words 1 + 2i and 2 + 2i, so the last point's
    // x and y are at 2n - 1 and 2n.
    const int n = flat.words[0];
    EXPECT_GT(n, 8);
    EXPECT_EQ(flat.words[1], 10);
    EXPECT_EQ(flat.words[2], 100);
    EXPECT_EQ(flat.words[static_cast<std::size_t>(2 * n - 1)], 190);
    EXPECT_EQ(flat.words[static_cast<std::size_t>(2 * n)], 100);
    // The top of the curve at t = 1/2: y = 100 - 3/4 * 90.
    int top = 1000;
    // Takes the smallest y over all flattened points; rounding of the points is allowed a
    // difference of 1.
    for (int i = 0; i < n; ++i)
        top = std::min<int>(top, flat.words[static_cast<std::size_t>(2 + 2 * i)]);
    EXPECT_NEAR(top, 33, 1);
    // The closed triangle is filled as one PolyPolygon holding a single polygon.
    const std::vector<Rec> fills = OfFunction(records, META_POLYPOLYGON);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].words[0], 1);
    // Nothing was written while the path was built.
    EXPECT_TRUE(OfFunction(records, META_LINETO).empty());
}

// A scene drawn on an image and recorded, the recording rendered by wmf2gd
// at the same size: every coloured pixel of one has a pixel of nearly the
// same colour within 2 pixels in the other, for all but 1 % of them
// (libwmf rounds shape edges and wide pens a little differently). Text is left out: libwmf
// draws it with fonts of its own; its records are checked above.
TEST(WmfRecorder, Wmf2gdShowsTheSceneAsTheImageSurfaceDraws)
{
    RAVELIN_REQUIRE_TOOL(wmf2gd, "wmf2gd");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int w = 320, h = 240;
    // The same scene runs once on a QPainterSurface over an image and once on the recorder, both
    // through Surface, so the two outputs differ only by the surface.
    auto scene = [&](Surface &s) {
        s.FillRect(TRect(0, 0, w, h), BrushOf(TColor::FromRgb(255, 255, 255)));
        s.SetPen(PenOf(TColor::FromRgb(200, 0, 0), 3));
        s.SetBrush(BrushOf(TColor::FromRgb(0, 160, 0)));
        s.Rectangle(TRect(20, 20, 140, 100));
        // libwmf's raster player outlines ellipses without filling them,
        // fills every polygon alternately and smooths stretched pictures:
        // the scene keeps to what it draws as GDI does.
        s.SetPen(PenOf(TColor::FromRgb(0, 0, 200), 2));
        // A clear brush, so the ellipse is only outlined.
        s.SetBrush(TBrush{BrushStyle::Clear, TColor::FromRgb(0, 0, 0), HatchStyle::Horizontal, {}});
        s.Ellipse(TRect(160, 30, 300, 110));
        const QPoint star[] = {{60, 130}, {100, 220}, {20, 160}, {110, 160}, {30, 220}};
        s.SetPen(PenOf(TColor::FromRgb(0, 0, 0), 1));
        s.SetBrush(BrushOf(TColor::FromRgb(0, 100, 200)));
        s.Polygon(star);
        const QPoint curve[] = {{140, 220}, {160, 120}, {260, 120}, {300, 220}};
        s.SetPen(PenOf(TColor::FromRgb(120, 0, 120), 4));
        s.PolyBezier(curve);
        QImage pic(40, 40, QImage::Format_RGB32);
        pic.fill(qRgb(0, 200, 200));
        for (int y = 10; y < 20; ++y)
            for (int x = 10; x < 20; ++x)
                pic.setPixel(x, y, qRgb(200, 0, 200));
        // The 40 by 40 picture is drawn into a 40 by 40 rectangle, so no scaling takes place.
        s.StretchImage(TRect(250, 150, 290, 190), pic, pic.rect());
    };
    // The image starts white because white pixels are skipped in the comparison; the scene's first
    // FillRect paints white too.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainterSurface s(&img);
        scene(s);
    }
    TWMFRecorder rec(96.0, QSize(w, h));
    scene(rec);
    const QString wmfFile = dir.filePath(QStringLiteral("scene.wmf"));
    const QString pngFile = dir.filePath(QStringLiteral("scene.png"));
    ASSERT_TRUE(rec.SaveToFile(wmfFile));
    QProcess p;
    // wmf2gd writes a PNG no larger than w by h. The assertions below require exactly the image's
    // size, and a nonzero exit shows the tool's error output.
    p.start(wmf2gd, {QStringLiteral("-t"), QStringLiteral("png"), QStringLiteral("--maxwidth=%1").arg(w),
                     QStringLiteral("--maxheight=%1").arg(h), QStringLiteral("--maxsize"),
                     QStringLiteral("-o"), pngFile, wmfFile});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    const QImage played = QImage(pngFile).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(played.size(), img.size());
    // When RAVELIN_TEST_DUMP names a directory, both renderings and the metafile are saved there
    // for inspection.
    if (const QByteArray dump = qgetenv("RAVELIN_TEST_DUMP"); !dump.isEmpty()) {
        img.save(QString::fromLocal8Bit(dump) + QStringLiteral("/wmf-scene-image.png"));
        played.save(QString::fromLocal8Bit(dump) + QStringLiteral("/wmf-scene-wmf2gd.png"));
        rec.SaveToFile(QString::fromLocal8Bit(dump) + QStringLiteral("/wmf-scene.wmf"));
    }
    // Two colours match when each channel differs by less than 48.
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 48 && std::abs(qGreen(a) - qGreen(b)) < 48 &&
               std::abs(qBlue(a) - qBlue(b)) < 48;
    };
    // Counts a's non-white pixels into coloured and returns how many have no matching colour in b
    // within the 5 by 5 square around them. Neighbours outside b are skipped.
    auto unmatched = [&](const QImage &a, const QImage &b, int &coloured) {
        int missing = 0;
        coloured = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb c = a.pixel(x, y);
                if ((c & 0xffffff) == 0xffffff)
                    continue;
                ++coloured;
                bool found = false;
                for (int dy = -2; dy <= 2 && !found; ++dy)
                    for (int dx = -2; dx <= 2 && !found; ++dx)
                        found = b.rect().contains(x + dx, y + dy) && near(c, b.pixel(x + dx, y + dy));
                missing += found ? 0 : 1;
            }
        return missing;
    };
    int coloured = 0;
    // Checked in both directions, so shapes missing from the playback and extra drawing in it both
    // count. The second call resets coloured to the played image's count.
    const int missingInWmf = unmatched(img, played, coloured);
    // More than 12000 coloured pixels rules out a scene that drew almost nothing, where 1 % would
    // be an empty bound.
    EXPECT_GT(coloured, 12000);
    EXPECT_LE(missingInWmf, coloured / 100) << "of " << coloured;
    const int missingInImage = unmatched(played, img, coloured);
    EXPECT_LE(missingInImage, coloured / 100) << "of " << coloured;
}
