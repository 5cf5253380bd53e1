// Our player against an independent one (libwmf's wmf2svg and wmf2gd) on a
// small placeable WMF: the shapes' coordinates in the SVG within 1 pixel of
// ours, the ink of the PNG against ours at 0 degrees, and ours turned by an
// angle against the PNG turned by the same angle.
#include "MetaTestSupport.h"
#include "TestSupport.h"
#include "geometry/RecordingSurface.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace metatest;

namespace {

// 200 x 100 units at 72 per inch, so wmf2gd draws one pixel per unit. A
// border marks the bounding box (libwmf scales to what is drawn).
QByteArray OracleWmf()
{
    WmfWriter w(0, 0, 200, 100, 8, 72);
    w.Window(0, 0, 200, 100).BlackPen().Brush(1);
    // Rectangle parameters run bottom, right, top, left, as in WmfRect in the damage tests. This
    // one is the border from (0, 0) to (200, 100).
    w.Add(WmfRec(wmf::META_RECTANGLE, {100, 200, 0, 0}));
    w.Brush(0);
    // Left 10, top 10, right 50, bottom 40.
    w.Add(WmfRec(wmf::META_RECTANGLE, {40, 50, 10, 10}));
    // A count of three, then the points (20, 60), (80, 60) and (50, 90).
    w.Add(WmfRec(wmf::META_POLYGON, {3, 20, 60, 80, 60, 50, 90}));
    // wmf2gd leaves ellipses unfilled: a hollow one compares alike.
    w.Brush(1);
    // Same order as the rectangles: the box from (120, 60) to (180, 90).
    w.Add(WmfRec(wmf::META_ELLIPSE, {90, 180, 60, 120}));
    w.BlackPen(3);
    // Three points, (100, 10), (150, 30) and (190, 10), drawn with a 3-wide pen.
    w.Add(WmfRec(wmf::META_POLYLINE, {3, 100, 10, 150, 30, 190, 10}));
    return w.Bytes();
}

bool RunTool(const QString &program, const QStringList &args)
{
    // Returns false when the tool cannot start, runs past 30 seconds, crashes or exits non-zero.
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

std::vector<QPointF> ParsePoints(const QString &text)
{
    std::vector<QPointF> out;
    // simplified collapses the attribute's whitespace to single spaces. A piece without exactly
    // one comma is dropped, and a number that does not parse reads as 0.
    for (const QString &pair : text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList xy = pair.split(QLatin1Char(','));
        if (xy.size() == 2)
            out.emplace_back(xy[0].toDouble(), xy[1].toDouble());
    }
    return out;
}

bool Near(double a, double b)
{
    return std::abs(a - b) <= 1.0;
}

// Ink pixels of a that have ink of b within radius pixels, as a share.
double Covered(const QImage &a, const QImage &b, int radius)
{
    // For each ink pixel of a, the square of side 2 * radius + 1 around it in b is searched, and
    // pixels off b's edge count as no ink. With no ink in a the share is 0, so a blank picture
    // fails the thresholds rather than passing.
    int ink = 0, covered = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!surfacetest::IsInk(a, x, y))
                continue;
            ++ink;
            bool found = false;
            for (int dy = -radius; dy <= radius && !found; ++dy)
                for (int dx = -radius; dx <= radius && !found; ++dx)
                    found = surfacetest::IsInk(b, x + dx, y + dy);
            covered += found ? 1 : 0;
        }
    return ink == 0 ? 0.0 : double(covered) / ink;
}

class LibwmfOracle : public ::testing::Test {
protected:
    // Writes the WMF into a fresh temporary folder before each test. The QFile closes at the end
    // of SetUp, so the tools read the whole file.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_wmf = m_dir.filePath("oracle.wmf");
        QFile f(m_wmf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(OracleWmf());
    }
    QTemporaryDir m_dir;
    QString m_wmf;
};

} // namespace

