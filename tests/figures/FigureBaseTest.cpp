// The figure base through a small test figure: setters and their
// clamping, edges, moving, persistence against hand-written bytes, stream
// copies, the ring test, tracker and view seams, and the position dialog
// through the dialog registry.
#include "TestFigure.h"

#include "TestSupport.h"
#include "core/DialogRegistry.h"
#include "core/Errors.h"
#include "core/TypedFields.h"
#include "figures/TNullTracker.h"
#include "geometry/RecordingSurface.h"
#include "geometry/TRegionScaleCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Non-finite inputs, which the setters turn into 0.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Typed-field form: the kind marker byte, then each field as a 05 byte followed by the eight bytes
// of a double, little-endian, as the bytes written out below show.
QByteArray SaveBytes(const TFigure &f)
{
    TByteWriter out;
    TTypedFieldWriter w(out);
    f.Save(w);
    return out.TakeData();
}

// Stream form: the seven doubles raw, with no marker and no type bytes.
QByteArray StreamBytes(const TFigure &f)
{
    TByteWriter out;
    f.WriteToStream(out);
    return out.TakeData();
}

void Place(TFigure &f, double x, double y, double w, double h, double angle)
{
    f.SetX(x);
    f.SetY(y);
    f.SetWidth(w);
    f.SetHeight(h);
    f.SetAngle(angle);
}

QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

} // namespace

TEST(FigureBase, AngleIsNormalised)
{
    TTestFigure f(nullptr);
    const struct {
        double in, out;
    } cases[] = {{725, 5},  {-90, 270},  {360, 0},  {0, 0},     {-0.0, 0}, {359.5, 359.5},
                 {-720, 0}, {-1e-20, 0}, {kInf, 0}, {-kInf, 0}, {kNaN, 0}};
    // 725 − 720 = 5 and −90 + 360 = 270. Negative zero and tiny negatives must end at +0: −1e−20 +
    // 360 rounds to exactly 360 in double and has to wrap to 0. Non-finite angles become 0.
    for (const auto &c : cases) {
        f.SetAngle(c.in);
        EXPECT_DOUBLE_EQ(f.Angle(), c.out) << c.in;
        EXPECT_FALSE(std::signbit(f.Angle())) << c.in;
    }
    // Huge values end at once, inside [0, 360).
    for (double huge : {1e300, -1e300, 1e18 + 0.5, std::numeric_limits<double>::max()}) {
        f.SetAngle(huge);
        // Only the range is checked, not the exact remainder.
        EXPECT_GE(f.Angle(), 0.0);
        EXPECT_LT(f.Angle(), 360.0);
    }
}

TEST(FigureBase, SizesAreClamped)
{
    TTestFigure f(nullptr);
    const struct {
        double in, width, height;
    } cases[] = {{-3, 0, 0},   {0, 0, 0},    {-0.5, 0, 0},  {2.5, 2.5, 2.5},
                 {kNaN, 0, 0}, {kInf, 0, 0}, {-kInf, 0, 0}, {1e300, 1e300, 1e300}};
    // Negative, NaN and infinite sizes become 0, and signbit shows that −0.5 becomes +0, not −0.
    // Huge finite sizes are kept.
    for (const auto &c : cases) {
        f.SetWidth(c.in);
        f.SetHeight(c.in);
        EXPECT_EQ(f.Width(), c.width) << c.in;
        EXPECT_EQ(f.Height(), c.height) << c.in;
        EXPECT_FALSE(std::signbit(f.Width()));
    }
    // Positions may be negative (see the dialog test), but non-finite positions become 0.
    for (double bad : {kNaN, kInf, -kInf}) {
        f.SetX(bad);
        f.SetY(bad);
        EXPECT_EQ(f.X(), 0.0);
        EXPECT_EQ(f.Y(), 0.0);
    }
}

TEST(FigureBase, SettersCallChanged)
{
    TTestFigure f(nullptr);
    f.SetX(1);
    f.SetY(1);
    f.SetWidth(1);
    f.SetHeight(1);
    f.SetAngle(1);
    // Each of the five setters makes one Changed call.
    EXPECT_EQ(f.changedCount, 5);
}

