/*
 * Checks AppendGlyphOutline, which turns glyph records in 26.6 fixed point (on-curve, conic and
 * cubic points, with each contour's last point index in contourEnds) into TKonturList contours
 * placed at an origin, with y turned down. Pt and One build the records, and Describe prints each
 * contour's strokes as letters with their points, so whole contours compare as strings. The cases
 * cover implied midpoints between conic points, contours that start off-curve, closing, repeated
 * points, rounding and contour ends past the points.
 */
#include "text/GlyphOutline.h"
#include "text/TKonturList.h"

#include <gtest/gtest.h>

namespace {

using P = TGlyphOutline::Point;
constexpr auto On = TGlyphOutline::On;
constexpr auto Off = TGlyphOutline::Conic;
constexpr auto Cub = TGlyphOutline::Cubic;

// Whole units to 26.6.
P Pt(int x, int y, TGlyphOutline::Tag tag)
{
    // Whole units times 64 give 26.6 values.
    return {long(x) * 64, long(y) * 64, tag};
}

TGlyphOutline One(std::initializer_list<P> points)
{
    TGlyphOutline g;
    g.points = points;
    // contourEnds holds the index of each contour's last point, so one contour covers every point.
    g.contourEnds = {int(g.points.size()) - 1};
    return g;
}

std::string Describe(const TKontur &k)
{
    std::string s;
    for (const TStroke &st : k.Strokes()) {
        // The stroke kind's value picks its letter from "MLQC"; coordinates print truncated to
        // int.
        s += "MLQC"[int(st.kind)];
        for (int i = 0; i < st.UsedPoints(); ++i)
            s += " " + std::to_string(int(st.Point(i).x)) + "," + std::to_string(int(st.Point(i).y));
        s += "; ";
    }
    return s;
}

} // namespace

TEST(GlyphOutline, ContoursFromRecords)
{
    const struct {
        const char *name;
        TGlyphOutline outline;
        const char *expected;
    } cases[] = {
        {"lines, closed back to the start, y turned down", One({Pt(0, 0, On), Pt(10, 0, On), Pt(10, 10, On)}),
         "M 0,0; L 10,0; L 10,-10; L 0,0; "},
        {"repeated points are skipped", One({Pt(0, 0, On), Pt(10, 0, On), Pt(10, 0, On), Pt(0, 0, On)}),
         "M 0,0; L 10,0; L 0,0; "},
        {"a three-point spline gives two strokes meeting at the midpoint of the inner points",
         One({Pt(0, 0, On), Pt(10, 20, Off), Pt(30, 20, Off), Pt(40, 0, On)}),
         "M 0,0; Q 10,-20 20,-20; Q 30,-20 40,0; L 0,0; "},
        {"midpoints are halves towards zero",
         One({Pt(0, 0, On), Pt(-1, 3, Off), Pt(-4, 6, Off), Pt(5, 0, On)}),
         "M 0,0; Q -1,-3 -2,-4; Q -4,-6 5,0; L 0,0; "},
        {"a trailing spline closes the contour at its start",
         One({Pt(0, 0, On), Pt(10, 0, On), Pt(10, 10, Off)}), "M 0,0; L 10,0; Q 10,-10 0,0; "},
        {"starting off-curve: the last point starts it when on-curve",
         One({Pt(10, 10, Off), Pt(20, 0, On), Pt(0, 0, On)}), "M 0,0; Q 10,-10 20,0; L 0,0; "},
        {"all off-curve: the midpoint of the last and first starts it",
         One({Pt(0, 10, Off), Pt(10, 0, Off), Pt(0, -10, Off), Pt(-10, 0, Off)}),
         "M -5,-5; Q 0,-10 5,-5; Q 10,0 5,5; Q 0,10 -5,5; Q -10,0 -5,-5; "},
        {"cubics", One({Pt(0, 0, On), Pt(0, 10, Cub), Pt(10, 10, Cub), Pt(10, 0, On)}),
         "M 0,0; C 0,-10 10,-10 10,0; L 0,0; "},
        {"a single point makes no contour", One({Pt(3, 3, On)}), ""},
    };
    // Every case starts from an empty list at origin (0, 0), so the expected points are the
    // record's with y negated.
    for (const auto &c : cases) {
        TKonturList list;
        AppendGlyphOutline(c.outline, QPoint(0, 0), list);
        std::string got;
        for (const TKontur &k : list.Konturen())
            got += Describe(k);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(GlyphOutline, PlacedAtTheOriginWithRoundingHalfUp)
{
    // 26.6 values: 32/64 rounds up to 1, -32/64 up to 0, 95/64 to 1.
    TGlyphOutline g;
    // (32, -32) rounds to (1, 0) and lands at (101, 50); (95, 0) also rounds to (1, 0), repeats it
    // and is skipped; (0, 96) is 1.5 units, rounds to 2 and lands 2 above the origin at (100, 48).
    g.points = {{32, -32, On}, {95, 0, On}, {0, 96, On}};
    g.contourEnds = {2};
    TKonturList list;
    AppendGlyphOutline(g, QPoint(100, 50), list);
    ASSERT_EQ(list.KonturCount(), 1);
    EXPECT_EQ(Describe(list.Kontur(0)), "M 101,50; L 100,48; L 101,50; ");
    // Just below the half, -33/64 rounds to -1, while exactly -32/64 rounds up to 0.
    EXPECT_EQ(Round26Dot6(-33), -1);
    EXPECT_EQ(Round26Dot6(-32), 0);
}

TEST(GlyphOutline, SeveralContoursAndBadEnds)
{
    TGlyphOutline g;
    g.points = {Pt(0, 0, On), Pt(5, 0, On), Pt(5, 5, On), Pt(1, 1, On),
                Pt(1, 1, On), Pt(9, 9, On), Pt(9, 0, On)};
    // Points 3 and 4 are the same point, which, like a single point, makes no contour; 5 to 6 give
    // the second contour.
    g.contourEnds = {2, 4, 6, 99}; // the second is empty; an end past the points stops reading
    TKonturList list;
    AppendGlyphOutline(g, QPoint(), list);
    ASSERT_EQ(list.KonturCount(), 2);
    EXPECT_EQ(Describe(list.Kontur(1)), "M 9,-9; L 9,0; L 9,-9; ");
}
