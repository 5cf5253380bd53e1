// Field texts of a document written from the byte layout (make_golden.py):
// export and print show each one's value, convert gives the bytes back.
#include "BatchTestSupport.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The text of a PDF (pages from first to last; 0: all).
QString PdfText(const QString &pdftotext, const QString &pdf, int first = 0, int last = 0)
{
    // With "-" as the output, pdftotext writes the text to standard output. -f and -l limit the
    // pages only when first is positive, and last is used only then.
    QStringList args;
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l")
             << QString::number(last);
    QProcess p;
    p.start(pdftotext, args << pdf << QStringLiteral("-"));
    // The wait's result is not checked. A tool that fails or hangs gives empty or partial text,
    // and the contains checks then fail.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The tests require this text to appear on no exported or printed page.
const QString kNotFound = QStringLiteral("Nicht gefunden");

} // namespace

TEST(BatchFieldTexts, ExportShowsTheValuesOfTheDesignDrawn)
{
    RAVELIN_REQUIRE_TOOL(pdftotext, "pdftotext");
    QTemporaryDir dir;
    const QString doc = GoldenDocument("field_texts.rvn");
    const QString first = dir.filePath(QStringLiteral("vorne.pdf"));
    const QString second = dir.filePath(QStringLiteral("hinten.pdf"));
    // Without --design, the run must draw the design that holds Greatest Hits and Fritz Lang.
    // --design 2 must draw only the one with Zweite Seite.
    ASSERT_EQ(RunBatch({QStringLiteral("export"), doc, QStringLiteral("-o"), first}).status, 0);
    ASSERT_EQ(RunBatch({QStringLiteral("export"), doc, QStringLiteral("-o"), second,
                        QStringLiteral("--design"), QStringLiteral("2")})
                  .status,
              0);
    const QString front = PdfText(pdftotext, first);
    EXPECT_TRUE(front.contains(QStringLiteral("Greatest Hits"))) << qPrintable(front);
    EXPECT_TRUE(front.contains(QStringLiteral("Fritz Lang"))) << qPrintable(front);
    EXPECT_FALSE(front.contains(QStringLiteral("Zweite Seite")));
    EXPECT_FALSE(front.contains(kNotFound));
    const QString back = PdfText(pdftotext, second);
    EXPECT_TRUE(back.contains(QStringLiteral("Zweite Seite"))) << qPrintable(back);
    EXPECT_FALSE(back.contains(QStringLiteral("Greatest Hits")));
}

TEST(BatchFieldTexts, PrintShowsEveryValueAndConvertKeepsTheBytes)
{
    RAVELIN_REQUIRE_TOOL(pdftotext, "pdftotext");
    QTemporaryDir dir;
    const QString doc = GoldenDocument("field_texts.rvn");
    const QString pdf = dir.filePath(QStringLiteral("druck.pdf"));
    const BatchResult printed = RunBatch({QStringLiteral("print"), doc, QStringLiteral("-o"), pdf});
    ASSERT_EQ(printed.status, 0) << qPrintable(printed.err);
    // The stock has one label per sheet: each design on a page of its own.
    for (const auto &[page, values] :
         {std::pair{1, QStringList{QStringLiteral("Greatest Hits"), QStringLiteral("Fritz Lang")}},
          std::pair{2, QStringList{QStringLiteral("Zweite Seite")}}}) {
        // Reading one page at a time ties each value to its own page, so a value printed on the
        // wrong page fails.
        const QString text = PdfText(pdftotext, pdf, page, page);
        for (const QString &value : values)
            EXPECT_TRUE(text.contains(value)) << "page " << page << ": " << qPrintable(text);
        EXPECT_FALSE(text.contains(kNotFound)) << qPrintable(text);
    }

    const QString out = dir.filePath(QStringLiteral("kopie.rvn"));
    // convert must write back the golden document unchanged.
    ASSERT_EQ(RunBatch({QStringLiteral("convert"), doc, QStringLiteral("-o"), out}).status, 0);
    QFile original(doc), copy(out);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    // The bytes are compared as hex, so a mismatch prints readable byte values.
    EXPECT_EQ(copy.readAll().toHex(), original.readAll().toHex());
}
