// Rectangles: corners and bounds, hit testing with and without fill, brush
// setters, the gradient turning with the shape, tracker callbacks, records
// (also the older fill form) and stream copies.
#include "TestFigure.h"

#include "core/Errors.h"
#include "core/TypedFields.h"
#include "figures/TRechteck.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Saves the figure through a typed-field writer into a fresh buffer, so tests can compare whole
// records byte for byte.
QByteArray Saved(const TFigure &f)
{
    TByteWriter out;
    TTypedFieldWriter w(out);
    f.Save(w);
    return out.TakeData();
}

// Reads the leading marker and lets FigureKinds::Create pick the class for it, then reads that
// class's fields; the AtEnd check makes any unread trailing bytes fail the test.
std::unique_ptr<TFigure> Loaded(const QByteArray &bytes, ViewContext *owner = nullptr)
{
    TByteReader in(bytes);
    TTypedFieldReader r(in);
    std::unique_ptr<TFigure> f = FigureKinds::Create(r.ReadMarker(), owner);
    f->LoadFields(r);
    EXPECT_TRUE(in.AtEnd());
    return f;
}

void Place(TFigure &f, double x, double y, double w, double h, double angle = 0)
{
    f.SetX(x);
    f.SetY(y);
    f.SetWidth(w);
    f.SetHeight(h);
    f.SetAngle(angle);
}

TFillData GradientFill()
{
    TFillData fill;
    fill.SetKind(TFillKind::Gradient);
    fill.SetGradientType(TGradienttyp::gtRadial);
    fill.Palette().AddStop(40, TColor::FromRgb(0, 200, 0));
    fill.SetGradientAngle(30);
    fill.SetOffsetX(0.25);
    return fill;
}

// The record of an older document: line fields, then a brush colour and a
// brush style instead of the -100 marker and the fill record.
QByteArray OldRecord(int32_t color, int32_t brushStyle)
{
    // Marker 5 is the rectangle's file kind, as FileKind() reports in the first test.
    TByteWriter out;
    TTypedFieldWriter w(out);
    w.WriteMarker(5);
    // Seven doubles; the later test reads the third one, 10, back as the width.
    for (double d : {20.0, 15.0, 10.0, 6.0, 0.0, 0.0, 0.0})
        w.WriteDouble(d);
    w.WriteBoolean(false);
    w.WriteDouble(0.1);
    w.WriteInteger(0);
    w.WriteLongint(0x00FF0000);
    // Brush colour, then brush style; these two fields stand where the current form writes the
    // -100 marker and the fill record.
    w.WriteLongint(color);
    w.WriteInteger(brushStyle);
    return out.TakeData();
}

} // namespace

TEST(Rechteck, CornersAndBoundsOfATurnedBox)
{
    TRechteck r(nullptr);
    EXPECT_EQ(r.TypeTag(), 2);
    EXPECT_EQ(r.FileKind(), 5);
    EXPECT_FALSE(r.FillOn());
    EXPECT_DOUBLE_EQ(r.MarginLeft(), 1.0);
    TScaler s;
    s.SetPixelsPerMMX(4);
    s.SetPixelsPerMMY(4);

    // X and Y are the centre. At 4 px per mm, left = (30 - 10) * 4 = 80, top = (20 - 5) * 4 = 60,
    // right = 40 * 4 = 160, bottom = 25 * 4 = 100.
    Place(r, 30, 20, 20, 10);
    TRect b;
    std::array<QPoint, 5> p = r.GetCorners(s, b);
    EXPECT_EQ(p[0], QPoint(80, 60));
    EXPECT_EQ(p[1], QPoint(160, 60));
    EXPECT_EQ(p[2], QPoint(160, 100));
    EXPECT_EQ(p[3], QPoint(80, 100));
    // The fifth point repeats the first, closing the outline.
    EXPECT_EQ(p[4], p[0]);
    // The bound is one past the largest corner coordinate on the right and bottom, 160 + 1 and 100
    // + 1.
    EXPECT_EQ(b, TRect(80, 60, 161, 101));

    r.SetAngle(45);
    p = r.GetCorners(s, b);
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (int i = 0; i < 4; ++i) {
        minX = std::min(minX, p[i].x());
        maxX = std::max(maxX, p[i].x());
        minY = std::min(minY, p[i].y());
        maxY = std::max(maxY, p[i].y());
    }
    // The same one-past rule holds for the turned corners: the bound is the corners' min and their
    // max plus one.
    EXPECT_EQ(b, TRect(minX, minY, maxX + 1, maxY + 1));
    // Half diagonal extent of a 20 x 10 box at 45 degrees: 15 / sqrt 2 mm.
    EXPECT_NEAR((maxX - minX) / 4.0, 30 / std::sqrt(2.0), 0.5);
    // Top-left corner went clockwise to the top.
    EXPECT_EQ(p[0].y(), minY);
    // GetDeviceRect gives the same bound that GetCorners wrote into b.
    EXPECT_EQ(r.GetDeviceRect(s), b);
}

