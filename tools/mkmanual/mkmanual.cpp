// Builds the manual: one Markdown file laid out by QTextDocument and printed
// onto A4 pages of a PDF file, with page numbers. Pictures are looked up
// relative to the Markdown file; a picture that cannot be read stops the
// build, so a broken manual never ships.
//
//   mkmanual MANUAL.md OUT.pdf
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <cstdio>

namespace {

// Pictures wider or higher than this (in the layout's pixels of 1/96 inch)
// are shrunk to fit the text column of an A4 page with its margins.
constexpr double kMaxImageWidth = 640.0;
constexpr double kMaxImageHeight = 820.0;

int Fail(const QString &message)
{
    std::fprintf(stderr, "mkmanual: %s\n", qPrintable(message));
    return 1;
}

// Loads every picture the text names from beside the Markdown file, hands
// it to the document and scales the ones too large for the page. Returns
// the name of a picture that could not be read, empty when all could.
QString ResolveImages(QTextDocument &doc, const QString &baseDir)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QString name = format.name();
            const QUrl url(name);
            const QString path = url.isRelative()
                                     ? QFileInfo(baseDir + QLatin1Char('/') + url.path()).filePath()
                                     : url.toLocalFile();
            const QImage image(path);
            if (image.isNull())
                return name;
            doc.addResource(QTextDocument::ImageResource, url, image);
            double width = image.width();
            double height = image.height();
            const double scale = std::min({1.0, kMaxImageWidth / width, kMaxImageHeight / height});
            if (scale < 1.0) {
                width *= scale;
                height *= scale;
            }
            format.setWidth(width);
            format.setHeight(height);
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    return {};
}

// Each chapter (a level-one heading) but the first starts a new page.
void BreakBeforeChapters(QTextDocument &doc)
{
    bool first = true;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != 1)
            continue;
        if (first) {
            first = false;
            continue;
        }
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(format);
    }
}

// Tables get room around their cells and thin rules.
void SpaceTables(QTextFrame *frame)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child)) {
            QTextTableFormat format = table->format();
            format.setCellPadding(3);
            format.setCellSpacing(0);
            format.setBorder(0.5);
            format.setBorderCollapse(true);
            format.setBorderBrush(Qt::gray);
            table->setFormat(format);
        }
        SpaceTables(child);
    }
}

// Lays the document out on A4 pages with 20 mm margins and paints page by
// page, with the page number under the text. Painting ourselves (rather
// than QTextDocument::print) lets the painter keep the screenshots
// lossless: the PDF stores them compressed without JPEG's smudges.
bool WritePdf(QTextDocument &doc, const QString &path)
{
    QPdfWriter writer(path);
    writer.setTitle(QStringLiteral("Ravelin – Anleitung"));
    writer.setCreator(QStringLiteral("Ravelin"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 15, 20, 15), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.setRenderHint(QPainter::Antialiasing, true);

    // Fonts and pictures are measured on the PDF's own resolution.
    doc.documentLayout()->setPaintDevice(&writer);
    const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
    const QFont numberFont(doc.defaultFont().family(), 9);
    const int footer = QFontMetrics(numberFont, &writer).height() * 2;
    const QSizeF body(area.width(), area.height() - footer);
    doc.setPageSize(body);

    const int pages = doc.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !writer.newPage())
            return false;
        painter.save();
        painter.translate(0, -page * body.height());
        doc.drawContents(&painter, QRectF(QPointF(0, page * body.height()), body));
        painter.restore();
        painter.setFont(numberFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, body.height(), body.width(), footer), Qt::AlignRight | Qt::AlignBottom,
                         QString::number(page + 1));
    }
    return painter.end();
}

} // namespace

int main(int argc, char **argv)
{
    // A build step: it never needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return Fail(QStringLiteral("Aufruf: mkmanual MANUAL.md OUT.pdf"));

    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("%1 kann nicht gelesen werden").arg(args[1]));
    const QString markdown = QString::fromUtf8(in.readAll());

    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    const QString missing = ResolveImages(doc, QFileInfo(args[1]).absolutePath());
    if (!missing.isEmpty())
        return Fail(QStringLiteral("Bild %1 fehlt").arg(missing));
    BreakBeforeChapters(doc);
    SpaceTables(doc.rootFrame());

    // Written beside the target first, so an interrupted build leaves no
    // half manual under the real name.
    const QString partial = args[2] + QStringLiteral(".part");
    if (!WritePdf(doc, partial))
        return Fail(QStringLiteral("%1 kann nicht geschrieben werden").arg(partial));
    QFile::remove(args[2]);
    if (!QFile::rename(partial, args[2]))
        return Fail(QStringLiteral("%1 kann nicht geschrieben werden").arg(args[2]));
    return 0;
}
