// Icons and cursors on scaled screens: every picture of the tool bars, the
// tool column and the dialog buttons is an SVG drawing that renders at any
// size (a 16-pixel bitmap could only be enlarged), the tracker cursors are
// drawn at the screen's pixel ratio, and "Hilfe > Anleitung" opens the
// manual the build made.
#include "MasterTestSupport.h"

#include "core/Paths.h"
#include "editor/MasterIcons.h"
#include "editor/TrackerCursors.h"

#include <QDesktopServices>
#include <QImageReader>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>

namespace {

// Pixels that are not (almost) fully transparent.
int Ink(const QImage &image)
{
    int n = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            n += qAlpha(argb.pixel(x, y)) > 32;
    return n;
}

// An icon drawn anew at twice the pixels for a doubled screen: a 16-pixel
// bitmap icon hands out its 16 pixels, which the screen then enlarges.
void ExpectSharpAtEverySize(const QIcon &icon, const QString &what)
{
    ASSERT_FALSE(icon.isNull()) << qPrintable(what);
    for (int side : {16, 24, 32}) {
        EXPECT_EQ(icon.actualSize(QSize(side, side)), QSize(side, side))
            << qPrintable(what) << " at " << side;
        const QPixmap pm = icon.pixmap(QSize(side, side));
        EXPECT_EQ(pm.size(), QSize(side, side)) << qPrintable(what) << " at " << side;
        EXPECT_GT(Ink(pm.toImage()), side / 2) << qPrintable(what) << " draws nothing at " << side;
    }
    for (qreal dpr : {1.5, 2.0}) {
        const QPixmap pm = icon.pixmap(QSize(16, 16), dpr);
        EXPECT_EQ(pm.size(), QSize(qRound(16 * dpr), qRound(16 * dpr)))
            << qPrintable(what) << " at ratio " << dpr;
    }
}

} // namespace

TEST(HiDpiIcons, EveryPictureIsAnSvgThatRendersAtEachSize)
{
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("svg"))
        << "Qt's SVG plugins are missing (scripts/setup-deps installs libqt6svg6)";
    const QStringList names = MasterIcons::Names();
    // The tool column (16), the standard and format bars (30) and the two
    // dialog buttons.
    EXPECT_GE(names.size(), 43);
    for (const QString &name : names) {
        const QString path = MasterIcons::ResourcePath(name);
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray("svg")) << qPrintable(path);
        ExpectSharpAtEverySize(MasterIcons::Icon(name), name);
    }
    // A name without a picture gets its letter, drawn at the size asked for.
    EXPECT_FALSE(names.contains(QStringLiteral("xyz")));
    ExpectSharpAtEverySize(MasterIcons::Icon(QStringLiteral("xyz")), QStringLiteral("letter icon"));
}

TEST(HiDpiIcons, SvgPicturesShowMoreDetailAtThirtyTwoPixels)
{
    // Letters and slanted strokes: the 32-pixel rendering is drawn anew, not
    // the 16-pixel one with each pixel doubled.
    for (const char *name : {"t_text", "t_wordart", "t_symbol", "cut", "t_linie", "dlg_ok"}) {
        const QIcon icon = MasterIcons::Icon(QString::fromLatin1(name));
        const QImage small = icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage doubled = small.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QImage big = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
        int differing = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                differing += std::abs(qAlpha(big.pixel(x, y)) - qAlpha(doubled.pixel(x, y))) > 64;
        EXPECT_GT(differing, 20) << name;
    }
}

TEST(HiDpiIcons, DialogButtonsTakeOurPictures)
{
    const QString before = QApplication::style()->name();
    MasterIcons::InstallDialogButtonIcons();
    QStyle *style = QApplication::style();
    MasterIcons::InstallDialogButtonIcons();
    EXPECT_EQ(QApplication::style(), style) << "a second call wraps the style again";

    const struct {
        QStyle::StandardPixmap which;
        const char *picture;
    } buttons[] = {{QStyle::SP_DialogOkButton, "dlg_ok"}, {QStyle::SP_DialogCancelButton, "dlg_abbrechen"}};
    for (const auto &b : buttons) {
        const QIcon icon = style->standardIcon(b.which);
        ExpectSharpAtEverySize(icon, QString::fromLatin1(b.picture));
        EXPECT_EQ(icon.pixmap(QSize(24, 24)).toImage(),
                  MasterIcons::Icon(QString::fromLatin1(b.picture)).pixmap(QSize(24, 24)).toImage())
            << b.picture;
    }
    // Other standard pictures stay the style's own.
    EXPECT_FALSE(style->standardIcon(QStyle::SP_DialogSaveButton).isNull());
    QApplication::setStyle(QStyleFactory::create(before));
}

