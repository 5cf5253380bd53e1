// Random damage to a small WMF and a small EMF that use fonts and text:
// bytes, 16- and 32-bit words set to extreme values, cuts and repeated
// pieces, from a fixed seed. Every mutation is loaded and played at 0 and
// 30 degrees on an image and on a PDF page. Playback must end, stay inside
// the clip the caller gave and hand the surface back as it was; absurd
// font sizes, escapements and advances are skipped, not drawn.
#include "MetaTestSupport.h"
#include "core/Errors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <gtest/gtest.h>
#include <random>

using namespace metatest;

namespace {

QByteArray FaceName(const char *face)
{
    QByteArray name(face);
    name.append(QByteArray(32 - name.size(), '\0'));
    return name;
}

QByteArray WmfFont(int height, int width, int escapement)
{
    return wmf::RecordBuilder(wmf::META_CREATEFONTINDIRECT)
        .i16(height)
        .i16(width)
        .i16(escapement)
        .i16(escapement)
        .i16(700)
        .bytes(QByteArray(8, '\0'))
        .bytes(FaceName("Arial"))
        .Finish();
}

QByteArray TextWmf()
{
    return WmfWriter(0, 0, 200, 100)
        .Window(0, 0, 200, 100)
        .BlackPen()
        .Brush(0, 0x00C0C0C0u)
        .Add(WmfFont(-24, 0, 0))
        .Rec(wmf::META_SELECTOBJECT, {2})
        .Rec(wmf::META_SETTEXTCHAREXTRA, {2})
        .Add(wmf::RecordBuilder(wmf::META_TEXTOUT)
                 .i16(5)
                 .bytes("Hallo")
                 .bytes(QByteArray(1, '\0'))
                 .i16(10)
                 .i16(5)
                 .Finish())
        .Add(WmfFont(-30, 12, 450))
        .Rec(wmf::META_SELECTOBJECT, {3})
        .Add(wmf::RecordBuilder(wmf::META_EXTTEXTOUT)
                 .i16(60)
                 .i16(20)
                 .i16(4)
                 .u16(wmf::ExtTextOutFlag::Opaque)
                 .i16(10)
                 .i16(40)
                 .i16(150)
                 .i16(90)
                 .bytes("Welt")
                 .i16(20)
                 .i16(18)
                 .i16(22)
                 .i16(16)
                 .Finish())
        .Rec(wmf::META_RECTANGLE, {95, 195, 70, 150})
        .Bytes();
}

QByteArray EmfFont(int index, int height, int width, int escapement)
{
    QByteArray p;
    for (int v : {index, height, width, escapement, escapement, 400})
        PutU32(p, uint32_t(v));
    p.append(QByteArray(8, '\0'));
    for (char c : QByteArray("Arial"))
        p.append(c).append('\0');
    p.append(QByteArray(64 - 10, '\0'));
    return EmfRec(82, p);
}

QByteArray EmfText(int mode, int x, int y, const QString &text, std::initializer_list<int> dx)
{
    QByteArray p;
    for (int v : {0, 0, 200, 100, mode})
        PutU32(p, uint32_t(v));
    PutF32(p, 1.0f);
    PutF32(p, 1.0f);
    const int offString = 76;
    const int stringBytes = int((text.size() * 2 + 3) / 4 * 4);
    const int offDx = dx.size() > 0 ? offString + stringBytes : 0;
    for (int v : {x, y, int(text.size()), offString, 0, 0, 0, 0, 0, offDx})
        PutU32(p, uint32_t(v));
    QByteArray chars;
    for (QChar c : text)
        chars.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    chars.append(QByteArray(stringBytes - chars.size(), '\0'));
    p += chars;
    for (int d : dx)
        PutU32(p, uint32_t(d));
    return EmfRec(84, p);
}

QByteArray TextEmf()
{
    QByteArray turn;
    for (float f : {0.9f, 0.4f, -0.4f, 0.9f, 20.0f, 5.0f})
        PutF32(turn, f);
    return EmfWriter(0, 0, 200, 100)
        .BlackPen()
        .Add(EmfFont(2, -20, 0, 0))
        .Rec(37, {2})
        .Add(EmfText(1, 10, 10, QStringLiteral("Etikett"), {12, 11, 11, 11, 10, 12, 9}))
        .Add(EmfRec(35, turn))
        .Add(EmfFont(3, -26, 10, 300))
        .Rec(37, {3})
        .Add(EmfText(2, 40, 50, QStringLiteral("Hülle"), {15, 14, 8, 8, 13}))
        .Rec(43, {150, 60, 190, 90})
        .Bytes();
}

// One of a few kinds of damage at a random place.
void Mutate(QByteArray &bytes, std::mt19937 &rng)
{
    if (bytes.isEmpty())
        return;
    auto at = [&](int width) {
        const int room = std::max<int>(1, int(bytes.size()) - width + 1);
        return std::uniform_int_distribution<int>(0, room - 1)(rng);
    };
    static const uint32_t extremes[] = {0u,          1u,          0x7FFFu,     0x8000u, 0xFFFFu,
                                        0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 3600u};
    const uint32_t extreme = extremes[std::uniform_int_distribution<size_t>(0, std::size(extremes) - 1)(rng)];
    switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
    case 0:
        bytes[at(1)] = char(std::uniform_int_distribution<int>(0, 255)(rng));
        break;
    case 1:
        if (bytes.size() >= 2)
            qToLittleEndian<quint16>(quint16(extreme), bytes.data() + at(2));
        break;
    case 2:
        if (bytes.size() >= 4)
            qToLittleEndian<quint32>(extreme, bytes.data() + at(4));
        break;
    case 3:
        bytes.truncate(at(1));
        break;
    case 4: {
        const int from = at(1);
        const int length = std::uniform_int_distribution<int>(1, 64)(rng);
        bytes.insert(at(1), bytes.mid(from, length));
        break;
    }
    default:
        bytes[at(1)] = char(bytes[at(1)] ^ (1 << std::uniform_int_distribution<int>(0, 7)(rng)));
        break;
    }
}

