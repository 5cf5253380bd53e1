// Sheet geometry against an independent catalogue of real label sheets: the
// A4 rectangular templates of the Debian package glabels-data. Each becomes
// a user stock (width, height, left and top margin, pitch less size as gap)
// and the label rectangles DrawSheet draws must sit where the template puts
// its labels, portrait and landscape.
#include "document/TEtikett.h"

#include "geometry/RecordingSurface.h"
#include "geometry/TScaleCanvas.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

// One template reduced to a single label size and a single grid. Width and height are the label's
// size in millimetres. There are nx columns and ny rows. x0,y0 is the first label's top-left
// corner, and dx,dy is the step from one label to the next.
struct TemplateSheet {
    QString name;
    double width = 0, height = 0;
    int nx = 0, ny = 0;
    double x0 = 0, y0 = 0, dx = 0, dy = 0;
};

// Takes every directory under /usr/share whose name contains "glabels" and collects the
// *-templates.xml files from its templates folder. Without the package the list is empty, and the
// test hands that to RAVELIN_REQUIRE_PACKAGE.
QStringList TemplateFiles()
{
    QStringList files;
    const QDir share(QStringLiteral("/usr/share"));
    for (const QString &dir : share.entryList({QStringLiteral("*glabels*")}, QDir::Dirs)) {
        const QDir templates(share.filePath(dir + QStringLiteral("/templates")));
        for (const QString &f : templates.entryList({QStringLiteral("*-templates.xml")}, QDir::Files))
            files << templates.filePath(f);
    }
    return files;
}

// A length with its unit; a bare number is in points.
std::optional<double> Millimetres(QStringView text)
{
    struct Unit {
        const char *suffix;
        double mm;
    };
    static const Unit units[] = {
        {"mm", 1.0}, {"cm", 10.0}, {"in", 25.4}, {"pt", 25.4 / 72.0}, {"pc", 25.4 / 6.0}};
    // Text without a known suffix is taken as points. Examples: "2in" gives 2 × 25.4 = 50.8 mm,
    // and "72" gives 72 × 25.4/72 = 25.4 mm.
    double factor = 25.4 / 72.0;
    for (const Unit &u : units)
        if (text.endsWith(QLatin1String(u.suffix))) {
            factor = u.mm;
            // Every suffix in the table is two characters long, so dropping two leaves only the
            // number.
            text.chop(2);
            break;
        }
    bool ok = false;
    const double v = text.toDouble(&ok);
    // Text that is empty or not a number gives nullopt, which marks the template as unusable.
    return ok ? std::optional<double>(v * factor) : std::nullopt;
}

// The A4 templates with one rectangular label shape laid out in one grid.
std::vector<TemplateSheet> A4RectangleSheets(const QString &path)
{
    // A streaming parse in which each Template element starts fresh state. Its Label- and Layout
    // children fill in that state, and its end tag decides whether the sheet is kept.
    std::vector<TemplateSheet> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    std::optional<TemplateSheet> current;
    int shapes = 0, layouts = 0;
    bool usable = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto attr = [&](const char *n) { return xml.attributes().value(QLatin1String(n)); };
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("Template")) {
                current.reset();
                shapes = layouts = 0;
                // Only A4 templates that do not name an equivalent start a sheet. For any other
                // template current stays empty, so its children are skipped.
                usable = attr("size") == QLatin1String("A4") && attr("equiv").isEmpty();
                if (usable) {
                    current.emplace();
                    current->name = attr("brand").toString() + QLatin1Char(' ') + attr("part").toString();
                }
            } else if (current && xml.name().startsWith(QLatin1String("Label-"))) {
                ++shapes;
                // Every Label- element is counted, so a second shape rejects the template at its
                // end tag, even a second rectangle. A shape that is not a rectangle rejects it at
                // once.
                usable = usable && xml.name() == QLatin1String("Label-rectangle");
                const auto w = Millimetres(attr("width")), h = Millimetres(attr("height"));
                usable = usable && w && h;
                current->width = w.value_or(0);
                current->height = h.value_or(0);
            } else if (current && xml.name() == QLatin1String("Layout")) {
                ++layouts;
                const auto x0 = Millimetres(attr("x0")), y0 = Millimetres(attr("y0"));
                const auto dx = Millimetres(attr("dx")), dy = Millimetres(attr("dy"));
                // A missing nx or ny parses as 0, which the check at the end tag rejects.
                current->nx = attr("nx").toInt();
                current->ny = attr("ny").toInt();
                usable = usable && x0 && y0 && dx && dy;
                current->x0 = x0.value_or(0);
                current->y0 = y0.value_or(0);
                current->dx = dx.value_or(0);
                current->dy = dy.value_or(0);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("Template")) {
            // Kept only with exactly one shape and one layout, at least one label per row and
            // column, no more labels than a stock can hold, and a positive size.
            if (current && usable && shapes == 1 && layouts == 1 && current->nx >= 1 && current->ny >= 1 &&
                current->nx * current->ny <= TEtikett::kMaxLabels && current->width > 0 &&
                current->height > 0)
                out.push_back(*current);
            current.reset();
        }
    }
    return out;
}

