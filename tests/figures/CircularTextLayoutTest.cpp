// The circular text layout and its hit test: the sweep of equal-width
// characters, where the characters go and how they turn over the top and
// along the bottom, the empty text (no arc, no hit), the ring and arc of the
// hit test, and glyph outlines that look like the turned font.
#include "figures/CircularTextLayout.h"
#include "geometry/QPainterSurface.h"
#include "geometry/RecordingSurface.h"

#include "TestSupport.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Char {
    QString text;
    QPoint at;
    int escapement = 0;
};

std::vector<Char> Chars(const RecordingSurface &s)
{
    std::vector<Char> out;
    for (const SurfaceRecord &r : s.Records())
        if (r.kind == SurfaceRecord::Kind::ExtTextOut)
            out.push_back({r.text, r.points[0], r.state.font.escapement});
    return out;
}

class CircularText : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString problem = ArialProblem();
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
        font.faceName = QStringLiteral("Liberation Mono");
        font.height = -20;
        s.SetFont(font);
        w = s.TextExtent(QStringLiteral("M")).width();
        ASSERT_GT(w, 0);
        ASSERT_EQ(s.TextExtent(QStringLiteral("RAVEL")).width(), 5 * w);
    }

    LogFont font;
    RecordingSurface s;
    int w = 0;
    const TRect box{0, 0, 400, 400}; // a = 200, centre (200, 200)
};

} // namespace

TEST_F(CircularText, SweepOfEqualWidthCharacters)
{
    const TTextMetrics tm = s.TextMetrics();
    struct Case {
        bool inside;
        double spacing;
        double length; // in character widths
        double inner;
    } cases[] = {
        {false, 1.0, 5.0, 200.0 - tm.ascent - 1},
        {true, 1.0, 5.0, 200.0 - tm.height},
        {false, 2.0, 9.0, 200.0 - tm.ascent - 1},
        {true, 0.5, 3.0, 200.0 - tm.height},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "inside " << c.inside << " spacing " << c.spacing);
        s.Clear();
        const TArcRecord arc =
            LayoutCircularText(s, box, c.inside, c.spacing, QStringLiteral("RAVEL"), 0.0, false);
        EXPECT_DOUBLE_EQ(arc.Sweep, c.length * w / 200.0);
        EXPECT_DOUBLE_EQ(arc.OuterRadius, 200.0);
        EXPECT_DOUBLE_EQ(arc.InnerRadius, c.inner);
        // The recorded ends lie a sweep apart (over the top the start is
        // moved on by half the first character).
        if (c.inside)
            EXPECT_NEAR(arc.StartAngle - arc.EndAngle, arc.Sweep, 1e-12);
        else
            EXPECT_NEAR(arc.EndAngle - arc.StartAngle, arc.Sweep - w / 400.0, 1e-12);
        const std::vector<Char> chars = Chars(s);
        ASSERT_EQ(chars.size(), 5u);
        for (size_t i = 0; i < chars.size(); ++i)
            EXPECT_EQ(chars[i].text, QStringLiteral("RAVEL").mid(qsizetype(i), 1));
    }
}

// Over the top the characters run left to right above the centre, the first
// turned counter-clockwise (positive escapement), the middle one upright,
// the last clockwise; along the bottom they run left to right below it with
// the signs the other way round. The angle turns the whole text about the
// centre.
TEST_F(CircularText, PlacesAndTurnsTheCharacters)
{
    const TTextMetrics tm = s.TextMetrics();
    const double d = tm.aveCharWidth / 2.0;
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "inside" : "over the top");
        s.Clear();
        LayoutCircularText(s, box, inside, 1.0, QStringLiteral("RAVEL"), 0.0, false);
        const std::vector<Char> chars = Chars(s);
        ASSERT_EQ(chars.size(), 5u);
        const double r = inside ? 200.0 - tm.height : 200.0 - tm.ascent - 1;
        for (size_t i = 0; i < chars.size(); ++i) {
            const QPoint p = chars[i].at;
            // The reference point sits half an average character beside the
            // baseline circle.
            EXPECT_NEAR(std::hypot(p.x() - 200.0, p.y() - 200.0), std::hypot(r, d), 1.5);
            EXPECT_EQ(p.y() > 200, inside);
            if (i > 0) {
                EXPECT_GT(p.x(), chars[i - 1].at.x());
            }
        }
        EXPECT_EQ(chars.front().escapement > 0, !inside) << chars.front().escapement;
        EXPECT_EQ(chars.back().escapement < 0, !inside) << chars.back().escapement;
        EXPECT_NE(chars.front().escapement, 0);
        EXPECT_NE(chars.back().escapement, 0);
        EXPECT_LE(std::abs(chars[2].escapement), 20);
        // Characters placed alike on either side turn alike the other way
        // (the shift by half an average character aside).
        EXPECT_LE(std::abs(chars[1].escapement + chars[3].escapement), 20);
        // The surface gets its state back.
        EXPECT_EQ(s.Font().escapement, 0);
        EXPECT_EQ(s.GetTextAlign(), TextAlign::Left | TextAlign::Top);
    }
    // A quarter turn clockwise moves the text over the top to the right.
    s.Clear();
    LayoutCircularText(s, box, false, 1.0, QStringLiteral("RAVEL"), 90.0, false);
    const std::vector<Char> turned = Chars(s);
    ASSERT_EQ(turned.size(), 5u);
    EXPECT_GT(turned[2].at.x(), 350);
    EXPECT_NEAR(turned[2].escapement, -900, 20);
}