TEST(FigureBase, EdgesMoveTheCentreAndKeepTheSize)
{
    TTestFigure f(nullptr);
    Place(f, 0, 0, 20, 10, 0);
    // Edges come from centre and size: with width 20, SetLeft(10) puts the centre at 10 + 20/2 =
    // 20 and the right edge at 30, and the width does not change.
    f.SetLeft(10);
    EXPECT_EQ(f.X(), 20);
    EXPECT_EQ(f.Width(), 20);
    EXPECT_EQ(f.GetLeft(), 10);
    EXPECT_EQ(f.GetRight(), 30);
    // SetRight(100) puts the centre at 100 − 20/2 = 90.
    f.SetRight(100);
    EXPECT_EQ(f.X(), 90);
    // With height 10, SetTop(5) gives centre 10 and SetBottom(50) gives 45.
    f.SetTop(5);
    EXPECT_EQ(f.Y(), 10);
    EXPECT_EQ(f.GetTop(), 5);
    f.SetBottom(50);
    EXPECT_EQ(f.Y(), 45);
    EXPECT_EQ(f.GetBottom(), 50);
    EXPECT_EQ(f.Height(), 10);
}

TEST(FigureBase, MoveRotateResize)
{
    TTestFigure f(nullptr);
    Place(f, 10, 10, 20, 20, 350);
    f.MoveBy(5, -3);
    EXPECT_EQ(f.X(), 15);
    EXPECT_EQ(f.Y(), 7);
    // 350 + 20 = 370 wraps to 10.
    f.RotateBy(20);
    EXPECT_DOUBLE_EQ(f.Angle(), 10);
    // ResizeBy adds to the sizes and clamps at 0, so shrinking by 50 gives 0, and growing by 3 and
    // 4 then starts from 0.
    f.ResizeBy(-50, -50);
    EXPECT_EQ(f.Width(), 0);
    EXPECT_EQ(f.Height(), 0);
    f.ResizeBy(3, 4);
    EXPECT_EQ(f.Width(), 3);
    EXPECT_EQ(f.Height(), 4);
    // A non-finite result goes through the same clamping, so the position ends at 0 and not at its
    // old value.
    f.MoveBy(kInf, kNaN);
    EXPECT_EQ(f.X(), 0);
    EXPECT_EQ(f.Y(), 0);
}

TEST(FigureBase, StyleSettersOfTheBaseTakeNothing)
{
    TTestFigure f(nullptr);
    Place(f, 1, 2, 3, 4, 5);
    // The bytes saved before every refused style setter are compared with those after it, which
    // shows nothing was stored.
    const QByteArray before = SaveBytes(f);
    EXPECT_FALSE(f.SetPenColor(TColor::FromRgb(1, 2, 3)));
    EXPECT_FALSE(f.SetPenWidth(2.0f));
    EXPECT_FALSE(f.SetPenStyle(PenStyle::Dash));
    EXPECT_FALSE(f.SetBrushColor(TColor::None()));
    EXPECT_FALSE(f.SetBrushStyle(1));
    EXPECT_FALSE(f.SetFontName(QStringLiteral("Arial")));
    EXPECT_FALSE(f.SetFontSize(12));
    EXPECT_FALSE(f.SetFontStyle(FontStyle::Bold));
    EXPECT_FALSE(f.SetFontColor(TColor::FromRgb(0, 0, 0)));
    EXPECT_FALSE(f.SetTextAlignment(1, 1));
    EXPECT_EQ(SaveBytes(f), before);
}

TEST(FigureBase, BaseFieldsMatchHandWrittenBytes)
{
    TTestFigure f(nullptr);
    Place(f, 1.5, -2.0, 10.0, 0.25, 90.0);
    // SetReserved fills the two spare fields that are saved between height and angle.
    f.SetReserved(0.0, 1.0);
    const QByteArray expected = Hex("05" // file kind of TRechteck
                                    "05"
                                    "000000000000f83f" // centre x 1.5
                                    "05"
                                    "00000000000000c0" // centre y -2
                                    "05"
                                    "0000000000002440" // width 10
                                    "05"
                                    "000000000000d03f" // height 0.25
                                    "05"
                                    "0000000000000000" // reserved 1
                                    "05"
                                    "000000000000f03f" // reserved 2 = 1
                                    "05"
                                    "0000000000805640"); // angle 90
    EXPECT_EQ(SaveBytes(f).toHex(), expected.toHex());
    EXPECT_EQ(f.FileKind(), 5);

    // Stream copy: the same seven values raw.
    EXPECT_EQ(StreamBytes(f).toHex(), Hex("000000000000f83f"
                                          "00000000000000c0"
                                          "0000000000002440"
                                          "000000000000d03f"
                                          "0000000000000000"
                                          "000000000000f03f"
                                          "0000000000805640")
                                          .toHex());
}

