#include "core/Errors.h"
#include "geometry/TFloatKontur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;

double SegmentDistance(const TSinglePoint &p, const TSinglePoint &a, const TSinglePoint &b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Greatest distance of the true curve, sampled densely, from the polyline.
double CurveToPolyline(const std::function<TSinglePoint(double)> &curve, std::span<const TSinglePoint> poly)
{
    double worst = 0;
    for (int i = 0; i <= 2000; ++i) {
        const TSinglePoint p = curve(i / 2000.0);
        double best = std::numeric_limits<double>::max();
        for (size_t k = 1; k < poly.size(); ++k)
            best = std::min(best, SegmentDistance(p, poly[k - 1], poly[k]));
        worst = std::max(worst, best);
    }
    return worst;
}

} // namespace

TEST(FloatKontur, RoundToApproximatesAQuarterCircle)
{
    TFloatKontur k(0, 0, 1, 1);
    k.MoveTo(0, 10);
    k.RoundTo(0, 0, 10, 0);
    ASSERT_GT(k.Count(), 4);
    EXPECT_EQ(k.Point(k.Count() - 1), (TSinglePoint{10, 0}));
    // Every point on the circle of radius 10 about (10, 10).
    for (const TSinglePoint &p : k.Points())
        EXPECT_NEAR(std::hypot(p.x - 10.0, p.y - 10.0), 10.0, 0.01) << p.x << "," << p.y;
    // And the circle never strays further than the tolerance from the polyline.
    const auto circle = [](double t) {
        const double a = kPi + t * kPi / 2; // from (0, 10) to (10, 0) round (10, 10)
        return TSinglePoint{float(10 + 10 * std::cos(a)), float(10 + 10 * std::sin(a))};
    };
    EXPECT_LT(CurveToPolyline(circle, k.Points()), 0.7 + 0.01);
}

TEST(FloatKontur, BezierFlatteningStaysWithinTolerance)
{
    const TSinglePoint s[] = {{0, 0}, {300, -200}, {-100, 400}, {500, 150}};
    TFloatKontur k(0, 0, 1, 1);
    k.MoveTo(s[0].x, s[0].y);
    k.CubicTo(s[1].x, s[1].y, s[2].x, s[2].y, s[3].x, s[3].y);
    const auto curve = [&](double t) {
        const double u = 1 - t;
        return TSinglePoint{
            float(u * u * u * s[0].x + 3 * u * u * t * s[1].x + 3 * u * t * t * s[2].x + t * t * t * s[3].x),
            float(u * u * u * s[0].y + 3 * u * u * t * s[1].y + 3 * u * t * t * s[2].y + t * t * t * s[3].y)};
    };
    EXPECT_LE(CurveToPolyline(curve, k.Points()), 0.7 + 0.05);
    EXPECT_EQ(k.Point(k.Count() - 1), s[3]);
    // Adaptive: a long curve needs many points, but not absurdly many.
    EXPECT_GT(k.Count(), 20);
    EXPECT_LT(k.Count(), 500);
}

TEST(FloatKontur, CurvesStartFromTheLastPointOrTheCentre)
{
    TFloatKontur empty(50, 60, 100, 100);
    empty.CubicTo(50, 0, 100, 0, 100, 60);
    EXPECT_EQ(empty.Point(0), (TSinglePoint{50, 60}));

    TFloatKontur k(50, 60, 100, 100);
    k.MoveTo(0, 0);
    const TSinglePoint line[] = {{0, 0}, {10, 0}};
    k.BezierTo(line); // a straight "curve" appends only its end
    ASSERT_EQ(k.Count(), 2);
    EXPECT_EQ(k.Point(1), (TSinglePoint{10, 0}));
}

TEST(FloatKontur, PolarPointsAndMirrors)
{
    TFloatKontur k(100, 50, 40, 20);
    TSinglePoint p;
    k.PolarPoint(p, 0, 0.5f);
    EXPECT_NEAR(p.x, 120, 1e-4);
    EXPECT_NEAR(p.y, 50, 1e-4);
    k.PolarPoint(p, 90, 0.5f); // down on the screen
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 60, 1e-4);
    k.AddPolar(180, 1.0f);
    EXPECT_NEAR(k.Point(0).x, 60, 1e-4);
    EXPECT_EQ(k.MirrorX({110, 7}), (TSinglePoint{90, 7}));
    EXPECT_EQ(k.MirrorXY({110, 7}), (TSinglePoint{90, 93}));
    k.Clear();
    EXPECT_EQ(k.Count(), 0);
}

