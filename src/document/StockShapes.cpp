/*
 * Builds the table of special stock descriptions and answers lookups into it. Small factory
 * helpers each make one TStockPart, setting its kind, its use and the fields that kind reads.
 * Describe pushes one TStockShape per key with its parts, then derives the sub-label areas of the
 * stocks marked separateAreas. FindStockShape keeps the table in a function-local static, so
 * Describe runs only on the first lookup and every returned pointer stays valid for the rest of
 * the program. StockTenths converts the millimetres of the table into the rounded tenths the stock
 * shape draws in.
 */
#include "document/StockShapes.h"

#include <cmath>
#include <tuple>
#include <utility>

namespace {

using Kind = StockPartKind;
using Use = StockPartUse;

// --- the parts ----------------------------------------------------------------

TStockPart Part(Kind kind, Use use = Use::Guide)
{
    // Every part starts as a Guide unless the helper passes another use; the helpers then fill
    // points and the radius fields that their kind reads.
    TStockPart p;
    p.kind = kind;
    p.use = use;
    return p;
}

// A ring of 0 is not numbered for the CD ring commands. Only QM-5101 and QM-5104 pass 1, 2 and 3;
// QM-5105 passes 1 and 3 and has no ring 2.
TStockPart Ring(double x, double y, double outer, double inner, int ring = 0)
{
    TStockPart p = Part(Kind::Ring);
    p.points = {{x, y}};
    p.outer = outer;
    p.inner = inner;
    p.ring = ring;
    return p;
}

// A hole counts as part of the paper edge (Outline). Its radius goes into outer, and inner stays
// 0.
TStockPart Hole(double x, double y, double radius)
{
    TStockPart p = Part(Kind::Hole, Use::Outline);
    p.points = {{x, y}};
    p.outer = radius;
    return p;
}

// A rectangle is a Guide; its two corners are read back later as the corners of a sub-label area.
TStockPart Rect(double x1, double y1, double x2, double y2)
{
    TStockPart p = Part(Kind::Rect);
    p.points = {{x1, y1}, {x2, y2}};
    return p;
}

// Rounded rectangles are paper edges (Outline), with outer reused as the corner radius.
TStockPart RoundRect(double x1, double y1, double x2, double y2, double radius)
{
    TStockPart p = Part(Kind::RoundRect, Use::Outline);
    p.points = {{x1, y1}, {x2, y2}};
    p.outer = radius;
    return p;
}

TStockPart Line(double x1, double y1, double x2, double y2, GuideStroke stroke = GuideStroke::Normal)
{
    TStockPart p = Part(Kind::Line);
    p.points = {{x1, y1}, {x2, y2}};
    p.stroke = stroke;
    return p;
}

// Polylines are guides by default; CornerMarks passes CutMark so they are drawn beside the paper.
TStockPart Polyline(std::vector<QPointF> points, Use use = Use::Guide)
{
    TStockPart p = Part(Kind::Polyline, use);
    p.points = std::move(points);
    return p;
}

// outer is reused as the stub length of the open right edge. Of the stocks below, only VX-6004
// passes reducible = true, which drops the frames when reduced guides are shown.
TStockPart OpenFrame(double x1, double y1, double x2, double y2, double stub, bool reducible = false)
{
    TStockPart p = Part(Kind::OpenFrame);
    p.points = {{x1, y1}, {x2, y2}};
    p.outer = stub;
    p.reducible = reducible;
    return p;
}

// A fold across the label at y (horizontal) or x (vertical).
TStockPart FoldAcross(double width, double y)
{
    // Horizontal fold: a line from the left edge (x 0) to x = width at height y.
    TStockPart p = Part(Kind::Fold, Use::Outline);
    p.points = {{0.0, y}, {width, y}};
    return p;
}

// Vertical fold: a line from the top (y 0) to y = height at x. For example, QM-5109 folds at x 86
// of its 172 mm width.
TStockPart FoldDown(double x, double height)
{
    TStockPart p = Part(Kind::Fold, Use::Outline);
    p.points = {{x, 0.0}, {x, height}};
    return p;
}

TStockPart Polygon(std::vector<QPointF> points)
{
    TStockPart p = Part(Kind::Polygon, Use::Outline);
    p.points = std::move(points);
    return p;
}

// Takes a copy of the part and changes only its use. Outline(Ring(...)) makes a ring the paper
// edge itself, as for QM-5103EX and KR-7005.
TStockPart Outline(TStockPart part)
{
    part.use = Use::Outline;
    return part;
}

// Each letter of steps uses up points: M and L take one each, B takes three. "MBLBBLB" needs
// 1+3+1+3+3+1+3 = 15 points, which is exactly the VX-6002 list below.
TStockPart Path(const char *steps, std::vector<QPointF> points)
{
    TStockPart p = Part(Kind::Path, Use::Outline);
    p.steps = QLatin1String(steps);
    p.points = std::move(points);
    return p;
}

// The four corner marks of a square label of the given side: 1 mm outside
// its corners, each arm 6 mm long.
std::vector<TStockPart> CornerMarks(double side)
{
    // Worked for side 117: o = -1, l = 5, f = 118, m = 112. The top-left mark runs (-1,5) →
    // (-1,-1) → (5,-1), so each arm is 6 mm long and lies 1 mm outside the edge.
    const double o = -1.0, l = 5.0, f = side + 1.0, m = side - 5.0;
    return {
        Polyline({{o, l}, {o, o}, {l, o}}, Use::CutMark), Polyline({{m, o}, {f, o}, {f, l}}, Use::CutMark),
        Polyline({{f, m}, {f, f}, {m, f}}, Use::CutMark), Polyline({{l, f}, {o, f}, {o, m}}, Use::CutMark)};
}

// The fold expression appends the lists in argument order, so the parts keep that order. Every
// argument only needs begin() and end().
template <class... Lists> std::vector<TStockPart> Parts(Lists &&...lists)
{
    std::vector<TStockPart> out;
    (out.insert(out.end(), lists.begin(), lists.end()), ...);
    return out;
}

// --- the stocks -----------------------------------------------------------------

using namespace StockCaps;

std::vector<TStockShape> Describe()
{
    // The order of the shapes only affects lookup (first match). The order of the parts inside a
    // shape sets the drawing order and the order of the derived areas.
    std::vector<TStockShape> s;

    // CD ring sheets: three rings and three strips, printed one by one; the
    // turned variant mirrors them.
    s.push_back(
        {"QM-5101",
         210,
         297,
         PortraitOnly | RotatedVariant,
         true,
         false,
         {Ring(62, 67, 56.5, 18.5, 1), Ring(146, 148.5, 56.5, 18.5, 2), Ring(62, 230, 56.5, 18.5, 3),
          Rect(132.5, 10.5, 202.5, 62.5), Rect(5.5, 136, 75.5, 161), Rect(132.5, 234.5, 202.5, 286.5)}});
    // Three rings and seven small rings.
    s.push_back(
        {"QM-5104",
         210,
         297,
         PortraitOnly,
         true,
         false,
         {Ring(62.5, 62.5, 57.5, 15, 1), Ring(147.5, 142, 57.5, 15, 2), Ring(62.5, 221.5, 57.5, 15, 3),
          Ring(140, 25, 20, 8.5), Ring(185, 25, 20, 8.5), Ring(185, 70, 20, 8.5), Ring(62.5, 142, 20, 8.5),
          Ring(185, 214, 20, 8.5), Ring(140, 259, 20, 8.5), Ring(185, 259, 20, 8.5)}});
    {
        // Two rings and eight photo strips, one piece.
        TStockShape photo{"QM-5105",
                          210,
                          297,
                          PortraitOnly,
                          false,
                          false,
                          {Ring(105, 78.5, 58.5, 15, 1), Ring(105, 218.5, 58.5, 15, 3)}};
        // Four top/bottom pairs, each giving a left strip (x 6…43) and a right strip (x 167…204):
        // eight rectangles. QM-5105 has separateAreas false, so none of them becomes an area.
        for (const auto &[top, bottom] : {std::pair{20.0, 72.3}, std::pair{84.7, 137.0},
                                          std::pair{160.0, 212.3}, std::pair{224.7, 277.0}}) {
            photo.parts.push_back(Rect(6, top, 43, bottom));
            photo.parts.push_back(Rect(167, top, 204, bottom));
        }
        s.push_back(photo);
    }
    // The mini ring label alone.
    s.push_back({"QM-5103EX", 40, 40, 0, false, false, {Outline(Ring(20, 20, 20, 8.5))}});
    {
        // Twenty mini rings, five rows of four.
        TStockShape minis{"QM-5103", 210, 297, PortraitOnly, false, false, {}};
        // Column centres are 30 + 50·c, giving 30, 80, 130 and 180 mm. Row centres are 38.5 +
        // 55·r, giving 38.5 up to 258.5 mm. These rings stay unnumbered (ring 0).
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 4; ++column)
                minis.parts.push_back(Ring(30 + 50 * column, 38.5 + 55 * row, 20, 8.5));
        s.push_back(minis);
    }
    // CD inlay: front and back with the spine strips; the back side can be
    // laid out.
    s.push_back({"QM-510X",
                 210,
                 297,
                 PortraitOnly | BackSide,
                 false,
                 false,
                 {Rect(29.5, 24, 180.5, 273), Line(29.5, 145, 180.5, 145), Line(29.5, 155, 180.5, 155),
                  Line(59.5, 24, 59.5, 145), Line(36.5, 155, 36.5, 273, GuideStroke::Dotted),
                  Line(173.5, 155, 173.5, 273, GuideStroke::Dotted)}});
    // CD sleeve: the pocket with its flaps and glue strips.
    s.push_back(
        {"QM-5111",
         210,
         297,
         PortraitOnly,
         false,
         false,
         {Rect(43, 26.5, 167, 276.5), Line(44.5, 7, 165.5, 7), Line(43.1, 25, 166.9, 25),
          Line(43, 150.5, 167, 150.5), Line(43, 152.5, 167, 152.5), Line(43, 26.5, 45, 0),
          Line(167, 26.5, 165, 0), Polyline({{43, 152.5}, {11, 155.5}, {11, 273.5}, {43, 276.5}}),
          Line(41.5, 152.7, 41.5, 276.3), Polyline({{167, 152.5}, {199, 155.5}, {199, 273.5}, {167, 276.5}}),
          Line(168.5, 152.7, 168.5, 276.3), Line(43, 276.5, 45, 297), Line(167, 276.5, 165, 297),
          Line(30, 173.5, 30, 256.5, GuideStroke::Wide), Line(180, 173.5, 180, 256.5, GuideStroke::Wide)}});
    // Business card with bevelled corners.
    s.push_back({"QM-5107",
                 86,
                 54,
                 0,
                 false,
                 false,
                 {Polygon({{0, 3},
                           {0.4, 1.4},
                           {1.4, 0.4},
                           {3, 0},
                           {83, 0},
                           {84.6, 0.4},
                           {85.6, 1.4},
                           {86, 3},
                           {86, 51},
                           {85.6, 52.6},
                           {84.6, 53.6},
                           {83, 54},
                           {3, 54},
                           {1.4, 53.6},
                           {0.4, 52.6},
                           {0, 51},
                           {0, 3}})}});
    // Folded cards.
    s.push_back({"QM-5108", 86, 108, 0, false, false, {FoldAcross(86, 54)}});
    s.push_back({"QM-5109", 172, 54, 0, false, false, {FoldDown(86, 54)}});
    s.push_back({"QM-5112", 170, 230, 0, false, false, {FoldAcross(170, 115)}});
    s.push_back({"NUVOXGRUSS1", 170, 240, 0, false, false, {FoldAcross(170, 120)}});
    // Six labels with rounded corners in one piece.
    s.push_back(
        {"QM-5102",
         184,
         90,
         0,
         false,
         false,
         {RoundRect(0, 0, 184, 21, 3), RoundRect(0, 23, 148, 42, 3), RoundRect(0, 44, 78, 90, 3),
          RoundRect(80, 44, 148, 64, 3), RoundRect(80, 69, 178, 90, 3), RoundRect(150, 22, 184, 64, 3)}});
    // A single 40 mm square with rounded corners; it has no rings, so it carries no areas.
    s.push_back({"QM-TEST", 40, 40, 0, false, false, {RoundRect(0, 0, 40, 40, 3)}});
    // Cards with rounded corners.
    for (const auto &[key, w, h] : {std::tuple{"KR-7001", 38.1, 21.2}, std::tuple{"KR-7002", 66.0, 38.1},
                                    std::tuple{"KR-7003", 99.1, 38.1}, std::tuple{"KR-7004", 99.1, 67.7},
                                    std::tuple{"NUVOXVIDEO1", 145.0, 17.0}})
        s.push_back({key, w, h, 0, false, false, {RoundRect(0, 0, w, h, 2)}});
    // A ring card with corner marks for cutting.
    s.push_back({"KR-7005", 117, 117, 0, false, false,
                 Parts(std::vector<TStockPart>{Outline(Ring(58.5, 58.5, 58.5, 20.5))}, CornerMarks(117))});
    // Video cassette labels: two rings and two spine frames; the coloured
    // sheets show the rings in their colour.
    s.push_back({"VX-6001",
                 210,
                 297,
                 PortraitOnly,
                 true,
                 true,
                 {Ring(102, 79.5, 57, 20.5), Ring(102, 219.5, 57, 20.5), OpenFrame(39, 22, 89, 137, 2),
                  OpenFrame(39, 162, 89, 277, 2)}});
    // separateAreas is true, but only the Ring and Rect parts become areas; the three polylines
    // are drawn as guides only.
    s.push_back({"VX-6005",
                 210,
                 297,
                 PortraitOnly,
                 true,
                 false,
                 {Ring(144, 63, 57, 9), Ring(67, 150, 57, 9), Ring(144, 236, 57, 9),
                  Polyline({{144, 6}, {207, 6}, {207, 120}, {144, 120}}),
                  Polyline({{67, 93}, {4, 93}, {4, 207}, {67, 207}}),
                  Polyline({{144, 179}, {207, 179}, {207, 293}, {144, 293}})}});
    s.push_back({"VX-RING3",
                 210,
                 297,
                 PortraitOnly,
                 true,
                 false,
                 {Ring(65.5, 66.5, 57, 20.5), Ring(144, 151, 57, 20.5), Ring(65.5, 236, 57, 20.5),
                  Polyline({{66.5, 9.5}, {6.5, 9.5}, {6.5, 123.5}, {66.5, 123.5}}),
                  Polyline({{144, 94}, {203, 94}, {203, 208}, {144, 208}}),
                  Polyline({{66.5, 179}, {6.5, 179}, {6.5, 293}, {66.5, 293}})}});
    s.push_back({"VX-6004",
                 210,
                 297,
                 PortraitOnly,
                 true,
                 true,
                 {Ring(105, 78.5, 58.5, 9), Ring(105, 217.5, 58.5, 9), OpenFrame(42, 20, 92, 137, 1.5, true),
                  OpenFrame(42, 159, 92, 276, 1.5, true)}});
    // Disc boxes: the rounded outline with the centre hole.
    s.push_back({"VX-6002",
                 78,
                 54.5,
                 0,
                 false,
                 false,
                 {Path("MBLBBLB", {{0, 27.2},
                                   {0, 17},
                                   {5, 4},
                                   {11, 0},
                                   {67, 0},
                                   {73, 4},
                                   {78, 17},
                                   {78, 27.2},
                                   {78, 37.5},
                                   {73, 50.5},
                                   {67, 54.5},
                                   {11, 54.5},
                                   {5, 50.5},
                                   {0, 37.5},
                                   {0, 27.2}}),
                  Hole(39, 27.2, 11)}});
    // Rounded outline plus a centre hole of radius 11 at the middle of 83 × 56.
    s.push_back({"VX-6003", 83, 56, 0, false, false, {RoundRect(0, 0, 83, 56, 3), Hole(41.5, 28, 11)}});

