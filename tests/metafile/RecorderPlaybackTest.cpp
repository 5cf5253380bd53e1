// The WMF recorder against our player: every surface call drawn directly and
// drawn into a metafile that is played back at 0 degrees into a box of the
// same size. Tolerance: at least 98 % of the ink of either picture has ink
// of the other within one pixel (the recorder flattens curves and text is
// placed by advances).
#include "MetaTestSupport.h"
#include "metafile/TWMFRecorder.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace metatest;

namespace {

// Gives the share of a's ink pixels that have ink in b at the same place or at one of the eight
// neighbours. An a without ink counts as fully covered, 1.0. With 100 ink pixels of which 97 are
// matched, the result is 0.97, below the 0.98 the test needs.
double Covered(const QImage &a, const QImage &b)
{
    int ink = 0, covered = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!surfacetest::IsInk(a, x, y))
                continue;
            ++ink;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = surfacetest::IsInk(b, x + dx, y + dy);
            covered += found ? 1 : 0;
        }
    return ink == 0 ? 1.0 : double(covered) / ink;
}

struct Call {
    const char *name;
    std::function<void(Surface &)> draw;
};

// Sets a default pen of the given width and a dark grey brush, so outline and fill both leave ink.
// A Clear brush leaves only the outline.
void Tools(Surface &s, int penWidth = 0, BrushStyle brush = BrushStyle::Solid)
{
    TPen pen;
    pen.width = penWidth;
    s.SetPen(pen);
    TBrush b;
    b.style = brush;
    b.color = TColor::FromRgb(40, 40, 40);
    s.SetBrush(b);
}

} // namespace

