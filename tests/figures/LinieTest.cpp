// Lines: end points and direction, folding of the angle, device and update
// rectangles, hit testing, pen setters, records and stream copies.
#include "TestFigure.h"

#include "core/Errors.h"
#include "core/TypedFields.h"
#include "figures/TLinie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A line from (x1, y1) to (x2, y2) in millimetres, as the tracker reports it.
void SetEnds(TLinie &l, float x1, float y1, float x2, float y2)
{
    l.EndPointsChanged({x1, y1, x2, y2, 0});
}

QByteArray Saved(const TFigure &f)
{
    TByteWriter out;
    TTypedFieldWriter w(out);
    f.Save(w);
    return out.TakeData();
}

// Reads a record made by Save (kind byte first) into a new figure of its kind.
std::unique_ptr<TFigure> Loaded(const QByteArray &bytes, ViewContext *owner = nullptr)
{
    TByteReader in(bytes);
    TTypedFieldReader r(in);
    std::unique_ptr<TFigure> f = FigureKinds::Create(r.ReadMarker(), owner);
    f->LoadFields(r);
    EXPECT_TRUE(in.AtEnd());
    return f;
}

} // namespace

TEST(Linie, EndPointsGiveBoxAndDirection)
{
    TLinie l(nullptr);
    EXPECT_EQ(l.TypeTag(), 1);
    EXPECT_EQ(l.FileKind(), 4);
    EXPECT_FLOAT_EQ(l.PenWidth(), 0.1f);
    EXPECT_EQ(l.PenColor(), TColor::FromRgb(0, 0, 255));
    EXPECT_FALSE(l.Direction());

    SetEnds(l, 10, 10, 20, 30);
    EXPECT_DOUBLE_EQ(l.X(), 15);
    EXPECT_DOUBLE_EQ(l.Y(), 20);
    EXPECT_DOUBLE_EQ(l.Width(), 10);
    EXPECT_DOUBLE_EQ(l.Height(), 20);
    EXPECT_TRUE(l.Direction());
    EXPECT_EQ(l.EndPoints()[0], (TSinglePoint{10, 10}));
    EXPECT_EQ(l.EndPoints()[1], (TSinglePoint{20, 30}));

    // Rising to the right: the first end point is the lower left one; the
    // tracker sees the upper right one first.
    SetEnds(l, 20, 10, 10, 30);
    EXPECT_FALSE(l.Direction());
    EXPECT_EQ(l.EndPoints()[0], (TSinglePoint{10, 30}));
    EXPECT_EQ(l.TrackerEndPoints()[0], (TSinglePoint{20, 10}));
    EXPECT_EQ(l.TrackerEndPoints()[1], (TSinglePoint{10, 30}));
}

TEST(Linie, AnAngleIsFoldedIntoTheEndPoints)
{
    TLinie l(nullptr);
    SetEnds(l, 10, 10, 20, 30);
    l.SetAngle(90);
    // (10, 10)-(20, 30) turned by 90 degrees about (15, 20) is (25, 15)-(5, 25).
    EXPECT_DOUBLE_EQ(l.Angle(), 0.0);
    EXPECT_NEAR(l.X(), 15, 1e-9);
    EXPECT_NEAR(l.Y(), 20, 1e-9);
    EXPECT_NEAR(l.Width(), 20, 1e-9);
    EXPECT_NEAR(l.Height(), 10, 1e-9);
    EXPECT_FALSE(l.Direction());
    EXPECT_NEAR(l.EndPoints()[0].x, 5, 1e-5);
    EXPECT_NEAR(l.EndPoints()[0].y, 25, 1e-5);

    // A full turn in steps comes back to the start.
    for (int i = 0; i < 3; ++i)
        l.RotateBy(90);
    EXPECT_NEAR(l.Width(), 10, 1e-9);
    EXPECT_NEAR(l.Height(), 20, 1e-9);
    EXPECT_TRUE(l.Direction());
}

TEST(Linie, DeviceRectanglesKeepOnePixelAcross)
{
    TTestView view;
    TLinie l(&view);
    const TScaleCanvas &c = *view.canvas;
    SetEnds(l, 10, 20, 30, 20); // horizontal
    const TRect r = l.GetDeviceRect(c);
    EXPECT_EQ(r.left, c.MMToPixelX(10));
    EXPECT_EQ(r.right, c.MMToPixelX(30));
    EXPECT_EQ(r.Height(), 1);
    SetEnds(l, 10, 5, 10, 25); // vertical
    EXPECT_EQ(l.GetDeviceRect(c).Width(), 1);

    // Update rectangle: pen width in pixels + 1 on every side.
    l.SetPenWidth(2.0f);
    const int pen = c.MMToPixelLength(2.0f);
    const TRect u = l.GetUpdateRect();
    const TRect p = l.GetPixelRect();
    EXPECT_EQ(u.left, p.left - pen - 1);
    EXPECT_EQ(u.bottom, p.bottom + pen + 1);
}