// Plays onto the surface inside the clip (2, 2)-(98, 78); false when the
// surface's state was not handed back.
bool PlayClipped(TZKMetaFile &mf, QPainterSurface &surface, float angle)
{
    const TRect clip(2, 2, 98, 78);
    surface.SelectClip(Region::FromRect(clip));
    const LogFont font = surface.Font();
    const TPen pen = surface.Pen();
    const TBrush brush = surface.Brush();
    mf.PlayOn(surface, TRect(10, 10, 90, 70), angle);
    const bool same = surface.Font() == font && surface.Pen() == pen && surface.Brush() == brush &&
                      surface.Clip() && surface.Clip()->Bounds() == clip;
    surface.SelectClip(std::nullopt);
    return same;
}

} // namespace

TEST(MetaFileMutation, DamagedPicturesPlayWithinTheirClipOnImageAndPdf)
{
    std::mt19937 rng(20261214u);
    int loaded = 0;
    for (const QByteArray &original : {TextWmf(), TextEmf()}) {
        // The undamaged pictures draw their texts.
        ASSERT_FALSE(surfacetest::InkBox(Play(original, TRect(0, 0, 200, 100), 0.0f, 200, 100)).isEmpty());
        for (int i = 0; i < 300; ++i) {
            QByteArray bytes = original;
            const int damages = std::uniform_int_distribution<int>(1, 4)(rng);
            for (int d = 0; d < damages; ++d)
                Mutate(bytes, rng);
            SCOPED_TRACE(testing::Message() << "mutation " << i << ": " << bytes.toHex().constData());
            TZKMetaFile mf;
            try {
                mf.LoadFromBytes(bytes);
            } catch (const ERavelinError &) {
                continue;
            }
            ++loaded;
            QImage image = surfacetest::WhiteImage(100, 80);
            {
                QPainterSurface surface(&image);
                EXPECT_TRUE(PlayClipped(mf, surface, 0.0f));
                EXPECT_TRUE(PlayClipped(mf, surface, 30.0f));
            }
            const QRect ink = surfacetest::InkBox(image);
            if (!ink.isEmpty())
                EXPECT_TRUE(QRect(2, 2, 96, 76).contains(ink))
                    << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();

            QBuffer pdf;
            pdf.open(QIODevice::WriteOnly);
            QPdfWriter writer(&pdf);
            writer.setResolution(96);
            {
                QPainterSurface surface(&writer);
                EXPECT_TRUE(PlayClipped(mf, surface, 0.0f));
                EXPECT_TRUE(PlayClipped(mf, surface, 30.0f));
            }
        }
    }
    // Most damage leaves the header alone: the players really ran.
    EXPECT_GT(loaded, 300);
}