TEST_F(LibwmfOracle, SvgCoordinatesWithinOnePixel)
{
    RAVELIN_REQUIRE_TOOL(tool, "wmf2svg");
    const QString svg = m_dir.filePath("oracle.svg");
    ASSERT_TRUE(RunTool(tool, {QStringLiteral("-o"), svg, m_wmf}));
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    std::vector<QRectF> rects, ellipses;
    std::vector<std::vector<QPointF>> polygons, polylines;
    // Reads every element start. Ellipses are turned from centre and radii into a box: cx 150 and
    // rx 30 give left 120 and width 60.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        auto v = [&a](const char *n) { return a.value(QLatin1String(n)).toDouble(); };
        if (xml.name() == QLatin1String("rect"))
            rects.emplace_back(v("x"), v("y"), v("width"), v("height"));
        else if (xml.name() == QLatin1String("ellipse"))
            ellipses.emplace_back(v("cx") - v("rx"), v("cy") - v("ry"), 2 * v("rx"), 2 * v("ry"));
        else if (xml.name() == QLatin1String("polygon"))
            polygons.push_back(ParsePoints(a.value(QLatin1String("points")).toString()));
        else if (xml.name() == QLatin1String("polyline"))
            polylines.push_back(ParsePoints(a.value(QLatin1String("points")).toString()));
    }
    // Two rectangles: the border and the small one.
    ASSERT_EQ(rects.size(), 2u);
    ASSERT_EQ(ellipses.size(), 1u);
    ASSERT_EQ(polygons.size(), 1u);
    ASSERT_EQ(polylines.size(), 1u);

    // Ours, as the calls the player makes (the SVG is 200 x 100 as well).
    RecordingSurface rec;
    TZKMetaFile mf;
    mf.LoadFromBytes(OracleWmf());
    // Played into a 200 by 100 box at 0 degrees, so one unit is one pixel, as in the SVG.
    mf.PlayOn(rec, TRect(0, 0, 200, 100), 0.0f);
    std::vector<TRect> ourRects, ourEllipses;
    std::vector<std::vector<QPoint>> ourPolygons, ourPolylines;
    for (const SurfaceRecord &r : rec.Records()) {
        if (r.kind == SurfaceRecord::Kind::Rectangle)
            ourRects.push_back(r.rect);
        else if (r.kind == SurfaceRecord::Kind::Ellipse)
            ourEllipses.push_back(r.rect);
        else if (r.kind == SurfaceRecord::Kind::PolyPolygon)
            ourPolygons.push_back(r.points);
        else if (r.kind == SurfaceRecord::Kind::Polyline)
            ourPolylines.push_back(r.points);
    }
    ASSERT_EQ(ourRects.size(), 2u);
    ASSERT_EQ(ourEllipses.size(), 1u);
    ASSERT_EQ(ourPolygons.size(), 1u);
    ASSERT_EQ(ourPolylines.size(), 1u);
    auto sameBox = [](const TRect &ours, const QRectF &theirs) {
        return Near(ours.left, theirs.left()) && Near(ours.top, theirs.top()) &&
               Near(ours.right, theirs.right()) && Near(ours.bottom, theirs.bottom());
    };
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(sameBox(ourRects[i], rects[i])) << i;
    EXPECT_TRUE(sameBox(ourEllipses[0], ellipses[0]));
    auto samePoints = [](const std::vector<QPoint> &ours, const std::vector<QPointF> &theirs) {
        // Ours may carry more points than theirs. Only the first theirs.size() points are
        // compared, in order.
        if (ours.size() < theirs.size())
            return false;
        for (size_t i = 0; i < theirs.size(); ++i)
            if (!Near(ours[i].x(), theirs[i].x()) || !Near(ours[i].y(), theirs[i].y()))
                return false;
        return true;
    };
    EXPECT_TRUE(samePoints(ourPolygons[0], polygons[0]));
    EXPECT_TRUE(samePoints(ourPolylines[0], polylines[0]));
}

TEST_F(LibwmfOracle, InkOfThePngAtZeroAndTurned)
{
    RAVELIN_REQUIRE_TOOL(tool, "wmf2gd");
    const QString png = m_dir.filePath("oracle.png");
    ASSERT_TRUE(
        RunTool(tool, {QStringLiteral("-t"), QStringLiteral("png"), QStringLiteral("-o"), png, m_wmf}));
    // Converted to RGB32, the format of our images, before pixels are compared.
    const QImage theirs = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(theirs.isNull());
    ASSERT_EQ(theirs.size(), QSize(200, 100));

    const QImage ours = Play(OracleWmf(), TRect(0, 0, 200, 100), 0.0f, 200, 100);
    // Checked in both directions, so ink missing on either side beyond 3 per cent fails.
    EXPECT_GE(Covered(ours, theirs, 1), 0.97);
    EXPECT_GE(Covered(theirs, ours, 1), 0.97);

    for (float angle : {30.0f, 90.0f, 200.0f}) {
        SCOPED_TRACE(angle);
        // The diagonal of 200 by 100 is about 224, so the picture turned at any angle fits in a
        // 240-pixel square.
        const int side = 240;
        QImage turned = surfacetest::WhiteImage(side, side);
        {
            QPainter p(&turned);
            // Turns their picture about its own centre, placed at the middle of the square, (120,
            // 120).
            p.translate(side / 2.0, side / 2.0);
            p.rotate(angle);
            p.drawImage(QPointF(-100, -50), theirs);
        }
        // This 200 by 100 box is centred on (120, 120) as well, so both turns share a centre. The
        // radius of 2 allows for the resampling in drawImage.
        const QImage ourTurned = Play(OracleWmf(), TRect(20, 70, 220, 170), angle, side, side);
        EXPECT_GE(Covered(ourTurned, turned, 2), 0.95);
        EXPECT_GE(Covered(turned, ourTurned, 2), 0.95);
    }
}