TEST(FigureBase, LoadFieldsGoesThroughTheSetters)
{
    // Width -4, height -1, angle 725 as a file might hold them.
    const QByteArray bytes = Hex("05"
                                 "0000000000002440" // x 10
                                 "05"
                                 "0000000000003440" // y 20
                                 "05"
                                 "00000000000010c0" // width -4
                                 "05"
                                 "000000000000f0bf" // height -1
                                 "05"
                                 "0000000000000000"
                                 "05"
                                 "0000000000000000"
                                 "05"
                                 "0000000000a88640"); // 725
    TByteReader in(bytes);
    TTypedFieldReader r(in);
    TTestFigure f(nullptr);
    // Reset so that the count shows only the calls made while loading.
    f.changedCount = 0;
    // Loaded values go through the setters, so −4 and −1 become 0 and 725 becomes 5, by the same
    // rules as direct calls.
    f.LoadFields(r);
    EXPECT_EQ(f.X(), 10);
    EXPECT_EQ(f.Y(), 20);
    EXPECT_EQ(f.Width(), 0);
    EXPECT_EQ(f.Height(), 0);
    EXPECT_DOUBLE_EQ(f.Angle(), 5);
    EXPECT_GE(f.changedCount, 1);
    // All seven fields, 7 × 9 = 63 bytes, are used.
    EXPECT_TRUE(in.AtEnd());
}

TEST(FigureBase, SavedFiguresLoadHeadlessThroughTheKindTable)
{
    // The kind object lets FigureKinds build the test figure for the file kind it saves under.
    TTestFigureKind kind;
    TTestFigure f(nullptr);
    Place(f, 12.25, 7.5, 30, 16, 33.5);
    f.SetReserved(4, 5);
    const QByteArray bytes = SaveBytes(f);

    TByteReader in(bytes);
    TTypedFieldReader r(in);
    const int fileKind = r.ReadMarker();
    // Classify must report a figure for this marker before Create is called.
    ASSERT_EQ(FigureKinds::Classify(fileKind), FigureKinds::Status::Figure);
    std::unique_ptr<TFigure> loaded = FigureKinds::Create(fileKind, nullptr);
    loaded->LoadFields(r);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(loaded->TypeTag(), TTestFigure::kTypeTag);
    // A figure loaded without an owner saves the same bytes, reserved fields included.
    EXPECT_EQ(SaveBytes(*loaded), bytes);
    EXPECT_EQ(loaded->Reserved1(), 4);
    EXPECT_EQ(loaded->Reserved2(), 5);
    EXPECT_EQ(loaded->Owner(), nullptr);
    EXPECT_EQ(loaded->ViewCanvas(), nullptr);
}

TEST(FigureBase, TruncatedOrDamagedFieldsFailCleanly)
{
    TTestFigure src(nullptr);
    Place(src, 1, 2, 3, 4, 5);
    // Without the kind byte, what is left is the part LoadFields reads.
    const QByteArray bytes = SaveBytes(src).mid(1); // without the kind byte
    // Every shorter prefix, the empty one included, must throw EReadError.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        TTestFigure f(nullptr);
        Place(f, 9, 9, 9, 9, 9);
        TByteReader in(bytes.left(n));
        TTypedFieldReader r(in);
        EXPECT_THROW(f.LoadFields(r), EReadError) << n;
        // Nothing was set: the values are read before any setter runs.
        EXPECT_EQ(f.X(), 9) << n;
        EXPECT_EQ(f.Angle(), 9) << n;
    }
    // A NaN in a field is a read error of the strict reader.
    QByteArray nan = bytes;
    // Offset 1 skips the type byte of the first field, so the NaN replaces the x value.
    nan.replace(1, 8, Hex("000000000000f87f"));
    TByteReader in(nan);
    TTypedFieldReader r(in);
    TTestFigure f(nullptr);
    EXPECT_THROW(f.LoadFields(r), EReadError);
}