TEST(Linie, PenSetters)
{
    TLinie l(nullptr);
    EXPECT_TRUE(l.SetPenColor(TColor::FromRgb(1, 2, 3)));
    EXPECT_EQ(l.GetPenStyle(), PenStyle::Solid);
    EXPECT_EQ(l.PenColor(), TColor::FromRgb(1, 2, 3));
    // "No colour" switches the pen off and keeps the colour.
    EXPECT_TRUE(l.SetPenColor(TColor::FromButtonValue(-1)));
    EXPECT_EQ(l.GetPenStyle(), PenStyle::Null);
    EXPECT_EQ(l.PenColor(), TColor::FromRgb(1, 2, 3));
    l.SetPenColor(TColor::FromRgb(9, 9, 9));
    EXPECT_EQ(l.GetPenStyle(), PenStyle::Solid);

    const struct {
        float in;
        float stored;
        PenStyle style;
    } widths[] = {
        {0.5f, 0.5f, PenStyle::Solid},
        {0.0f, 0.0f, PenStyle::Null},
        {-1.0f, 0.0f, PenStyle::Null},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, PenStyle::Null},
        {std::numeric_limits<float>::infinity(), 0.0f, PenStyle::Null},
    };
    for (const auto &w : widths) {
        EXPECT_TRUE(l.SetPenWidth(w.in));
        EXPECT_EQ(l.PenWidth(), w.stored) << w.in;
        EXPECT_EQ(l.GetPenStyle(), w.style) << w.in;
    }
    EXPECT_TRUE(l.SetPenStyle(PenStyle::DashDot));
    EXPECT_EQ(l.GetPenStyle(), PenStyle::DashDot);
    // Setters a line does not support.
    EXPECT_FALSE(l.SetFontName(QStringLiteral("Arial")));
    EXPECT_FALSE(l.SetBrushColor(TColor::FromRgb(0, 0, 0)));
}

TEST(Linie, NegativePenWidthDoesNotShrinkTheUpdateRectangle)
{
    TTestView view;
    TLinie l(&view);
    SetEnds(l, 10, 10, 20, 30);
    const TRect before = l.GetUpdateRect();
    l.SetPenWidth(-50.0f);
    const TRect after = l.GetUpdateRect();
    EXPECT_LE(after.left, before.left);
    EXPECT_GE(after.right, before.right);
    const TRect px = l.GetPixelRect();
    EXPECT_EQ(after, TRect(px.left - 1, px.top - 1, px.right + 1, px.bottom + 1));
}

TEST(Linie, HitTestWithinTolerance)
{
    TTestView view;
    TLinie l(&view);
    const TScaleCanvas &c = *view.canvas;
    SetEnds(l, 10, 10, 50, 10);
    const int y = c.MMToPixelY(10);
    const int xm = c.MMToPixelX(30);
    const struct {
        QPoint p;
        bool hit;
    } cases[] = {
        {{xm, y}, true},
        {{xm, y + 4}, true},
        {{xm, y - 4}, true},
        {{xm, y + 5}, false}, // squared offset 25 is not below 25
        {{c.MMToPixelX(10) - 4, y}, true},
        {{c.MMToPixelX(10) - 6, y}, false},
        {{c.MMToPixelX(50) + 6, y}, false},
    };
    for (const auto &k : cases)
        EXPECT_EQ(l.HitTest(k.p), k.hit) << k.p.x() << "," << k.p.y();

    // A thick pen widens the tolerance to half its width.
    l.SetPenWidth(10.0f);
    EXPECT_TRUE(l.HitTest({xm, y + c.MMToPixelLength(5.0f) - 1}));
    // No view, no hit.
    TLinie headless(nullptr);
    SetEnds(headless, 10, 10, 50, 10);
    EXPECT_FALSE(headless.HitTest({xm, y}));
}

TEST(Linie, SetFromPixelsSnapsAndSetsTheDirection)
{
    TTestView view;
    TLinie l(&view);
    const TScaleCanvas &c = *view.canvas;
    // From lower left to upper right.
    l.SetFromPixels(c.MMToPixelX(10.2f), c.MMToPixelY(30.1f), c.MMToPixelX(39.9f), c.MMToPixelY(9.8f));
    EXPECT_NEAR(l.X(), 25, 1e-5);
    EXPECT_NEAR(l.Y(), 20, 1e-5);
    EXPECT_NEAR(l.Width(), 30, 1e-5);
    EXPECT_NEAR(l.Height(), 20, 1e-5);
    EXPECT_FALSE(l.Direction());
}