TEST(HiDpiIcons, CursorsAreDrawnAtTheScreensPixelRatio)
{
    using namespace TrackerCursors;
    for (int n : {kRotate, kRotateStep15, kRotateStepFine, kPoint, kSizeVertical, kSizeUpRight}) {
        const QPixmap one = Pixmap(n, 1.0);
        const QPixmap two = Pixmap(n, 2.0);
        EXPECT_EQ(one.size(), QSize(32, 32)) << n;
        EXPECT_EQ(two.size(), QSize(64, 64)) << n;
        EXPECT_EQ(two.devicePixelRatio(), 2.0) << n;
        EXPECT_EQ(two.deviceIndependentSize(), QSizeF(32, 32)) << n;
        // Drawn anew: thin strokes at twice the pixels, not doubled pixels.
        const QImage doubled = one.toImage().scaled(64, 64).convertToFormat(QImage::Format_ARGB32);
        const QImage sharp = two.toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_NE(doubled, sharp) << n;
        EXPECT_GT(2 * Ink(sharp), 5 * Ink(one.toImage())) << n;

        const QCursor cursor = Cursor(n, 2.0);
        EXPECT_EQ(cursor.pixmap().devicePixelRatio(), 2.0) << n;
        EXPECT_EQ(cursor.pixmap().size(), QSize(64, 64)) << n;
        // The hot spot stays on the shape's centre in device-independent pixels.
        EXPECT_EQ(cursor.hotSpot(), QPoint(15, 15)) << n;
    }
    EXPECT_TRUE(Pixmap(206, 2.0).isNull());
    EXPECT_EQ(Cursor(206, 2.0).shape(), Qt::ArrowCursor);
}

// Every icon the main window shows, on actions and on its own tool buttons.
TEST_F(MasterTest, EveryToolBarAndToolColumnIconIsSharpOnScaledScreens)
{
    TMaster &m = Start();
    NewDocument(m);
    int icons = 0;
    for (QToolBar *bar : m.findChildren<QToolBar *>()) {
        for (QAction *a : bar->actions()) {
            if (a->icon().isNull())
                continue;
            ++icons;
            ExpectSharpAtEverySize(a->icon(), a->objectName() + QLatin1Char(' ') + a->text());
        }
        // The pen width and colour buttons carry icons of their own (the
        // tool bar's own extension arrow is Qt's).
        for (QToolButton *b : bar->findChildren<QToolButton *>()) {
            if (b->icon().isNull() || b->defaultAction() || b->objectName().startsWith(QLatin1String("qt_")))
                continue;
            ++icons;
            ExpectSharpAtEverySize(b->icon(), b->objectName());
        }
    }
    // 16 tools, 17 standard buttons, 10 formatting buttons, pen width and
    // the three colour buttons.
    EXPECT_GE(icons, 47);
}

TEST_F(MasterTest, ManualOpensTheBuiltManualFromTheBuildTree)
{
    // Run from the build tree, the program's data folder is the folder of
    // the programs, where the build put the manual.
    const QString built = QStringLiteral(RAVELIN_BIN_DIR "/ravelin.pdf");
    ASSERT_TRUE(QFileInfo(built).isFile()) << "the build made no manual";
    Paths::SetProgramDataDir(QStringLiteral(RAVELIN_BIN_DIR));
    TMaster &m = Start();
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    m.Action("cmdAnleitung")->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    Paths::SetProgramDataDir(QString());

    EXPECT_TRUE(ui.ui.Messages().isEmpty()) << qPrintable(ui.ui.Messages().join(QLatin1Char('\n')));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(QFileInfo(catcher.urls[0].toLocalFile()).canonicalFilePath(),
              QFileInfo(built).canonicalFilePath());
    QFile pdf(catcher.urls[0].toLocalFile());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}
