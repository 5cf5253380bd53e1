// The stock shape: identification by key, boxes and outlines, the mapping of
// the box onto a device rectangle, the clip region, and the drawings checked
// against reviewed golden images (data/stock/*.png) within one pixel.
#include "document/uWasserzeichen.h"

#include "geometry/QPainterSurface.h"
#include "geometry/RecordingSurface.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Builds a fresh object and identifies it from the given text, so a test starts from the
// constructed state and not from whatever an earlier identification left.
TWasserzeichen Identified(const QString &text)
{
    TWasserzeichen w;
    w.Identify(text);
    return w;
}

// --- identification ----------------------------------------------------

TEST(Wasserzeichen, NewObjectHasNoKey)
{
    const TWasserzeichen w;
    EXPECT_EQ(w.Key(), QStringLiteral("none"));
    // The unidentified object's 1000 x 1000 box differs from the 2100 x 2970 box that text
    // resolving to "none" gives (see BoxesAndOutlines), so the constructed state and the "none"
    // stock are checked separately.
    EXPECT_EQ(w.BoxWidth(), 1000);
    EXPECT_EQ(w.BoxHeight(), 1000);
    EXPECT_EQ(w.OutlinePolygons(), 0);
    EXPECT_EQ(w.OutlinePointCount(), 0);
}

