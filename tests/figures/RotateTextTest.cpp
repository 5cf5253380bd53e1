// Circular texts: the tracker without edge handles, the square box of a
// rubber band, the position dialog with proportional sizing, the text
// dialog, the hit test on the drawn arc, and glyph outlines on the printer
// with "Drucker"/"NoRotate" = 1.
#include "TextFigureFakes.h"

#include "core/DialogRegistry.h"
#include "figures/TRechteck.h"
#include "figures/TRotateText.h"
#include "services/SettingsNames.h"
#include "services/TZKRegIniFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// X and Y are the centre, so Place(60, 60, 80, 80) spans 20 to 100 mm on each axis.
void Place(TFigure &f, double x, double y, double w, double h, double angle = 0)
{
    f.SetX(x);
    f.SetY(y);
    f.SetWidth(w);
    f.SetHeight(h);
    f.SetAngle(angle);
}

// Sets "Drucker"/"NoRotate" for the lifetime of the guard.
class ScopedNoRotate {
public:
    explicit ScopedNoRotate(int value)
    {
        Settings().WriteInteger(RegSection::Drucker, RegKey::NoRotate, value);
    }
    // The destructor deletes the key rather than restoring an earlier value.
    ~ScopedNoRotate() { Settings().DeleteKey(RegSection::Drucker, RegKey::NoRotate); }
};

// Number of recorded drawing calls of one kind.
int Count(const RecordingSurface &s, SurfaceRecord::Kind kind)
{
    int n = 0;
    for (const SurfaceRecord &r : s.Records())
        n += r.kind == kind;
    return n;
}

} // namespace

TEST(RotateText, TrackerHasNoEdgeHandles)
{
    TTextTestView view;
    TRotateText r(&view);
    // A circular text gets only corner and rotation handles; a plain TText gets all of them.
    EXPECT_EQ(r.Tracker().Handles(), HandleSet::Corners | HandleSet::Rotation);
    EXPECT_EQ(view.lastKind, TrackerKind::Rect);
    TText t(&view);
    EXPECT_EQ(t.Tracker().Handles(), HandleSet::All);
}

TEST(RotateText, RubberBandGivesASquare)
{
    TTextTestView view;
    struct Case {
        QPoint a, b;
    };
    // The second drag runs right to left and bottom to top.
    for (const Case &c : {Case{{100, 100}, {300, 180}}, Case{{300, 400}, {250, 100}}}) {
        TRotateText r(&view);
        r.SetFromPixels(c.a.x(), c.a.y(), c.b.x(), c.b.y());
        TRechteck box(&view);
        box.SetFromPixels(c.a.x(), c.a.y(), c.b.x(), c.b.y());
        ASSERT_NE(box.Width(), box.Height());
        // The square's side is the shorter side of the rectangle from the same drag, and both
        // share the same X and Y.
        EXPECT_DOUBLE_EQ(r.Width(), std::min(box.Width(), box.Height()));
        EXPECT_DOUBLE_EQ(r.Height(), r.Width());
        EXPECT_DOUBLE_EQ(r.X(), box.X());
        EXPECT_DOUBLE_EQ(r.Y(), box.Y());
    }
}

TEST(RotateText, PositionDialogSizesProportionally)
{
    TTextTestView view;
    TRotateText r(&view);
    Place(r, 50, 50, 40, 40);
    TPositionDialogData asked;
    TScopedDialog<TPositionDialogData> dialog([&](TPositionDialogData &d) {
        asked = d;
        d.x = 7000;
        d.y = -6000;
        d.width = 30;
        d.height = 30;
        return true;
    });
    EXPECT_TRUE(r.EditProperties());
    EXPECT_TRUE(asked.proportional);
    EXPECT_DOUBLE_EQ(asked.positionLimit, 5000.0);
    // The positions are clamped to the limit on both sides: 7000 becomes 5000 and -6000 becomes
    // -5000.
    EXPECT_DOUBLE_EQ(r.X(), 5000.0);
    EXPECT_DOUBLE_EQ(r.Y(), -5000.0);
    EXPECT_DOUBLE_EQ(r.Width(), 30.0);
    EXPECT_DOUBLE_EQ(r.Height(), 30.0);
}