TEtikett StockOf(const TemplateSheet &t)
{
    TEtikett s;
    s.SetName(t.name);
    s.SetFormatText(EtikettKatalog::UserFormatText(float(t.width), float(t.height)));
    s.SetLabelWidth(float(t.width));
    s.SetLabelHeight(float(t.height));
    s.SetMarginLeft(float(t.x0));
    s.SetMarginTop(float(t.y0));
    // With one column or row the pitch is often given as 0.
    s.SetGapX(t.nx > 1 ? float(t.dx - t.width) : 0.0f);
    s.SetGapY(t.ny > 1 ? float(t.dy - t.height) : 0.0f);
    s.SetAcross(t.nx);
    s.SetDown(t.ny);
    return s;
}

TEST(GlabelsSheet, LabelRectanglesMatchTheTemplateLayouts)
{
    const QStringList files = TemplateFiles();
    RAVELIN_REQUIRE_PACKAGE(!files.isEmpty(), "glabels-data", "/usr/share/*glabels*/templates");
    constexpr double kScale = 10.0; // pixels per millimetre
    int sheets = 0;
    for (const QString &path : files) {
        for (const TemplateSheet &t : A4RectangleSheets(path)) {
            SCOPED_TRACE(t.name.toStdString());
            ++sheets;
            TEtikett stock = StockOf(t);
            ASSERT_TRUE(stock.GeometryValid());
            for (bool landscape : {false, true}) {
                stock.SetLandscape(landscape);
                RecordingSurface rec;
                TScaleCanvas canvas(&rec);
                canvas.SetPixelsPerMMX(float(kScale));
                canvas.SetPixelsPerMMY(float(kScale));
                stock.DrawSheet(canvas);
                // Each PolyPolygon the sheet drawing records counts as one label. The checks below
                // expect them in row-major order, with row r, column c at index r*nx+c.
                std::vector<QRect> labels;
                for (const SurfaceRecord &r : rec.Records())
                    if (r.kind == SurfaceRecord::Kind::PolyPolygon)
                        labels.push_back(QPolygon(r.points.begin(), r.points.end()).boundingRect());
                ASSERT_EQ(labels.size(), size_t(t.nx * t.ny)) << "landscape " << landscape;
                for (int r = 0; r < t.ny; ++r)
                    for (int c = 0; c < t.nx; ++c) {
                        double x = t.x0 + c * t.dx, y = t.y0 + r * t.dy, w = t.width, h = t.height;
                        // In landscape the expected grid is the portrait one transposed: x and y
                        // swap, and width and height swap.
                        if (landscape) {
                            std::swap(x, y);
                            std::swap(w, h);
                        }
                        const QRect &got = labels[size_t(r * t.nx + c)];
                        // Within one pixel of the exact place: the stock adds
                        // its single-precision steps.
                        ASSERT_NEAR(got.left(), x * kScale, 1.0) << "column " << c << " row " << r;
                        ASSERT_NEAR(got.top(), y * kScale, 1.0) << "column " << c << " row " << r;
                        ASSERT_NEAR(got.right(), (x + w) * kScale, 1.0) << "column " << c << " row " << r;
                        ASSERT_NEAR(got.bottom(), (y + h) * kScale, 1.0) << "column " << c << " row " << r;
                    }
            }
        }
    }
    // The package holds a few hundred such sheets.
    EXPECT_GT(sheets, 100);
    RecordProperty("sheets", sheets);
}

} // namespace