TEST(Wasserzeichen, KeysColoursAndCapabilities)
{
    // One row per identification: the text handed to Identify, the key it must resolve to, the
    // expected sheet colour as red, green and blue, whether guides are reduced, and the capability
    // bits StockCapabilities returns for that key.
    struct Case {
        const char *text;
        const char *key;
        int r, g, b;
        bool reduced;
        uint8_t caps;
    };
    // Rows depend on the order in which patterns are tried. "QM-5103 CD Miniringetikett QM-5103EX"
    // contains both "QM-5103" and "QM-5103EX" yet resolves to the longer key, while "QM-5103
    // Ringe" resolves to "QM-5103", so the longer key is tried first. Text matching no pattern, as
    // in the "QM-5106" row, yields "none" with white paper and no capabilities.
    const Case cases[] = {
        // The built-in catalogue, identified by name and format text.
        {"QM-510X CD Einleger xxx", "QM-510X", 255, 255, 255, false, 5},
        {"QM-5101 CD Ringetikett gedreht xxx", "QM-5101", 255, 255, 255, false, 3},
        {"QM-5104 CD Kombiringetikett xxx", "QM-5104", 255, 255, 255, false, 1},
        {"QM-5105 CD Fotoringetikett xxx", "QM-5105", 255, 255, 255, false, 1},
        {"QM-5111 CD Tasche xxx", "QM-5111", 255, 255, 255, false, 1},
        {"QM-5103 CD Miniringetikett QM-5103EX", "QM-5103EX", 255, 255, 255, false, 0},
        {"QM-5103 Ringe 40,0 x 40,0 mm", "QM-5103", 255, 255, 255, false, 1},
        {"QM-5106 Quillmark Disketten Etiketten 70,0 x 50,8 mm", "none", 255, 255, 255, false, 0},
        {"DIN A4 Blatt 210,0 x 297,0 mm", "none", 255, 255, 255, false, 0},
        {"Standard DIN A4 Seite", "none", 255, 255, 255, false, 0},
        // Synonyms and sheet colours.
        {"VX-6006 Einleger", "QM-510X", 255, 255, 255, false, 5},
        {"VX-6007 gelb", "VX-6001", 255, 255, 0, false, 1},
        {"VX-6008", "VX-6001", 0, 0, 255, false, 1},
        {"VX-6009", "VX-6001", 255, 0, 0, false, 1},
        {"VX-6010", "VX-6001", 0, 128, 0, false, 1},
        {"VX-6013", "VX-6004", 247, 210, 128, false, 1},
        {"VX-6011 silber", "VX-6004", 192, 192, 192, true, 1},
        {"VX-6012", "VX-6004", 247, 210, 128, true, 1},
        {"VX-6014", "VX-6004", 192, 192, 192, true, 1},
        {"VX-RING3", "VX-RING3", 255, 255, 255, false, 1},
        {"KR-7005 Karte", "KR-7005", 255, 255, 255, false, 0},
        {"NUVOXGRUSS1", "NUVOXGRUSS1", 255, 255, 255, false, 0},
        // First match wins, wherever the patterns stand in the text.
        {"VX-6011 auf QM-5101", "QM-5101", 255, 255, 255, false, 3},
        {"xxx QM-5108 QM-5107", "QM-5107", 255, 255, 255, false, 0},
        // Case-sensitive.
        {"qm-5101", "none", 255, 255, 255, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // One object serves both the preparing call and the case. State left from "VX-6012" (key
        // "VX-6004", colour 247, 210, 128, reduced guides) would show up as a wrong colour or flag
        // in every row that expects white paper and full guides.
        TWasserzeichen w;
        // A previous identification leaves nothing behind.
        w.Identify(QStringLiteral("VX-6012"));
        w.Identify(QString::fromUtf8(c.text));
        EXPECT_EQ(w.Key(), QLatin1String(c.key));
        EXPECT_EQ(w.SheetColour(), TColor::FromRgb(c.r, c.g, c.b));
        EXPECT_EQ(w.ReducedGuides(), c.reduced);
        // Capabilities are looked up from the resolved key alone, so a synonym inherits them:
        // "VX-6006 Einleger" resolves to "QM-510X" and gets the same 5.
        EXPECT_EQ(StockCapabilities(w.Key()), c.caps);
    }
}

TEST(Wasserzeichen, BoxesAndOutlines)
{
    // The key to identify, the expected box width and height, and the outline's polygon and point
    // counts; zero polygons means the stock has no outline.
    struct Case {
        const char *key;
        int w, h, polygons, points;
    };
    const Case cases[] = {
        {"none", 2100, 2970, 1, 5},    {"QM-5101", 2100, 2970, 1, 5},  {"QM-5108", 860, 1080, 1, 10},
        {"QM-5109", 1720, 540, 1, 10}, {"QM-5112", 1700, 2300, 1, 10}, {"NUVOXGRUSS1", 1700, 2400, 1, 10},
        {"QM-5107", 860, 540, 1, 17},  {"QM-5103EX", 400, 400, 0, 0},  {"QM-5102", 1840, 900, 0, 0},
        {"QM-TEST", 400, 400, 0, 0},   {"KR-7001", 381, 212, 0, 0},    {"KR-7002", 660, 381, 0, 0},
        {"KR-7003", 991, 381, 0, 0},   {"KR-7004", 991, 677, 0, 0},    {"NUVOXVIDEO1", 1450, 170, 0, 0},
        {"KR-7005", 1170, 1170, 0, 0}, {"VX-6002", 780, 545, 0, 0},    {"VX-6003", 830, 560, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // Appending " xxx" checks that the key is found inside longer text, as in the catalogue
        // names.
        const TWasserzeichen w = Identified(QLatin1String(c.key) + QStringLiteral(" xxx"));
        EXPECT_EQ(w.BoxWidth(), c.w);
        EXPECT_EQ(w.BoxHeight(), c.h);
        EXPECT_EQ(w.OutlinePolygons(), c.polygons);
        EXPECT_EQ(w.OutlinePointCount(), c.points);
        if (c.polygons == 0)
            continue;
        // The outline fills the whole box and is closed.
        const auto pts = w.OutlinePoints();
        // Only the first polygon is examined; every row with an outline has exactly one.
        const int n = w.OutlineCounts()[0];
        // A closed outline repeats its first point at the end, so the five points of "none"
        // describe a rectangle of four corners.
        EXPECT_EQ(pts[0], pts[n - 1]);
        // The extremes over the first n points form the outline's bounding box, which must run
        // from (0, 0) to (w, h): for "QM-5108" the ten points must reach x 0 and 860 and y 0 and
        // 1080.
        int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
        for (int i = 0; i < n; ++i) {
            minX = std::min(minX, pts[i].x());
            maxX = std::max(maxX, pts[i].x());
            minY = std::min(minY, pts[i].y());
            maxY = std::max(maxY, pts[i].y());
        }
        EXPECT_EQ(QRect(QPoint(minX, minY), QPoint(maxX, maxY)), QRect(QPoint(0, 0), QPoint(c.w, c.h)));
    }
}

// --- mapping ---------------------------------------------------------------

TEST(Wasserzeichen, MappingMirrorsBeforeTurning)
{
    // Box 2100 x 2970 onto (100, 200)-(310, 497): 10 box units per pixel.
    TWasserzeichen w = Identified(QStringLiteral("QM-5101"));
    // The rectangle spans 210 x 297 pixels, a tenth of the box in each direction.
    const TRect rect(100, 200, 310, 497);
    RecordingSurface rec;
    struct Case {
        // The flags passed to SetOrientation, and the device points expected for the box's
        // top-left corner and for its top edge's far end at x 2100.
        bool landscape, rotated, backSide;
        QPoint origin, farX; // where box (0, 0) and (2100, 0) land
    };
    // The back side mirrors left to right, and rotated turns by 180 degrees; with both flags the
    // origin goes to the bottom-left corner (100, 497). The landscape back-side row shows the
    // order: box x 0 is first mirrored to x 2100, and the turn then puts that at the bottom of the
    // right side, (310, 497).
    const Case cases[] = {
        {false, false, false, {100, 200}, {310, 200}},
        {false, false, true, {310, 200}, {100, 200}},
        {false, true, false, {310, 497}, {100, 497}},
        {false, true, true, {100, 497}, {310, 497}},
        // Turned by 90 degrees clockwise: the box's top edge runs down the
        // rectangle's right side.
        {true, false, false, {310, 200}, {310, 497}},
        {true, false, true, {310, 497}, {310, 200}},
        {true, true, false, {100, 497}, {100, 200}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.landscape << c.rotated << c.backSide);
        w.SetOrientation(c.landscape, c.rotated, c.backSide);
        // The mapping is taken after SetOrientation, so it reflects each row's flags; a new
        // painter is built for each case.
        const TBoxPainter p(rec, w.MappingFor(rect));
        EXPECT_EQ(p.MapBoxPoint(0, 0), c.origin);
        EXPECT_EQ(p.MapBoxPoint(2100, 0), c.farX);
        // The centre maps to the same device point in every orientation, so mirroring and turning
        // both happen about the rectangle's centre.
        EXPECT_EQ(p.MapBoxPoint(1050, 1485), QPoint(205, 348)); // the centre (204.5, 348.5) rounds to even
    }
}

TEST(Wasserzeichen, CirclesKeepTheirRoundnessInAStretchedRectangle)
{
    // This stock's box is 400 x 400.
    TWasserzeichen w = Identified(QStringLiteral("QM-5103 CD Miniringetikett QM-5103EX"));
    RecordingSurface rec;
    // Box 400 x 400 onto 200 x 100 pixels: the circle takes the smaller extent.
    const TRect rect(0, 0, 200, 100);
    TBoxPainter p(rec, w.MappingFor(rect));
    // The centre (200, 200) maps to (100, 50), and the 400-unit diameter becomes min(400 / 2, 400
    // / 4) = 100 pixels.
    const TBoxPainter::DeviceCircle c = p.MapCircle(200, 200, 400);
    EXPECT_EQ(c.centre, QPoint(100, 50));
    EXPECT_EQ(c.diameter, 100);
    // The circle is recorded as one closed PolyBezier of 13 points: a start point, then four cubic
    // segments of three points each, one per quarter.
    p.DrawCircle(200, 200, 400);
    ASSERT_EQ(rec.Records().size(), 1u);
    const SurfaceRecord &r = rec.Records()[0];
    ASSERT_EQ(r.kind, SurfaceRecord::Kind::PolyBezier);
    ASSERT_EQ(r.points.size(), 13u);
    EXPECT_EQ(r.points.front(), r.points.back());
    // The curve starts at the rightmost point, the centre plus radius 50, then passes the bottom
    // (points[3]), the left (points[6]) and the top (points[9]). Since y grows downwards, it runs
    // clockwise on the screen.
    EXPECT_EQ(r.points[0], QPoint(150, 50));
    EXPECT_EQ(r.points[1], QPoint(150, 78)); // 50 x 0.5523 = 27.6
    EXPECT_EQ(r.points[3], QPoint(100, 100));
    EXPECT_EQ(r.points[6], QPoint(50, 50));
    EXPECT_EQ(r.points[9], QPoint(100, 0));
}

TEST(Wasserzeichen, RoundRectangleFollowsTheMappedCorners)
{
    // QM-TEST has a 400 x 400 box, here mapped onto 40 x 40 pixels.
    TWasserzeichen w = Identified(QStringLiteral("QM-TEST"));
    RecordingSurface rec;
    TBoxPainter p(rec, w.MappingFor(TRect(10, 20, 50, 60))); // 10 units per pixel
    p.DrawRoundRect(0, 0, 400, 400, 30);                     // r = 3, k = 2
    std::vector<QPoint> ends;
    // Straight edges are recorded as Line records and corners as PolyBezierTo records; the end of
    // each is collected in drawing order.
    for (const SurfaceRecord &r : rec.Records()) {
        if (r.kind == SurfaceRecord::Kind::Line)
            ends.push_back(r.points[1]);
        else if (r.kind == SurfaceRecord::Kind::PolyBezierTo)
            ends.push_back(r.points.back());
    }
    // Eight ends alternate a straight edge and a corner, starting with the top edge and running
    // clockwise. Each straight edge stops 3 pixels, the radius, before its corner's end: the top
    // edge ends at x 48, and its corner ends at x 51.
    const std::vector<QPoint> expected = {{48, 20}, {51, 23}, {51, 58}, {48, 61},
                                          {13, 61}, {10, 58}, {10, 23}, {13, 20}};
    EXPECT_EQ(ends, expected);
}

// --- the clip region ---------------------------------------------------------

TEST(Wasserzeichen, OutlineRegion)
{
    // 860 / 172 = 5 and 1080 / 216 = 5.
    const TRect rect(0, 0, 172, 216); // QM-5108: 5 box units per pixel
    const TWasserzeichen folded = Identified(QStringLiteral("QM-5108 Klappkarte"));
    // An outline gives a region in device pixels; for a stock without one the optional is empty.
    const auto region = folded.OutlineRegion(rect);
    ASSERT_TRUE(region.has_value());
    EXPECT_TRUE(region->Contains(40, 10));
    EXPECT_TRUE(region->Contains(40, 200));
    EXPECT_FALSE(region->Contains(40, 107)); // the fold band, rows 107 and 108
    // Column 171 is the last column inside the rectangle, and the fold band spans the full width
    // there too.
    EXPECT_FALSE(region->Contains(171, 108));
    EXPECT_TRUE(region->Contains(40, 106));
    EXPECT_TRUE(region->Contains(40, 109));
    // The rectangle's right coordinate, 172, itself lies outside the region.
    EXPECT_FALSE(region->Contains(172, 10));

    const TWasserzeichen plain = Identified(QStringLiteral("DIN A4 Blatt"));
    const auto all = plain.OutlineRegion(TRect(5, 6, 215, 303));
    ASSERT_TRUE(all.has_value());
    // Bounds returns the TRect form with right and bottom, while QRegion takes width and height:
    // (5, 6, 215, 303) and (5, 6, 210, 297) cover the same 210 x 297 pixels.
    EXPECT_EQ(all->Bounds(), TRect(5, 6, 215, 303));
    EXPECT_EQ(all->ToQRegion(), QRegion(5, 6, 210, 297));

    // None of these keys has outline polygons (see BoxesAndOutlines), so no region results
    // whatever the rectangle.
    for (const char *key :
         {"QM-5102", "QM-TEST", "KR-7001", "KR-7004", "NUVOXVIDEO1", "QM-5103EX", "VX-6002"})
        EXPECT_FALSE(Identified(QLatin1String(key)).OutlineRegion(rect).has_value()) << key;
}

// --- drawing -----------------------------------------------------------------

// The sub-label areas the printing engine clips to lie on the guide rings: a
// drawing at one pixel per box unit shows every ring's circles as 13-point
// Béziers, so centre and diameter can be read back.
TEST(Wasserzeichen, SubLabelAreasSitOnTheGuideRings)
{
    for (const char *key : {"QM-5101", "QM-5104", "VX-6005", "VX-RING3", "VX-6004", "VX-6001"}) {
        SCOPED_TRACE(key);
        const TWasserzeichen w = Identified(QLatin1String(key));
        RecordingSurface rec;
        w.DrawGuides(rec, TRect(0, 0, 2100, 2970));
        std::vector<std::pair<QPoint, int>> circles;
        // Only 13-point PolyBeziers are taken as circles. Points 0 and 6 are the rightmost and
        // leftmost ends, so their midpoint is the centre and their x difference is the diameter.
        for (const SurfaceRecord &r : rec.Records())
            if (r.kind == SurfaceRecord::Kind::PolyBezier && r.points.size() == 13)
                circles.push_back({(r.points[0] + r.points[6]) / 2, r.points[0].x() - r.points[6].x()});
        // Area coordinates are in units of ten box units: an area from 10 to 50 gives centre (10 +
        // 50) x 5 = 300 and diameter 40 x 10 = 400.
        const auto areas = SubLabelAreas(w.Key());
        ASSERT_FALSE(areas.empty());
        for (const TSubLabelArea &a : areas) {
            // Only elliptic areas are checked against the rings; rectangular ones have no circle
            // to match.
            if (!a.ellipse)
                continue;
            const QPoint centre(std::lround((a.left + a.right) * 5), std::lround((a.top + a.bottom) * 5));
            const int diameter = std::lround((a.right - a.left) * 10);
            bool found = false;
            for (const auto &[c, d] : circles)
                found = found || ((c - centre).manhattanLength() <= 1 && std::abs(d - diameter) <= 1);
            EXPECT_TRUE(found) << "area at " << centre.x() << "," << centre.y() << " d " << diameter;
        }
    }
    // The insert stock has no sub-label areas, while QM-5104 has ten.
    EXPECT_TRUE(SubLabelAreas(QStringLiteral("QM-510X")).empty());
    EXPECT_EQ(SubLabelAreas(QStringLiteral("QM-5104")).size(), 10u);
}

TEST(Wasserzeichen, DrawingLeavesTheCallersStateAlone)
{
    const TWasserzeichen w = Identified(QStringLiteral("QM-510X"));
    RecordingSurface rec;
    TPen pen;
    pen.color = TColor::FromRgb(1, 2, 3);
    pen.width = 7;
    // Pen colour 1, 2, 3 at width 7, winding fill and position (3, 4) differ from what the guides
    // draw with, so any state left changed shows up.
    rec.SetPen(pen);
    rec.SetPolyFillMode(FillRule::Winding);
    rec.MoveTo(3, 4);
    // The snapshot is taken after this setup and compared only after all three drawing calls.
    const SurfaceState before = rec.State();
    w.DrawShadow(rec, TRect(0, 0, 210, 297));
    w.DrawBackground(rec, TRect(0, 0, 210, 297));
    w.DrawGuides(rec, TRect(0, 0, 210, 297));
    EXPECT_EQ(rec.Pen(), before.pen);
    EXPECT_EQ(rec.Brush(), before.brush);
    EXPECT_EQ(rec.GetPolyFillMode(), FillRule::Winding);
    EXPECT_EQ(rec.CurrentPosition(), QPoint(3, 4));
}

// An RGB32 image filled white, so counts and pixel tests see only what the drawing added.
QImage White(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Counts the pixels equal to colour in red, green and blue; the mask drops the alpha byte that
// QImage::pixel reports, so alpha takes no part in the comparison.
int CountColour(const QImage &img, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}

TEST(Wasserzeichen, GuidesAreGreyOnScreenAndBlackOnPaper)
{
    // VX-6004 has full guides with grey parts, unlike its reduced synonyms.
    const TWasserzeichen w = Identified(QStringLiteral("VX-6004"));
    const TRect rect(0, 0, 210, 297);
    for (SurfaceTarget target :
         {SurfaceTarget::Screen, SurfaceTarget::Image, SurfaceTarget::Printer, SurfaceTarget::Pdf}) {
        // The image is 10 and 13 pixels larger than the rectangle, so strokes on the right and
        // bottom edges stay inside it.
        QImage img = White(220, 310);
        {
            // The inner block ends the surface's life before the pixels are counted.
            QPainterSurface s(&img, target);
            w.DrawGuides(s, rect);
        }
        // Printer and PDF count as paper; screen and image count as display.
        const bool paper = target == SurfaceTarget::Printer || target == SurfaceTarget::Pdf;
        const int grey = CountColour(img, qRgb(128, 128, 128));
        const int black = CountColour(img, qRgb(0, 0, 0));
        SCOPED_TRACE(static_cast<int>(target));
        if (paper)
            EXPECT_EQ(grey, 0);
        else
            EXPECT_GT(grey, 1000); // two rings and two strip frames
        // The outline is black everywhere: about 2 x (210 + 297) pixels.
        EXPECT_GT(black, paper ? 1000 + 900 : 900);
        EXPECT_LT(black, paper ? 5000 : 1100);
    }
}

TEST(Wasserzeichen, ReducedGuidesShowOnlyTheRingsOverGreyAreas)
{
    const TRect rect(0, 0, 210, 297);
    QImage full = White(220, 310), reduced = White(220, 310);
    // Each pair binds a stock text to the image it paints, and both images get the background and
    // then the guides, in the order the editor uses.
    for (auto [text, img] : {std::pair{"VX-6004", &full}, std::pair{"VX-6011", &reduced}}) {
        const TWasserzeichen w = Identified(QLatin1String(text));
        // The surface lives for one iteration only, so painting is finished before the images are
        // read below.
        QPainterSurface s(img, SurfaceTarget::Screen);
        w.DrawBackground(s, rect);
        w.DrawGuides(s, rect);
    }
    // The strip frames run at box x 420 (pixel 42), from y 20 to 137; the
    // ring's outer edge (centre 105, radius 58.5) stays right of x 46.
    int fullFrame = 0, reducedFrame = 0;
    // Rows 30 to 129 lie inside the strip frame's span from 20 to 137.
    for (int y = 30; y < 130; ++y) {
        fullFrame += (full.pixel(42, y) & 0xffffff) == 0x808080;
        reducedFrame += (reduced.pixel(42, y) & 0xffffff) == 0x808080;
    }
    // More than 90 of the 100 rows are grey with full guides, and none with reduced ones.
    EXPECT_GT(fullFrame, 90);
    EXPECT_EQ(reducedFrame, 0);
    // Label areas: white on "VX-6004", silver on "VX-6011".
    EXPECT_EQ(full.pixel(105, 40) & 0xffffff, 0xffffffu);
    // 0xc0c0c0 is the silver 192, 192, 192 that identification gives "VX-6011".
    EXPECT_EQ(reduced.pixel(105, 40) & 0xffffff, 0xc0c0c0u);
    // The centre hole stays white.
    EXPECT_EQ(reduced.pixel(105, 78) & 0xffffff, 0xffffffu);
}

// --- golden images -------------------------------------------------------------

struct GoldenCase {
    // The image's file stem, looked up with ".png" in the data directory and also used when the
    // rendered image is saved.
    const char *file;
    // The text handed to Identify.
    const char *text;
    // Flags for SetOrientation; landscape also swaps the rendered rectangle's proportions.
    bool landscape = false;
    bool rotated = false;
    bool backSide = false;
    // The target the surface renders for; only the last row uses the printer.
    SurfaceTarget target = SurfaceTarget::Screen;
};

// Each row renders one stock in one orientation; "vx6004_print" pairs with "vx6004" so that both
// the screen and the paper colours are covered.
const GoldenCase kGolden[] = {
    {"none", "DIN A4 Blatt 210,0 x 297,0 mm"},
    {"qm5101", "QM-5101 CD Ringetikett xxx"},
    {"qm5101_rotated", "QM-5101 CD Ringetikett gedreht xxx", false, true},
    {"qm510x", "QM-510X CD Einleger xxx"},
    {"qm510x_backside", "QM-510X CD Einleger Rückseite xxx", false, false, true},
    {"qm5104", "QM-5104 CD Kombiringetikett xxx"},
    {"qm5105", "QM-5105 CD Fotoringetikett xxx"},
    {"qm5111", "QM-5111 CD Tasche xxx"},
    {"qm5103ex", "QM-5103 CD Miniringetikett QM-5103EX"},
    {"qm5103", "QM-5103 Bogen"},
    {"qm5107", "QM-5107 Visitenkarte"},
    {"qm5108_landscape", "QM-5108 Klappkarte", true},
    {"qm5109", "QM-5109 Klappkarte"},
    {"qm5112", "QM-5112"},
    {"nuvoxgruss1", "NUVOXGRUSS1"},
    {"qm5102", "QM-5102"},
    {"qmtest", "QM-TEST"},
    {"kr7001", "KR-7001"},
    {"kr7004_landscape", "KR-7004", true},
    {"kr7005", "KR-7005"},
    {"nuvoxvideo1", "NUVOXVIDEO1"},
    {"vx6001", "VX-6001"},
    {"vx6008", "VX-6008"},
    {"vx6002", "VX-6002"},
    {"vx6003", "VX-6003"},
    {"vx6004", "VX-6004"},
    {"vx6011", "VX-6011"},
    {"vx6005", "VX-6005"},
    {"vxring3", "VX-RING3"},
    {"vx6004_print", "VX-6004", false, false, false, SurfaceTarget::Printer},
};

// As the editor draws one label: the shadow 2 pixels right and down, the
// paper, the guides. The rectangle keeps the box's proportions, 200 pixels
// on its longer side.
QImage RenderGolden(const GoldenCase &c)
{
    TWasserzeichen w;
    w.Identify(QString::fromUtf8(c.text));
    w.SetOrientation(c.landscape, c.rotated, c.backSide);
    // For landscape the box's width and height are swapped, so the rectangle takes the turned
    // proportions: KR-7004's 991 x 677 box renders 137 wide and 200 high.
    int bw = w.BoxWidth(), bh = w.BoxHeight();
    if (c.landscape)
        std::swap(bw, bh);
    // The longer side becomes 200 pixels: QM-5101's 2100 x 2970 box gives scale 200 / 2970, a 141
    // x 200 rectangle from (10, 10) to (151, 210).
    const double scale = 200.0 / std::max(bw, bh);
    const TRect rect(10, 10, 10 + int(std::lround(bw * scale)), 10 + int(std::lround(bh * scale)));
    // This leaves 10 pixels of margin on the left and top, and 14 beyond the right and bottom to
    // hold the shadow's 2-pixel offset.
    QImage img = White(rect.right + 14, rect.bottom + 14);
    QPainterSurface s(&img, c.target);
    w.DrawShadow(s, TRect(rect.left + 2, rect.top + 2, rect.right + 2, rect.bottom + 2));
    w.DrawBackground(s, rect);
    w.DrawGuides(s, rect);
    // End finishes painting before the image is returned.
    s.End();
    return img;
}

// Whether every pixel of a has its colour in b within one pixel, and the
// other way round.
bool SameWithinOnePixel(const QImage &a, const QImage &b, QPoint *where)
{
    // Images of different sizes fail at once, with (-1, -1) as the reported place.
    if (a.size() != b.size()) {
        *where = QPoint(-1, -1);
        return false;
    }
    // Checks that every pixel of x has a pixel of the same colour in y at the same place or at one
    // of its eight neighbours inside y. It stops at the first pixel without a match and stores
    // that pixel's place.
    auto covered = [](const QImage &x, const QImage &y, QPoint *at) {
        for (int py = 0; py < x.height(); ++py)
            for (int px = 0; px < x.width(); ++px) {
                const QRgb c = x.pixel(px, py) & 0xffffff;
                bool ok = false;
                for (int dy = -1; dy <= 1 && !ok; ++dy)
                    for (int dx = -1; dx <= 1 && !ok; ++dx) {
                        const int qx = px + dx, qy = py + dy;
                        ok = qx >= 0 && qy >= 0 && qx < y.width() && qy < y.height() &&
                             (y.pixel(qx, qy) & 0xffffff) == c;
                    }
                if (!ok) {
                    *at = QPoint(px, py);
                    return false;
                }
            }
        return true;
    };
    // Both directions are needed: a stroke present only in the expected image passes the first
    // check but fails the second. The stored place belongs to whichever direction failed.
    return covered(a, b, where) && covered(b, a, where);
}

TEST(Wasserzeichen, GoldenImages)
{
    // Differing images are written to the directory named by the environment variable, or else to
    // a subdirectory of the temporary directory.
    const QString outDir = qEnvironmentVariable(
        "RAVELIN_GOLDEN_OUT", QDir::temp().filePath(QStringLiteral("ravelin-stock-golden")));
    // mkpath creates any missing parents and also succeeds if the directory already exists.
    QDir().mkpath(outDir);
    for (const GoldenCase &c : kGolden) {
        SCOPED_TRACE(c.file);
        const QImage actual = RenderGolden(c);
        const QString name = QLatin1String(c.file) + QStringLiteral(".png");
        // The golden images come from the source tree's data directory, found through the test
        // data path defined at build time.
        const QImage expected(
            QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../document/data/stock/") + name));
        QPoint where;
        // A missing golden file loads as a null image and counts as a difference, so the rendered
        // image is saved for it too.
        if (expected.isNull() ||
            !SameWithinOnePixel(actual, expected.convertToFormat(QImage::Format_RGB32), &where)) {
            actual.save(QDir(outDir).filePath(name));
            ADD_FAILURE() << "differs at " << where.x() << "," << where.y() << "; see " << qPrintable(outDir);
        }
    }
}

} // namespace