TEST(FloatKontur, ArcsRunBetweenTheirAngles)
{
    const struct {
        bool arcTo;
        float x1, y1, x2, y2, from, to;
        float endAngle;  // where the arc ends
        float midAngle;  // an angle the arc passes
        float skipAngle; // an angle it must not pass (NaN: none)
    } cases[] = {
        {false, 0, 0, 200, 100, 0, 90, 90, 45, 180},
        {false, 0, 0, 200, 100, 90, 0, 0, 45, 180},               // backwards
        {false, 200, 100, 0, 0, 0, 90, 90, 45, 180},              // corners swapped: same ellipse
        {true, 0, 0, 200, 100, 10, -10, 350, 180, std::nanf("")}, // raised by 360: the long way
        {true, 0, 0, 200, 100, 30, 60, 60, 45, 180},
    };
    for (const auto &c : cases) {
        TFloatKontur k(100, 50, 200, 100);
        const auto at = [](float deg) {
            const double a = deg * kPi / 180;
            return TSinglePoint{float(100 + 100 * std::cos(a)), float(50 + 50 * std::sin(a))};
        };
        k.MoveTo(at(c.from).x, at(c.from).y);
        if (c.arcTo)
            k.ArcTo(c.x1, c.y1, c.x2, c.y2, c.from, c.to);
        else
            k.Arc(c.x1, c.y1, c.x2, c.y2, c.from, c.to);
        ASSERT_GE(k.Count(), 2) << c.from << " " << c.to;
        const TSinglePoint end = k.Point(k.Count() - 1);
        EXPECT_NEAR(end.x, at(c.endAngle).x, 0.01) << c.from << " " << c.to;
        EXPECT_NEAR(end.y, at(c.endAngle).y, 0.01) << c.from << " " << c.to;
        // The start is not appended again.
        EXPECT_NE(k.Point(1), k.Point(0));
        const auto near = [&](float deg) {
            const TSinglePoint q = at(deg);
            for (int i = 1; i < k.Count(); ++i)
                if (SegmentDistance(q, k.Point(i - 1), k.Point(i)) < 1.0)
                    return true;
            return false;
        };
        EXPECT_TRUE(near(c.midAngle)) << c.from << " " << c.to;
        if (!std::isnan(c.skipAngle)) {
            EXPECT_FALSE(near(c.skipAngle)) << c.from << " " << c.to;
        }
    }
}

TEST(FloatKontur, ArcToAWholeNumberOfTurnsBackIsAPoint)
{
    TFloatKontur k(100, 50, 200, 100);
    k.MoveTo(200, 50);
    k.ArcTo(0, 0, 200, 100, 0, -720); // raised to 0
    ASSERT_EQ(k.Count(), 2);
    EXPECT_NEAR(k.Point(1).x, 200, 1e-3);
    EXPECT_NEAR(k.Point(1).y, 50, 1e-3);
}

TEST(FloatKontur, HostileAnglesAndFunctionsEndQuickly)
{
    TFloatKontur k(0, 0, 100, 100);
    k.MoveTo(0, 0);
    // A huge gap between the angles used to be closed one turn at a time.
    k.ArcTo(0, 0, 100, 100, 1e30f, -1e30f);
    k.ArcTo(0, 0, 100, 100, 0, -std::numeric_limits<float>::infinity());
    k.Arc(0, 0, 100, 100, std::nanf(""), 90);
    EXPECT_LT(k.Count(), 70000);

    // A function that breaks down ends its subdivision instead of running
    // every segment to the depth limit.
    TFloatKontur f(0, 0, 100, 100);
    f.CurveFunction([](float) { return TSinglePoint{std::nanf(""), 0}; }, 0, 1);
    EXPECT_LE(f.Count(), 1);
    f.CurveFunction(
        [](float t) {
            return TSinglePoint{t < 0.5f ? 0.0f : std::numeric_limits<float>::infinity(), t};
        },
        0, 1);
    EXPECT_LE(f.Count(), 40);
}

TEST(FloatKontur, CurveFunctionSamplesAdaptively)
{
    TFloatKontur k(0, 0, 1, 1);
    const auto wave = [](float t) { return TSinglePoint{t * 400.0f, float(50.0 * std::sin(t * 2 * kPi))}; };
    k.MoveTo(0, 0);
    // In two spans, as the wave shapes do: over one whole period the middle
    // point lies on the chord.
    k.CurveFunction(wave, 0, 0.5f);
    k.CurveFunction(wave, 0.5f, 1);
    EXPECT_LT(CurveToPolyline([&](double t) { return wave(float(t)); }, k.Points()), 0.7 + 0.05);
    EXPECT_NEAR(k.Point(k.Count() - 1).x, 400, 1e-3);
}

TEST(FloatKontur, ToDevicePointsTurnsAboutTheCentreAndRounds)
{
    TFloatKontur k(10, 20, 1, 1);
    k.MoveTo(20, 20);
    k.LineTo(10, 30.5f);
    k.LineTo(12.5f, 20);
    k.LineTo(13.5f, 20);

    int last = -1;
    std::vector<QPoint> pts(4);
    k.ToDevicePoints(pts, last, 0);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(pts[1], QPoint(10, 30)); // 30.5 to even
    EXPECT_EQ(pts[2], QPoint(12, 20));
    EXPECT_EQ(pts[3], QPoint(14, 20));

    k.ToDevicePoints(pts, last, 90); // clockwise on the screen
    EXPECT_EQ(pts[0], QPoint(10, 30));
    EXPECT_EQ(pts[1], QPoint(0, 20)); // 10.5 below turns to -10.5 left: -0.5 to even
    EXPECT_EQ(k.DevicePoints(-90)[0], QPoint(10, 10));

    for (size_t wrong : {0u, 3u, 5u}) {
        std::vector<QPoint> bad(wrong);
        try {
            k.ToDevicePoints(bad, last, 0);
            FAIL() << "no error for " << wrong;
        } catch (const ERavelinError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Punktarray ist nicht richtig dimensioniert"));
        }
    }
}