    // The sub-label areas: each ring's outer circle and each rectangle.
    for (TStockShape &shape : s) {
        // Stocks without separate areas keep an empty areas list.
        if (!shape.separateAreas)
            continue;
        for (const TStockPart &p : shape.parts) {
            // Reads the first point of each part, which is the ring centre or a rectangle's first
            // corner; other kinds are ignored below.
            const QPointF &a = p.points.front();
            // A ring's area is the bounding square of its outer circle, marked as an ellipse.
            // Example for QM-5101 ring 1 at (62, 67) with outer 56.5: left 5.5, top 10.5, right
            // 118.5, bottom 123.5.
            if (p.kind == Kind::Ring)
                shape.areas.push_back({true, float(a.x() - p.outer), float(a.y() - p.outer),
                                       float(a.x() + p.outer), float(a.y() + p.outer)});
            else if (p.kind == Kind::Rect)
                shape.areas.push_back(
                    {false, float(a.x()), float(a.y()), float(p.points[1].x()), float(p.points[1].y())});
        }
    }
    return s;
}

} // namespace

const TStockShape *FindStockShape(const QString &key)
{
    // A function-local static is built on the first call, and C++ guarantees that happens once
    // even with concurrent callers.
    static const std::vector<TStockShape> shapes = Describe();
    // Linear search with exact QString comparison; the first shape with the key wins.
    for (const TStockShape &shape : shapes)
        if (shape.key == key)
            return &shape;
    // Any other key gets no description, and the caller treats it as a plain A4 rectangle.
    return nullptr;
}

int StockTenths(double mm)
{
    // std::lround rounds halves away from zero. For example, 56.5 mm becomes 565, 18.25 mm (182.5)
    // becomes 183, and 0.04 mm becomes 0.
    return static_cast<int>(std::lround(mm * 10.0));
}