TEST(MetaFileMutation, AbsurdFontsAreSkippedAndHugeAnglesAndAdvancesDrawn)
{
    // One logical unit is 40 pixels, the box 80 x 80: a font of more than
    // four times that (320 pixels) cannot be seen and is skipped. The text
    // stands at the top left, a rectangle after it at the bottom right.
    struct Case {
        const char *name;
        QByteArray font;
        QByteArray text;
        bool drawn;
    };
    const QByteArray hi =
        wmf::RecordBuilder(wmf::META_EXTTEXTOUT).i16(0).i16(0).i16(2).i16(0).bytes("Hi").Finish();
    const QByteArray farApart = wmf::RecordBuilder(wmf::META_EXTTEXTOUT)
                                    .i16(0)
                                    .i16(0)
                                    .i16(2)
                                    .i16(0)
                                    .bytes("Hi")
                                    .i16(32767)
                                    .i16(-32768)
                                    .Finish();
    const std::vector<Case> cases = {
        {"em of 1.3 million pixels", WmfFont(-32767, 0, 0), hi, false},
        {"cell height of 1.3 million pixels", WmfFont(32767, 0, 0), hi, false},
        {"em of 360 pixels", WmfFont(-9, 0, 0), hi, false},
        {"width of 1.3 million pixels", WmfFont(-1, 32767, 0), hi, false},
        {"escapement far beyond a turn", WmfFont(-1, 0, -32768), hi, true},
        {"advances of a million pixels", WmfFont(-1, 0, 0), farApart, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = WmfWriter(0, 0, 100, 100)
                                     .Window(0, 0, 2, 2)
                                     .BlackPen()
                                     .Brush(0)
                                     .Add(c.font)
                                     .Rec(wmf::META_SELECTOBJECT, {2})
                                     .Rec(wmf::META_SETTEXTCHAREXTRA, {30000})
                                     .Add(c.text)
                                     .Rec(wmf::META_RECTANGLE, {2, 2, 1, 1})
                                     .Bytes();
        const QImage upright = Play(bytes, TRect(0, 0, 80, 80), 0.0f, 80, 80);
        EXPECT_TRUE(surfacetest::IsInk(upright, 60, 60));
        EXPECT_EQ(surfacetest::InkCount(upright, QRect(0, 0, 38, 38)) > 0, c.drawn);
        const QImage turned = Play(bytes, TRect(0, 0, 80, 80), 30.0f, 80, 80);
        EXPECT_GT(surfacetest::InkCount(turned, QRect(38, 38, 42, 42)), 0);
    }

    // The enhanced format's 32-bit fields at their extremes.
    const QByteArray emf = EmfWriter(0, 0, 100, 100)
                               .BlackPen()
                               .Add(EmfFont(2, INT32_MIN, INT32_MIN, INT32_MIN))
                               .Rec(37, {2})
                               .Add(EmfText(2, 10, 10, QStringLiteral("Hi"), {INT32_MAX, INT32_MIN}))
                               .Add(EmfFont(3, INT32_MAX, INT32_MAX, INT32_MAX))
                               .Rec(37, {3})
                               .Add(EmfText(1, 10, 10, QStringLiteral("Hi"), {}))
                               .Rec(43, {60, 60, 90, 90})
                               .Bytes();
    for (float angle : {0.0f, 30.0f}) {
        const QImage img = Play(emf, TRect(0, 0, 100, 100), angle);
        EXPECT_EQ(surfacetest::InkCount(img, QRect(0, 0, 50, 50)), 0);
        EXPECT_GT(surfacetest::InkCount(img, QRect(50, 50, 50, 50)), 0);
    }
}

namespace {

QStringList g_warnings;

void CollectWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
}

} // namespace

TEST(MetaFileMutation, TextsStretchedBeyondWhatFreeTypeRastersAreNarrowed)
{
    // Found by the fuzzer: a reference device 59,395 pixels high squeezes a
    // 24-unit font to one pixel while its width stays at forty; the glyphs,
    // stretched forty-fold, overflowed FreeType's rasteriser and Qt copied
    // from the bitmap it did not get.
    QFile file(
        QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../metafile/data/fuzz-stretched-text.emf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The same at a readable size: a 20-pixel font, 120 pixels wide.
    const QByteArray wide = EmfWriter(0, 0, 200, 100)
                                .BlackPen()
                                .Add(EmfFont(2, -20, 120, 0))
                                .Rec(37, {2})
                                .Add(EmfText(1, 5, 5, QStringLiteral("Hi"), {}))
                                .Bytes();
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CollectWarning);
    for (float angle : {0.0f, 30.0f}) {
        (void)Play(bytes, TRect(2, 2, 62, 46), angle, 64, 48);
        const QImage img = Play(wide, TRect(0, 0, 200, 100), angle, 200, 100);
        // Drawn, three em (60 pixels) a character at most: "Hi" asked for
        // 120 pixels a character and would be some 300 wide.
        EXPECT_GT(surfacetest::InkCount(img, QRect(0, 0, 200, 100)), 0);
        if (angle == 0.0f)
            EXPECT_LE(surfacetest::InkBox(img).width(), 170);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(QLatin1Char('\n')).toStdString();
}