TEST(Linie, TrackerCallbacksChangeTheLine)
{
    TTestView view;
    TLinie l(&view);
    TCustomTracker &t = l.Tracker();
    ASSERT_EQ(view.trackerKinds.size(), 1u);
    EXPECT_EQ(view.trackerKinds[0], TrackerKind::Line);
    SetEnds(l, 10, 10, 20, 30);
    l.Select();
    EXPECT_EQ(t.LineRecord().x1, 10.0f);
    EXPECT_EQ(t.LineRecord().y2, 30.0f);
    ASSERT_TRUE(t.onBegin && t.onLineChange);
    t.onBegin(t);
    EXPECT_EQ(view.undoKeys.back(), QStringLiteral("IDS_UNDOSIZE"));
    view.invalidated.clear();
    t.onLineChange(t, {40, 5, 30, 15, 1});
    EXPECT_DOUBLE_EQ(l.X(), 35);
    EXPECT_DOUBLE_EQ(l.Y(), 10);
    EXPECT_FALSE(l.Direction()); // (40, 5) to (30, 15) rises to the right
    // The old place and the new one are repainted.
    ASSERT_GE(view.invalidated.size(), 2u);
    EXPECT_EQ(view.invalidated.front(), l.SnapshotRect());
}

TEST(Linie, SavedLoadedAndSavedAgainByteForByte)
{
    TLinie l(nullptr);
    SetEnds(l, 12.25f, 40, 3.5f, 7.75f);
    l.SetPenWidth(0.7f);
    l.SetPenColor(TColor::FromRef(0x00123456)); // a colour makes the pen solid
    l.SetPenStyle(PenStyle::DashDotDot);
    l.SetReserved(1.5, -2.5);
    const QByteArray bytes = Saved(l);
    // Kind byte, seven tagged doubles, a boolean, a double, an integer, a long.
    EXPECT_EQ(bytes.size(), 1 + 7 * 9 + 2 + 9 + 5 + 5);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 4);
    std::unique_ptr<TFigure> back = Loaded(bytes);
    auto *l2 = dynamic_cast<TLinie *>(back.get());
    ASSERT_NE(l2, nullptr);
    EXPECT_EQ(l2->PenWidth(), 0.7f);
    EXPECT_EQ(l2->GetPenStyle(), PenStyle::DashDotDot);
    EXPECT_EQ(l2->PenColor(), TColor::FromRef(0x00123456));
    EXPECT_TRUE(l2->Direction());
    EXPECT_EQ(Saved(*back), bytes);
    EXPECT_EQ(Saved(*l.Clone()), bytes);
}

TEST(Linie, ARecordWithAnAngleIsFoldedWithItsOwnDirection)
{
    // A record written with angle 90 and direction true: the fold must use the
    // stored direction, not the default one.
    TByteWriter out;
    {
        TTypedFieldWriter w(out);
        w.WriteMarker(4);
        for (double d : {15.0, 20.0, 10.0, 20.0, 0.0, 0.0, 90.0})
            w.WriteDouble(d);
        w.WriteBoolean(true);
        w.WriteDouble(0.25);
        w.WriteInteger(0);
        w.WriteLongint(0);
    }
    std::unique_ptr<TFigure> f = Loaded(out.Data());
    auto *l = dynamic_cast<TLinie *>(f.get());
    ASSERT_NE(l, nullptr);
    EXPECT_DOUBLE_EQ(l->Angle(), 0.0);
    EXPECT_NEAR(l->Width(), 20, 1e-9);
    EXPECT_NEAR(l->Height(), 10, 1e-9);
    EXPECT_FALSE(l->Direction());
}

TEST(Linie, StreamCopyRoundTripAndDamage)
{
    TLinie l(nullptr);
    SetEnds(l, 1, 2, 30, 40);
    l.SetPenWidth(1.25f);
    l.SetPenColor(TColor::FromRgb(200, 100, 50));
    TByteWriter out;
    l.WriteToStream(out);
    // No marker: seven doubles, the direction byte, width, style, colour.
    EXPECT_EQ(out.Size(), 7 * 8 + 1 + 8 + 4 + 4);

    TLinie copy(nullptr);
    TByteReader in(out.Data());
    copy.ReadFromStream(in);
    EXPECT_TRUE(in.AtEnd());
    TByteWriter again;
    copy.WriteToStream(again);
    EXPECT_EQ(again.Data(), out.Data());

    // Every truncation is a read error and leaves no crash.
    for (qsizetype n = 0; n < out.Size(); ++n) {
        TLinie victim(nullptr);
        TByteReader cut(out.Data().left(n));
        EXPECT_THROW(victim.ReadFromStream(cut), EReadError) << n;
    }
    // A NaN pen width in a stream is damage.
    QByteArray bad = out.Data();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(bad.data() + 7 * 8 + 1, &nan, 8);
    TLinie victim(nullptr);
    TByteReader badIn(bad);
    EXPECT_THROW(victim.ReadFromStream(badIn), EReadError);
}

TEST(Linie, KindTableCreatesTheBasicFigures)
{
    for (int kind : {4, 5, 6}) {
        ASSERT_TRUE(FigureKinds::IsBuilt(kind)) << kind;
        std::unique_ptr<TFigure> f = FigureKinds::Create(kind, nullptr);
        EXPECT_EQ(f->FileKind(), kind);
        EXPECT_STREQ(FigureKinds::ByFileKind(kind)->className,
                     FigureKinds::ByTypeTag(f->TypeTag())->className);
    }
}
