// TSaveCanvas: saved pen, brush, font and copy mode per surface.
#include "geometry/RecordingSurface.h"
#include "geometry/TSaveCanvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets all four things the saver keeps, so a test can tell from any one of them, pen width above
// all, which snapshot a surface holds at that moment.
void SetTools(Surface &s, int penWidth, int fontHeight, uint32_t copyMode, BrushStyle brush)
{
    TPen pen;
    pen.width = penWidth;
    s.SetPen(pen);
    LogFont f;
    f.height = fontHeight;
    s.SetFont(f);
    s.SetCopyMode(copyMode);
    TBrush b;
    b.style = brush;
    s.SetBrush(b);
}

} // namespace

// Only the first Save on a surface returns true and records its tools. While that entry is
// pending, a second Save returns false and keeps the first snapshot, so the restore gives back
// width 1, not 2. Restore uses the entry up, which is why the following Restore returns false and
// leaves width 4 in place.
TEST(SaveCanvas, SecondSaveIsIgnoredAndSecondRestoreDoesNothing)
{
    TSaveCanvas &sc = TSaveCanvas::Instance();
    RecordingSurface s;
    SetTools(s, 1, -10, CopyMode::SrcCopy, BrushStyle::Solid);
    EXPECT_TRUE(sc.Save(&s));
    SetTools(s, 2, -20, CopyMode::SrcAnd, BrushStyle::Clear);
    EXPECT_FALSE(sc.Save(&s));
    SetTools(s, 3, -30, CopyMode::SrcPaint, BrushStyle::Hatch);

    EXPECT_TRUE(sc.Restore(&s));
    EXPECT_EQ(s.Pen().width, 1);
    EXPECT_EQ(s.Font().height, -10);
    EXPECT_EQ(s.GetCopyMode(), CopyMode::SrcCopy);
    EXPECT_EQ(s.Brush().style, BrushStyle::Solid);

    SetTools(s, 4, -40, CopyMode::SrcAnd, BrushStyle::Clear);
    EXPECT_FALSE(sc.Restore(&s));
    EXPECT_EQ(s.Pen().width, 4);
    EXPECT_FALSE(sc.HasEntry(&s));
}

// A Restore with no entry for the surface returns false and changes none of its tools.
TEST(SaveCanvas, RestoreWithoutSaveDoesNothing)
{
    RecordingSurface s;
    SetTools(s, 5, -12, CopyMode::SrcAnd, BrushStyle::Clear);
    EXPECT_FALSE(TSaveCanvas::Instance().Restore(&s));
    EXPECT_EQ(s.Pen().width, 5);
}

// Entries are kept per surface pointer in one shared instance. Restoring a leaves b at its changed
// width 8, and b later gets back its own width 7 and height -70.
TEST(SaveCanvas, EntriesAreKeptPerSurface)
{
    TSaveCanvas &sc = TSaveCanvas::Instance();
    RecordingSurface a, b;
    SetTools(a, 1, -10, CopyMode::SrcCopy, BrushStyle::Solid);
    SetTools(b, 7, -70, CopyMode::SrcAnd, BrushStyle::Clear);
    sc.Save(&a);
    sc.Save(&b);
    SetTools(a, 2, -20, CopyMode::SrcAnd, BrushStyle::Clear);
    SetTools(b, 8, -80, CopyMode::SrcPaint, BrushStyle::Solid);
    sc.Restore(&a);
    EXPECT_EQ(a.Pen().width, 1);
    EXPECT_EQ(b.Pen().width, 8);
    sc.Restore(&b);
    EXPECT_EQ(b.Pen().width, 7);
    EXPECT_EQ(b.Font().height, -70);
}

// The guard saves on construction, and Owns reports whether that Save succeeded. Here the inner
// guard's Save fails because the outer entry is pending, so only the outer guard restores when it
// goes out of scope.
TEST(SaveCanvas, GuardRestoresAndNestedGuardLeavesItToTheOuter)
{
    RecordingSurface s;
    SetTools(s, 1, -10, CopyMode::SrcCopy, BrushStyle::Solid);
    {
        TSaveCanvasGuard outer(&s);
        EXPECT_TRUE(outer.Owns());
        SetTools(s, 2, -20, CopyMode::SrcAnd, BrushStyle::Clear);
        {
            TSaveCanvasGuard inner(&s);
            EXPECT_FALSE(inner.Owns());
            SetTools(s, 3, -30, CopyMode::SrcPaint, BrushStyle::Hatch);
        }
        // The inner guard did not restore: the outer save is still pending.
        EXPECT_EQ(s.Pen().width, 3);
        EXPECT_TRUE(TSaveCanvas::Instance().HasEntry(&s));
    }
    EXPECT_EQ(s.Pen().width, 1);
    EXPECT_FALSE(TSaveCanvas::Instance().HasEntry(&s));
}

// The guard's restore runs while the stack unwinds, so after the catch block the surface has width
// 1 and height -10 again.
TEST(SaveCanvas, GuardRestoresOnAnException)
{
    RecordingSurface s;
    SetTools(s, 1, -10, CopyMode::SrcCopy, BrushStyle::Solid);
    try {
        TSaveCanvasGuard guard(&s);
        SetTools(s, 9, -90, CopyMode::SrcAnd, BrushStyle::Clear);
        throw std::runtime_error("drawing failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(s.Pen().width, 1);
    EXPECT_EQ(s.Font().height, -10);
}

// EntryCount is compared with its value before the test rather than with zero, because the
// instance is shared and other tests may leave entries in it.
TEST(SaveCanvas, EntryOfADeadSurfaceIsDropped)
{
    TSaveCanvas &sc = TSaveCanvas::Instance();
    const int before = sc.EntryCount();
    auto dying = std::make_unique<RecordingSurface>();
    SetTools(*dying, 6, -60, CopyMode::SrcAnd, BrushStyle::Clear);
    sc.Save(dying.get()); // never restored
    EXPECT_EQ(sc.EntryCount(), before + 1);
    dying.reset(); // the surface's destructor drops its entry
    EXPECT_EQ(sc.EntryCount(), before);

    // Whatever surface comes next, even at that address, has nothing saved.
    auto next = std::make_unique<RecordingSurface>();
    SetTools(*next, 2, -20, CopyMode::SrcCopy, BrushStyle::Solid);
    // Had the entry outlived its surface, a new surface at the freed address would match it, and
    // this Restore would set width 6.
    EXPECT_FALSE(sc.Restore(next.get()));
    EXPECT_EQ(next->Pen().width, 2);
}