TEST(RotateText, TextDialogStoresAllThreeOnOkOnly)
{
    TRotateText r(nullptr);
    r.SetText("alt");
    TRotateTextDialogData asked;
    {
        TScopedDialog<TRotateTextDialogData> dialog([&](TRotateTextDialogData &d) {
            asked = d;
            d.text = "neu";
            d.spacing = 0.7;
            d.inside = true;
            // Returning false cancels, so nothing may be stored.
            return false;
        });
        EXPECT_FALSE(r.EditCircleText());
    }
    EXPECT_EQ(asked.text, "alt");
    // The dialog was offered the current text, spacing 1.2 and inside off.
    EXPECT_DOUBLE_EQ(asked.spacing, 1.2);
    EXPECT_FALSE(asked.inside);
    EXPECT_EQ(r.Text(), "alt");

    struct Case {
        QString text;
        double spacing;
        bool inside;
        QString storedText;
        double storedSpacing;
    };
    // Text longer than 255 characters is cut to 255; spacing is clamped, 9 to 5 and 0 up to 0.1.
    const Case cases[] = {
        {"neu", 0.7, true, "neu", 0.7},
        {QString(300, 'x'), 9.0, false, QString(255, 'x'), 5.0},
        {"", 0.0, true, "", 0.1},
    };
    for (const Case &c : cases) {
        TScopedDialog<TRotateTextDialogData> dialog([&](TRotateTextDialogData &d) {
            d.text = c.text;
            d.spacing = c.spacing;
            d.inside = c.inside;
            return true;
        });
        EXPECT_TRUE(r.EditCircleText());
        EXPECT_EQ(r.Text(), c.storedText);
        EXPECT_DOUBLE_EQ(r.Spacing(), c.storedSpacing);
        // Inside is stored as 1 or 0.
        EXPECT_EQ(r.Inside(), c.inside ? 1 : 0);
    }
}

TEST(RotateText, HitTestFollowsTheDrawnArc)
{
    TTextTestView view;
    TRotateText r(&view);
    Place(r, 60, 60, 80, 80);
    r.SetText("RAVELIN");
    // Before the first Draw no arc has been worked out, so even the ring misses.
    EXPECT_FALSE(r.HitTest({view.canvas.MMToPixelX(60.0f), view.canvas.MMToPixelY(21.0f)}))
        << "nothing drawn yet";
    r.Draw();
    EXPECT_GT(r.Arc().OuterRadius, 0.0);
    EXPECT_FALSE(DrawnTexts(view.surface).isEmpty());
    // Over the top: just inside the circle at 12 o'clock hits; the centre,
    // the bottom of the ring and a point outside the circle miss.
    const int cx = view.canvas.MMToPixelX(60.0f);
    // The circle runs from 20 to 100 mm down, centre 60 and size 80.
    const int top = view.canvas.MMToPixelY(20.0f);
    const int bottom = view.canvas.MMToPixelY(100.0f);
    EXPECT_TRUE(r.HitTest({cx, top + 4}));
    EXPECT_FALSE(r.HitTest({cx, view.canvas.MMToPixelY(60.0f)}));
    EXPECT_FALSE(r.HitTest({cx, bottom - 4}));
    EXPECT_FALSE(r.HitTest({cx, top - 20}));

    // Along the bottom the arc moves there.
    r.SetInside(1);
    // Clear the records so only the redraw on the inside arc counts.
    view.surface.Clear();
    r.Draw();
    EXPECT_TRUE(r.HitTest({cx, bottom - 4}));
    EXPECT_FALSE(r.HitTest({cx, top + 4}));
}

TEST(RotateText, PrinterWithoutFontRotationFillsGlyphOutlines)
{
    TRotateText r(nullptr);
    Place(r, 40, 40, 60, 60);
    r.SetText("OK");
    TTestLabelPrint job;
    struct Case {
        int noRotate;
        bool printer;
        bool outlines;
    };
    // Outlines are expected only when NoRotate is 1 and the canvas has a printer; otherwise two
    // text outputs, one for each letter of "OK".
    for (const Case &c : {Case{0, true, false}, Case{1, true, true}, Case{1, false, false}}) {
        // Scoped to one iteration, so each case starts without the key.
        ScopedNoRotate setting(c.noRotate);
        TRecordingCanvas paper;
        if (c.printer)
            paper.canvas.SetPrinter(&job);
        r.Print(paper.canvas);
        const int texts = Count(paper.surface, SurfaceRecord::Kind::ExtTextOut);
        const int shapes = Count(paper.surface, SurfaceRecord::Kind::PolyPolygon);
        if (c.outlines) {
            EXPECT_EQ(texts, 0) << c.noRotate << c.printer;
            EXPECT_GT(shapes, 0) << c.noRotate << c.printer;
        } else {
            EXPECT_EQ(texts, 2) << c.noRotate << c.printer;
            EXPECT_EQ(shapes, 0) << c.noRotate << c.printer;
        }
    }
}