TEST(FigureBase, StreamCopyRoundTripAndTruncation)
{
    TTestFigure src(nullptr);
    Place(src, -7.125, 3.5, 11, 12, 271);
    src.SetReserved(0.5, -0.5);
    const QByteArray bytes = StreamBytes(src);
    // Seven doubles of 8 bytes each: 56.
    ASSERT_EQ(bytes.size(), 56);

    TTestFigure copy(nullptr);
    TByteReader in(bytes);
    copy.ReadFromStream(in);
    EXPECT_EQ(StreamBytes(copy), bytes);
    EXPECT_TRUE(in.AtEnd());

    // Every prefix throws and leaves the target's fields as they were, as with the typed reader.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        TTestFigure f(nullptr);
        Place(f, 9, 9, 9, 9, 9);
        TByteReader part(bytes.left(n));
        EXPECT_THROW(f.ReadFromStream(part), EReadError) << n;
        EXPECT_EQ(f.X(), 9);
        EXPECT_EQ(f.Width(), 9);
    }
    // Non-finite values in a stream copy are read errors.
    for (const char *bad : {"000000000000f87f", "000000000000f07f", "000000000000f0ff"}) {
        // Each of the three non-finite patterns is written over each of the seven fields in turn,
        // at offset field × 8.
        for (int field = 0; field < 7; ++field) {
            QByteArray damaged = bytes;
            damaged.replace(field * 8, 8, Hex(bad));
            TByteReader part(damaged);
            TTestFigure f(nullptr);
            EXPECT_THROW(f.ReadFromStream(part), EReadError) << bad << " in field " << field;
        }
    }
}

TEST(FigureBase, CloneSavesTheSameFields)
{
    TTestView view;
    TTestFigure f(&view);
    Place(f, 3, 4, 5, 6, 7);
    f.SetReserved(8, 9);
    // The clone keeps the owner and type, and it starts unselected.
    std::unique_ptr<TFigure> c = f.Clone();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(SaveBytes(*c), SaveBytes(f));
    EXPECT_EQ(c->Owner(), &view);
    EXPECT_EQ(c->TypeTag(), f.TypeTag());
    EXPECT_FALSE(c->Selected());
}

TEST(FigureBase, WithoutAViewNothingIsDrawnOrHit)
{
    TTestFigure f(nullptr);
    Place(f, 10, 10, 20, 20, 0);
    EXPECT_FALSE(f.HitTest(QPoint(37, 37)));
    f.Draw();
    EXPECT_EQ(f.draws, 0);
    EXPECT_EQ(f.GetPixelRect(), TRect());
    f.Invalidate(); // no owner: nothing to do, no crash
    // BeginTrack still takes the snapshot, which needs no view.
    f.BeginTrack();
    EXPECT_EQ(f.Snapshot().w, 20.0f);
    // A null tracker keeps its records and does nothing.
    EXPECT_NE(dynamic_cast<TNullTracker *>(&f.Tracker()), nullptr);
    f.Select();
    EXPECT_TRUE(f.Selected());
    // Selecting activates the null tracker and passes it the figure's geometry; DrawTracker then
    // runs without effect.
    EXPECT_TRUE(f.Tracker().Active());
    EXPECT_EQ(f.Tracker().Geometry().w, 20.0f);
    f.DrawTracker();
    f.Deselect();
    EXPECT_FALSE(f.Tracker().Active());
}

TEST(FigureBase, ViewWithoutTrackersGivesANullTracker)
{
    TTestView view;
    view.makeTrackers = false;
    TTestFigure f(&view);
    EXPECT_NE(dynamic_cast<TNullTracker *>(&f.Tracker()), nullptr);
    // The view is asked for one tracker, of the rectangle kind, and gives none, so the figure uses
    // a null tracker.
    ASSERT_EQ(view.trackerKinds.size(), 1u);
    EXPECT_EQ(view.trackerKinds[0], TrackerKind::Rect);
}