TEST_F(CircularText, HitTestRingAndArc)
{
    const QPoint centre(200, 200);
    const TArcRecord top = LayoutCircularText(s, box, false, 1.0, QStringLiteral("RAVELIN"), 0.0, false);
    const TArcRecord bottom = LayoutCircularText(s, box, true, 1.0, QStringLiteral("RAVELIN"), 0.0, false);
    const TArcRecord right = LayoutCircularText(s, box, false, 1.0, QStringLiteral("RAVELIN"), 90.0, false);
    const int mid = int((top.InnerRadius + top.OuterRadius) / 2);
    struct Case {
        const TArcRecord *arc;
        bool inside;
        QPoint point;
        bool hit;
        const char *what;
    } cases[] = {
        {&top, false, {200, 200 - mid}, true, "straight above the centre (dx = 0)"},
        {&top, false, {200, 200 + mid}, false, "straight below (dx = 0)"},
        {&top, false, {200 - 20, 200 - mid}, true, "above, a little left"},
        {&top, false, {200 + mid, 200}, false, "on the ring, off the arc"},
        {&top, false, {200, 200 - int(top.OuterRadius) - 1}, true, "just outside, within two pixels"},
        {&top, false, {200, 200 - int(top.OuterRadius) - 4}, false, "outside the ring"},
        {&top, false, {200, 200 - int(top.InnerRadius) + 4}, false, "inside the ring"},
        {&bottom, true, {200, 200 + mid}, true, "bottom, straight below (dx = 0)"},
        {&bottom, true, {200, 200 - mid}, false, "bottom text, point above"},
        {&right, false, {200 + mid, 200 - 3}, true, "arc across angle 0, above the axis"},
        {&right, false, {200 + mid, 200 + 3}, true, "arc across angle 0, below the axis"},
        {&right, false, {200, 200 - mid}, false, "turned away from the top"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CircularTextHit(*c.arc, c.inside, centre, c.point), c.hit) << c.what;
}

// No characters: nothing drawn, a zero arc, and no hit anywhere, even at the
// centre. The same for a circle under two pixels and a spacing that is no
// number; arcs that are no number never hit and never hang.
TEST_F(CircularText, NothingToSet)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        QString text;
        TRect box;
        double spacing;
    } cases[] = {
        {QString(), TRect(0, 0, 400, 400), 1.0},
        {QStringLiteral("RAVEL"), TRect(0, 0, 1, 1), 1.0},
        {QStringLiteral("RAVEL"), TRect(0, 0, -400, -400), 1.0},
        {QStringLiteral("RAVEL"), TRect(0, 0, 400, 400), nan},
    };
    for (const Case &c : cases) {
        s.Clear();
        const TArcRecord arc = LayoutCircularText(s, c.box, false, c.spacing, c.text, 0.0, false);
        EXPECT_TRUE(s.IsEmpty());
        EXPECT_EQ(arc, TArcRecord());
        for (const bool inside : {false, true})
            for (const QPoint p : {QPoint(200, 200), QPoint(200, 201), QPoint(201, 200), QPoint(200, 0)})
                EXPECT_FALSE(CircularTextHit(arc, inside, QPoint(200, 200), p));
    }
    TArcRecord odd;
    odd.OuterRadius = 300;
    odd.StartAngle = -1e300;
    odd.EndAngle = nan;
    odd.Sweep = 10;
    EXPECT_FALSE(CircularTextHit(odd, true, QPoint(0, 0), QPoint(0, 100)));
    odd.Sweep = nan;
    EXPECT_FALSE(CircularTextHit(odd, false, QPoint(0, 0), QPoint(0, 100)));
    // An angle that is no number counts as 0.
    s.Clear();
    const TArcRecord a = LayoutCircularText(s, box, false, 1.0, QStringLiteral("RAVEL"), nan, false);
    EXPECT_EQ(a, LayoutCircularText(s, box, false, 1.0, QStringLiteral("RAVEL"), 0.0, false));
}