TEST(Rechteck, HitInsideOnlyWhenFilled)
{
    TTestView view;
    TRechteck r(&view);
    const TScaleCanvas &c = *view.canvas;
    // Box from 20 to 60 mm across and 15 to 45 mm down; the centre is 15 mm from every edge, so
    // only the fill can hit it, while nearTop lies 3 px inside the top edge.
    Place(r, 40, 30, 40, 30);
    const QPoint centre(c.MMToPixelX(40), c.MMToPixelY(30));
    const QPoint nearTop(centre.x(), c.MMToPixelY(15) + 3);
    // Unfilled, only points near the outline hit.
    EXPECT_FALSE(r.HitTest(centre));
    EXPECT_TRUE(r.HitTest(nearTop));
    r.SetBrushColor(TColor::FromRgb(255, 255, 0));
    EXPECT_TRUE(r.HitTest(centre));
    // 70 mm is past the right edge at 60 mm, so even a filled box misses there.
    EXPECT_FALSE(r.HitTest({c.MMToPixelX(70), centre.y()}));

    // Turned by 90 degrees the 40 x 30 box stands 30 wide and 40 high.
    r.SetBrushColor(TColor::FromButtonValue(1));
    // Half the turned width is 15 mm, so the left side now lies at 40 - 15 = 25 mm and 20 mm is
    // outside.
    r.SetAngle(90);
    EXPECT_TRUE(r.HitTest({c.MMToPixelX(25), centre.y()}));      // the old top edge
    EXPECT_FALSE(r.HitTest({c.MMToPixelX(20) + 1, centre.y()})); // the unturned left edge
}

TEST(Rechteck, BrushSettersSwitchTheFill)
{
    TRechteck r(nullptr);
    // Each setter returns true here; a colour switches the fill to solid with that colour.
    EXPECT_TRUE(r.SetBrushColor(TColor::FromRgb(1, 2, 3)));
    EXPECT_EQ(r.Fill().Kind(), TFillKind::Solid);
    EXPECT_EQ(r.Fill().Color(), TColor::FromRgb(1, 2, 3));
    // Button value -1 turns the fill off.
    EXPECT_TRUE(r.SetBrushColor(TColor::FromButtonValue(-1)));
    EXPECT_FALSE(r.FillOn());
    // Style 0 gives a solid fill and style 1 turns it off, the same mapping the older records use.
    EXPECT_TRUE(r.SetBrushStyle(0));
    EXPECT_EQ(r.Fill().Kind(), TFillKind::Solid);
    EXPECT_TRUE(r.SetBrushStyle(1));
    EXPECT_FALSE(r.FillOn());
    // A gradient stays a gradient when the brush style says "on".
    EXPECT_TRUE(r.SetFill(GradientFill()));
    EXPECT_TRUE(r.SetBrushStyle(0));
    EXPECT_EQ(r.Fill().Kind(), TFillKind::Gradient);
}