TEST(FigureBase, SelectionDrivesTheTracker)
{
    TTestView view;
    TTestFigure f(&view);
    Place(f, 20, 20, 10, 5, 45);
    TFakeTracker *t = dynamic_cast<TFakeTracker *>(&f.Tracker());
    ASSERT_NE(t, nullptr);
    // Before selection DrawTracker draws nothing.
    f.DrawTracker();
    EXPECT_EQ(t->draws, 0);
    f.SetSelected(true);
    EXPECT_TRUE(f.Selected());
    EXPECT_FALSE(t->Active()); // SetSelected does not show the handles
    // SetSelected still passes the geometry, with angle 45, to the tracker.
    EXPECT_EQ(t->Geometry().angle, 45.0f);
    f.Select();
    EXPECT_EQ(t->shows, 1);
    f.DrawTracker();
    EXPECT_EQ(t->draws, 1);
    f.Deselect();
    EXPECT_EQ(t->hides, 1);
    // After Deselect DrawTracker draws nothing, so the count stays at 1.
    f.DrawTracker();
    EXPECT_EQ(t->draws, 1);

    // The tracker's callbacks reach the figure.
    t->onChange(*t, TGeometryRecord{1, 2, 3, 4, 400, 0});
    // onChange applies the record through the setters, so angle 400 arrives as 40.
    EXPECT_EQ(f.X(), 1);
    EXPECT_DOUBLE_EQ(f.Angle(), 40);
}

TEST(FigureBase, BeginTrackRecordsUndoAndSnapshot)
{
    TTestView view;
    TTestFigure f(&view);
    Place(f, 20, 10, 8, 6, 30);
    TFakeTracker *t = dynamic_cast<TFakeTracker *>(&f.Tracker());
    ASSERT_NE(t, nullptr);
    t->onBegin(*t);
    t->rotating = true;
    // With the tracker rotating, BeginTrack records undo entries for the size and then for the
    // angle, and it takes the snapshot.
    f.BeginTrack();
    EXPECT_EQ(view.undoKeys, (QStringList{"IDS_UNDOSIZE", "IDS_UNDOANGLE"}));
    EXPECT_EQ(f.Snapshot(), (TFigureSnapshot{20, 10, 8, 6, 30}));
    // The snapshot rectangle equals the update rectangle at the moment tracking began.
    EXPECT_EQ(f.SnapshotRect(), f.GetUpdateRect());
    EXPECT_FALSE(f.SnapshotRect().IsEmpty());
}

TEST(FigureBase, InvalidateInflatesByTwentyPixels)
{
    TTestView view;
    TTestFigure f(&view);
    // 25.4 mm is one inch, 96 pixels in the test view: the box spans 12.7 to 38.1 mm, pixels 48 to
    // 144.
    Place(f, 25.4, 25.4, 25.4, 25.4, 0);
    const TRect r = f.GetPixelRect();
    EXPECT_EQ(r, TRect(48, 48, 144, 144));
    view.invalidated.clear();
    f.Refresh();
    ASSERT_EQ(view.invalidated.size(), 1u);
    // Refresh invalidates the pixel rectangle grown by 20 on each side: 48 − 20 = 28 and 144 + 20
    // = 164.
    EXPECT_EQ(view.invalidated[0], TRect(28, 28, 164, 164));
    view.invalidated.clear();
    f.MoveBy(1, 1);
    EXPECT_EQ(view.invalidated.size(), 2u);
}

TEST(FigureBase, MoveAndSetFromPixels)
{
    TTestView view;
    TTestFigure f(&view);
    // A span of 96 pixels is 25.4 mm and one of 48 pixels is 12.7 mm; the centre x lands halfway
    // across, at 12.7 mm.
    f.SetFromPixels(96, 0, 0, 48);
    EXPECT_NEAR(f.Width(), 25.4, 1e-4);
    EXPECT_NEAR(f.Height(), 12.7, 1e-4);
    EXPECT_NEAR(f.X(), 12.7, 1e-4);
    // The move covers the 96-pixel distance between the two points, 25.4 mm, so the centre goes
    // from 12.7 to 38.1.
    f.MoveByPixels(QPoint(96, 10), QPoint(0, 10));
    EXPECT_NEAR(f.X(), 38.1, 1e-4);
    // The box now covers pixels 96 to 192 across and 0 to 48 down, so (144, 24) is inside it and
    // (10, 200) is not.
    EXPECT_TRUE(f.HitTest(QPoint(144, 24)));
    EXPECT_FALSE(f.HitTest(QPoint(10, 200)));
}

