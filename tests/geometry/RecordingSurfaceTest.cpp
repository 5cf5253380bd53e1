// RecordingSurface: calls kept as values, played back onto other surfaces,
// draw-twice-to-erase in inverting mode, and measuring at its resolution.
#include "geometry/RecordingSurface.h"
#include "SurfaceTestSupport.h"
#include "TestSupport.h"
#include "geometry/QPainterSurface.h"

#include <gtest/gtest.h>

using namespace surfacetest;

namespace {

TBrush Solid(TColor c)
{
    TBrush b;
    b.color = c;
    return b;
}

TBrush ClearBrush()
{
    TBrush b;
    b.style = BrushStyle::Clear;
    return b;
}

TPen PenOf(int width, PenStyle style = PenStyle::Solid)
{
    TPen p;
    p.width = width;
    p.style = style;
    return p;
}

// A scene that uses state of every kind, paths, clipping and text.
void DrawScene(Surface &s)
{
    s.SetBrush(Solid(TColor::FromRgb(200, 30, 30)));
    s.Rectangle({5, 5, 60, 40});
    // SaveState and RestoreState(-1) limit the narrow clip and the dashed pen to the ellipse.
    s.SaveState();
    s.IntersectClipRect({0, 0, 50, 200});
    s.SetPen(PenOf(3, PenStyle::Dash));
    s.Ellipse({30, 20, 110, 90});
    s.RestoreState(-1);
    s.SetPen(PenOf(0));
    s.MoveTo(0, 100);
    s.LineTo(150, 120);
    s.LineTo(20, 140);
    const QPoint tri[] = {{100, 10}, {140, 30}, {110, 60}};
    s.Polygon(tri);
    LogFont f;
    f.height = -18;
    f.escapement = 300;
    s.SetFont(f);
    s.SetBkMode(BkMode::Transparent);
    s.SetTextColor(TColor::FromRgb(0, 0, 160));
    s.TextOut(20, 170, QStringLiteral("Ravelin"));
    s.SetPolyFillMode(FillRule::Winding);
    s.BeginPath();
    s.MoveTo(120, 150);
    s.LineTo(150, 150);
    s.LineTo(150, 180);
    s.CloseFigure();
    s.EndPath();
    s.StrokeAndFillPath();
    // With TextAlign::UpdateCP each ExtTextOut starts at the current position and moves it by the
    // dx advances, 3 × 12 = 36 per call.
    const int dx[] = {12, 12, 12};
    s.SetTextAlign(TextAlign::UpdateCP);
    s.MoveTo(60, 60);
    s.ExtTextOut(0, 0, 0, nullptr, QStringLiteral("abc"), dx);
    s.ExtTextOut(0, 0, 0, nullptr, QStringLiteral("def"), dx);
    s.FillRegion(Region::FromEllipse({120, 70, 150, 100}), Solid(TColor::FromRgb(0, 128, 0)));
}

} // namespace

TEST(RecordingSurface, ReplaysBitForBitLikeDirectDrawing)
{
    // Text pixels are compared, so the test stops unless ArialProblem reports nothing.
    ASSERT_TRUE(ArialProblem().isEmpty());
    QImage direct = WhiteImage(160, 200);
    {
        QPainterSurface s(&direct);
        DrawScene(s);
    }
    RecordingSurface rec;
    DrawScene(rec);
    EXPECT_FALSE(rec.IsEmpty());
    // The font turns by 30 degrees, and the current position moves along it.
    EXPECT_EQ(rec.CurrentPosition(), QPoint(60 + 62, 60 - 36));
    QImage replayed = WhiteImage(160, 200);
    {
        QPainterSurface s(&replayed);
        s.SetPen(PenOf(5)); // the target's own state does not leak in
        rec.Replay(s);
        EXPECT_EQ(s.Pen(), PenOf(5)); // and is given back
    }
    // Replay must give exactly the same image as drawing directly.
    EXPECT_EQ(replayed, direct);
}

TEST(RecordingSurface, RecordsCarryTheirState)
{
    RecordingSurface rec;
    rec.SetPen(PenOf(2));
    // MoveTo alone adds no record; LineTo adds one Line record from the current position.
    rec.MoveTo(1, 2);
    rec.LineTo(3, 4);
    ASSERT_EQ(rec.Records().size(), 1u);
    const SurfaceRecord &r = rec.Records()[0];
    EXPECT_EQ(r.kind, SurfaceRecord::Kind::Line);
    EXPECT_EQ(r.points, (std::vector<QPoint>{{1, 2}, {3, 4}}));
    EXPECT_EQ(r.state.pen.width, 2);
    EXPECT_EQ(rec.Caps().target, SurfaceTarget::Recorder);
    EXPECT_TRUE(rec.Caps().vector);
}

