// The regions of the special stocks, derived from their one description:
// the label's clip outline and the sub-label areas the ring printing clips
// to, at 300 and 600 ppi, compared with fingerprints (pixel count, bounds and
// a hash of the pixel rectangles) recorded when each stock's outline and
// areas were still written out by hand. Set RAVELIN_RECORD_STOCK_REGIONS=1
// to print the table again.
#include "document/TEtikett.h"
#include "document/uWasserzeichen.h"
#include "geometry/RecordingSurface.h"
#include "geometry/TScaleCanvas.h"

#include <QRegion>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

const char *const kKeys[] = {
    "none",    "QM-5101", "QM-5105", "QM-510X", "QM-5111",     "QM-5103EX", "QM-5103",
    "QM-5104", "QM-5107", "QM-5108", "QM-5109", "QM-5112",     "QM-5102",   "QM-TEST",
    "KR-7001", "KR-7002", "KR-7003", "KR-7004", "NUVOXVIDEO1", "KR-7005",   "NUVOXGRUSS1",
    "VX-6001", "VX-6005", "VX-6004", "VX-6002", "VX-6003",     "VX-RING3",
};

struct Fingerprint {
    long long pixels = 0;
    QRect bounds;
    quint64 hash = 1469598103934665603ull;
    bool operator==(const Fingerprint &) const = default;
};

Fingerprint Print(const Region &region)
{
    Fingerprint f;
    const QRegion pixels = region.ToQRegion();
    f.bounds = pixels.boundingRect();
    for (const QRect &r : pixels) {
        f.pixels += static_cast<long long>(r.width()) * r.height();
        for (int v : {r.x(), r.y(), r.width(), r.height()}) {
            f.hash ^= static_cast<quint32>(v);
            f.hash *= 1099511628211ull;
        }
    }
    return f;
}

std::string Text(const Fingerprint &f)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%lld, {%d, %d, %d, %d}, 0x%016llxull", f.pixels, f.bounds.x(),
                  f.bounds.y(), f.bounds.width(), f.bounds.height(), static_cast<unsigned long long>(f.hash));
    return buffer;
}

// Every region of every special stock under a name: the outline in each of
// the four orientations on a label rectangle of the box's size, and the
// sub-label areas of the sheet (plain and turned).
std::map<std::string, Fingerprint> Current()
{
    std::map<std::string, Fingerprint> out;
    for (int ppi : {300, 600}) {
        const double perMM = ppi / 25.4;
        for (const char *key : kKeys) {
            TWasserzeichen shape;
            shape.Identify(QLatin1String(key) + QStringLiteral(" xxx"));
            const int w = static_cast<int>(std::lround(shape.BoxWidth() / 10.0 * perMM));
            const int h = static_cast<int>(std::lround(shape.BoxHeight() / 10.0 * perMM));
            const char *const turns[] = {"plain", "landscape", "rotated", "backside"};
            for (int turn = 0; turn < 4; ++turn) {
                shape.SetOrientation(turn == 1, turn == 2, turn == 3);
                const TRect rect = turn == 1 ? TRect(7, 11, 7 + h, 11 + w) : TRect(7, 11, 7 + w, 11 + h);
                const std::optional<Region> outline = shape.OutlineRegion(rect);
                const std::string name =
                    std::string(key) + " " + std::to_string(ppi) + " outline " + turns[turn];
                out[name] = outline ? Print(*outline) : Fingerprint{-1, {}, 0};
            }

            for (bool rotated : {false, true}) {
                TEtikett stock;
                stock.SetName(QLatin1String(key));
                stock.SetRotated(rotated);
                if (rotated && !stock.Rotated())
                    continue;
                RecordingSurface surface;
                TScaleCanvas canvas(&surface);
                canvas.SetPixelsPerMMX(static_cast<float>(perMM));
                canvas.SetPixelsPerMMY(static_cast<float>(perMM));
                std::vector<Region> regions;
                stock.BuildSubLabelRegions(canvas, regions);
                out[std::string(key) + " " + std::to_string(ppi) + (rotated ? " areas turned" : " areas") +
                    " count"] = Fingerprint{static_cast<long long>(regions.size()), {}, 0};
                for (std::size_t i = 0; i < regions.size(); ++i)
                    out[std::string(key) + " " + std::to_string(ppi) +
                        (rotated ? " areas turned " : " areas ") + std::to_string(i)] = Print(regions[i]);
            }
        }
    }
    return out;
}

struct Expected {
    const char *name;
    Fingerprint print;
};

// Recorded from the stock shapes written out by hand, key by key.
const Expected kExpected[] = {
#include "StockRegionsExpected.inc"
};

TEST(StockRegions, EqualTheRegionsRecordedBeforeTheStocksBecameData)
{
    const std::map<std::string, Fingerprint> now = Current();
    if (qEnvironmentVariableIsSet("RAVELIN_RECORD_STOCK_REGIONS")) {
        for (const auto &[name, print] : now)
            std::printf("    {\"%s\", {%s}},\n", name.c_str(), Text(print).c_str());
        GTEST_SKIP() << "recorded";
    }
    ASSERT_EQ(now.size(), std::size(kExpected));
    for (const Expected &e : kExpected) {
        const auto it = now.find(e.name);
        ASSERT_NE(it, now.end()) << e.name;
        EXPECT_EQ(it->second, e.print)
            << e.name << ": now " << Text(it->second) << ", recorded " << Text(e.print);
    }
}

} // namespace