TEST(FigureBase, RingTestOnPrinting)
{
    RecordingSurface s;
    TRegionScaleCanvas canvas(&s); // 1 pixel per mm
    canvas.AddRegion(Region::FromEllipse(TRect(0, 0, 100, 100)));
    canvas.AddRegion(Region::FromRect(TRect(200, 0, 300, 100)));

    TTestFigure inside(nullptr), outside(nullptr);
    Place(inside, 50, 50, 10, 10, 0);
    Place(outside, 150, 50, 10, 10, 0);

    // Print checks the figure's centre against the canvas regions: 50, 50 lies inside the ellipse,
    // and 150, 50 lies in neither region.
    inside.Print(canvas);
    outside.Print(canvas);
    EXPECT_EQ(inside.prints, 1);
    EXPECT_EQ(outside.prints, 0); // centre outside every printable area

    // A group or field text switches the test off for its members.
    {
        // While a suspension exists on the canvas the check is off; it is held by the canvas, not
        // by the figures.
        TRingTestSuspension members(canvas);
        outside.Print(canvas);
    }
    EXPECT_EQ(outside.prints, 1);
    // Constructing figures does not switch a suppression off (as a
    // process-wide flag reset by every construction would).
    {
        TRingTestSuspension members(canvas);
        TTestFigure another(nullptr);
        outside.Print(canvas);
    }
    EXPECT_EQ(outside.prints, 2);

    // Option off, or a plain canvas: printed.
    canvas.SetRingTestEnabled(false);
    outside.Print(canvas);
    EXPECT_EQ(outside.prints, 3);
    // A plain TScaleCanvas has no regions, so there is nothing to check against.
    TScaleCanvas plain(&s);
    outside.Print(plain);
    EXPECT_EQ(outside.prints, 4);
}

TEST(FigureBase, PrintClippedSelectsTheRegionOfTheCentre)
{
    RecordingSurface s;
    TRegionScaleCanvas canvas(&s);
    canvas.AddRegion(Region::FromRect(TRect(0, 0, 100, 100)));
    canvas.AddRegion(Region::FromRect(TRect(200, 0, 300, 100)));
    TTestFigure f(nullptr);
    // Centre 250 lies in the second region, so the clip is that region, 200 to 300.
    Place(f, 250, 50, 150, 10, 0); // reaches into the first region too
    f.PrintClipped(canvas);
    ASSERT_FALSE(s.Records().empty());
    const SurfaceRecord &r = s.Records().back();
    ASSERT_TRUE(r.state.clip.has_value());
    EXPECT_EQ(r.state.clip->Bounds(), TRect(200, 0, 300, 100));

    // A centre at 150 lies in no region, so no clip is set.
    Place(f, 150, 50, 10, 10, 0);
    f.PrintClipped(canvas);
    EXPECT_FALSE(s.Records().back().state.clip.has_value());
}

TEST(FigureBase, EditorRingClipUsesTheViewRegions)
{
    for (bool applies : {false, true}) {
        TTestView view;
        view.regions.push_back(Region::FromRect(TRect(0, 0, 100, 300)));
        view.regions.push_back(Region::FromRect(TRect(100, 0, 400, 300)));
        view.ringClip = applies;
        TTestFigure f(&view);
        // The box spans 10 ± 20 mm, about pixels −38 to 113, and 20 ± 5 mm, about 57 to 94 down,
        // so it lies over both regions.
        Place(f, 10, 20, 40, 10, 0); // centre at pixel 38: the first region
        f.Draw();
        EXPECT_EQ(f.draws, 1);
        // Pixel 90 lies in the first region and is drawn in either case.
        EXPECT_EQ(view.image.pixel(90, 75), qRgb(0, 0, 0));
        if (!applies) {
            EXPECT_FALSE(view.surface->Clip().has_value());
            EXPECT_EQ(view.image.pixel(110, 75), qRgb(0, 0, 0));
            continue;
        }
        // With ringClip set, Draw clips to the region that holds the centre.
        ASSERT_TRUE(view.surface->Clip().has_value());
        EXPECT_EQ(view.surface->Clip()->Bounds(), TRect(0, 0, 100, 300));
        // The box is cut at the region's edge.
        EXPECT_EQ(view.image.pixel(110, 75), qRgb(255, 255, 255));
    }
}

