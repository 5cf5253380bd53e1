// The text layouts through the PDF surface (QPdfWriter), read back with
// poppler's pdftotext, pdffonts and pdftoppm: right-aligned lines end at the
// box edge, justified lines (per-character advances, as on paper) touch both
// edges, turned lines follow the angle; circular text drawn as glyph
// outlines leaves no text and no font in the PDF but ink on the page, and
// drawn with turned fonts its letters read back.
#include "figures/CircularTextLayout.h"
#include "figures/TextBlockLayout.h"
#include "geometry/QPainterSurface.h"

#include "TestSupport.h"

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

constexpr int kDpi = 150;
constexpr double kPxToMM = 25.4 / kDpi;
constexpr double kPtToMM = 25.4 / 72.0;
// pdftotext's boxes against the surface's pixels.
constexpr double kToleranceMM = 0.15;

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax; // millimetres
};

// The tool's path; a missing tool fails the test ("install <package> in
// scripts/setup-deps").
QString Tool(const char *name)
{
    return ToolOrFailure(QString::fromLatin1(name));
}

QString RunTool(const char *tool, const QStringList &args)
{
    QProcess p;
    p.start(Tool(tool), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

class TextLayoutPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString problem = ArialProblem();
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
        RAVELIN_REQUIRE_TOOL(pdftotext, "pdftotext");
        RAVELIN_REQUIRE_TOOL(pdffonts, "pdffonts");
        RAVELIN_REQUIRE_TOOL(pdftoppm, "pdftoppm");
        ASSERT_TRUE(dir.isValid());
    }

    // One 100 x 100 mm page drawn by draw through the PDF surface, with a
    // 30-pixel Arial selected.
    QString WritePdf(const QString &name, const std::function<void(Surface &)> &draw)
    {
        const QString file = dir.filePath(name);
        QPdfWriter pdf(file);
        pdf.setResolution(kDpi);
        pdf.setPageSize(QPageSize(QSizeF(100, 100), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainterSurface s(&pdf);
        EXPECT_TRUE(s.IsActive());
        EXPECT_TRUE(IsPrinterSurface(s));
        LogFont f;
        f.faceName = QStringLiteral("Arial");
        f.height = -30;
        s.SetFont(f);
        s.SetTextColor(TColor::FromRgb(0, 0, 0));
        draw(s);
        s.End();
        return file;
    }

    std::vector<Word> Words(const QString &pdf)
    {
        const QString html = pdf + QStringLiteral(".html");
        RunTool("pdftotext", {QStringLiteral("-bbox"), pdf, html});
        QFile file(html);
        std::vector<Word> out;
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                                                     "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
        for (auto it = word.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();) {
            const auto m = it.next();
            out.push_back({m.captured(5), m.captured(1).toDouble() * kPtToMM,
                           m.captured(2).toDouble() * kPtToMM, m.captured(3).toDouble() * kPtToMM,
                           m.captured(4).toDouble() * kPtToMM});
        }
        return out;
    }

    // Words grouped into lines by their top, top to bottom.
    static std::vector<std::vector<Word>> Lines(const std::vector<Word> &words)
    {
        std::vector<std::vector<Word>> lines;
        for (const Word &w : words) {
            auto it = std::find_if(lines.begin(), lines.end(),
                                   [&](const auto &l) { return std::abs(l.front().yMin - w.yMin) < 0.5; });
            if (it == lines.end())
                lines.push_back({w});
            else
                it->push_back(w);
        }
        std::sort(lines.begin(), lines.end(),
                  [](const auto &a, const auto &b) { return a.front().yMin < b.front().yMin; });
        for (auto &l : lines)
            std::sort(l.begin(), l.end(), [](const Word &a, const Word &b) { return a.xMin < b.xMin; });
        return lines;
    }

    QTemporaryDir dir;
};

const QString kText = QStringLiteral("Die Hülle der Platte trägt den Titel und die Liste der Stücke\r\n"
                                     "Kurz\r\n"
                                     "Noch ein Absatz mit genug Wörtern für mehr als eine Zeile");

} // namespace

TEST_F(TextLayoutPdf, RightAlignedAndJustifiedLinesMeetTheEdges)
{
    const TRect box(60, 60, 500, 560);
    struct Case {
        unsigned flags;
        const char *name;
    } cases[] = {{tbRight | tbTop, "right.pdf"}, {tbJustify | tbTop, "justified.pdf"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = WritePdf(QString::fromLatin1(c.name), [&](Surface &s) {
            const TTextBlockResult r = LayoutTextBlock(s, kText, box, c.flags, 0.0);
            EXPECT_TRUE(r.Fits);
        });
        const auto lines = Lines(Words(pdf));
        ASSERT_GE(lines.size(), 5u);
        int full = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const auto &l = lines[i];
            const bool paragraphEnd = i + 1 == lines.size() || l.front().text == QStringLiteral("Kurz") ||
                                      lines[i + 1].front().text == QStringLiteral("Kurz");
            EXPECT_GE(l.front().xMin, box.left * kPxToMM - kToleranceMM);
            EXPECT_LE(l.back().xMax, box.right * kPxToMM + kToleranceMM);
            if (c.flags & tbRight) {
                EXPECT_NEAR(l.back().xMax, box.right * kPxToMM, kToleranceMM) << qPrintable(l.back().text);
            } else {
                EXPECT_NEAR(l.front().xMin, box.left * kPxToMM, kToleranceMM) << qPrintable(l.front().text);
                if (paragraphEnd) {
                    EXPECT_LT(l.back().xMax, box.right * kPxToMM - 1.0) << qPrintable(l.back().text);
                } else {
                    ++full;
                    EXPECT_NEAR(l.back().xMax, box.right * kPxToMM, kToleranceMM)
                        << qPrintable(l.back().text);
                }
            }
        }
        if (c.flags & tbJustify) {
            EXPECT_GE(full, 2);
        }
    }
}

// Turned a quarter clockwise, the lines run down the page, the first one on
// the right, each starting where the box's top-left corner went.
TEST_F(TextLayoutPdf, TurnedLinesFollowTheAngle)
{
    const TRect box(100, 200, 500, 400); // centre (300, 300)
    const QString pdf = WritePdf(QStringLiteral("turned.pdf"), [&](Surface &s) {
        LayoutTextBlock(s, QStringLiteral("Ravelin\r\nEtikett"), box, tbLeft | tbTop, 90.0);
    });
    std::vector<Word> words = Words(pdf);
    ASSERT_EQ(words.size(), 2u);
    const Word &first = words[0].text == QStringLiteral("Ravelin") ? words[0] : words[1];
    const Word &second = words[0].text == QStringLiteral("Ravelin") ? words[1] : words[0];
    ASSERT_EQ(first.text, QStringLiteral("Ravelin"));
    ASSERT_EQ(second.text, QStringLiteral("Etikett"));
    for (const Word *w : {&first, &second}) {
        EXPECT_GT(w->yMax - w->yMin, 2 * (w->xMax - w->xMin)) << qPrintable(w->text);
        // The top-left corner (100, 200) turned about the centre is (400, 100):
        // the text hangs to the left of it and runs down from it.
        EXPECT_NEAR(w->yMin, 100 * kPxToMM, 0.3);
    }
    EXPECT_NEAR(first.xMax, 400 * kPxToMM, 0.5);
    EXPECT_LT(second.xMax, first.xMin + 0.5);
}

TEST_F(TextLayoutPdf, CircularTextAsOutlinesLeavesNoText)
{
    int ink[2] = {0, 0};
    for (const bool outlines : {true, false}) {
        SCOPED_TRACE(outlines ? "glyph outlines" : "turned fonts");
        const QString pdf = WritePdf(outlines ? QStringLiteral("outlines.pdf") : QStringLiteral("fonts.pdf"),
                                     [&](Surface &s) {
                                         LayoutCircularText(s, TRect(50, 50, 550, 550), false, 1.2,
                                                            QStringLiteral("RAVELIN"), 0.0, outlines);
                                     });
        QString letters;
        for (const Word &w : Words(pdf))
            letters += w.text;
        std::sort(letters.begin(), letters.end());
        const QStringList fonts = RunTool("pdffonts", {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GE(fonts.size(), 2) << qPrintable(
            fonts.join(QLatin1Char('\n'))); // the table's two header lines
        if (outlines) {
            EXPECT_TRUE(letters.isEmpty()) << qPrintable(letters);
            EXPECT_EQ(fonts.size(), 2) << qPrintable(fonts.join(QLatin1Char('\n')));
        } else {
            EXPECT_EQ(letters, QStringLiteral("AEILNRV"));
            EXPECT_GT(fonts.size(), 2);
        }
        // Either way the letters are on the page, along the top of the circle.
        RunTool("pdftoppm", {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                             QStringLiteral("-singlefile"), pdf, pdf});
        const QImage page(pdf + QStringLiteral(".pgm"));
        ASSERT_FALSE(page.isNull());
        int top = 0, bottom = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128)
                    ++(y < page.height() / 2 ? top : bottom);
        EXPECT_GT(top, 400);
        EXPECT_EQ(bottom, 0);
        ink[outlines] = top;
    }
    // And about as much of it.
    EXPECT_NEAR(ink[0], ink[1], ink[0] / 20);
}