TEST(RecordingSurface, InvertingModeErasesWhatIsDrawnTwice)
{
    RecordingSurface rec;
    // In inverting mode, drawing a shape again with the same state removes its earlier record
    // instead of adding a new one.
    rec.SetInverting(true);
    rec.SetBrush(ClearBrush());
    rec.Rectangle({10, 10, 50, 40});
    rec.Rectangle({20, 20, 60, 50});
    EXPECT_EQ(rec.Records().size(), 2u);
    rec.Rectangle({10, 10, 50, 40}); // the old feedback goes
    ASSERT_EQ(rec.Records().size(), 1u);
    EXPECT_EQ(rec.Records()[0].rect, TRect(20, 20, 60, 50));
    rec.SetPen(PenOf(0, PenStyle::Dot));
    rec.Rectangle({20, 20, 60, 50}); // another pen: another shape
    EXPECT_EQ(rec.Records().size(), 2u);
    // This removes the dotted rectangle, and the solid one after the pen change goes too, leaving
    // nothing.
    rec.Rectangle({20, 20, 60, 50});
    rec.SetPen(PenOf(0));
    rec.Rectangle({20, 20, 60, 50});
    EXPECT_TRUE(rec.IsEmpty());
    rec.SetInverting(false);
    // Outside inverting mode the same shape drawn twice is kept twice.
    rec.Rectangle({1, 1, 5, 5});
    rec.Rectangle({1, 1, 5, 5});
    EXPECT_EQ(rec.Records().size(), 2u);
    rec.Clear();
    EXPECT_TRUE(rec.IsEmpty());
}

TEST(RecordingSurface, OverlayPlayedWithNotXorTwiceLeavesTheScene)
{
    QImage scene = WhiteImage(160, 200);
    {
        QPainterSurface s(&scene);
        DrawScene(s);
    }
    const QImage before = scene.copy();
    RecordingSurface overlay;
    overlay.SetBrush(ClearBrush());
    overlay.SetPen(PenOf(0, PenStyle::Dot));
    overlay.Rectangle({10, 10, 120, 150});
    overlay.MoveTo(0, 0);
    overlay.LineTo(160, 200);
    overlay.Ellipse({40, 40, 100, 90});
    {
        QPainterSurface s(&scene);
        // NotXorPen sets each pixel to NOT(source XOR destination); applying it twice with the
        // same source gives the destination back, so the second replay restores the scene.
        overlay.Replay(s, Rop2::NotXorPen);
    }
    EXPECT_NE(scene, before);
    {
        QPainterSurface s(&scene);
        overlay.Replay(s, Rop2::NotXorPen);
    }
    EXPECT_EQ(scene, before);
}

TEST(RecordingSurface, ReplayStaysInsideTheTargetClip)
{
    RecordingSurface rec;
    // FillRect comes before the recorded clip, so it covers all of 100 × 100 and only the target's
    // own clip can limit it.
    rec.FillRect({0, 0, 100, 100}, Solid(TColor::FromRgb(0, 0, 0)));
    rec.SetBrush(Solid(TColor::FromRgb(0, 0, 0)));
    rec.IntersectClipRect({0, 0, 30, 100});
    rec.Rectangle({0, 0, 100, 100});
    QImage img = WhiteImage(100, 100);
    {
        QPainterSurface s(&img);
        s.IntersectClipRect({20, 20, 40, 40});
        rec.Replay(s);
        // Replay leaves the target's clip as it was.
        EXPECT_EQ(s.ClipBox(), TRect(20, 20, 40, 40));
    }
    // Ink is bounded by the target's clip from 20 to 40 with right and bottom excluded, so the
    // last inked pixel is 39.
    EXPECT_EQ(InkBox(img), QRect(QPoint(20, 20), QPoint(39, 39)));
}

TEST(RecordingSurface, MeasuresThroughTheFontServiceAtItsResolution)
{
    ASSERT_TRUE(ArialProblem().isEmpty());
    // The recorder measures at 600 by 600, the same value the image below is made with.
    RecordingSurface rec(600, 600);
    LogFont f;
    f.height = -50;
    rec.SetFont(f);
    QImage img = WhiteImage(10, 10, 600);
    QPainterSurface s(&img);
    s.SetFont(f);
    const QString text = QStringLiteral("Ravelin");
    EXPECT_GT(rec.TextExtent(text).width(), 0);
    EXPECT_EQ(rec.TextExtent(text), s.TextExtent(text));
    EXPECT_EQ(rec.CharAdvances(text), s.CharAdvances(text));
    EXPECT_EQ(rec.TextMetrics().ascent, s.TextMetrics().ascent);
    // A default height follows the resolution.
    rec.SetFont(LogFont());
    // A default font's em is a sixth of the resolution: 600 / 6 = 100 and 96 / 6 = 16.
    EXPECT_EQ(rec.FontEm(), 100);
    rec.SetResolution(96, 96);
    EXPECT_EQ(rec.FontEm(), 16);
    // A recorder has no fixed size, and its clip box is over a million units wide.
    EXPECT_TRUE(rec.Caps().size.isEmpty());
    EXPECT_GT(rec.ClipBox().Width(), 1000000);
}

TEST(RecordingSurface, PathToRegionWorksWhileRecording)
{
    RecordingSurface rec;
    rec.BeginPath();
    rec.Rectangle({0, 0, 11, 11});
    rec.EndPath();
    const Region r = rec.PathToRegion();
    EXPECT_TRUE(r.Contains(0, 0));
    EXPECT_TRUE(r.Contains(9, 9));
    // The region from the 0..11 rectangle holds (9, 9) but not (10, 10).
    EXPECT_FALSE(r.Contains(10, 10));
    EXPECT_EQ(rec.PathToRegion().IsEmpty(), true); // used up
}