// With glyph outlines each character is a filled polygon set in the text
// colour and no text goes out.
TEST_F(CircularText, GlyphOutlinesFillPolygons)
{
    s.SetTextColor(TColor::FromRgb(0, 0, 160));
    const TArcRecord arc = LayoutCircularText(s, box, false, 1.0, QStringLiteral("RA VEL"), 0.0, true);
    EXPECT_GT(arc.Sweep, 0.0);
    int polygons = 0;
    for (const SurfaceRecord &r : s.Records()) {
        EXPECT_EQ(r.kind, SurfaceRecord::Kind::PolyPolygon);
        EXPECT_EQ(r.state.brush.style, BrushStyle::Solid);
        EXPECT_EQ(r.state.brush.color, TColor::FromRgb(0, 0, 160));
        EXPECT_EQ(r.state.pen.style, PenStyle::Null);
        ++polygons;
    }
    EXPECT_EQ(polygons, 5); // the space has no outline
}

// Printed with glyph outlines, circular text looks as it does with turned
// fonts: on a 600 x 600 image (48-pixel bold letters, no antialiasing),
// every ink pixel of one rendering has ink of the other within two pixels,
// but for at most 0.5 % of the ink (edges where the font's own rasteriser
// and the flattened outline part), and the amounts of ink differ by at most
// 3 %.
TEST_F(CircularText, GlyphOutlinesLookLikeTurnedFonts)
{
    const auto render = [&](bool inside, bool outlines) {
        QImage img(600, 600, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainterSurface surface(&img, SurfaceTarget::Printer);
        LogFont f;
        f.faceName = QStringLiteral("Arial");
        f.height = -48;
        f.quality = 3; // no antialiasing: both renderings are black and white
        f.weight = 700;
        surface.SetFont(f);
        surface.SetTextColor(TColor::FromRgb(0, 0, 0));
        LayoutCircularText(surface, TRect(20, 20, 580, 580), inside, 1.1, QStringLiteral("Ravelin Hülle"),
                           30.0, outlines);
        return img;
    };
    const auto ink = [](const QImage &img, int x, int y) {
        return x >= 0 && y >= 0 && x < img.width() && y < img.height() && qGray(img.pixel(x, y)) < 128;
    };
    const auto unmatched = [&](const QImage &a, const QImage &b, long &total) {
        long n = 0;
        total = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                if (!ink(a, x, y))
                    continue;
                ++total;
                bool found = false;
                for (int dy = -2; dy <= 2 && !found; ++dy)
                    for (int dx = -2; dx <= 2 && !found; ++dx)
                        found = ink(b, x + dx, y + dy);
                n += !found;
            }
        return n;
    };
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "inside" : "over the top");
        const QImage fonts = render(inside, false);
        const QImage outlines = render(inside, true);
        if (const QByteArray dump = qgetenv("RAVELIN_TEST_DUMP"); !dump.isEmpty()) {
            fonts.save(QString::fromLocal8Bit(dump) + QStringLiteral("/circular-fonts-%1.png").arg(inside));
            outlines.save(QString::fromLocal8Bit(dump) +
                          QStringLiteral("/circular-outlines-%1.png").arg(inside));
        }
        long fontInk = 0, outlineInk = 0;
        const long missing = unmatched(fonts, outlines, fontInk);
        const long extra = unmatched(outlines, fonts, outlineInk);
        ASSERT_GT(fontInk, 3000);
        EXPECT_LE(missing, fontInk / 200);
        EXPECT_LE(extra, outlineInk / 200);
        EXPECT_LE(std::abs(fontInk - outlineInk), fontInk * 3 / 100);
    }
}
