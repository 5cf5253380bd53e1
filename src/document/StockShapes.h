#pragma once
// The special label stocks, each described once, as data: the label's box
// and its parts (rings, rectangles, rounded rectangles, lines, fold lines,
// cut marks) in millimetres on the label, origin top left, y down. The stock
// shape (TWasserzeichen) draws the shadow, the paper and the guides from the
// description; the sub-label areas the ring printing clips to and tests
// figures against, and the ring centres of the CD ring commands, come from
// it as well. A key without a description is a plain A4 rectangle.
#include <QPointF>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

// Capability bits of a stock, derived from its key.
namespace StockCaps {
constexpr uint8_t PortraitOnly = 1;   // landscape is not allowed
constexpr uint8_t RotatedVariant = 2; // the sheet can be used turned by 180 degrees
constexpr uint8_t BackSide = 4;       // the back side of the sheet can be laid out
} // namespace StockCaps

// One area of a special sheet onto which figures are confined when printed,
// in millimetres on the sheet (the stock enlarges and mirrors them).
struct TSubLabelArea {
    bool ellipse = false;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

enum class StockPartKind : uint8_t {
    Ring,      // a disc label: points[0] the centre, outer and inner radius
    Hole,      // a round hole: points[0] the centre, outer the radius
    Rect,      // a rectangle between points[0] and points[1], right and bottom edge included
    RoundRect, // a rectangle between points[0] and points[1], outer the corner radius
    Line,      // from points[0] to points[1]
    Polyline,  // open, through points
    OpenFrame, // a strip frame between points[0] and points[1], open to the right:
               // its right edge only as stubs of length outer at both ends
    Fold,      // a fold line from edge to edge (points[0] to points[1]), a 1 mm band
    Polygon,   // a closed outline of straight edges through points
    Path,      // a closed outline: steps says per step "M" (move), "L" (line to
               // the next point) or "B" (a Bézier through the next three points)
};

enum class StockPartUse : uint8_t {
    Outline, // the edge of the paper: shadow, paper and the outline guide
    Guide,   // drawn over the paper in the guide colour
    CutMark, // drawn beside the paper in the corner-mark colour
};

// How a guide is stroked.
enum class GuideStroke : uint8_t { Normal, Dotted, Wide };

struct TStockPart {
    StockPartKind kind = StockPartKind::Line;
    StockPartUse use = StockPartUse::Guide;
    std::vector<QPointF> points;
    double outer = 0.0;
    double inner = 0.0;
    QString steps;
    GuideStroke stroke = GuideStroke::Normal;
    // Left out when the stock shows reduced guides (its coloured variants).
    bool reducible = false;
    // 1 ... 3: the ring (top, middle, bottom) of the CD ring commands.
    int ring = 0;
};

struct TStockShape {
    TStockShape(const char *key, double width, double height, uint8_t capabilities, bool separateAreas,
                bool colouredRings, std::vector<TStockPart> parts)
        : key(QLatin1String(key)), width(width), height(height), capabilities(capabilities),
          separateAreas(separateAreas), colouredRings(colouredRings), parts(std::move(parts))
    {
    }

    QString key;
    // The label's box in millimetres.
    double width = 210.0;
    double height = 297.0;
    uint8_t capabilities = 0;
    // The rings and rectangles are sub-labels, printed separately: each is a
    // sub-label area.
    bool separateAreas = false;
    // The rings show the sheet colour on the paper.
    bool colouredRings = false;
    std::vector<TStockPart> parts;
    // Derived from the parts: the sub-label areas in the order of the parts.
    std::vector<TSubLabelArea> areas;
};

// The description of a key (exact comparison); none for every other key.
const TStockShape *FindStockShape(const QString &key);

// A length of the description in the tenths of a millimetre the stock shape
// draws in.
int StockTenths(double mm);
