// The glyph-outline fallback of printers that cannot turn fonts: the "O" of
// Liberation Sans against the font's own on-curve points (from ttx, kept in
// tests/text/data), scaled and turned; six points per curve section; no cap
// on the number of points; the 16.16 rounding; the fill on a surface.
#include "text/GlyphFallback.h"

#include "geometry/RecordingSurface.h"

#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace {

struct FontPoint {
    int x = 0;
    int y = 0;
    bool on = false;
};

struct GlyphFixture {
    int unitsPerEm = 0;
    std::vector<std::vector<FontPoint>> contours;
};

GlyphFixture ReadFixture()
{
    GlyphFixture g;
    QFile file(QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../text/data/liberation_sans_O.ttx")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return g;
    const QString xml = QString::fromUtf8(file.readAll());
    const QRegularExpression em(QStringLiteral("<unitsPerEm value=\"(\\d+)\"/>"));
    g.unitsPerEm = em.match(xml).captured(1).toInt();
    const QRegularExpression contour(QStringLiteral("<contour>(.*?)</contour>"),
                                     QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression pt(QStringLiteral("<pt x=\"(-?\\d+)\" y=\"(-?\\d+)\" on=\"([01])\"/>"));
    for (auto c = contour.globalMatch(xml); c.hasNext();) {
        const QString body = c.next().captured(1);
        std::vector<FontPoint> points;
        for (auto p = pt.globalMatch(body); p.hasNext();) {
            const auto m = p.next();
            points.push_back(
                {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3) == QLatin1String("1")});
        }
        g.contours.push_back(points);
    }
    return g;
}

LogFont Face(const char *name)
{
    LogFont f;
    f.faceName = QString::fromLatin1(name);
    return f;
}

double Distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

TEST(GlyphFallback, FixedPointRounding)
{
    struct Case {
        long long v;
        int expected;
    } cases[] = {
        {0x10000, 1}, {0x17FFF, 1},  {0x18000, 2},   {0x28000, 3},
        {-0x8000, 0}, {-0x8001, -1}, {-0x18000, -1}, {-0x18001, -2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RoundFixed16(c.v), c.expected) << c.v;
    const TFixedMatrix quarter = RotationMatrix16(M_PI / 2);
    EXPECT_EQ(quarter.xx, 0);
    EXPECT_EQ(quarter.xy, -0x10000);
    EXPECT_EQ(quarter.yx, 0x10000);
    EXPECT_EQ(quarter.yy, 0);
    const TFixedMatrix none = RotationMatrix16(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(none.xx, 0x10000);
    EXPECT_EQ(none.xy, 0);
}

// Every on-curve point of the font's "O", scaled to the em and turned, is a
// point of the polygons (within the rounding of the font engine), and each
// curve section gave six points.
TEST(GlyphFallback, LetterOMatchesTheFontsOwnPoints)
{
    const QString problem = ArialProblem();
    ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    TTTFConverter probe;
    probe.SetFont(Face("Arial"));
    QFile font(probe.MatchedFontFile());
    ASSERT_TRUE(font.open(QIODevice::ReadOnly));
    ASSERT_EQ(QCryptographicHash::hash(font.readAll(), QCryptographicHash::Sha256).toHex(),
              QByteArray("8d91388f1d3604b3b8ae0e3ee2d140e50cd6122f9214514f4aca772540a4076d"))
        << "the installed Liberation Sans is not the one the fixture was made from";

    const GlyphFixture glyph = ReadFixture();
    ASSERT_EQ(glyph.unitsPerEm, 2048);
    ASSERT_EQ(glyph.contours.size(), 2u);

    const int em = 400;
    const QPoint origin(500, 450);
    for (const double degrees : {0.0, 30.0, 90.0, -135.0}) {
        SCOPED_TRACE(degrees);
        const double a = degrees * M_PI / 180.0;
        const TGlyphPolygons polygons = RotatedGlyphPolygons(Face("Arial"), em, U'O', a, origin);
        ASSERT_EQ(polygons.counts.size(), glyph.contours.size());
        size_t first = 0;
        for (size_t c = 0; c < glyph.contours.size(); ++c) {
            const auto &points = glyph.contours[c];
            // Every quadratic control point starts one curve section; with
            // no straight parts in an "O", that is all there is.
            const long offCurve =
                std::count_if(points.begin(), points.end(), [](const FontPoint &p) { return !p.on; });
            EXPECT_EQ(polygons.counts[c], 6 * offCurve);
            const std::span<const QPoint> drawn(polygons.points.data() + first, size_t(polygons.counts[c]));
            first += size_t(polygons.counts[c]);
            for (const FontPoint &p : points) {
                if (!p.on)
                    continue;
                const double x = p.x * double(em) / glyph.unitsPerEm;
                const double y = p.y * double(em) / glyph.unitsPerEm;
                const QPointF expected(origin.x() + x * std::cos(a) - y * std::sin(a),
                                       origin.y() - (x * std::sin(a) + y * std::cos(a)));
                double nearest = 1e9;
                for (const QPoint &q : drawn)
                    nearest = std::min(nearest, Distance(expected, q));
                EXPECT_LE(nearest, 1.0) << "on-curve point " << p.x << "," << p.y;
            }
        }
    }
}

// A glyph of far more than a thousand points keeps all of them.
TEST(GlyphFallback, ComplexGlyphKeepsEveryPoint)
{
    // DejaVu Sans's snowman: 852 outline points, 2527 once flattened.
    const TGlyphPolygons polygons = RotatedGlyphPolygons(Face("DejaVu Sans"), 2048, U'\u2603', 0.3, QPoint());
    long total = 0;
    for (int n : polygons.counts)
        total += n;
    EXPECT_EQ(total, long(polygons.points.size()));
    EXPECT_GT(total, 2000);
}

// CFF fonts give cubic sections, six points each: the test font's "A" is a
// closed ring of four cubics through (500, 0), (900, 400), (500, 800) and
// (100, 400), y up.
TEST(GlyphFallback, CubicSectionsOfCffFonts)
{
    const QString otf = QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../text/data/outline_cubic.otf"));
    const QPoint origin(1000, 1000);
    const double a = M_PI / 4;
    const TGlyphPolygons polygons = RotatedGlyphPolygons(Face("Arial"), 1000, U'A', a, origin, otf);
    ASSERT_EQ(polygons.counts, std::vector<int>{24});

    const QPointF ring[13] = {{500, 0},   {700, 0},   {900, 200}, {900, 400}, {900, 600},
                              {700, 800}, {500, 800}, {300, 800}, {100, 600}, {100, 400},
                              {100, 200}, {300, 0},   {500, 0}};
    std::vector<QPointF> expected;
    for (int section = 0; section < 4; ++section) {
        const QPointF *p = ring + 3 * section;
        for (int k = 1; k <= 6; ++k) {
            const double t = k / 6.0, u = 1 - t;
            const QPointF q =
                u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
            expected.emplace_back(origin.x() + q.x() * std::cos(a) - q.y() * std::sin(a),
                                  origin.y() - (q.x() * std::sin(a) + q.y() * std::cos(a)));
        }
    }
    for (const QPointF &e : expected) {
        double nearest = 1e9;
        for (const QPoint &p : polygons.points)
            nearest = std::min(nearest, Distance(e, p));
        EXPECT_LE(nearest, 1.0) << e.x() << "," << e.y();
    }
}

// The fill goes to the surface as one polygon set with the current brush and
// the non-zero rule; a character without an outline draws nothing.
TEST(GlyphFallback, FillsOnePolygonSet)
{
    RecordingSurface s;
    LogFont f = Face("Arial");
    f.height = -50;
    s.SetFont(f);
    TBrush red;
    red.color = TColor::FromRgb(200, 0, 0);
    s.SetBrush(red);
    FillGlyphOutline(s, U'B', QPoint(100, 100), 0.5);
    FillGlyphOutline(s, U' ', QPoint(100, 100), 0.5);
    ASSERT_EQ(s.Records().size(), 1u);
    const SurfaceRecord &r = s.Records()[0];
    EXPECT_EQ(r.kind, SurfaceRecord::Kind::PolyPolygon);
    EXPECT_EQ(r.counts.size(), 3u);
    EXPECT_EQ(r.state.brush, red);
    EXPECT_EQ(r.state.fillMode, FillRule::Winding);
    EXPECT_EQ(s.GetPolyFillMode(), FillRule::Alternate);
    // Turned by half a radian counter-clockwise about (100, 100): the "B"
    // (about 29 by 36 pixels of ink) leans left and rises from its origin.
    QRect bounds;
    for (const QPoint &p : r.points)
        bounds |= QRect(p, QSize(1, 1));
    EXPECT_LT(bounds.bottom(), 110);
    EXPECT_GT(bounds.right(), 118);
    EXPECT_LT(bounds.left(), 90);
    EXPECT_LT(bounds.top(), 60);
}