TEST(Rechteck, GradientTurnsWithTheShape)
{
    TRechteck r(nullptr);
    r.SetFill(GradientFill());
    // The gradient's own 30 degrees add to the shape's 30, giving 60.
    r.SetAngle(30);
    EXPECT_FLOAT_EQ(r.Fill().GradientAngle(), 60.0f);
    // 30 - 50 = -20 wraps to 340 for the shape, while the gradient angle turns by the same step,
    // 60 - 50 = 10.
    r.RotateBy(-50);
    EXPECT_DOUBLE_EQ(r.Angle(), 340.0);
    EXPECT_FLOAT_EQ(r.Fill().GradientAngle(), 10.0f);
}

TEST(Rechteck, TrackerReportsGeometry)
{
    TTestView view;
    TRechteck r(&view);
    TCustomTracker &t = r.Tracker();
    // Asking for the tracker makes the view create a Rect tracker.
    EXPECT_EQ(view.trackerKinds.back(), TrackerKind::Rect);
    Place(r, 10, 20, 30, 40, 50);
    r.Select();
    // x, y, width, height, angle, and a sixth field that is 0 here.
    EXPECT_EQ(t.Geometry(), (TGeometryRecord{10, 20, 30, 40, 50, 0}));
    ASSERT_TRUE(t.onChange && t.onFeedback);
    // onChange copies the geometry into the figure; the sixth field, 8, is not checked.
    t.onChange(t, {11, 12, 13, 14, 15, 8});
    EXPECT_DOUBLE_EQ(r.X(), 11);
    EXPECT_DOUBLE_EQ(r.Height(), 14);
    EXPECT_DOUBLE_EQ(r.Angle(), 15);
    bool handled = true;
    // Feedback leaves handled false and does not move the figure.
    t.onFeedback(t, {1, 2, 3, 4, 5, 0}, handled);
    EXPECT_FALSE(handled);
    EXPECT_DOUBLE_EQ(r.X(), 11);
}

TEST(Rechteck, PositionDialogAllowsFiveThousand)
{
    TRechteck r(nullptr);
    EXPECT_EQ(r.PositionDialogRequest().positionLimit, 5000.0);
    TPositionDialogData d = r.PositionDialogRequest();
    d.x = 4000;
    d.width = 9000;
    // x = 4000 is within the 5000 limit; width 9000 is clamped to 5000.
    r.ApplyPositionDialog(d);
    EXPECT_DOUBLE_EQ(r.X(), 4000);
    EXPECT_DOUBLE_EQ(r.Width(), 5000);
}

TEST(Rechteck, SavedLoadedAndSavedAgainByteForByte)
{
    TRechteck r(nullptr);
    Place(r, 33.5, 21.25, 18, 9.5, 12);
    r.SetFill(GradientFill());
    r.SetPenWidth(0.3f);
    r.SetMargins(2, 3, 4, 5);
    const QByteArray bytes = Saved(r);
    std::unique_ptr<TFigure> back = Loaded(bytes);
    auto *r2 = dynamic_cast<TRechteck *>(back.get());
    ASSERT_NE(r2, nullptr);
    EXPECT_TRUE(r2->Fill().SameAs(r.Fill()));
    EXPECT_DOUBLE_EQ(r2->MarginBottom(), 5);
    EXPECT_DOUBLE_EQ(r2->Angle(), 12);
    // Both the loaded figure and a clone save to the very same bytes.
    EXPECT_EQ(Saved(*back), bytes);
    EXPECT_EQ(Saved(*r.Clone()), bytes);

    // The -100 marker follows the line fields.
    const qsizetype markerAt = 1 + 7 * 9 + 2 + 9 + 5 + 5;
    // 1 + 7 * 9 + 2 + 9 + 5 + 5 = 85, summed in the order of the fields OldRecord writes before
    // its brush colour.
    TByteReader in(bytes);
    in.Seek(markerAt);
    // A longint field is its tag byte followed by a 32-bit value.
    EXPECT_EQ(in.ReadU8(), TypedFieldTag::Longint);
    EXPECT_EQ(in.ReadI32(), -100);
}