TEST(FigureBase, DrawSkipsOutsideThePaintRectangle)
{
    TTestView view;
    TTestFigure f(&view);
    Place(f, 10, 10, 4, 4, 0);
    // The box at 8 to 12 mm, about pixels 30 to 45, lies outside the paint rectangle, so nothing
    // is drawn.
    view.canvas->SetPaintRect(TRect(200, 200, 300, 300));
    f.Draw();
    EXPECT_EQ(f.draws, 0);
    view.canvas->SetPaintRectUnbounded();
    f.Draw();
    EXPECT_EQ(f.draws, 1);
}

// --- the position dialog through the registry --------------------------------------

TEST(FigureBase, EditPropertiesAsksTheRegistry)
{
    TTestView view;
    TTestFigure f(&view);
    Place(f, 10, 20, 30, 40, 50);
    TPositionDialogData asked;
    TScopedDialog<TPositionDialogData> script([&](TPositionDialogData &d) {
        asked = d;
        d.x = 5000; // clamped to 1000
        d.y = -12.5;
        d.width = 2000; // clamped to 1000
        d.height = -4;  // negative: 0
        d.angle = -90;  // 270
        return true;
    });
    view.invalidated.clear();
    // EditProperties fills the request from the figure, runs the dialog, applies the values with
    // clamping and selects the figure.
    EXPECT_TRUE(f.EditProperties());
    EXPECT_EQ(asked.x, 10);
    EXPECT_EQ(asked.angle, 50);
    // The request carries the limit of 1000 that the values are clamped to.
    EXPECT_EQ(asked.positionLimit, 1000);
    EXPECT_TRUE(asked.positionEnabled && asked.sizeEnabled && asked.angleEnabled);
    EXPECT_FALSE(asked.proportional);
    EXPECT_EQ(f.X(), 1000);
    EXPECT_EQ(f.Y(), -12.5);
    EXPECT_EQ(f.Width(), 1000);
    EXPECT_EQ(f.Height(), 0);
    EXPECT_DOUBLE_EQ(f.Angle(), 270);
    EXPECT_TRUE(f.Selected());
    EXPECT_GE(view.invalidated.size(), 2u);
}

TEST(FigureBase, EditPropertiesCancelledOrWithoutDialogChangesNothing)
{
    TTestFigure f(nullptr);
    Place(f, 10, 20, 30, 40, 50);
    {
        // An empty function means there is no dialog: false, and nothing changes.
        TScopedDialog<TPositionDialogData> none({});
        EXPECT_FALSE(f.EditProperties());
    }
    {
        TScopedDialog<TPositionDialogData> cancel([](TPositionDialogData &d) {
            d.x = 99;
            return false;
        });
        EXPECT_FALSE(f.EditProperties());
    }
    EXPECT_EQ(f.X(), 10);
    // Neither case selects the figure.
    EXPECT_FALSE(f.Selected());
}

TEST(FigureBase, PositionDialogValuesAreMadeFinite)
{
    TTestFigure f(nullptr);
    // PositionDialogRequest gives the data filled from the figure, and ApplyPositionDialog takes
    // values directly, without a dialog.
    TPositionDialogData d = f.PositionDialogRequest();
    d.x = kNaN;
    d.y = -kInf;
    d.width = kInf;
    d.angle = 1e300;
    // Non-finite values end at 0, and the huge angle is wrapped into range.
    f.ApplyPositionDialog(d);
    EXPECT_EQ(f.X(), 0);
    EXPECT_EQ(f.Y(), 0);
    EXPECT_EQ(f.Width(), 0);
    EXPECT_GE(f.Angle(), 0);
    EXPECT_LT(f.Angle(), 360);
}

TEST(FigureBase, ProportionalSizingNeedsBothSizes)
{
    TPositionDialogData d;
    d.proportional = true;
    d.width = 10;
    d.height = 0;
    // Proportional sizing needs the flag set and neither size zero, because otherwise the ratio of
    // width to height is not defined.
    EXPECT_FALSE(d.ProportionalAllowed());
    d.height = 5;
    EXPECT_TRUE(d.ProportionalAllowed());
    d.width = 0;
    EXPECT_FALSE(d.ProportionalAllowed());
    d.width = 10;
    d.proportional = false;
    EXPECT_FALSE(d.ProportionalAllowed());
}