TEST(RecorderPlayback, EverySurfaceCallPlaysBackAsDrawn)
{
    // The five points joined in order cross each other, so alternate and winding fill differ in
    // the middle.
    const std::vector<QPoint> star = {{10, 10}, {90, 20}, {30, 70}, {50, 5}, {70, 70}};
    // Four points make one cubic segment: a start, two control points and an end.
    const std::vector<QPoint> bezier = {{10, 50}, {30, 0}, {70, 100}, {90, 50}};
    // The counts split star into a triangle from its first three points and a two-point polygon
    // from the last two.
    const std::vector<int> counts = {3, 2};
    // An 8 × 8 black picture with a white diagonal, so wrong scaling or flipping moves where the
    // ink lands.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (int i = 0; i < 8; ++i)
        picture.setPixel(i, i, qRgb(255, 255, 255));

    const std::vector<Call> calls = {
        {"line",
         [](Surface &s) {
             Tools(s);
             s.MoveTo(5, 5);
             s.LineTo(95, 60);
         }},
        {"wide line",
         [](Surface &s) {
             Tools(s, 5);
             s.MoveTo(5, 50);
             s.LineTo(95, 20);
         }},
        {"polyline",
         [&](Surface &s) {
             Tools(s);
             s.Polyline(star);
         }},
        {"polygon",
         [&](Surface &s) {
             Tools(s);
             s.Polygon(star);
         }},
        {"winding polygon",
         [&](Surface &s) {
             Tools(s);
             s.SetPolyFillMode(FillRule::Winding);
             s.Polygon(star);
         }},
        {"poly-polygon",
         [&](Surface &s) {
             Tools(s);
             s.PolyPolygon(star, counts);
         }},
        {"poly-Bézier",
         [&](Surface &s) {
             Tools(s, 2);
             s.PolyBezier(bezier);
         }},
        {"rectangle",
         [](Surface &s) {
             Tools(s);
             s.Rectangle(TRect(10, 20, 80, 70));
         }},
        {"hollow rectangle",
         [](Surface &s) {
             Tools(s, 0, BrushStyle::Clear);
             s.Rectangle(TRect(10, 20, 80, 70));
         }},
        {"ellipse",
         [](Surface &s) {
             Tools(s);
             s.Ellipse(TRect(10, 20, 80, 70));
         }},
        {"dashed ellipse outline",
         [](Surface &s) {
             Tools(s, 0, BrushStyle::Clear);
             TPen p;
             p.style = PenStyle::Dash;
             s.SetPen(p);
             s.Ellipse(TRect(10, 20, 80, 70));
         }},
        {"fill rectangle",
         [](Surface &s) {
             TBrush b;
             b.color = TColor::FromRgb(0, 0, 0);
             s.FillRect(TRect(5, 5, 50, 40), b);
         }},
        {"filled path",
         [&](Surface &s) {
             Tools(s);
             s.BeginPath();
             s.Polygon(star);
             s.EndPath();
             s.StrokeAndFillPath();
         }},
        {"region",
         [](Surface &s) {
             TBrush b;
             b.color = TColor::FromRgb(0, 0, 0);
             s.FillRegion(
                 Region::FromEllipse(TRect(10, 10, 90, 60)).Diff(Region::FromRect(TRect(30, 20, 60, 40))), b);
         }},
        {"clipped rectangle",
         [](Surface &s) {
             Tools(s);
             // Only the part of the full-size rectangle inside 20..60 may show, in both pictures.
             s.IntersectClipRect(TRect(20, 20, 60, 60));
             s.Rectangle(TRect(0, 0, 100, 100));
         }},
        {"text",
         [](Surface &s) {
             LogFont f;
             f.height = -20;
             s.SetFont(f);
             s.SetBkMode(BkMode::Transparent);
             s.TextOut(5, 10, QStringLiteral("Etikett"));
         }},
        {"text with advances",
         [](Surface &s) {
             LogFont f;
             f.height = -18;
             s.SetFont(f);
             s.SetBkMode(BkMode::Transparent);
             // One advance for each of the five characters.
             const std::vector<int> dx = {14, 12, 12, 10, 14};
             s.ExtTextOut(5, 40, 0, nullptr, QStringLiteral("CD-RW"), dx);
         }},
        {"turned bold text",
         [](Surface &s) {
             LogFont f;
             f.height = -22;
             f.weight = 700;
             // Escapement and orientation are in tenths of a degree, so 300 turns the text by 30
             // degrees.
             f.escapement = f.orientation = 300;
             s.SetFont(f);
             s.SetBkMode(BkMode::Transparent);
             s.TextOut(10, 80, QStringLiteral("Etikett"));
         }},
        {"opaque text in a clipped box",
         [](Surface &s) {
             LogFont f;
             f.height = -26;
             s.SetFont(f);
             s.SetBkColor(TColor::FromRgb(90, 90, 90));
             s.SetTextColor(TColor::FromRgb(255, 255, 255));
             const TRect box(5, 20, 70, 60);
             s.ExtTextOut(8, 25, TextOutOption::Opaque | TextOutOption::Clipped, &box,
                          QStringLiteral("Wolke"), {});
         }},
        {"picture", [&](Surface &s) { s.StretchImage(TRect(10, 10, 90, 90), picture, picture.rect()); }},
        {"part of a picture, mirrored",
         [&](Surface &s) { s.StretchImage(TRect(90, 10, 10, 70), picture, QRect(0, 0, 6, 4)); }},
        {"pattern brush",
         [&](Surface &s) {
             TPen none;
             // With a null pen, only the pattern fill can leave ink.
             none.style = PenStyle::Null;
             s.SetPen(none);
             TBrush b;
             b.style = BrushStyle::Image;
             b.image = picture;
             s.SetBrush(b);
             s.Rectangle(TRect(10, 10, 90, 80));
         }},
    };
    for (const Call &c : calls) {
        SCOPED_TRACE(c.name);
        QImage direct = surfacetest::WhiteImage(100, 100);
        {
            // The inner block ends the surface's lifetime before direct is compared.
            QPainterSurface s(&direct);
            c.draw(s);
        }
        // The recorder gets the same 100 × 100 size, and playback fills a 100 × 100 box at angle
        // 0, so both pictures share one pixel grid.
        TWMFRecorder recorder(96.0, QSize(100, 100));
        c.draw(recorder);
        const QImage played = Play(recorder.MetafileBytes(), TRect(0, 0, 100, 100), 0.0f);
        // Guards against two blank pictures, which would count as covering each other fully.
        ASSERT_FALSE(surfacetest::InkBox(direct).isEmpty());
        // Checked both ways: missing ink fails the first check and extra ink fails the second.
        EXPECT_GE(Covered(direct, played), 0.98);
        EXPECT_GE(Covered(played, direct), 0.98);
    }
}