TEST(Rechteck, OlderRecordsCarryABrushInsteadOfAFill)
{
    const struct {
        int32_t color;
        int32_t style;
        bool fillOn;
    } cases[] = {
        {255, 1, false},           // clear brush
        {255, 0, true},            // solid red
        {0x00FF00, 0x0101, false}, // only the low byte counts
        {0x00FF00, 0x0100, true},
    };
    for (const auto &k : cases) {
        std::unique_ptr<TFigure> f = Loaded(OldRecord(k.color, k.style));
        auto *r = dynamic_cast<TRechteck *>(f.get());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->FillOn(), k.fillOn) << k.color << " " << k.style;
        if (k.fillOn) {
            EXPECT_EQ(r->Fill().Kind(), TFillKind::Solid);
            // The stored colour is read back through FromRef.
            EXPECT_EQ(r->Fill().Color(), TColor::FromRef(static_cast<uint32_t>(k.color)));
        }
        // Older records carry no margins, so the default of 1.0 seen in the first test remains.
        EXPECT_DOUBLE_EQ(r->MarginTop(), 1.0);
        EXPECT_DOUBLE_EQ(r->Width(), 10.0);
        // Saved again it is in the current form, which reads back the same.
        const QByteArray now = Saved(*r);
        // Once saved again, the record is in the current form and survives another load and save
        // unchanged.
        EXPECT_EQ(Saved(*Loaded(now)), now);
    }
}

TEST(Rechteck, DamagedRecordsAreReadErrors)
{
    TRechteck r(nullptr);
    r.SetFill(GradientFill());
    const QByteArray bytes = Saved(r);
    // Every proper prefix, down to the bare marker at n = 1, must end in EReadError rather than a
    // partly loaded figure.
    for (qsizetype n = 1; n < bytes.size(); ++n) {
        TByteReader in(bytes.left(n));
        TTypedFieldReader reader(in);
        reader.ReadMarker();
        TRechteck victim(nullptr);
        EXPECT_THROW(victim.LoadFields(reader), EReadError) << n;
    }
}

TEST(Rechteck, StreamCopyRoundTrip)
{
    TRechteck r(nullptr);
    Place(r, 5, 6, 7, 8, 9);
    r.SetFill(GradientFill());
    r.SetMargins(0.5, 0.25, 0.125, 2);
    TByteWriter out;
    r.WriteToStream(out);
    // The line's stream, then the fill record and the margins, no marker.
    TByteWriter line;
    // The qualified call runs only the line's WriteToStream and skips the rectangle's override,
    // giving the size of the line's part alone.
    static_cast<const TLinie &>(r).TLinie::WriteToStream(line);
    TByteWriter fill;
    r.Fill().WriteRecord(fill);
    // Four margins of 8 bytes each follow the line part and the fill record.
    EXPECT_EQ(out.Size(), line.Size() + fill.Size() + 4 * 8);

    TRechteck copy(nullptr);
    TByteReader in(out.Data());
    copy.ReadFromStream(in);
    EXPECT_TRUE(in.AtEnd());
    TByteWriter again;
    copy.WriteToStream(again);
    EXPECT_EQ(again.Data(), out.Data());
    EXPECT_TRUE(copy.Fill().SameAs(r.Fill()));

    // Every seventh prefix, starting with the empty stream at n = 0, must throw.
    for (qsizetype n = 0; n < out.Size(); n += 7) {
        TRechteck victim(nullptr);
        TByteReader cut(out.Data().left(n));
        EXPECT_THROW(victim.ReadFromStream(cut), EReadError) << n;
    }
}
